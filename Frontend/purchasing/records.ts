/** Bodies and replies of the purchasing requests; the records themselves are the retail layer's. */

import type { record_id } from '@/retail/purchaseRecords'

export type { purchase, purchase_item, record_id, supplier, supplier_payment } from '@/retail/purchaseRecords'

/** The body of a supplier create or update. */
export interface supplier_body {
  code: string
  name: string
  phone: string
  email: string
  address: string
}

/** POST /purchases from the purchase page; keys in this order. */
export interface purchase_page_body {
  supplier_id: record_id
  po_number: string
  date: string
  subtotal: number
  freight_amount: number
  total: number
  paid_amount: number
  payment_method: string
  status: 'received'
  notes: string
  items: { product_id: record_id; quantity: number; unit_cost: number; total: number }[]
}

/** POST /purchases from the supplier hub's invoice form; keys in this order. */
export interface hub_purchase_body {
  supplier_id: record_id
  invoice_number: string
  purchase_date: string
  shipping_cost: number
  items: { product_id: record_id; quantity: number; unit_cost: number; line_total: number }[]
  total_amount: number
  paid_amount: 0
  due_amount: number
  payment_status: 'unpaid'
  status: 'received'
}

export type supplier_payment_method = 'cash' | 'bank_transfer' | 'cheque' | 'online'

/** POST /suppliers/{id}/payments; keys in this order. */
export interface supplier_payment_body {
  amount: number
  payment_method: supplier_payment_method
  purchase_id: record_id | null
  financial_account_id: record_id | null
  notes: string
}

/** Reply of the last-price lookup, read at the top level. */
export interface last_price_reply {
  found?: boolean
  last_price?: number | string | null
  last_date?: string | null
  po_number?: string | null
  trend_percentage?: number | string | null
  [field: string]: unknown
}
