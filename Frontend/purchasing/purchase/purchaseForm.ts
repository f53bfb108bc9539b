import { add, compare, decimal, divideRounded, multiply, roundHalfUp, subtract, sum, toNumber, type Decimal } from '@/common/decimal'
import { amountOf } from '@/common/money'
import { usMoney } from '@/common/amountText'
import { amountOrNull } from '@/common/money'
import type { last_price_reply, purchase_page_body, record_id } from '../records'

/**
 * The New Purchase form's rules: line amounts, totals, shipping spread over
 * the lines as landed cost, the last-price badge, the checks before posting
 * and the body posted. Exact decimals throughout; nothing is rounded except
 * for display and where the landed cost says so.
 */

/** A line of the form; numeric inputs hold '' while empty. */
export interface purchase_line {
  product_id: record_id | null
  name: string
  sku: string
  quantity: number | string
  unit: string
  /** unit price */
  price: number | string
  /** percent */
  discount: number | string
  allow_fractional: boolean
}

/** What the product search offers: the catalogue's client form. */
export interface line_product {
  id: record_id
  name: string
  sku?: string | null
  cost?: number | null
  price?: number | null
  saleUnit?: string | null
  unit?: string | null
  allowFractional?: boolean | null
}

export function productLine(p: line_product): purchase_line {
  return {
    product_id: p.id,
    name: p.name,
    sku: p.sku ?? '',
    quantity: 1,
    unit: p.saleUnit || p.unit || 'pcs',
    price: productCost(p),
    discount: 0,
    allow_fractional: p.allowFractional ?? false,
  }
}

/** The product's `cost`, else its `price`, else 0. */
export function productCost(p: Pick<line_product, 'cost' | 'price'>): number {
  return amountOrNull(p.cost) ?? amountOrNull(p.price) ?? 0
}

export function customLine(): purchase_line {
  return { product_id: null, name: '', sku: '', quantity: 1, unit: 'pcs', price: 0, discount: 0, allow_fractional: true }
}

const ZERO: Decimal = { units: 0n, scale: 0 }
const dec = (value: unknown): Decimal => decimal(amountOf(value))
/** Percent as a fraction, exactly (12.5 -> 0.125). */
const percent = (value: unknown): Decimal => {
  const d = dec(value)
  return { units: d.units, scale: d.scale + 2 }
}

/** A line's figures, read once from its inputs: everything the totals and the landed cost need. */
export interface line_amounts {
  quantity: Decimal
  price: Decimal
  /** quantity x price, before the discount */
  gross: Decimal
  /** the discount's amount */
  discount: Decimal
  /** quantity x price x (1 - discount / 100) */
  net: Decimal
}

export function lineAmounts(line: Pick<purchase_line, 'quantity' | 'price' | 'discount'>): line_amounts {
  const quantity = dec(line.quantity)
  const price = dec(line.price)
  const gross = multiply(quantity, price)
  const discount = multiply(gross, percent(line.discount))
  return { quantity, price, gross, discount, net: subtract(gross, discount) }
}

/** Quantity x price x (1 - discount / 100). */
export function lineNet(line: purchase_line): Decimal {
  return lineAmounts(line).net
}

export interface purchase_totals {
  subtotal: number
  discounts: number
  shipping: number
  grandTotal: number
}

export function totalsOf(amounts: readonly line_amounts[], shipping: unknown): purchase_totals {
  const subtotal = sum(amounts.map((a) => a.gross))
  const discounts = sum(amounts.map((a) => a.discount))
  const s = dec(shipping)
  const total = add(subtract(subtotal, discounts), s)
  return {
    subtotal: toNumber(subtotal),
    discounts: toNumber(discounts),
    shipping: toNumber(s),
    grandTotal: compare(total, 0) < 0 ? 0 : toNumber(total),
  }
}

export function purchaseTotals(lines: readonly purchase_line[], shipping: unknown): purchase_totals {
  return totalsOf(lines.map(lineAmounts), shipping)
}

export interface landed_cost {
  /** the line's share of the shipping */
  allocation: number
  /** price plus the share per unit, to 4 decimals; the price when the quantity is not above 0 */
  landedUnitCost: number
}

/**
 * Spreads the shipping over the lines in proportion to their value after
 * discount, each share to 2 decimals; what rounding leaves over (and the
 * share the discounts free, since the proportion is taken of the subtotal
 * before discounts) goes to the line of the largest value, the first of
 * equal ones.
 */
export function allocateFrom(amounts: readonly line_amounts[], shipping: unknown): landed_cost[] {
  if (amounts.length === 0) return []
  const s = dec(shipping)
  const t = sum(amounts.map((a) => a.gross))
  const spread = compare(s, 0) > 0 && compare(t, 0) > 0
  const allocations: Decimal[] = []
  let largest = 0
  let largestValue: Decimal | null = null
  for (let i = 0; i < amounts.length; i += 1) {
    const value = roundHalfUp(amounts[i].net, 2)
    allocations.push(spread ? divideRounded(multiply(value, s), t, 2) : ZERO)
    if (largestValue === null || compare(value, largestValue) > 0) {
      largest = i
      largestValue = value
    }
  }
  if (spread) {
    const remainder = roundHalfUp(subtract(s, sum(allocations)), 2)
    if (compare(remainder, 0) !== 0) allocations[largest] = roundHalfUp(add(allocations[largest], remainder), 2)
  }
  return amounts.map(({ quantity, price }, i) => {
    const landed = compare(quantity, 0) > 0 ? divideRounded(add(multiply(price, quantity), allocations[i]), quantity, 4) : price
    return { allocation: toNumber(allocations[i]), landedUnitCost: toNumber(landed) }
  })
}

