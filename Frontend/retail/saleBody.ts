import { localDayText } from '@/common/localDay'
import { amountOf, lineTotal, saleTotals } from '@/common/money'
import { addQuantity, isFractional, lineProductId } from './cartRules'
import type { cart_item, override_authorization, sale_body, sale_item, tender } from './types'
import { variationKeysOf } from './variationRef'

/** The body posted to "/sales" from the cart. */

/** Options a caller may pass with a sale (the counter passes method, customer, tenders and approval). */
export interface sale_options {
  payment_method?: string
  paymentMethod?: string
  customerId?: number | string | null
  customerName?: string
  payments?: tender[]
  paid_amount?: number | string
  financial_account_id?: number | string | null
  override_authorization?: override_authorization | null
  idempotency_key?: string
  invoice_number?: string
  notes?: string
}

function wholeNumberOr<T>(value: unknown, fallback: T): number | T {
  const n = Number.parseInt(String(value ?? ''), 10)
  return Number.isFinite(n) ? n : fallback
}

export function saleItemOf(line: cart_item): sale_item {
  const quantity = addQuantity(line.quantity, isFractional(line))
  const unitPrice = amountOf(line.price)
  const item: sale_item = {
    product_id: wholeNumberOr(lineProductId(line), lineProductId(line)),
    quantity,
    pricing_mode: line.pricingMode || 'retail',
    unit_price: unitPrice,
    discount: amountOf(line.discount),
    total: lineTotal(unitPrice, quantity),
  }
  return line.variation ? { ...item, ...variationKeysOf(line.variation) } : item
}

/** "INV-" and the last 8 digits of the millisecond clock. */
export function onlineInvoiceNumber(now: Date): string {
  return `INV-${String(now.getTime()).slice(-8)}`
}

export function buildSaleBody(input: {
  cart: readonly cart_item[]
  subtotal: unknown
  discount: unknown
  method: string
  customerId: unknown
  options: sale_options
  now: Date
}): sale_body {
  const { options } = input
  const totals = saleTotals(input.subtotal, input.discount)
  const body: sale_body = {
    customer_id: wholeNumberOr(input.customerId, null),
    invoice_number: options.invoice_number || onlineInvoiceNumber(input.now),
    // The shop's calendar day: at 00:30 in Karachi the UTC date is still yesterday.
    date: localDayText(input.now),
    subtotal: totals.subtotal,
    discount: totals.discount,
    tax: totals.tax,
    total: totals.total,
    payment_method: input.method || 'Cash',
    items: input.cart.map(saleItemOf),
  }
  if (Array.isArray(options.payments) && options.payments.length > 0) body.payments = options.payments
  if (options.paid_amount !== undefined && options.paid_amount !== null) body.paid_amount = amountOf(options.paid_amount)
  if (options.financial_account_id !== undefined && options.financial_account_id !== null && options.financial_account_id !== '') {
    body.financial_account_id = options.financial_account_id
  }
  if (options.override_authorization && typeof options.override_authorization === 'object') {
    body.override_authorization = options.override_authorization
  }
  if (options.idempotency_key) body.idempotency_key = options.idempotency_key
  if (options.notes) body.notes = options.notes
  return body
}
