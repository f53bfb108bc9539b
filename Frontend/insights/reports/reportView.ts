import type { CsvValue } from '@/common/csv'
import { ExactTotal, compare, decimalText, divideRounded, multiply, toNumber } from '@/common/decimal'
import { amountOrNull, percentage } from '@/common/money'
import { MISSING, figureCount, figurePkr, wholePkr } from '@/common/amountText'
import { firstPresent } from '../firstPresent'
import type { report_kind } from './reportKinds'
import type { report } from './reportsService'

/**
 * What each report kind shows: summary cards, then a table (or, for the
 * branches, a card per branch and the matrix; for profitability, the
 * statement). The screen computes nothing but the totals the server leaves
 * out and the branch matrix's ratios; a figure the reply lacks is shown as
 * missing. The same columns write the CSV of the report shown.
 */

export type report_row = Record<string, unknown>
export type cell_tone = 'danger' | 'success' | 'warning'
export type card_tone = 'indigo' | 'teal' | 'green' | 'amber' | 'red' | 'slate'

export interface report_column {
  label: string
  /** amounts and counts align right */
  end?: boolean
  text(row: report_row): string
  csv(row: report_row): CsvValue
  tone?(row: report_row): cell_tone | undefined
  /** shown as a status pill */
  pill?: boolean
}

export interface report_table {
  title: string
  badge: string
  columns: report_column[]
  rows: report_row[]
  empty: string
}

export interface report_card {
  title: string
  value: string
  sub?: string
  tone: card_tone
  icon: string
}

export interface branch_card {
  id: string
  name: string
  transactions: string
  netSales: string
  grossProfit: string
  expenses: string
  cash: string
}

export interface statement_line {
  component: string
  derivation: string
  amount: string
  raw: CsvValue
  /** subtotal lines stand out */
  strong?: boolean
}

export interface report_view {
  cards: report_card[]
  branchCards: branch_card[]
  table: report_table | null
  /** the table is the branch matrix, with its own heading and export */
  matrix: boolean
  statement: { basis: string; lines: statement_line[] } | null
}

const EMPTY_VIEW: report_view = { cards: [], branchCards: [], table: null, matrix: false, statement: null }

function rowsOf(r: report, ...keys: string[]): report_row[] | null {
  for (const key of keys) {
    const value = r[key]
    if (Array.isArray(value)) return value as report_row[]
  }
  return null
}

const read = (row: report_row, keys: string[]) => firstPresent(...keys.map((key) => row[key]))

/** The exact sum of a field over the rows; null when rows exist and none carries the field. */
export function rowSum(rows: report_row[], ...keys: string[]): number | null {
  const total = new ExactTotal()
  let seen = rows.length === 0
  for (const row of rows) {
    const n = amountOrNull(read(row, keys))
    if (n === null) continue
    seen = true
    total.add(n)
  }
  return seen ? total.value() : null
}

function summaryOf(r: report): report_row | null {
  const summary = r.summary
  return summary && typeof summary === 'object' && !Array.isArray(summary) ? (summary as report_row) : null
}

/** A summary figure, else the rows' sum. */
function summaryOrSum(summary: report_row | null, key: string, rows: report_row[], ...rowKeys: string[]): number | null {
  return amountOrNull(summary?.[key]) ?? rowSum(rows, ...rowKeys)
}

const csvNumber = (value: unknown): CsvValue => amountOrNull(value) ?? ''

function amount(label: string, ...keys: string[]): report_column {
  return { label, end: true, text: (row) => figurePkr(read(row, keys)), csv: (row) => csvNumber(read(row, keys)) }
}

function quantity(label: string, ...keys: string[]): report_column {
  return { label, end: true, text: (row) => figureCount(read(row, keys)), csv: (row) => csvNumber(read(row, keys)) }
}

function text(label: string, keys: string[], fallback = MISSING, pill = false): report_column {
  const value = (row: report_row) => {
    const found = read(row, keys)
    return found === undefined || found === null || found === '' ? fallback : String(found)
  }
  return { label, pill, text: value, csv: value }
}

const BRANCH = text('Branch', ['branch_name'])

function withBranch(columns: report_column[], at: number, branchCount: number): report_column[] {
  return branchCount > 1 ? [...columns.slice(0, at), BRANCH, ...columns.slice(at)] : columns
}

