/** Records of the retail data layer, in wire form (snake_case) and client form. */

/** A record's id: the server's integers, compared as text (the demo sandbox's ids are text). */
export type record_id = number | string

/** Result of every store action that talks to the server, and of the cart actions. */
export interface action_result {
  success: boolean
  message?: string
  data?: unknown
  /** the failed request's error, so a screen can tell a refusal from a lost reply */
  error?: unknown
  [key: string]: unknown
}

export interface alternate_barcode {
  barcode: string
  barcode_type?: string
  multiplier?: number
  label?: string
}

export interface attribute {
  name: string
  values: string[]
}

export interface variation {
  sku?: string
  attributes?: Record<string, string>
  price?: number
  stock?: number
}

/** Which variation of a product a line names: its SKU ("" when it has none) and its chosen values. */
export interface variation_ref {
  sku: string
  attributes: Record<string, string>
}

/** A product as the server sends it; every field may be missing. */
export interface product_wire {
  id?: number | string | null
  name?: string | null
  sku?: string | null
  barcode?: string | null
  category_id?: number | string | null
  category?: { id?: number | string; name?: string } | string | null
  category_name?: string | null
  subcategory_id?: number | string | null
  subcategory?: { name?: string } | string | null
  brand_id?: number | string | null
  brand?: { name?: string } | string | null
  alternate_barcodes?: (alternate_barcode | string)[] | string | null
  barcodes?: { barcode: string; barcode_type?: string }[] | null
  allow_fractional?: boolean | number | string | null
  sale_unit?: string | null
  conversion_factor?: number | string | null
  cost_price?: number | string | null
  cost?: number | string | null
  selling_price?: number | string | null
  price?: number | string | null
  wholesale_price?: number | string | null
  stock?: number | string | null
  min_stock?: number | string | null
  minStock?: number | string | null
  max_stock?: number | string | null
  expected_sell_date?: string | null
  unit?: string | null
  description?: string | null
  is_active?: boolean | number | string | null
  image?: string | null
  has_variations?: boolean | number | null
  attributes?: attribute[] | string | null
  variations?: variation[] | string | null
  [key: string]: unknown
}

/** A product in client form: the catalogue and the local `products` store hold these. */
export interface product {
  id: number | string
  name: string
  categoryId?: number | string | null
  category: string
  subcategory: string
  brand: string
  sku: string
  barcode?: string
  alternateBarcodes: (alternate_barcode | string)[]
  allowFractional: boolean
  saleUnit: string | null
  conversionFactor: number
  wholesalePrice: number | null
  cost: number
  /** the selling price; 0 when the catalogue's price could not be read (then `priceUnreadable` is set) */
  price: number
  /** the catalogue sent a selling price that is no number: the product cannot be sold until it is corrected */
  priceUnreadable?: boolean
  /** a number, or three-decimal text after an offline sale */
  stock: number | string
  minStock: number
  maxStock?: number
  unit: string
  description: string
  active: boolean
  image: string
  attributes: attribute[]
  variations: variation[]
  hasVariations: boolean
  [key: string]: unknown
}

export interface category {
  id: number | string
  name: string
  code?: string
  description?: string
  image?: string
  is_active?: boolean | number
  /** "active", or 1 and 0 */
  status?: string | number
  [key: string]: unknown
}

export interface subcategory {
  id: number | string
  category_id?: number | string | null
  category?: { id?: number | string; name?: string } | null
  name: string
  code?: string
  description?: string
  is_active?: boolean | number
  /** "active", or 1 and 0 */
  status?: string | number
  [key: string]: unknown
}

export interface brand {
  id: number | string
  name: string
  code?: string
  description?: string
  image?: string
  status?: string
  [key: string]: unknown
}

