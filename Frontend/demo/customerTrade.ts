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
  /** the moment of the latest of those sales and instalments (its `created_at`, else its `date`); null without any */
  last_at: string | null
}

export const isVoidPayment = (p: customer_payment) => p.status === 'voided' || p.status === 'reversed'

interface tally {
  purchases: ExactTotal
  count: number
  paid: ExactTotal
  lastTime: number
  lastAt: string | null
}

/** Keeps the record's moment when it is later than the latest one so far. */
function noteMoment(t: tally, record: { created_at?: unknown; date?: unknown }): void {
  const moment = record.created_at || record.date
  if (typeof moment !== 'string') return
  const time = Date.parse(moment)
  if (time > t.lastTime) {
    t.lastTime = time
    t.lastAt = moment
  }
}

const counts = (s: sale) => s.customer_id !== null && s.customer_id !== undefined && s.customer_id !== '' && s.status !== 'cancelled'

/** Every customer's trade by id (as text); a customer with none has no entry. */
export function customerTrade(state: Pick<demo_state, 'sales' | 'customer_payments'>): Map<string, customer_trade> {
  const tallies = new Map<string, tally>()
  const tallyOf = (id: unknown) => {
    const key = String(id)
    let found = tallies.get(key)
    if (!found) tallies.set(key, (found = { purchases: new ExactTotal(), count: 0, paid: new ExactTotal(), lastTime: -Infinity, lastAt: null }))
    return found
  }
  for (const s of state.sales) {
    if (!counts(s)) continue
    const t = tallyOf(s.customer_id)
    t.purchases.add(numberOr(s.total_amount, 0))
    t.count++
    t.paid.add(numberOr(s.paid_amount, 0))
    noteMoment(t, s)
  }
  for (const p of state.customer_payments) {
    if (isVoidPayment(p)) continue
    const t = tallyOf(p.customer_id)
    t.paid.add(numberOr(p.amount, 0))
    noteMoment(t, p)
  }
  const out = new Map<string, customer_trade>()
  for (const [key, t] of tallies) out.set(key, { purchases: t.purchases.value(), count: t.count, paid: t.paid.value(), last_at: t.lastAt })
  return out
}

export const NO_TRADE: customer_trade = Object.freeze({ purchases: 0, count: 0, paid: 0, last_at: null })
