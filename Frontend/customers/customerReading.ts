import type { customer } from '@/retail/customerRecords'
import { amountOf, roundMoney } from '@/common/money'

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

// The browser's own locale groups the figures of these screens; one formatter serves them all.
const GROUPED = new Intl.NumberFormat(undefined, { maximumFractionDigits: 2 })

/** An amount grouped by the browser's locale, to the paisa (12,500 or 1,500.5). */
export function groupedRupees(value: unknown): string {
  return GROUPED.format(roundMoney(amountOf(value), 2))
}

/** "PKR " and the grouped amount. */
export function pkr(value: unknown): string {
  return `PKR ${groupedRupees(value)}`
}

const BROWSER_DATE = new Intl.DateTimeFormat()

/** A timestamp as the browser writes a date, or "N/A". */
export function dateShown(value: unknown): string {
  if (!given(value)) return 'N/A'
  const moment = new Date(value as string)
  return Number.isNaN(moment.getTime()) ? 'N/A' : BROWSER_DATE.format(moment)
}
