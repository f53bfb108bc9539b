/**
 * The `dashboard` record: the reply to GET /dashboard, read at the top level
 * of the reply body. Every group may be missing.
 */

export interface partial_amount {
  amount?: number | null
  is_partial?: boolean
}

export interface activity_row {
  reference?: string
  invoice_number?: string
  type?: string
  date?: string
  amount?: number
  total?: number
  status?: string
  notes?: string
}

export interface dashboard_branch_row {
  branch_id: number | string
  branch_name?: string
  net_sales?: number
  transaction_count?: number
  gross_profit?: number | null
  posted_expenses?: number
  cash_balance?: number
}

export interface dashboard {
  role?: string
  period?: { preset?: string; from?: string; to?: string }
  scope?: { business_id?: number | string; branch_id?: number | string | null; branch_name?: string | null }
  sales?: { gross_sales?: number; return_adjustment?: number; net_sales?: number; transaction_count?: number; average_order_value?: number }
  gross_profit?: partial_amount
  operating_position?: partial_amount
  net_profit?: partial_amount
  expenses?: { total?: number }
  cash_and_bank?: { total_tracked_funds?: number; cash_on_hand?: number }
  receivables?: { outstanding?: number; customer_credit?: number }
  payables?: { total_payable?: number }
  inventory?: { current_stock_value_at_current_cost?: number; low_stock_count?: number; out_of_stock_count?: number }
  personal_sales?: { net_sales?: number; return_adjustment?: number; transaction_count?: number; customers_served?: number }
  product_performance?: {
    top_sellers?: { product_id?: number | string; name?: string; net_units_sold?: number; net_sales?: number }[]
    slow_movers?: { product_id?: number | string; name?: string; sku?: string; quantity_on_hand?: number }[]
  }
  branch_comparison?: dashboard_branch_row[]
  recent_activity?: activity_row[]
  recent_sales?: activity_row[]
  [key: string]: unknown
}

export const OWNER = 'Business Owner'
export const MANAGER = 'Branch Manager'
export const SALESPERSON = 'Salesperson'

/** The role the figures were computed for: the reply's, "Business Owner" when it names none (or before any reply). */
export function replyRole(reply: dashboard | null | undefined): string {
  const role = reply?.role
  return typeof role === 'string' && role !== '' ? role : OWNER
}

/** The reply as a record: a body that is no object gives an empty one. */
export function dashboardOf(body: unknown): dashboard {
  return body && typeof body === 'object' && !Array.isArray(body) ? (body as dashboard) : {}
}
