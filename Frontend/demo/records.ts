/**
 * The demo sandbox's records, in the form it keeps them in its state
 * document. Each is the wire record the client declares (in session/ or
 * retail/) with the fields the sandbox always holds made present; a few carry
 * fields of the sandbox's own (`branch_id` and `payment_method` on expenses,
 * `cash_drawer_balance` on branches). Handlers lay request bodies over some
 * of them, so every record also admits fields it does not name.
 */

import type { branch as branch_wire } from '@/session/branchRecord'
import type { holding } from '@/session/keptRecord'
import type { notification as notification_wire } from '@/session/notificationRecord'
import type { customer as customer_wire, customer_payment as customer_payment_wire } from '@/retail/customerRecords'
import type { expense as expense_wire, expense_category as expense_category_wire } from '@/retail/expenseRecords'
import type { purchase, purchase_item, supplier as supplier_wire, supplier_payment as supplier_payment_wire } from '@/retail/purchaseRecords'
import type { register_session as register_session_wire } from '@/retail/registerRecords'
import type {
  alternate_barcode as alternate_barcode_wire,
  brand as brand_wire,
  category as category_wire,
  product_wire,
  record_id,
  sale as sale_wire,
  subcategory as subcategory_wire,
} from '@/retail/types'

export type { record_id } from '@/retail/types'

export type DemoMode = 'single' | 'multi'

interface open_record {
  [field: string]: unknown
}

export type brand = holding<brand_wire, 'description' | 'image' | 'status'>

/** Kept with `status` and `is_active` as 1 or 0. */
export interface category extends holding<category_wire, 'description' | 'image'> {
  is_active: number
  status: number
}

export interface subcategory extends holding<subcategory_wire, 'description'> {
  category_id: record_id
  is_active: number
  status: number
}

export interface product_family {
  id: number
  subcategory_id: number
  category_id: number
  brand_id: number
  name: string
  code: string
}

export interface alternate_barcode extends holding<alternate_barcode_wire, 'multiplier' | 'label'> {
  barcode_type: 'ALTERNATE'
}

export interface barcode_alias extends alternate_barcode {
  product_id: number
}

export interface product extends product_wire {
  id: number
  family_id?: number
  name: string
  sku: string
  barcode: string
  brand_id: record_id
  brand: string
  category_id: record_id
  category: string
  subcategory_id: record_id
  subcategory: string
  unit: string
  allow_fractional: boolean
  cost_price: number
  selling_price: number
  wholesale_price: number
  stock: number
  min_stock: number
  image: string
  description: string
  is_active: number
  alternate_barcodes: (alternate_barcode | string)[]
}

export interface customer extends holding<customer_wire, 'phone' | 'address' | 'credit_limit' | 'opening_balance' | 'total_purchases' | 'status'> {
  id: number
  current_balance: number
  is_active: number
  balance?: number
}

export interface supplier extends supplier_wire {
  id: number
  name: string
  contact_person: string
  phone: string
  email: string
  address: string
  opening_balance: number
  current_balance: number
  total_purchases: number
  is_active: number
  status: string
  purchases_count?: number
}

export interface demo_purchase_item extends holding<purchase_item, 'total' | 'line_total'> {
  product_id: number
  product_name: string
  sku: string
}

/** A purchase from a supplier, received into stock. */
export interface demo_purchase extends purchase {
  id: string
  branch_id: number
  supplier_id: record_id
  supplier: { id: record_id; name: string }
  po_number: string | null
  invoice_number: string | null
  date: string
  purchase_date: string
  created_at: string
  items: demo_purchase_item[]
  subtotal: number
  freight_amount: number
  shipping_cost: number
  total: number
  total_amount: number
  paid_amount: number
  due_amount: number
  payment_method: string | null
  payment_status: 'paid' | 'partial' | 'unpaid'
  status: string
  notes: string | null
}

export interface sale_item extends open_record {
  product_id: number
  product_name: string
  sku: string
  quantity: number
  unit_price: number
  cost_price: number
  subtotal: number
  cogs: number
}

type sale_figure = 'invoice_number' | 'customer_name' | 'date' | 'created_at' | 'total_amount' | 'total' | 'cogs' | 'paid_amount' | 'due_amount'

