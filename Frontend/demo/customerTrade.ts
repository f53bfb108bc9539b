import type { customer_payment, demo_state, sale } from './records'
import { numberOr } from './values'
import { ExactTotal } from '@/common/decimal'

/**
 * What each customer bought and paid, read from the document's records: the
 * customer list, profile and statement and the customers report all take
 * their figures from here, so a sale to a customer shows on every one of them.
 */

export interface customer_trade {
  /** the totals of the customer's sales */
  purchases: number
  /** how many sales */
  count: number
  /** paid at the till on those sales, and instalments received that were not voided */
  paid: number
}

export const isVoidPayment = (p: customer_payment) => p.status === 'voided' || p.status === 'reversed'

interface tally {
  purchases: ExactTotal
  count: number
  paid: ExactTotal
}

const counts = (s: sale) => s.customer_id !== null && s.customer_id !== undefined && s.customer_id !== '' && s.status !== 'cancelled'

/** Every customer's trade by id (as text); a customer with none has no entry. */
export function customerTrade(state: Pick<demo_state, 'sales' | 'customer_payments'>): Map<string, customer_trade> {
  const tallies = new Map<string, tally>()
  const tallyOf = (id: unknown) => {
    const key = String(id)
    let found = tallies.get(key)
    if (!found) tallies.set(key, (found = { purchases: new ExactTotal(), count: 0, paid: new ExactTotal() }))
    return found
  }
  for (const s of state.sales) {
    if (!counts(s)) continue
    const t = tallyOf(s.customer_id)
    t.purchases.add(numberOr(s.total_amount, 0))
    t.count++
    t.paid.add(numberOr(s.paid_amount, 0))
  }
  for (const p of state.customer_payments) {
    if (!isVoidPayment(p)) tallyOf(p.customer_id).paid.add(numberOr(p.amount, 0))
  }
  const out = new Map<string, customer_trade>()
  for (const [key, t] of tallies) out.set(key, { purchases: t.purchases.value(), count: t.count, paid: t.paid.value() })
  return out
}

export const NO_TRADE: customer_trade = Object.freeze({ purchases: 0, count: 0, paid: 0 })
