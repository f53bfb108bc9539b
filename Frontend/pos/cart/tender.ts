import { add, compare, subtract, toNumber, type Decimal } from '@/common/decimal'
import { amountOf, saleTotals } from '@/common/money'
import type { sale_options } from '@/retail/saleBody'
import type { override_authorization, tender } from '@/retail/types'
import type { customer } from '@/retail/customerRecords'
import type { split_tender } from '../counterState'

/**
 * The counter's money rules for taking payment: the bill's totals, the
 * figures of the split-tender dialog and the options each completion sends.
 * Every figure is computed exactly from the decimals typed, so 600 + 399.50
 * is 999.5, never 999.4999….
 */

export type single_method = 'Cash' | 'Online' | 'Khata'

/** Subtotal, discount, tax (10 % before the discount) and the total, never below 0. */
export function counterTotals(subtotal: unknown, discount: unknown) {
  return saleTotals(subtotal, discount)
}

const zero = (d: Decimal) => (compare(d, 0) < 0 ? 0 : toNumber(d))

export interface split_figures {
  cashApplied: number
  cashTendered: number
  online: number
  khata: number
  /** cash applied + online */
  paidNow: number
  /** paid now + khata */
  settled: number
  /** settled within Rs 1 of the total */
  isSettled: boolean
  /** cash handed over beyond the cash applied */
  change: number
  /** total - settled when below the total, else 0 */
  remaining: number
  /** settled - total when above the total, else 0 */
  overSettled: number
  /** what "Pay Remaining" puts online: total - cash applied - khata, at least 0 */
  payRemaining: number
  /** what "Remaining to Khata" puts on credit: total - cash applied - online, at least 0 */
  remainingToKhata: number
  /** handed cash is above 0 but below the cash applied (a note, not a refusal) */
  handedLessThanApplied: boolean
  canComplete: boolean
}

export function splitFigures(split: split_tender, grandTotal: number, isWalkIn: boolean): split_figures {
  const cashApplied = amountOf(split.cash_applied)
  const cashTendered = amountOf(split.cash_tendered)
  const online = amountOf(split.online)
  const khata = amountOf(split.khata)
  const paidNow = add(cashApplied, online)
  const settled = add(paidNow, khata)
  const gap = subtract(settled, grandTotal)
  const isSettled = compare(gap, -1) > 0 && compare(gap, 1) < 0
  const negative = [cashApplied, online, khata].some((value) => value < 0)
  return {
    cashApplied,
    cashTendered,
    online,
    khata,
    paidNow: toNumber(paidNow),
    settled: toNumber(settled),
    isSettled,
    change: zero(subtract(cashTendered, cashApplied)),
    remaining: zero(subtract(grandTotal, settled)),
    overSettled: zero(gap),
    payRemaining: zero(subtract(subtract(grandTotal, cashApplied), khata)),
    remainingToKhata: zero(subtract(subtract(grandTotal, cashApplied), online)),
    handedLessThanApplied: cashTendered > 0 && cashTendered < cashApplied,
    canComplete: isSettled && !negative && !(khata > 0 && isWalkIn),
  }
}

/** The split as legs, Cash, Online, Khata, each only when above 0. Cash handed over and change are never sent. */
export function splitLegs(figures: Pick<split_figures, 'cashApplied' | 'online' | 'khata'>): tender[] {
  const legs: tender[] = [
    { payment_method: 'Cash', amount: figures.cashApplied },
    { payment_method: 'Online', amount: figures.online },
    { payment_method: 'Khata', amount: figures.khata },
  ]
  return legs.filter((leg) => leg.amount > 0)
}

/** The customer id a sale carries: none for a walk-in, else the picked record's, else the first customer named so. */
export function saleCustomerId(
  isWalkIn: boolean,
  selected: Pick<customer, 'id'> | null,
  customerName: string,
  customers: readonly Pick<customer, 'id' | 'name'>[] | null | undefined,
): number | string | null {
  if (isWalkIn) return null
  if (selected) return selected.id
  const named = (customers ?? []).find((c) => c.name === customerName || String(c.id) === customerName)
  return named ? named.id : null
}

interface sale_party {
  customerId: number | string | null
  customerName: string
  approval: override_authorization | null
}

function withApproval(options: sale_options, approval: override_authorization | null): sale_options {
  return approval ? { ...options, override_authorization: approval } : options
}

/** One tender for the whole bill; Khata is paid nothing now. */
export function singleTenderOptions(method: single_method, grandTotal: number, party: sale_party): sale_options {
  return withApproval(
    {
      payment_method: method,
      customerId: party.customerId,
      customerName: party.customerName,
      paid_amount: method === 'Khata' ? 0 : grandTotal,
      payments: [{ payment_method: method, amount: grandTotal }],
    },
    party.approval,
  )
}

export function splitSaleOptions(figures: split_figures, party: sale_party): sale_options {
  return withApproval(
    {
      payment_method: 'Split',
      customerId: party.customerId,
      customerName: party.customerName,
      payments: splitLegs(figures),
      paid_amount: figures.paidNow,
    },
    party.approval,
  )
}
