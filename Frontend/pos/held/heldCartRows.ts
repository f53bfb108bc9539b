import { rupees } from '@/common/amountText'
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
  /** subtotal less discount, without tax: the tax is added again when the cart is resumed */
  total: string
  items: string
}

export function heldCartRow(record: held_cart): held_cart_row {
  return {
    heldId: record.held_id,
    heldAt: formatReceiptDate(record.held_at),
    customer: record.customer_name || WALK_IN_CUSTOMER,
    note: record.customer_note || '',
    operator: record.held_by_user_name || 'Cashier',
    total: `Rs ${rupees(record.total)}`,
    items: `${record.items.length} items`,
  }
}

/** The list's texts: a multi-branch business is told the buffer is this branch's. */
export function heldListTexts(isMultiBranch: boolean): { subtitle: string; empty: string } {
  return isMultiBranch
    ? { subtitle: 'Branch Shared Buffer — Active for current business & branch', empty: 'No held carts in this branch buffer.' }
    : { subtitle: 'Shared Cart Buffer', empty: 'No held carts found.' }
}
