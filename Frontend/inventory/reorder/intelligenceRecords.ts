/** The server's stock intelligence over a window of days: reorder deficits, sales velocity and dead stock. */

type figure = number | string | null | undefined

/** What a row of stock at one branch names: the product and how much of it the branch holds. */
interface branch_stock_row {
  inventory_id: number | string
  product_name?: string | null
  sku?: string | null
  unit?: string | null
  branch_name?: string | null
  quantity_on_hand?: figure
}

export interface reorder_item extends branch_stock_row {
  threshold?: figure
  deficit?: figure
  /** how the deficit was computed, in the server's words */
  formula_explanation?: string | null
  estimated_reorder_cost?: figure
  is_out_of_stock?: boolean | number | null
}

export interface velocity_ranking {
  product_id: number | string
  rank?: figure
  product_name?: string | null
  sku?: string | null
  unit?: string | null
  total_sold_quantity?: figure
  daily_velocity?: figure
  transactions_count?: figure
  total_revenue?: figure
}

export interface dead_stock_item extends branch_stock_row {
  days_without_sale?: figure
  cost_price?: figure
  locked_capital?: figure
}

export interface reorder_analytics {
  total_requiring_reorder: figure
  critical_count: figure
  total_deficit_units: figure
  estimated_reorder_value: figure
  items: reorder_item[]
}

export interface sales_velocity {
  days: figure
  products_count: figure
  rankings: velocity_ranking[]
}

export interface dead_stock {
  days: figure
  dead_stock_count: figure
  total_dead_quantity: figure
  total_locked_capital: figure
  items: dead_stock_item[]
}

export interface stock_intelligence {
  reorder_analytics: reorder_analytics
  sales_velocity: sales_velocity
  dead_stock: dead_stock
}
