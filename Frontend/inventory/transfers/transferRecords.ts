/** Bodies of the transfer requests; the transfer and challan records are the retail layer's. */

import type { record_id } from '@/retail/transferRecords'

export type {
  challan,
  challan_branch,
  challan_item,
  embedded_branch,
  record_id,
  stock_transfer,
  stock_transfer_item,
  transfer_status,
} from '@/retail/transferRecords'

/** A line of the create request: the quantity travels as the text typed. */
export interface transfer_line_body {
  product_id: record_id
  quantity: string
}

export interface transfer_create_body {
  from_branch_id: record_id
  to_branch_id: record_id
  notes: string
  items: transfer_line_body[]
}

/** What the form's product list reads of a catalogue product. */
export interface transfer_product {
  id: record_id
  name?: string | null
  cost_price?: number | string | null
  [field: string]: unknown
}
