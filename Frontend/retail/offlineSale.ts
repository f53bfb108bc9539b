import { compare, decimal, multiply, roundHalfUp, subtract, sum, toNumber } from '@/common/decimal'
import { amountOf, grandTotal, sumMoney } from '@/common/money'
import type { customer_charge, stock_decrement } from './localDb'
import { normalizeQuantity, parseMilli } from './quantity'
import type { offline_sale, outbox_entry, sale_item, tender } from './types'
import { variationKeysOf, variationRefOfLine } from './variationRef'

/** The sale queued on this device when the server cannot be reached, and its outbox entry. */

export interface offline_sale_input {
  idempotencyKey: string
  /** the number a sale was already posted with; else it gets the offline form */
  invoiceNumber?: string
  deviceId: string
  now: Date
  businessId: number
  branchId: number
  userId: number
  customerId: number | string | null
  items: readonly (Partial<sale_item> & { id?: unknown; selling_price?: unknown; price?: unknown })[]
  discount?: unknown
  tax?: unknown
  paidAmount?: unknown
  paymentMethod?: string
  payments?: tender[]
  financialAccountId?: number | string | null
  notes?: string
}

/** "INV-OFFLINE-" and six random digits. */
export function offlineInvoiceNumber(): string {
  return `INV-OFFLINE-${100000 + Math.floor(Math.random() * 900000)}`
}

/** A unit price as stored offline: a finite number of 0 or more, or the line is refused. */
export function offlineUnitPrice(value: unknown): number {
  const price = typeof value === 'string' && value.trim() === '' ? NaN : Number(value)
  if (!Number.isFinite(price) || price < 0) throw new Error(`Invalid unit price '${String(value)}': a sale line needs a price of 0 or more.`)
  return price
}

function offlineLine(line: offline_sale_input['items'][number]): sale_item {
  const quantity = normalizeQuantity(line.quantity ?? 1)
  const unitPrice = offlineUnitPrice(line.unit_price ?? line.selling_price ?? line.price ?? 0)
  const discount = amountOf(line.discount)
  const gross = multiply(decimal(parseMilli(quantity)), unitPrice)
  const total = roundHalfUp(subtract({ units: gross.units, scale: gross.scale + 3 }, discount), 2)
  const stored: sale_item = {
    product_id: (line.product_id ?? line.id) as number | string,
    quantity,
    pricing_mode: line.pricing_mode || 'retail',
    unit_price: unitPrice,
    discount,
    total: toNumber(total),
  }
  // The variation sold goes with the line into the outbox, so the replay lowers the same variation.
  const variation = variationRefOfLine(line)
  return variation ? { ...stored, ...variationKeysOf(variation) } : stored
}

function isKhata(leg: tender): boolean {
  return String(leg.payment_method ?? '').toLowerCase() === 'khata'
}

export function buildOfflineSale(input: offline_sale_input): offline_sale {
  if (!input.items || input.items.length === 0) throw new Error('Cart is empty. Cannot complete offline sale.')
  const items = input.items.map(offlineLine)
  const subtotal = toNumber(sum(items.map((line) => line.total)))
  const discount = amountOf(input.discount)
  const tax = amountOf(input.tax)
  const tenders = Array.isArray(input.payments) && input.payments.length > 0 ? input.payments : null
  const createdAt = input.now.toISOString()
  const sale: offline_sale = {
    idempotency_key: input.idempotencyKey,
    client_uuid: input.idempotencyKey,
    invoice_number: input.invoiceNumber || offlineInvoiceNumber(),
    business_id: input.businessId,
    branch_id: input.branchId,
    user_id: input.userId,
    customer_id: input.customerId ?? null,
    subtotal,
    discount,
    tax,
    total: grandTotal(subtotal, discount, tax),
    paid_amount: tenders
      ? sumMoney(tenders.filter((leg) => !isKhata(leg)).map((leg) => amountOf(leg.amount)))
      : amountOf(input.paidAmount),
    payment_method: tenders && tenders.length > 1 ? 'Split' : input.paymentMethod || 'cash',
    ...(tenders ? { payments: tenders } : {}),
    financial_account_id: input.financialAccountId ?? null,
    notes: input.notes ?? '',
    status: 'completed',
    sync_status: 'PENDING',
    created_at: createdAt,
    occurred_at: createdAt,
    device_id: input.deviceId,
    items,
  }
  return sale
}

export function outboxEntryFor(sale: offline_sale): outbox_entry {
  return {
    idempotency_key: sale.idempotency_key,
    type: 'sale',
    payload: sale as unknown as Record<string, unknown>,
    business_id: sale.business_id,
    branch_id: sale.branch_id,
    user_id: sale.user_id,
    occurred_at: sale.created_at,
    device_id: sale.device_id,
    status: 'PENDING',
    retry_count: 0,
    last_error: null,
    created_at: sale.created_at,
  }
}

export function stockDecrementsOf(sale: offline_sale): stock_decrement[] {
  return sale.items.map((line) => {
    const variation = variationRefOfLine(line)
    return { productId: line.product_id, quantity: String(line.quantity), ...(variation ? { variation } : {}) }
  })
}

/** What a credit sale leaves owing on the customer's account; null when nothing is owed. */
export function customerChargeOf(sale: offline_sale): customer_charge | null {
  const customerId = sale.customer_id
  if (customerId === null || customerId === undefined || customerId === '') return null
  const owed = subtract(sale.total, sale.paid_amount)
  return compare(owed, 0) > 0 ? { customerId, amount: toNumber(owed) } : null
}
