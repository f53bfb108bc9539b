/** Wire records of suppliers, their payments, and purchases. Ids are the server's integers, compared as text. */

import type { record_id } from './types'

export type { record_id } from './types'

export interface supplier {
  id: record_id
  /** "SUP-" and four or more digits */
  code?: string | null
  name?: string | null
  contact_person?: string | null
  phone?: string | null
  email?: string | null
  address?: string | null
  opening_balance?: number | string | null
  /** amount owed to the supplier (payable) */
  balance?: number | string | null
  /** alternate keys of the amount owed */
  payable?: number | string | null
  current_balance?: number | string | null
  total_purchases?: number | string | null
  purchases_count?: number | string | null
  is_active?: boolean | number | null
  status?: string | null
  [field: string]: unknown
}

export interface purchase_item {
  product_id: record_id | null
  quantity: number
  unit_cost: number
  /** line amount in the purchase page's body */
  total?: number
  /** line amount in the supplier hub's body */
  line_total?: number
  [field: string]: unknown
}

export interface purchase {
  id: record_id
  po_number?: string | null
  invoice_number?: string | null
  supplier_id?: record_id | null
  supplier?: { id?: record_id; name?: string | null } | null
  notes?: string | null
  date?: string | null
  purchase_date?: string | null
  created_at?: string | null
  items?: purchase_item[] | null
  subtotal?: number | string | null
  freight_amount?: number | string | null
  shipping_cost?: number | string | null
  total?: number | string | null
  total_amount?: number | string | null
  grand_total?: number | string | null
  paid_amount?: number | string | null
  paid?: number | string | null
  due_amount?: number | string | null
  payment_method?: string | null
  payment_status?: string | null
  status?: string | null
  [field: string]: unknown
}

export interface supplier_payment {
  id: record_id
  supplier_id?: record_id
  supplier_name?: string
  amount?: number | string | null
  payment_method?: string | null
  payment_number?: string | null
  receipt_number?: string | null
  payment_date?: string | null
  /** the sandbox's records carry `date` */
  date?: string | null
  created_at?: string | null
  financial_account?: { name?: string | null } | null
  notes?: string | null
  /** "reversed" after a reversal */
  status?: string | null
  [field: string]: unknown
}
