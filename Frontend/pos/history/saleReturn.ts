import { add, compare, decimal, multiply, roundHalfUp, subtract, toNumber, type Decimal } from '@/common/decimal'
import { amountOf, exactAmountOrNull, roundMoney } from '@/common/money'
import type { financial_account } from '@/retail/registerRecords'
import type { sale } from '@/retail/types'
import { saleLineSize } from './saleView'

/**
 * The rules of a sale return: what each line may still take back, what the
 * returned goods are worth, how much of that clears the customer's unpaid
 * khata on the sale and how much is paid out, and the request bodies.
 */

export interface return_line {
  sale_item_id: unknown
  product_name: string
  sku: string
  /** the size or pack sold, when the line names one its SKU does not already say */
  size: string | null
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
    const sku = text(item.sku) || text(product.sku)
    const size = saleLineSize(item)
    return {
      sale_item_id: item.id,
      product_name: text(item.product_name) || text(product.name) || 'Product',
      sku,
      size: size === sku ? null : size,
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

/** A return as the server answers its creation. */
export interface sale_return {
  id: string | number
  sale_id?: string | number
  items?: { sale_item_id?: unknown; quantity?: unknown; is_restockable?: unknown }[]
  refund_due?: unknown
  refunded_amount?: unknown
  /** the payouts of the refund, when the server names them */
  refunds?: { financial_account_id?: unknown; amount?: unknown; created_at?: unknown }[]
  created_at?: string
  [field: string]: unknown
}

/** A line of the sale whose returned quantity moved by other than the return sent. */
export interface moved_line {
  product_name: string
  /** returned before the return was sent, as far as this screen knew */
  before: number
  sent: number
  now: number
}

/**
 * What the sale as the server lists it now says of a return whose reply was
 * lost: every line's returned quantity grew by what was sent (recorded),
 * none grew (absent), or they moved otherwise, by a return made elsewhere
 * meanwhile (moved: it cannot be told). `before` holds, by sale item id,
 * the returned quantities this screen has seen recorded since the list was read.
 */
export type return_trace = { kind: 'recorded' } | { kind: 'absent' } | { kind: 'moved'; lines: moved_line[] }

const itemKey = (id: unknown) => String(id)

/** The quantity a body sends back of each sale item. */
function sentByItem(body: return_body): Map<string, number> {
  const sent = new Map<string, number>()
  for (const item of body.items) sent.set(itemKey(item.sale_item_id), quantity3((sent.get(itemKey(item.sale_item_id)) ?? 0) + item.quantity))
  return sent
}

/**
 * A line's returned quantity before the return: what the dialog opened with,
 * or more when this screen has since seen a return of it recorded (the list
 * behind the dialog may not have been read again).
 */
const startOf = (line: return_line, before: ReadonlyMap<string, number>) => Math.max(line.already_returned, before.get(itemKey(line.sale_item_id)) ?? 0)

export function returnTrace(lines: readonly return_line[], before: ReadonlyMap<string, number>, held: sale, body: return_body): return_trace {
  const sent = sentByItem(body)
  const heldItems = (Array.isArray(held.items) ? held.items : []) as loose[]
  const compared = lines.map((line) => {
    const item = heldItems.find((i) => itemKey(i.id) === itemKey(line.sale_item_id))
    // A line the server no longer lists cannot be compared: it counts as moved.
    const now = item ? quantity3(amountOf(item.returned_quantity)) : Number.NaN
    return { product_name: line.product_name, before: startOf(line, before), sent: sent.get(itemKey(line.sale_item_id)) ?? 0, now }
  })
  const grown = (line: moved_line) => (Number.isNaN(line.now) ? Number.NaN : quantity3(line.now - line.before))
  if (compared.every((line) => grown(line) === line.sent)) return { kind: 'recorded' }
  if (compared.every((line) => grown(line) === 0)) return { kind: 'absent' }
  return { kind: 'moved', lines: compared.filter((line) => grown(line) !== line.sent) }
}

/** Each line's returned quantity once `body` is recorded on top of where it started. */
export function returnedAfter(lines: readonly return_line[], before: ReadonlyMap<string, number>, body: return_body): Map<string, number> {
  const sent = sentByItem(body)
  return new Map(lines.map((line) => [itemKey(line.sale_item_id), quantity3(startOf(line, before) + (sent.get(itemKey(line.sale_item_id)) ?? 0))]))
}

/**
 * The lines with each item's returned quantity as given, and with it what
 * may still come back. An item not given keeps its figures.
 */
export function withReturned(lines: readonly return_line[], returned: ReadonlyMap<string, number>): return_line[] {
  return lines.map((line) => {
    const now = returned.get(itemKey(line.sale_item_id))
    if (now === undefined) return line
    return { ...line, already_returned: now, max_returnable: Math.max(0, quantity3(toNumber(subtract(line.sold_quantity, now)))) }
  })
}

/** The lines as the sale read back from the server holds them; a line the sale no longer lists keeps its figures. */
export function returnedReadBack(lines: readonly return_line[], held: sale): return_line[] {
  const heldItems = (Array.isArray(held.items) ? held.items : []) as loose[]
  return withReturned(lines, new Map(heldItems.map((item) => [itemKey(item.id), amountOf(item.returned_quantity)])))
}

/**
 * An account's balance as the server lists it: `balance`, else
 * `current_balance`. A figure sent as a JSON number is exact only to 15
 * significant digits, so from ten trillion rupees up two balances a paisa
 * apart may arrive as the same number (coarse); decimal text is exact at any
 * size. An account listed with neither figure has none.
 */
export type account_balance = { kind: 'exact' | 'coarse'; value: Decimal } | { kind: 'none' }

/** From here up a number no longer carries its paisas (15 significant digits). */
const NUMBER_EXACT_BELOW = 1e13

export function accountBalance(account: Pick<financial_account, 'balance' | 'current_balance'>): account_balance {
  for (const given of [account.balance, account.current_balance] as unknown[]) {
    const value = exactAmountOrNull(given)
    if (value === null) continue
    const coarse = typeof given !== 'string' && Math.abs(Number(given)) >= NUMBER_EXACT_BELOW
    return { kind: coarse ? 'coarse' : 'exact', value }
  }
  return { kind: 'none' }
}

/**
 * What the paying account's balance says of a payout whose reply was lost,
 * against its balance read just before the payout was sent: lower by exactly
 * the payout (recorded), unchanged (absent), or moved by anything else,
 * another payment of the account meanwhile (moved: it cannot be told). With
 * no exact figure on either side (none listed when it was sent, or a number
 * too large to show the payout) nothing can tell (blind); with a figure when
 * it was sent and none now, it is not known until a read gives one (unread).
 */
export type refund_trace = 'recorded' | 'absent' | 'moved' | 'blind' | 'unread'

export function refundTrace(before: account_balance, now: account_balance | null, amount: number): refund_trace {
  if (before.kind !== 'exact') return 'blind'
  if (now === null || now.kind === 'none') return 'unread'
  if (now.kind === 'coarse') return 'blind'
  if (compare(now.value, subtract(before.value, amount)) === 0) return 'recorded'
  return compare(now.value, before.value) === 0 ? 'absent' : 'moved'
}
