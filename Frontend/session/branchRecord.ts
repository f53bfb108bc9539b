/** A branch of the business, as GET "/branches" lists it. */
export interface branch {
  id: number
  name: string
  code?: string | null
  /** true or 1 for the business's main branch */
  is_primary?: boolean | number
  status?: 'active' | 'inactive' | string
  address?: string | null
  city?: string | null
  phone?: string | null
}

export interface readiness_check {
  label: string
  note?: string
  status: boolean
  mandatory: boolean
}

/** Reply of the readiness audit of a branch. */
export interface branch_readiness {
  branch_id: number | string
  branch_name: string
  status: string
  is_ready: boolean
  checks: readiness_check[]
  blockers: string[]
  warnings: string[]
}

/** Reply of the preview of closing a branch: what it still holds. */
export interface decommission_preview {
  branch_id: number | string
  branch_name: string
  primary_branch_id: number | string | null
  primary_branch_name: string
  unique_stock_items: number
  total_stock_quantity: number
  has_open_cash_session: boolean
  drawer_cash_balance: number
  staff_assigned_count: number
  pending_transfers_count: number
  has_sales_history?: boolean
  can_hard_purge?: boolean
}