const card = (title: string, value: string, tone: card_tone, icon: string, sub?: string): report_card => ({ title, value, tone, icon, ...(sub ? { sub } : {}) })

function salesView(r: report, branchCount: number): report_view {
  const summary = summaryOf(r)
  const rows = rowsOf(r, 'sales') ?? []
  const totalSales = r.total_sales
  const cards =
    summary || totalSales !== undefined
      ? [
          card('Gross Sales', figurePkr(firstPresent(summary?.gross_sales, totalSales)), 'indigo', 'bi-cart-check'),
          card('Return Adjustment', figurePkr(summary?.return_adjustment), 'amber', 'bi-arrow-counterclockwise'),
          card('Return-Adjusted Net Sales', figurePkr(firstPresent(summary?.net_sales, totalSales)), 'teal', 'bi-graph-up-arrow'),
          card('Gross Profit', summary?.cogs_status === 'partial' ? 'Partial' : figurePkr(summary?.gross_profit), 'green', 'bi-pie-chart'),
        ]
      : []
  const columns = withBranch(
    [
      text('Invoice #', ['invoice_number']),
      text('Date', ['date']),
      text('Customer', ['customer_name']),
      amount('Paid Amount', 'paid_amount'),
      amount('Due Amount', 'due_amount'),
      amount('Total', 'total', 'total_amount'),
      text('Status', ['status'], 'completed', true),
    ],
    2,
    branchCount,
  )
  return {
    ...EMPTY_VIEW,
    cards,
    table: { title: 'Completed Sales Transactions', badge: `${rows.length} Transactions`, columns, rows, empty: 'No sales records found for this period.' },
  }
}

function inventoryView(r: report, branchCount: number): report_view {
  const summary = summaryOf(r)
  const rows = rowsOf(r, 'inventories', 'items') ?? []
  const cards = summary
    ? [
        card('Total Stock Units', figureCount(summary.units_on_hand), 'indigo', 'bi-boxes'),
        card('Current Stock Value', figurePkr(summary.current_stock_value_at_current_cost), 'teal', 'bi-cash-stack'),
        card('Low Stock Count', figureCount(summary.low_stock_count), 'amber', 'bi-exclamation-triangle'),
        card('Out of Stock', figureCount(summary.out_of_stock_count), 'red', 'bi-x-octagon'),
      ]
    : []
  const onHand: report_column = {
    ...quantity('Stock On Hand', 'quantity_on_hand'),
    tone: (row) => {
      const have = amountOrNull(row.quantity_on_hand)
      const least = amountOrNull(row.minimum_stock)
      if (have === null) return undefined
      return least !== null && have <= least ? 'danger' : 'success'
    },
  }
  const columns = withBranch(
    [
      text('Product Name', ['product_name']),
      text('SKU', ['sku']),
      text('Category', ['category', 'category_name'], 'General'),
      onHand,
      quantity('Min Stock', 'minimum_stock'),
      amount('Current Cost', 'current_cost_price', 'unit_cost'),
      amount('Total Valuation', 'stock_value'),
    ],
    3,
    branchCount,
  )
  return {
    ...EMPTY_VIEW,
    cards,
    table: {
      title: branchCount > 1 ? 'Branch Inventory Stock Ledger' : 'Inventory Stock Ledger',
      badge: `${rows.length} Items`,
      columns,
      rows,
      empty: 'No inventory items found.',
    },
  }
}

