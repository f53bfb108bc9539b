import type { invoice } from '@/retail/types'
import { isPlainPack } from '@/retail/cartRules'
import { WALK_IN_CUSTOMER } from '@/retail/saleCompletion'
import { amountOf, lineAmount, SALES_TAX_LABEL } from '@/common/money'
import { groupedAmount } from '@/common/amountText'
import { compare } from '@/common/decimal'
import { formatReceiptDate } from './receiptDate'

/**
 * What the receipt prints, worked out from the completed invoice: texts only,
 * so the template holds no rules. Amounts are exact (price x quantity of
 * 0.1 x 3 prints 0.3), grouped the en-PK way, without a currency sign.
 */

export interface receipt_line {
  key: string
  name: string
  /** pack or variation under the name; null for a plain single item */
  detail: string | null
  quantity: string
  amount: string
}

export interface receipt_view {
  invoiceNumber: string
  dateText: string
  customer: string
  offline: boolean
  lines: receipt_line[]
  subtotal: string
  /** null when the sale had no discount */
  discount: string | null
  taxLabel: string
  tax: string
  total: string
}

/** The pack a receipt line names, or null for a plain unit that says nothing beyond the item itself. */
export function packDetail(packType: unknown): string | null {
  return isPlainPack(packType) ? null : String(packType).trim()
}

export function receiptView(sale: invoice, now?: () => Date): receipt_view {
  const lines = (sale.items ?? []).map((item, index) => {
    const quantity = amountOf(item.quantity)
    return {
      key: String(item.cartItemId ?? index),
      name: String(item.name ?? ''),
      detail: packDetail(item.packType),
      quantity: groupedAmount(quantity),
      amount: groupedAmount(lineAmount(amountOf(item.price), quantity)),
    }
  })
  const discount = amountOf(sale.discount)
  const customer = typeof sale.customer === 'string' ? sale.customer.trim() : ''
  return {
    invoiceNumber: sale.invoiceNumber ?? '',
    dateText: formatReceiptDate(sale.date, now),
    customer: customer || WALK_IN_CUSTOMER,
    offline: sale.is_offline_pending === true,
    lines,
    subtotal: groupedAmount(amountOf(sale.subtotal)),
    discount: compare(discount, 0) > 0 ? groupedAmount(discount) : null,
    // Printed so that the lines add up: subtotal less discount plus tax is the total.
    taxLabel: SALES_TAX_LABEL,
    tax: groupedAmount(amountOf(sale.tax)),
    total: groupedAmount(amountOf(sale.total)),
  }
}
