import { rupees } from '@/common/amountText'
import { compare, subtract, sum, toNumber } from '@/common/decimal'
import { amountOf, lineTotal } from '@/common/money'
import type { sale } from '@/retail/types'
import { customerNameOf, saleDateText, saleLineSize, saleTotalOf } from './saleView'

/**
 * The reprint slip of a listed sale: the sale as the server lists it, with
 * a tax line between the discount and the total so that the figures add up.
 */

export interface slip_line {
  key: string
  name: string
  /** the size or pack sold, under the name; null for the product itself */
  size: string | null
  quantity: string
  amount: string
}

export interface slip_view {
  invoiceNumber: string
  dateText: string
  customer: string
  paymentMethod: string
  lines: slip_line[]
  subtotal: string
  /** null when the sale had no discount */
  discount: string | null
  /** null when the sale carried no tax */
  tax: string | null
  total: string
}

type loose = Record<string, unknown>

const text = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '')

/** A line's amount: its `total`, else its `subtotal`, else quantity times unit price. */
function lineAmount(item: loose): number {
  if (item.total !== undefined && item.total !== null && item.total !== '') return amountOf(item.total)
  if (item.subtotal !== undefined && item.subtotal !== null && item.subtotal !== '') return amountOf(item.subtotal)
  return lineTotal(amountOf(item.unit_price ?? item.price), amountOf(item.quantity))
}

const given = (value: unknown) => value !== undefined && value !== null && value !== ''

export function slipView(sale: sale): slip_view {
  const items = Array.isArray(sale.items) ? (sale.items as loose[]) : []
  const amounts = items.map(lineAmount)
  const subtotal = given(sale.subtotal) ? amountOf(sale.subtotal) : toNumber(sum(amounts))
  const discount = amountOf(sale.discount)
  const total = amountOf(saleTotalOf(sale))
  // The tax the sale carried; a sale listed without it shows what makes subtotal, discount and total agree.
  const tax = given(sale.tax) ? amountOf(sale.tax) : toNumber(subtract(total, subtract(subtotal, discount)))
  return {
    invoiceNumber: text(sale.invoice_number),
    dateText: saleDateText(sale),
    customer: customerNameOf(sale) || 'Walk-in',
    paymentMethod: text(sale.payment_method),
    lines: items.map((item, i) => {
      const product = (item.product && typeof item.product === 'object' ? item.product : {}) as loose
      return {
        key: `${text(item.id) || 'line'}-${i}`,
        name: text(item.product_name) || text(product.name),
        size: saleLineSize(item),
        quantity: text(item.quantity),
        amount: `Rs. ${rupees(amounts[i])}`,
      }
    }),
    subtotal: `Rs. ${rupees(subtotal)}`,
    discount: discount > 0 ? `− Rs. ${rupees(discount)}` : null,
    tax: compare(tax, 0) > 0 ? `Rs. ${rupees(tax)}` : null,
    total: `Rs. ${rupees(total)}`,
  }
}

/** The slip's bar picture: the same for every sale (it only marks where the invoice number is). */
export const REPRINT_BARS: readonly { x: number; width: number }[] = Array.from({ length: 11 }, (_, k) => [
  { x: 4 + 12 * k, width: 2 },
  { x: 8 + 12 * k, width: 1 },
  { x: 11 + 12 * k, width: 3 },
]).flat()