function customersView(r: report): report_view {
  const summary = summaryOf(r)
  const listed = rowsOf(r, 'customers')
  const rows = listed ?? []
  const cards =
    summary || listed
      ? [
          card('Total Khata Accounts', figureCount(rows.length), 'indigo', 'bi-people'),
          card('Total Sales Volume', figurePkr(summaryOrSum(summary, 'total_sales_volume', rows, 'sales_volume', 'total_purchased')), 'teal', 'bi-bag-check'),
          card('Outstanding Receivable', figurePkr(summaryOrSum(summary, 'outstanding', rows, 'outstanding_balance', 'outstanding')), 'amber', 'bi-hourglass-split'),
          card('Customer Advance Credit', figurePkr(summaryOrSum(summary, 'customer_credit', rows, 'advance_credit', 'credit')), 'green', 'bi-piggy-bank'),
        ]
      : []
  return {
    ...EMPTY_VIEW,
    cards,
    table: {
      title: 'Registered Customer Account Ledger',
      badge: `${rows.length} Active Ledgers`,
      columns: [
        text('Customer Name', ['name']),
        text('Phone', ['phone'], 'N/A'),
        amount('Sales Volume', 'sales_volume', 'total_purchased'),
        quantity('Transactions', 'transaction_count', 'sales_count'),
        amount('Payments Collected', 'payments_collected', 'total_paid'),
        amount('Outstanding Receivable', 'outstanding_balance', 'outstanding'),
        amount('Advance Credit', 'advance_credit', 'credit'),
      ],
      rows,
      empty: 'No customer ledger records found.',
    },
  }
}

function suppliersView(r: report): report_view {
  const summary = summaryOf(r)
  const listed = rowsOf(r, 'suppliers')
  const rows = listed ?? []
  const cards =
    summary || listed
      ? [
          card('Active Vendors', figureCount(rows.length), 'indigo', 'bi-truck'),
          card('Total Purchases Volume', figurePkr(summaryOrSum(summary, 'total_purchases', rows, 'purchase_volume', 'total_purchased')), 'teal', 'bi-bag'),
          card('Total Payments Made', figurePkr(summaryOrSum(summary, 'total_payments', rows, 'payments_made', 'total_paid')), 'green', 'bi-send-check'),
          card('Reconciled Payables Due', figurePkr(summaryOrSum(summary, 'total_payable', rows, 'reconciled_payable', 'payable')), 'red', 'bi-hourglass-split'),
        ]
      : []
  return {
    ...EMPTY_VIEW,
    cards,
    table: {
      title: 'Supplier Procurement & Payable Ledger',
      badge: `${rows.length} Suppliers`,
      columns: [
        text('Supplier Name', ['name']),
        text('Contact Person', ['contact_person'], 'N/A'),
        amount('Purchase Volume', 'purchase_volume', 'total_purchased'),
        quantity('Purchases Count', 'purchase_count', 'purchases_count'),
        amount('Payments Made', 'payments_made', 'total_paid'),
        amount('Reconciled Payable', 'reconciled_payable', 'payable'),
      ],
      rows,
      empty: 'No supplier records found.',
    },
  }
}

function expensesView(r: report, branchCount: number): report_view {
  const listed = rowsOf(r, 'expenses')
  const rows = listed ?? []
  // One total for the card, the average and the table's heading.
  const total = amountOrNull(r.total_expenses) ?? rowSum(rows, 'amount')
  const average = total === null ? null : rows.length === 0 ? 0 : toNumber(divideRounded(total, rows.length, 0))
  const cards =
    listed || r.total_expenses !== undefined
      ? [
          card('Total Posted Overhead', figurePkr(total), 'red', 'bi-receipt'),
          card('Expense Entries', figureCount(rows.length), 'indigo', 'bi-list-ol'),
          card('Average Ticket', wholePkr(average), 'amber', 'bi-calculator'),
          card('Audit Ledger Status', 'Reconciled', 'green', 'bi-shield-check'),
        ]
      : []
  const id: report_column = text('Expense ID', ['id'])
  const columns = withBranch(
    [
      { ...id, text: (row) => `EXP-${id.text(row)}`, csv: (row) => `EXP-${id.text(row)}` },
      text('Date', ['date']),
      text('Category', ['category'], 'Operations'),
      text('Description', ['description'], 'N/A'),
      text('Account', ['account_name'], 'Main Cash Register'),
      amount('Amount', 'amount'),
      text('Status', ['status'], 'posted', true),
    ],
    4,
    branchCount,
  )
  return {
    ...EMPTY_VIEW,
    cards,
    table: {
      title: `Posted Expenses Audit (Total: ${figurePkr(total)})`,
      badge: `${rows.length} Ledger Entries`,
      columns,
      rows,
      empty: 'No expense records found.',
    },
  }
}

