import type { PeriodOption } from '@/common/ui/PeriodSelect.vue'

/** The eight report kinds: tab, request path, period choice and the card that explains each. */

export type report_kind = 'sales' | 'inventory' | 'customers' | 'suppliers' | 'expenses' | 'accounts' | 'branches' | 'profitability'

export interface report_kind_entry {
  kind: report_kind
  label: string
  path: string
  /** whether the period selector is shown (the last chosen period is sent either way) */
  periodShown: boolean
}

export const REPORT_KINDS: readonly report_kind_entry[] = [
  { kind: 'sales', label: 'Sales Report', path: '/reports/sales', periodShown: true },
  { kind: 'inventory', label: 'Inventory Report', path: '/reports/inventory', periodShown: false },
  { kind: 'customers', label: 'Customer Khata', path: '/reports/customers', periodShown: false },
  { kind: 'suppliers', label: 'Supplier Payables', path: '/reports/suppliers', periodShown: false },
  { kind: 'expenses', label: 'Expense Audit', path: '/reports/expenses', periodShown: true },
  { kind: 'accounts', label: 'Financial Accounts', path: '/reports/financial-accounts', periodShown: true },
  { kind: 'branches', label: 'Branch Comparison', path: '/reports/branches', periodShown: true },
  { kind: 'profitability', label: 'Net Profit Statement', path: '/reports/profitability', periodShown: true },
]

export const REPORT_PERIODS: readonly PeriodOption[] = [
  { value: 'today', label: 'Today' },
  { value: 'this_week', label: 'This Week' },
  { value: 'this_month', label: 'This Month' },
  { value: 'last_month', label: 'Last Month' },
  { value: 'this_quarter', label: 'This Quarter' },
  { value: 'this_year', label: 'This Fiscal Year' },
]

export const DEFAULT_REPORT_PERIOD = 'this_month'

/** The kind a route's `tab` names; "sales" for a missing or unknown one. */
export function kindOf(tab: unknown): report_kind {
  const value = Array.isArray(tab) ? tab[0] : tab
  return REPORT_KINDS.find((entry) => entry.kind === value)?.kind ?? 'sales'
}

export function kindEntry(kind: report_kind): report_kind_entry {
  return REPORT_KINDS.find((entry) => entry.kind === kind) ?? REPORT_KINDS[0]
}

export interface catalogue_entry {
  title: string
  icon: string
  badge: string
  utilized: string
  presents: string
  benefit: string
}

export const reportCatalogue: Readonly<Record<report_kind, catalogue_entry>> = {
  sales: {
    title: 'Sales Report & Revenue Intelligence',
    icon: 'bi-graph-up-arrow',
    badge: 'Commercial Cashflow',
    utilized: 'Audited daily during counter register closing to reconcile physical cash takings against total customer billings.',
    presents: 'Gross turnover, customer discounts at POS, customer returns/refunds, net invoiced sales, and gross margin.',
    benefit: 'Stops cash drawer leakage, tracks cashier discount habits, and proves whether turnover is yielding genuine trading margins.',
  },
  inventory: {
    title: 'Inventory Stock & Working Capital Ledger',
    icon: 'bi-box-seam',
    badge: 'Working Capital',
    utilized: 'Used by inventory managers and purchase officers during replenishment planning and weekly stock-takes.',
    presents: 'Exact units on hand, valuation at purchase cost, low-stock reorder thresholds, and out-of-stock items.',
    benefit: 'Eliminates lost sales from stockouts on high-velocity items and prevents working capital from being trapped in dead stock.',
  },
  customers: {
    title: 'Customer Khata Credit & Recovery Ledger',
    icon: 'bi-journal-text',
    badge: 'Receivables Control',
    utilized: 'Used by shop owners to review customer credit lines, send payment reminders, and record ledger collections.',
    presents: 'Full transaction histories, total sales volume, installment collections, running overdue debt, and advance deposits.',
    benefit: 'Replaces messy paper notebooks with a verifiable digital audit trail, reduces bad debts, and accelerates cash recovery.',
  },
  suppliers: {
    title: 'Supplier Procurement & Payable Ledger',
    icon: 'bi-truck',
    badge: 'Payables Reconciliation',
    utilized: 'Reviewed before issuing distributor cheques or scheduling weekly supplier payouts to verify invoices.',
    presents: 'Total wholesale procurement volume, invoice count, payments remitted, and net reconciled payable balances.',
    benefit: 'Prevents duplicate invoice payouts, safeguards distributor cash discounts, and maintains good credit standing with vendors.',
  },
  expenses: {
    title: 'Store Operational Overhead & Expense Audit',
    icon: 'bi-receipt',
    badge: 'Overhead Governance',
    utilized: 'Reviewed weekly and monthly by management to monitor store operating costs against monthly budgets.',
    presents: 'Line-by-line itemized expenses across categories (rent, utilities, salaries, fuel, bags) with payment account references.',
    benefit: 'Identifies operational cost spikes early, enforces department budget discipline, and organizes tax-deductible expenditures.',
  },
  accounts: {
    title: 'Financial Accounts & Multi-Channel Cash Flow Ledger',
    icon: 'bi-bank',
    badge: 'Treasury & Liquidity',
    utilized: 'Used by the retail business owner and accountant to verify liquid balances across cash drawers, banks, and digital wallets.',
    presents: 'Current closing balances, period cash inflows (POS collections), outflows (bills/suppliers), and account statuses.',
    benefit: 'Provides complete visibility over all financial assets, separates physical cash from bank balances, and prevents embezzlement.',
  },
  branches: {
    title: 'Multi-Branch Comparative Performance Matrix',
    icon: 'bi-diagram-3',
    badge: 'Chain Benchmarking',
    utilized: 'Used by retail chain owners and general managers to compare performance across different store locations.',
    presents: 'Side-by-side branch comparison of net sales, transaction counts, average basket size, gross margin, and operating overhead.',
    benefit: 'Pinpoints underperforming stores, benchmarks staff efficiency, and directs capital and inventory to top-performing outlets.',
  },
  profitability: {
    title: 'Consolidated Commercial Net Profit Statement (P&L)',
    icon: 'bi-cash-coin',
    badge: 'True Bottom-Line',
    utilized: 'The primary executive statement for owners to measure true bottom-line earnings after all costs and expenses.',
    presents: 'Step-down accounting statement: Gross Sales - Discounts - Returns = Net Sales; Net Sales - COGS = Gross Profit; Gross Profit - Expenses = Net Profit.',
    benefit: 'Ensures owners never mistake high daily sales volume for actual profit, revealing true net commercial margins.',
  },
}