export interface sale extends holding<sale_wire, sale_figure | 'payment_method' | 'status'> {
  id: string
  branch_id: number
  customer_id: record_id | null
  items: sale_item[]
}

/** Kept with `payment_method` and `branch_id`; replies add the wire's `method` and branch name. */
export interface expense extends expense_wire {
  id: string
  branch_id: number
  category: string
  description: string
  amount: number
  date: string
  payment_method: string
  created_at: string
}

/** Numbered from 1 in the order they were added. */
export interface expense_category extends expense_category_wire {
  id: number
}

export interface customer_payment
  extends holding<customer_payment_wire, 'customer_id' | 'customer_name' | 'payment_method' | 'date' | 'created_at' | 'notes'> {
  id: string
  reversal_reason?: string
  /** the branch whose drawer took it; none on payments of the generated history (the main drawer's) */
  branch_id?: number
}

export interface supplier_payment extends supplier_payment_wire {
  id: string
  /** the branch whose drawer paid it; none on payments of the generated history (the main drawer's) */
  branch_id?: number
  supplier_id: record_id
  supplier_name: string
  amount: number
  payment_method: string
  date: string
  created_at: string
  notes: string
  /** "reversed" once undone */
  status?: string
  /** what the payment took off the supplier's balance */
  applied_to_balance?: number
  /** the purchase it paid, and what it took off that purchase's due amount */
  purchase_id?: record_id | null
  applied_to_purchase?: number
}

export interface branch extends open_record, branch_wire {
  code: string
  is_primary: boolean
  address?: string
  cash_drawer_balance?: number
  /** the register open at this branch (every branch but 1; branch 1's is the document's `active_session`) */
  register_session?: register_session | null
  status?: string
  /** what closing the branch moved into the primary branch, and when */
  consolidation?: branch_consolidation
}

export interface branch_consolidation {
  into_branch_id: number
  consolidated_at: string
  items_swept: number
  quantity_swept: number
  cash_swept: number
}

export interface branch_inventory extends open_record {
  id: string
  product_id: number
  branch_id: number
  branch_name: string
  quantity_on_hand: number
  minimum_stock: number
  reorder_level: number
  valuation: number
}

export interface stock_transfer_line {
  product_id: record_id
  sku: string
  product_name: string
  quantity: number
}

export interface stock_transfer extends open_record {
  transfer_id: string
  source_branch_id: number
  source_branch_name?: string
  destination_branch_id: number
  destination_branch_name?: string
  status: string
  items: stock_transfer_line[]
  dispatched_at: string
  received_at?: string
}

export interface register_session extends holding<register_session_wire, 'opening_float' | 'opened_at'> {
  id: string
}

export interface notification extends open_record, notification_wire {
  id: string
  title: string
  message: string
  type: string
  severity: string
  action_type: string
  action_payload: string
  action_label: string
  icon: string
  colorClass: string
  bgClass: string
  read_at: string | null
  created_at: string
}

/** The whole demo business, kept in local storage under one key per demo mode. */
export interface demo_state {
  catalog_version: string
  template_id: string
  business_name: string
  city: string
  owner_name: string
  phone: string
  drawer_cash: number
  active_session: register_session | null
  products: product[]
  categories: category[]
  subcategories: subcategory[]
  brands: brand[]
  product_families: product_family[]
  barcode_aliases: barcode_alias[]
  branch_inventories: branch_inventory[]
  customers: customer[]
  suppliers: supplier[]
  sales: sale[]
  customer_payments: customer_payment[]
  supplier_payments: supplier_payment[]
  purchases: demo_purchase[]
  expenses: expense[]
  /** the expense categories once the user changed them; the six fixed ones until then */
  expense_categories?: expense_category[]
  branches: branch[]
  transfers: stock_transfer[]
  anchor_year: number
  anchor_month: number
  is_7_month_dataset: boolean
  /** set when a full storage made the sandbox drop old sales: a short history is then expected, not a sign of a broken document */
  storage_pruned?: boolean
  notifications: notification[]
  /** the business settings once the receipt template was saved; the fixed demo settings until then */
  settings?: Record<string, unknown>
  /** the demo user's profile once it was saved; the demo administrator until then */
  profile?: Record<string, unknown>
  created_at: string
}