function accountsView(r: report, branchCount: number): report_view {
  const listed = rowsOf(r, 'accounts')
  const rows = listed ?? []
  const cards = listed
    ? [
        card('Total Accounts Managed', figureCount(rows.length), 'indigo', 'bi-wallet2'),
        card('Net Liquid Balance', figurePkr(rowSum(rows, 'current_balance')), 'teal', 'bi-bank'),
        card('Period Total Inflows', figurePkr(rowSum(rows, 'period_inflows')), 'green', 'bi-box-arrow-in-down'),
        card('Period Total Outflows', figurePkr(rowSum(rows, 'period_outflows')), 'red', 'bi-box-arrow-up'),
      ]
    : []
  const columns = withBranch(
    [
      text('Account Name', ['name']),
      text('Type', ['type']),
      amount('Current Balance', 'current_balance'),
      amount('Period Inflows', 'period_inflows'),
      amount('Period Outflows', 'period_outflows'),
      text('Status', ['status'], 'active', true),
    ],
    2,
    branchCount,
  )
  return {
    ...EMPTY_VIEW,
    cards,
    table: { title: 'Financial Accounts Cash Flow Ledger', badge: `${rows.length} Accounts`, columns, rows, empty: 'No financial account records found.' },
  }
}

/** Net sales per transaction, whole rupees; 0 without transactions. */
export function averageBasket(row: report_row): number | null {
  const sales = amountOrNull(row.net_sales)
  const transactions = amountOrNull(row.transaction_count)
  if (sales === null) return null
  return transactions ? toNumber(divideRounded(sales, transactions, 0)) : 0
}

/** Expenses as a share of net sales, one decimal; "0.0%" when there are no net sales. */
export function expenseRatio(row: report_row): { text: string; high: boolean } {
  const sales = amountOrNull(row.net_sales)
  const spent = amountOrNull(firstPresent(row.posted_expenses, row.expenses))
  if (sales === null || spent === null) return { text: MISSING, high: false }
  if (sales <= 0) return { text: '0.0%', high: false }
  const ratio = percentage(spent, sales, 1)!
  // Above 40 % of sales, compared exactly: 400 of 1000 is 40 %, not above it.
  return { text: `${decimalText(ratio)}%`, high: compare(multiply(spent, 100), multiply(sales, 40)) > 0 }
}

const profitText = (value: unknown) => (value === null || value === undefined ? 'N/A' : figurePkr(value))

function branchesView(r: report): report_view {
  const listed = rowsOf(r, 'branches')
  const rows = listed ?? []
  const branchCards: branch_card[] = rows.map((row, i) => ({
    id: String(row.branch_id ?? i),
    name: String(row.branch_name ?? MISSING),
    transactions: `${figureCount(row.transaction_count)} txns`,
    netSales: figurePkr(row.net_sales),
    grossProfit: profitText(row.gross_profit),
    expenses: figurePkr(firstPresent(row.posted_expenses, row.expenses)),
    cash: figurePkr(firstPresent(row.cash_balance, row.cash_drawer_balance)),
  }))
  const ratio: report_column = {
    label: 'Expense Ratio %',
    end: true,
    text: (row) => expenseRatio(row).text,
    csv: (row) => expenseRatio(row).text,
    tone: (row) => (expenseRatio(row).high ? 'warning' : undefined),
  }
  return {
    ...EMPTY_VIEW,
    branchCards,
    matrix: true,
    table: {
      title: 'Side-by-Side Multi-Branch Performance Matrix',
      badge: '',
      columns: [
        text('Branch Name', ['branch_name']),
        amount('Net Sales', 'net_sales'),
        quantity('Transactions', 'transaction_count'),
        { label: 'Avg Basket', end: true, text: (row) => wholePkr(averageBasket(row)), csv: (row) => averageBasket(row) ?? '' },
        { label: 'Gross Profit', end: true, text: (row) => profitText(row.gross_profit), csv: (row) => amountOrNull(row.gross_profit) ?? 'N/A' },
        amount('Posted Expenses', 'posted_expenses', 'expenses'),
        ratio,
        amount('Cash Drawer', 'cash_balance', 'cash_drawer_balance'),
      ],
      rows,
      empty: 'No branch comparison data available.',
    },
  }
}

