/** Wire records of stock transfers between the branches of a business, and their delivery challans. */

import type { record_id } from './types'

export type { record_id } from './types'

export type transfer_status = 'draft' | 'dispatched' | 'received' | 'cancelled'

export interface embedded_branch {
  id?: record_id
  name?: string | null
  [field: string]: unknown
}

export interface stock_transfer_item {
  id?: record_id
  product_id: record_id
  product?: { id?: record_id; name?: string | null; [field: string]: unknown } | null
  quantity_requested?: number | string | null
  quantity_sent?: number | string | null
  quantity_received?: number | string | null
  unit_cost?: number | string | null
  [field: string]: unknown
}

export interface stock_transfer {
  id: record_id
  transfer_number?: string | null
  created_at?: string | null
  status?: transfer_status | string | null
  from_branch_id?: record_id | null
  to_branch_id?: record_id | null
  from_branch?: embedded_branch | null
  to_branch?: embedded_branch | null
  notes?: string | null
  dispatched_at?: string | null
  received_at?: string | null
  items?: stock_transfer_item[] | null
  [field: string]: unknown
}

export interface challan_branch {
  name?: string | null
  address?: string | null
  city?: string | null
  phone?: string | null
}

export interface challan_item {
  product_name?: string | null
  quantity_requested?: number | string | null
  quantity_sent?: number | string | null
  quantity_received?: number | string | null
}

/** The delivery challan of a transfer, as the challan request answers it. */
export interface challan {
  transfer_number?: string | null
  source_branch?: challan_branch | null
  destination_branch?: challan_branch | null
  items?: challan_item[] | null
}
