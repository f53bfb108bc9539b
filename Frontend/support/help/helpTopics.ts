/**
 * The help centre's topics, in tab order. Each matches a module of the
 * back office; its questions live in `helpQuestions.ts`.
 */
export type help_topic_id =
  | 'dashboard'
  | 'pos'
  | 'sales_history'
  | 'inventory'
  | 'customers'
  | 'suppliers'
  | 'expenses'
  | 'reports'
  | 'settings'

export interface help_topic {
  id: help_topic_id
  label: string
  icon: string
  description: string
}

export interface help_question {
  id: number
  category: help_topic_id
  question: string
  /** one paragraph; "**bold**" and blank lines are its only formatting */
  answer: string
  steps: string[]
  tip: string
}

export const HELP_TOPICS: readonly help_topic[] = [
  { id: 'dashboard', label: 'Main Dashboard', icon: 'bi-grid-1x2', description: 'Real-time sales KPI cards, daily register summary, and low stock warnings.' },
  { id: 'pos', label: 'Sales & POS', icon: 'bi-cart3', description: 'Barcode checkout, manual item search, split tenders, discounts, and receipt printing.' },
  { id: 'sales_history', label: 'Sales History', icon: 'bi-receipt', description: 'Past transaction lookup, reprinting receipts, processing returns, and voiding sales.' },
  { id: 'inventory', label: 'Inventory', icon: 'bi-boxes', description: 'Product catalog, barcode generation, stock adjustments, categories, and low stock alerts.' },
  { id: 'customers', label: 'Customers', icon: 'bi-people', description: 'Customer profiles, digital Khata credit ledgers, balance collection, and statements.' },
  { id: 'suppliers', label: 'Suppliers', icon: 'bi-truck', description: 'Distributor directory, purchase bills, payables tracking, and stock replenishment.' },
  { id: 'expenses', label: 'Expenses', icon: 'bi-wallet2', description: 'Store operating costs, utilities, wages, duration filters, and cash drawer impact.' },
  { id: 'reports', label: 'Reports', icon: 'bi-graph-up', description: 'Sales analytics, inventory valuation, customer aging, and Net Profit statement.' },
  { id: 'settings', label: 'Settings', icon: 'bi-gear', description: 'Store information, receipt logo display, thermal printer widths, staff roles, and audit trail.' },
]