/** One cart line at the counter. */
export interface cart_item {
  cartItemId: string
  id: string
  productId: string
  name: string
  sku: string
  barcode: string
  alternateBarcodes: (alternate_barcode | string)[]
  allowFractional: boolean
  saleUnit: string | null
  wholesalePrice: number | null
  pricingMode: 'retail' | 'wholesale'
  price: number
  unitPrice: number
  cost: number
  stock: number
  packType: string
  unit: string
  image: string
  quantity: number
  priceOverridden?: boolean
  /**
   * the price a cashier set with an approver's credentials: while the line is
   * at it, the line is sold only online and only with the approval
   */
  approverPrice?: number
  discount?: number
  /** the variation sold on this line (its SKU and chosen values); absent on a line of the product itself */
  variation?: variation_ref
  [key: string]: unknown
}

/** A cart parked in local storage. */
export interface held_cart {
  schema_version: 1
  held_id: string
  held_at: string
  customer_id: number | string | null
  customer_name: string
  customer_note: string
  held_by_user_id: number | string | null
  held_by_user_name: string
  branch_id: number
  business_id: number
  items: cart_item[]
  subtotal: number
  discount: number
  total: number
}

/** One payment leg of a sale. */
export interface tender {
  payment_method: string
  amount: number
}

/**
 * One line of the posted sale body; offline lines carry `quantity` as
 * three-decimal text. A line of a variation names it after the line's keys.
 */
export interface sale_item {
  product_id: number | string
  quantity: number | string
  pricing_mode: string
  unit_price: number
  discount: number
  total: number
  variation_sku?: string
  variation_attributes?: Record<string, string>
}

export interface override_authorization {
  [key: string]: unknown
}

/** The body posted to "/sales". */
export interface sale_body {
  customer_id: number | null
  invoice_number: string
  date: string
  subtotal: number
  discount: number
  tax: number
  total: number
  payment_method: string
  items: sale_item[]
  payments?: tender[]
  paid_amount?: number
  financial_account_id?: number | string
  override_authorization?: override_authorization
  idempotency_key?: string
  notes?: string
}

/** A sale as the server lists it (and replies to a sale post). */
export interface sale {
  id?: number | string
  invoice_number?: string
  branch_id?: number | string | null
  customer_id?: number | string | null
  customer_name?: string
  customer?: { id: number | string; name: string; phone?: string } | null
  date?: string
  created_at?: string
  subtotal?: number
  discount?: number
  total?: number
  total_amount?: number
  cogs?: number
  paid_amount?: number
  due_amount?: number
  payment_method?: string
  payments?: tender[]
  status?: string
  items?: Record<string, unknown>[]
  [key: string]: unknown
}

/** A sale queued on this device while the server could not be reached. */
export interface offline_sale {
  idempotency_key: string
  client_uuid: string
  invoice_number: string
  business_id: number
  branch_id: number
  user_id: number
  customer_id: number | string | null
  subtotal: number
  discount: number
  tax: number
  total: number
  paid_amount: number
  payment_method: string
  payments?: tender[]
  financial_account_id: number | string | null
  notes: string
  status: 'completed'
  sync_status: 'PENDING'
  created_at: string
  occurred_at: string
  device_id: string
  items: sale_item[]
}

export type outbox_status = 'PENDING' | 'FAILED' | 'SYNCED'

export interface outbox_error {
  category: string
  message: string
  timestamp?: string
}

/** A transaction waiting in the local outbox for the server. */
export interface outbox_entry {
  idempotency_key: string
  type: string
  payload: Record<string, unknown>
  business_id: number | string | null
  branch_id: number | string | null
  user_id: number | string | null
  occurred_at: string
  device_id?: string
  status: outbox_status
  retry_count: number
  last_error: outbox_error | null
  created_at: string
  synced_at?: string | null
}

/** The receipt's view of a completed sale. */
export interface invoice {
  invoiceNumber: string
  customer: string
  date: string
  paymentMethod: string
  subtotal: number
  discount: number
  tax: number
  total: number
  items: cart_item[]
  payments: tender[]
  is_offline_pending?: true
}
