import type { customer } from '@/retail/customerRecords'
import { amountOf } from '@/common/money'

/**
 * How the customer screens read a customer record: servers name the balance,
 * the credit limit and the purchases in more than one way, and leave the type
 * and status out when they are the defaults.
 */

const given = (value: unknown) => value !== undefined && value !== null && value !== ''

function firstGiven(...values: unknown[]): unknown {
  return values.find(given)
}

/** What the customer owes: `outstanding`, else `current_balance`, else `balance`, else 0. */
export function balanceOf(c: customer): number {
  return amountOf(firstGiven(c.outstanding, c.current_balance, c.balance))
}

export function creditLimitOf(c: customer): number {
  return amountOf(firstGiven(c.credit_limit, c.creditLimit))
}

export function purchasesOf(c: customer): number {
  return amountOf(firstGiven(c.sales, c.total_purchases))
}

/** The moment the list shows as the last transaction: `last_transaction_at`, else `created_at`; undefined without either. */
export function lastTransactionOf(c: customer): string | undefined {
  const moment = firstGiven(c.last_transaction_at, c.created_at)
  return moment === undefined ? undefined : String(moment)
}

export function typeOf(c: customer): string {
  return given(c.type) ? String(c.type) : 'regular'
}

export function statusOf(c: customer): string {
  return given(c.status) ? String(c.status) : 'active'
}

export function owes(c: customer): boolean {
  return balanceOf(c) > 0
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1)

/** The list's status: a balance owed says "Outstanding" whatever the stored status. */
export function statusLabel(c: customer): string {
  return owes(c) ? 'Outstanding' : capitalised(statusOf(c))
}

/** The avatar letter: the name's first letter in capitals, "C" without a name. */
export function initialOf(name: unknown): string {
  const text = typeof name === 'string' ? name.trim() : ''
  return text ? text.charAt(0).toUpperCase() : 'C'
}

export const sameCustomer = (a: unknown, b: unknown) => given(a) && given(b) && String(a) === String(b)
