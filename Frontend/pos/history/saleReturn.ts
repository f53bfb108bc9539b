import { add, compare, decimal, multiply, roundHalfUp, subtract, toNumber, type Decimal } from '@/common/decimal'
import { amountOf, roundMoney } from '@/common/money'
import { matchRecorded, type match_window } from '@/common/recordMatch'
import type { financial_account } from '@/retail/registerRecords'
import type { sale } from '@/retail/types'

/**
 * The rules of a sale return: what each line may still take back, what the
 * returned goods are worth, how much of that clears the customer's unpaid
 * khata on the sale and how much is paid out, and the request bodies.
 */

export interface return_line {
  sale_item_id: unknown
  product_name: string
  sku: string
  sold_quantity: number
  already_returned: number
  max_returnable: number
  allow_fractional: boolean
  /** the quantity coming back now, as typed (the buttons keep it within 0 and the maximum) */
  quantity: number
  unit_price: number
  is_restockable: boolean
}

type loose = Record<string, unknown>

const text = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '')
const quantity3 = (value: number): number => roundMoney(value, 3)

/** 1, true, "1", "true" and "yes" read as true. */
function truth(value: unknown): boolean {
  if (typeof value === 'string') return ['1', 'true', 'yes'].includes(value.trim().toLowerCase())
  return value === true || value === 1
}

export function returnLinesOf(sale: sale): return_line[] {
  const items = Array.isArray(sale.items) ? (sale.items as loose[]) : []
  return items.map((item) => {
    const product = (item.product && typeof item.product === 'object' ? item.product : {}) as loose
    const sold = amountOf(item.quantity)
    const returned = amountOf(item.returned_quantity)
    const price = item.unit_price ?? item.price
    return {
      sale_item_id: item.id,
      product_name: text(item.product_name) || text(product.name) || 'Product',
      sku: text(item.sku) || text(product.sku),
      sold_quantity: sold,
      already_returned: returned,
      max_returnable: Math.max(0, quantity3(toNumber(subtract(sold, returned)))),
      allow_fractional: truth(product.allow_fractional),
      quantity: 0,
      unit_price: amountOf(price),
      is_restockable: true,
    }
  })
}

/** "−": one unit down, or half a unit for goods sold by weight or length; never below 0. */
export function stepDown(line: return_line): number {
  const q = amountOf(line.quantity)
  return line.allow_fractional ? Math.max(0, quantity3(toNumber(subtract(q, 0.5)))) : Math.max(0, q - 1)
}

/** "+": one unit up, or half a unit for fractional goods; never above what may still come back. */
export function stepUp(line: return_line): number {
  const q = amountOf(line.quantity)
  const next = line.allow_fractional ? quantity3(toNumber(add(q, 0.5))) : q + 1
  return Math.min(line.max_returnable, next)
}

/** The quantity sent for a line: what was typed, to 3 decimals, never negative. */
export function returnQuantity(line: Pick<return_line, 'quantity'>): number {
  return Math.max(0, quantity3(amountOf(line.quantity)))
}

/**
 * The share of the amount paid after the bill discount, as a fraction
 * (numerator, denominator), or null when the sale had no discount.
 */
function paidShare(sale: sale_figures): [Decimal, Decimal] | null {
  const subtotal = amountOf(sale.subtotal)
  const discount = amountOf(sale.discount)
  if (!(discount > 0) || !(subtotal > 0)) return null
  const paid = subtract(subtotal, discount)
  return [compare(paid, 0) < 0 ? decimal(0) : paid, decimal(subtotal)]
}

/** a × n ÷ d, rounded down to the paisa (a, n, d not negative). */
function fractionOfDown(amount: Decimal, [numerator, denominator]: [Decimal, Decimal]): Decimal {
  const top = multiply(amount, numerator)
  // Bring both to one scale, then divide whole units to paisas.
  const scale = Math.max(top.scale, denominator.scale)
  const x = top.units * 10n ** BigInt(scale - top.scale)
  const y = denominator.units * 10n ** BigInt(scale - denominator.scale)
  return { units: (x * 100n) / y, scale: 2 }
}

/** The sale's figures a return reads; servers may send them as text. */
export interface sale_figures {
  subtotal?: unknown
  discount?: unknown
  due_amount?: unknown
}

export interface return_amounts {
  grossReturnValue: number
  khataOffset: number
  netRefund: number
}

/**
 * What the returned goods are worth. Each line is its quantity times its
 * unit price; when the sale carried a bill discount, less the line's share
 * of it (amount × discount ÷ subtotal), rounded down to the paisa so that
 * returns of a sale never pay back more than the customer paid. The value
 * first clears what the customer still owes on the sale; the rest is paid out.
 */