export function allocateFreight(lines: readonly purchase_line[], shipping: unknown): landed_cost[] {
  return allocateFrom(lines.map(lineAmounts), shipping)
}

export type badge_kind = 'up' | 'last' | 'new'

export interface last_price_badge {
  kind: badge_kind
  text: string
  title: string
}

/** The badge under a line's price once this supplier's last price for the product is known. */
export function lastPriceBadge(price: unknown, reply: last_price_reply | undefined): last_price_badge | null {
  if (!reply) return null
  if (!reply.found) return { kind: 'new', text: 'New supplier price', title: 'No historical purchases found from this supplier' }
  const last = amountOrNull(reply.last_price) ?? 0
  const trend = amountOrNull(reply.trend_percentage) ?? 0
  const title =
    `Last price from supplier: PKR ${usMoney(last)} on ${reply.last_date || 'N/A'} (PO #${reply.po_number || 'N/A'})` +
    ` | Prior Trend: ${trend > 0 ? '+' : ''}${trend}%`
  const current = amountOf(price)
  // A last price of 0 gives no percentage: any price is "above" it by an infinite share.
  if (last > 0 && compare(current, last) > 0) {
    const rise = divideRounded(multiply(subtract(current, last), 100), last, 1)
    return { kind: 'up', text: `▲ +${toNumber(rise).toFixed(1)}% vs Last (${usMoney(last)})`, title }
  }
  return { kind: 'last', text: `● Last: PKR ${usMoney(last)}`, title }
}

export type payment_mode = 'paid' | 'partial' | 'credit'

export const PAYMENT_METHODS = ['Cash', 'Bank Transfer', 'Card', 'JazzCash', 'Easypaisa'] as const

/** The amount paid a choice of mode sets: the whole total, 0, or what was typed. */
export function amountForMode(mode: payment_mode, grandTotal: number, typed: number | string): number | string {
  if (mode === 'paid') return grandTotal
  if (mode === 'credit') return 0
  return typed
}

function numberInput(value: unknown): number | null {
  return typeof value === 'string' && value.trim() === '' ? null : amountOrNull(value)
}

function lineName(line: purchase_line, index: number): string {
  const name = String(line.name ?? '').trim()
  return `Line ${index + 1} (${name || 'unnamed item'})`
}

/**
 * Why the lines, the shipping or the amount paid cannot be posted, naming
 * the line; null when they can. Checked before any request is sent.
 */
export function purchaseInputProblem(lines: readonly purchase_line[], shipping: unknown, amountPaid: unknown): string | null {
  for (let i = 0; i < lines.length; i += 1) {
    const line = lines[i]
    if (line.product_id === null || line.product_id === undefined || line.product_id === '') {
      return `${lineName(line, i)}: choose the product from the catalogue search. An item that is not in the catalogue cannot be received into stock.`
    }
    const quantity = numberInput(line.quantity)
    if (quantity === null || quantity <= 0) return `${lineName(line, i)}: the quantity must be a number above 0.`
    const cost = numberInput(line.price)
    if (cost === null || cost < 0) return `${lineName(line, i)}: the unit price must be a number of 0 or more.`
    const discount = numberInput(line.discount)
    if (discount === null || discount < 0 || discount > 100) return `${lineName(line, i)}: the discount must be a number from 0 to 100.`
  }
  const s = shipping === '' || shipping === null || shipping === undefined ? 0 : numberInput(shipping)
  if (s === null || s < 0) return 'Shipping must be a number of 0 or more.'
  const paid = amountPaid === '' || amountPaid === null || amountPaid === undefined ? 0 : numberInput(amountPaid)
  if (paid === null || paid < 0) return 'Amount Paid must be a number of 0 or more.'
  return null
}

export interface purchase_input {
  supplierId: record_id
  reference: string
  date: string
  lines: readonly purchase_line[]
  shipping: unknown
  amountPaid: unknown
  paymentMethod: string
}

/** The purchase page's body, keys in the order the server documents. */
export function purchasePageBody(input: purchase_input): purchase_page_body {
  const totals = purchaseTotals(input.lines, input.shipping)
  return {
    supplier_id: input.supplierId,
    po_number: input.reference,
    date: input.date,
    subtotal: totals.subtotal,
    freight_amount: totals.shipping,
    total: totals.grandTotal,
    paid_amount: amountOf(input.amountPaid),
    payment_method: input.paymentMethod || 'Cash',
    status: 'received',
    notes: 'Created via Confirm Purchase',
    items: input.lines.map((line) => ({
      product_id: line.product_id as record_id,
      quantity: amountOf(line.quantity),
      unit_cost: amountOf(line.price),
      total: toNumber(lineNet(line)),
    })),
  }
}
