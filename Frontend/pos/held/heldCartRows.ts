import { rupees } from '@/common/amountText'
import { linesSubtotal, saleTotals } from '@/common/money'
import { countOf } from '@/common/plural'
import { WALK_IN_CUSTOMER } from '@/retail/saleCompletion'
import type { held_cart } from '@/retail/types'
import { formatReceiptDate } from '../receipt/receiptDate'

/** One row of the held-cart list, as shown. */
export interface held_cart_row {
  heldId: string
  heldAt: string
  customer: string
  note: string
  operator: string
  /** what the cart comes to with its tax, as the order summary shows it once resumed */
  total: string
  items: string
}

/** The held cart's bill: its subtotal (else its lines') less its discount plus the tax, as at the counter. */
export function heldCartTotal(record: Pick<held_cart, 'subtotal' | 'discount' | 'items'>): number {
  const subtotal = Number.isFinite(Number(record.subtotal)) && record.subtotal !== null ? record.subtotal : linesSubtotal(record.items ?? [])
  return saleTotals(subtotal, record.discount).total
}

export function heldCartRow(record: held_cart): held_cart_row {
  return {
    heldId: record.held_id,
    heldAt: formatReceiptDate(record.held_at),
    customer: record.customer_name || WALK_IN_CUSTOMER,
    note: record.customer_note || '',
    operator: record.held_by_user_name || 'Cashier',
    total: `Rs ${rupees(heldCartTotal(record))}`,
    items: countOf(record.items.length, 'item'),
  }
}

/** The list's texts: a multi-branch business is told the buffer is this branch's. */
export function heldListTexts(isMultiBranch: boolean): { subtitle: string; empty: string } {
  return isMultiBranch
    ? { subtitle: 'Branch Shared Buffer — Active for current business & branch', empty: 'No held carts in this branch buffer.' }
    : { subtitle: 'Shared Cart Buffer', empty: 'No held carts found.' }
}