export function returnAmounts(lines: readonly return_line[], sale: sale_figures): return_amounts {
  const share = paidShare(sale)
  let gross: Decimal = decimal(0)
  for (const line of lines) {
    const amount = multiply(returnQuantity(line), line.unit_price)
    const value = share ? fractionOfDown(amount, share) : amount
    gross = roundHalfUp(add(gross, value), 2)
  }
  const due = Math.max(0, amountOf(sale.due_amount))
  const offset = compare(gross, due) < 0 ? gross : decimal(due)
  const net = subtract(gross, offset)
  return {
    grossReturnValue: toNumber(gross),
    khataOffset: toNumber(offset),
    netRefund: compare(net, 0) > 0 ? toNumber(net) : 0,
  }
}

export const DEFAULT_ITEM_REASON = 'Customer return'
export const DEFAULT_RETURN_REASON = 'Return processed from sales counter'

export interface return_item_body {
  sale_item_id: unknown
  quantity: number
  is_restockable: boolean
  return_reason: string
}

export interface return_body {
  items: return_item_body[]
  reason: string
}

/** A line takes part in the return when a quantity above 0 was entered for it. */
const comingBack = (line: Pick<return_line, 'quantity'>): boolean => amountOf(line.quantity) > 0

/**
 * Whether the return can be confirmed: some line has a quantity coming back,
 * whatever the goods are worth. Goods of a sale discounted to nothing are
 * still taken back and restocked, with a refund of 0.
 */
export function canConfirmReturn(lines: readonly Pick<return_line, 'quantity'>[]): boolean {
  return lines.some(comingBack)
}

/** The return's body: the lines with a quantity above 0, in line order; null when there is none. */
export function returnBody(lines: readonly return_line[], reason: string): return_body | null {
  const itemReason = reason || DEFAULT_ITEM_REASON
  const items = lines
    .filter(comingBack)
    .map((line) => ({
      sale_item_id: line.sale_item_id,
      quantity: quantity3(amountOf(line.quantity)),
      is_restockable: line.is_restockable,
      return_reason: itemReason,
    }))
  return items.length ? { items, reason: reason || DEFAULT_RETURN_REASON } : null
}

/** The account a refund is paid from unless the user picks another: the default cash drawer, else the first listed. */
export function defaultRefundAccount(accounts: readonly financial_account[]): financial_account | null {
  return accounts.find((a) => a.type === 'cash' && truth(a.is_default)) ?? accounts[0] ?? null
}

/** The created return's id: `data.id` of a wrapped reply, else `id`; null when the reply names none. */
export function returnIdOf(body: unknown): string | number | null {
  if (!body || typeof body !== 'object') return null
  const data = (body as { data?: unknown }).data
  const wrapped = data && typeof data === 'object' ? (data as { id?: unknown }).id : undefined
  const id = wrapped ?? (body as { id?: unknown }).id
  return typeof id === 'string' || typeof id === 'number' ? (id === '' ? null : id) : null
}

/** A return as the server lists it among a sale's returns. */
export interface sale_return {
  id: string | number
  sale_id?: string | number
  items?: { sale_item_id?: unknown; quantity?: unknown; is_restockable?: unknown }[]
  refund_due?: unknown
  refunded_amount?: unknown
  /** the payouts of the refund, when the server lists them */
  refunds?: { financial_account_id?: unknown; amount?: unknown; created_at?: unknown }[]
  created_at?: string
  [field: string]: unknown
}

/** The lines of a return in one text: which items, how many, and whether they go back on the shelf. */
function linesText(items: readonly { sale_item_id?: unknown; quantity?: unknown; is_restockable?: unknown }[]): string {
  return items
    .map((item) => `${String(item.sale_item_id)}:${quantity3(amountOf(item.quantity))}:${item.is_restockable === false ? 'damaged' : 'restock'}`)
    .sort()
    .join(',')
}

/** The return the server made of this body after the press, if it made one. */
export function returnOnRecord(returns: readonly sale_return[], body: return_body, window: match_window): sale_return | null {
  const records = returns.map((r) => ({ id: r.id, reference: linesText(r.items ?? []), createdAt: r.created_at, record: r }))
  return matchRecorded('sale-return', records, { reference: linesText(body.items) }, window)?.record ?? null
}

/**
 * Whether the refund of this return was paid after the press: a payout of
 * the amount from the account among the return's refunds, or, from a server
 * that lists none, the whole amount refunded.
 */
export function refundOnRecord(returns: readonly sale_return[], returnId: string | number, refund: { financial_account_id: unknown; amount: number }, window: match_window): boolean {
  const held = returns.find((r) => String(r.id) === String(returnId))
  if (!held) return false
  if (!Array.isArray(held.refunds)) return amountOf(held.refunded_amount) >= refund.amount
  const payouts = held.refunds.map((p, i) => ({ id: `${String(returnId)}-${i}`, amount: p.amount, account: p.financial_account_id, createdAt: p.created_at }))
  return matchRecorded('refund', payouts, { amount: refund.amount, account: refund.financial_account_id }, window) !== null
}