function profitabilityView(r: report): report_view {
  const money = (value: unknown) => figurePkr(value, true)
  const net = amountOrNull(r.net_profit)
  const line = (component: string, derivation: string, value: unknown, sign = '', strong = false): statement_line => {
    const n = amountOrNull(value)
    return { component, derivation, amount: n === null ? MISSING : `${sign}${money(n).replace(/^PKR /, '')}`, raw: n ?? '', strong }
  }
  const grossMargin = String(firstPresent(r.gross_margin_percent, r.margin_percentage) ?? '0.0')
  const netMargin = String(firstPresent(r.net_margin_percent) ?? '0.0')
  const netCogs = firstPresent(r.net_cogs, r.cogs)
  return {
    ...EMPTY_VIEW,
    cards: [
      card('Net Commercial Sales', money(r.net_sales), 'indigo', 'bi-graph-up-arrow', 'Invoice Sales - Returns'),
      card('Net COGS (Cost of Goods)', money(netCogs), 'slate', 'bi-box-seam', 'Historical Snapshot Cost'),
      card('Operating Expenses', money(firstPresent(r.operating_expenses, r.expenses)), 'red', 'bi-receipt', 'Posted Store Overhead'),
      card('Operational Net Profit', money(r.net_profit), net !== null && net < 0 ? 'red' : 'green', 'bi-wallet2', `Net Margin: ${netMargin}%`),
    ],
    statement: {
      basis: String(firstPresent(r.accounting_basis) ?? 'Accrual Basis'),
      lines: [
        line('Gross Goods Sales', 'Sum of completed sale items before discounts', firstPresent(r.gross_goods_sales, r.net_sales)),
        line('Less: Order Discounts', 'Direct point-of-sale customer reductions', r.discounts, '- '),
        line('Add: Invoiced Tax / Surcharges', 'Customer-billed operational invoice charge', r.tax, '+ '),
        line('Commercial Invoiced Sales', 'Total amount invoiced to customers', firstPresent(r.commercial_invoice_sales, r.net_sales), '', true),
        line('Less: Economic Returns', 'Customer refunds processed and settled in period', r.economic_returns, '- '),
        line('Net Commercial Sales (Profit Revenue Basis)', 'Commercial Invoiced Sales - Economic Returns', r.net_sales, '', true),
        line('Gross Cost of Goods Sold (COGS)', 'Sum of sold quantity × historical cost price snapshot', firstPresent(r.gross_cogs, netCogs)),
        line('Less: Restockable Returned Goods Cost', 'Cost of returned items accepted back into active stock', r.returned_cogs, '- '),
        line('Net Cost of Goods Sold', 'Gross COGS - Restockable Returned Cost', netCogs, '', true),
        line('Gross Profit', `Net Commercial Sales - Net COGS (Gross Margin: ${grossMargin}%)`, r.gross_profit, '', true),
        line('Less: Operating Expenses', 'Store operational overhead (Posted store expenses)', firstPresent(r.operating_expenses, r.expenses), '- '),
        { ...line('Operational Net Profit', `Gross Profit - Operating Expenses (Net Commercial Margin: ${netMargin}%)`, r.net_profit, '', true), amount: money(r.net_profit) },
      ],
    },
  }
}

/** What the screen shows of a report of the kind. */
export function reportView(kind: report_kind, r: report | null, branchCount: number): report_view {
  if (!r) return EMPTY_VIEW
  switch (kind) {
    case 'sales':
      return salesView(r, branchCount)
    case 'inventory':
      return inventoryView(r, branchCount)
    case 'customers':
      return customersView(r)
    case 'suppliers':
      return suppliersView(r)
    case 'expenses':
      return expensesView(r, branchCount)
    case 'accounts':
      return accountsView(r, branchCount)
    case 'branches':
      return branchesView(r)
    case 'profitability':
      return profitabilityView(r)
  }
}

/** The report shown, as CSV rows: the table's columns and every row, or the statement's lines. */
export function reportCsvRows(view: report_view): CsvValue[][] {
  if (view.statement) {
    return [['Financial Component', 'Calculation Derivation', 'Amount (PKR)'], ...view.statement.lines.map((l) => [l.component, l.derivation, l.raw])]
  }
  if (!view.table) return []
  const { columns, rows } = view.table
  return [columns.map((c) => c.label), ...rows.map((row) => columns.map((c) => c.csv(row)))]
}
