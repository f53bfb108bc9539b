import { add, multiply, sum, toNumber } from '@/common/decimal'
import { localDayText } from '@/common/localDay'
import { amountOf } from '@/common/money'
import { amountOrNull } from '@/common/money'
import { nextInvoiceNumber } from '../documentNumbers'
import type { hub_purchase_body, record_id, supplier } from '../records'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'

/** The supplier hub's purchase invoice: a supplier's bill received into stock, wholly unpaid. */

export interface invoice_line {
  product_id: record_id | null
  /** '' while the field is empty */
  quantity: number | string
  unit_cost: number | string
}

export interface invoice_form {
  supplier_id: record_id | null
  invoice_number: string
  date: string
  lines: invoice_line[]
  shipping: number | string
}

export const emptyInvoiceLine = (): invoice_line => ({ product_id: null, quantity: 1, unit_cost: 0 })

/** A fresh form: the given supplier, else the first; a new invoice number; today on the shop's calendar; one empty line. */
export function openInvoiceForm(suppliers: readonly supplier[], given: supplier | null, now: Date = new Date()): invoice_form {
  const chosen = given ?? suppliers[0] ?? null
  return {
    supplier_id: chosen ? chosen.id : null,
    invoice_number: nextInvoiceNumber(now.getTime()),
    date: localDayText(now),
    lines: [emptyInvoiceLine()],
    shipping: 0,
  }
}

/** Quantity x unit cost, missing values as 0. */
export function invoiceLineTotal(line: invoice_line): number {
  return toNumber(multiply(amountOf(line.quantity), amountOf(line.unit_cost)))
}

/** Every line's total plus the shipping, as the form shows it. */
export function invoiceTotal(form: Pick<invoice_form, 'lines' | 'shipping'>): number {
  return toNumber(add(sum(form.lines.map(invoiceLineTotal)), amountOf(form.shipping)))
}

/** The lines posted: those with a product and a quantity above 0, in form order. */
export function sentInvoiceLines(lines: readonly invoice_line[]): invoice_line[] {
  return lines.filter((line) => line.product_id !== null && line.product_id !== '' && amountOf(line.quantity) > 0)
}

export function invoiceProblem(form: invoice_form): string | null {
  if (form.supplier_id === null || form.supplier_id === '') return 'Please select a supplier.'
  if (sentInvoiceLines(form.lines).length === 0) return 'Please select at least one product with quantity.'
  return null
}

/** The hub's body, keys in the order the server documents; empty shipping is 0 here as in the total. */
export function hubPurchaseBody(form: invoice_form): hub_purchase_body {
  const items = sentInvoiceLines(form.lines).map((line) => ({
    product_id: line.product_id as record_id,
    quantity: amountOf(line.quantity),
    unit_cost: amountOf(line.unit_cost),
    line_total: invoiceLineTotal(line),
  }))
  const shipping = amountOf(form.shipping)
  const total = toNumber(add(sum(items.map((item) => item.line_total)), shipping))
  return {
    supplier_id: form.supplier_id as record_id,
    invoice_number: form.invoice_number,
    purchase_date: form.date,
    shipping_cost: shipping,
    items,
    total_amount: total,
    paid_amount: 0,
    due_amount: total,
    payment_status: 'unpaid',
    status: 'received',
  }
}

/** The product's catalogue cost for a line, 0 when it has none. */
export function catalogueCost(cost: unknown): number {
  return amountOrNull(cost) ?? 0
}

/** "Rice 5kg (Cost: 850)" */
export function productOptionLabel(p: { name: string; cost?: unknown }): string {
  return `${shortDataText(p.name, OPTION_NAME_CHARACTERS)} (Cost: ${catalogueCost(p.cost)})`
}
