import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { expense } from '../../../retail/expenseRecords'
import type { sale } from '../../../retail/types'
import type { kept } from '../../../session/keptRecord'
import type { FakeBranch } from './branches'
import { localDayOf, localDayText } from '../../../common/localDay'
import { dayInRange, dayRange, monthRange, quarterRange, trailingDays, yearRange, type DayRange } from '../../../common/localPeriod'

/**
 * The dashboard and the eight reports, computed like the real server from a
 * small trading history of each business (two months of sales and expenses
 * on every branch, dated from the day the server starts): per business, by
 * period and branch, the figures of the signed-in user's role (a branch
 * manager sees his branch, a salesperson his own sales). Custom ranges are
 * checked (422). Exports answer a CSV file with its name, for signed-in
 * requests only.
 */

/** A sale of the trading history, kept with its branch and cashier by id. */
export interface FakeInsightSale
  extends Pick<kept<sale>, 'invoice_number' | 'customer_name' | 'created_at' | 'total' | 'cogs' | 'paid_amount' | 'due_amount'> {
  id: number
  business_id: number
  branch_id: number
  cashier_id: number
  items: { product_id: number; name: string; quantity: number; subtotal: number }[]
}

/** An expense of the trading history, kept with its branch by id (the wire record names it). */
export interface FakeInsightExpense extends Pick<kept<expense>, 'category' | 'description' | 'created_at'> {
  id: number
  business_id: number
  branch_id: number
  category: string
  description: string
  amount: number
  created_at: string
}

const PRODUCTS = [
  { id: 1, name: 'Basmati Rice 5 kg', sku: 'RICE-5', price: 1990, cost: 1650 },
  { id: 2, name: 'Danedar Tea 450 g', sku: 'TEA-450', price: 780, cost: 680 },
  { id: 3, name: 'Cooking Oil 1 L', sku: 'OIL-1', price: 540, cost: 480 },
  { id: 4, name: 'Full Cream Milk 1 L', sku: 'MILK-1', price: 270, cost: 235 },
  { id: 5, name: 'Washing Powder 1 kg', sku: 'WASH-1', price: 540, cost: 460 },
]
const SLOW = [{ product_id: 9, name: 'Hazelnut Spread 350 g', sku: 'SPREAD-350', quantity_on_hand: 18 }]
const CUSTOMERS = [
  { id: 1, name: 'Imran Siddiqui', phone: '03214567890', sales_volume: 48500, transaction_count: 12, payments_collected: 45000, outstanding_balance: 3500, advance_credit: 0 },
  { id: 2, name: 'Nadia Farooq', phone: '03335551234', sales_volume: 89000, transaction_count: 20, payments_collected: 83800, outstanding_balance: 5200, advance_credit: 0 },
  { id: 3, name: 'Bakers Corner', phone: '', sales_volume: 12000, transaction_count: 2, payments_collected: 14000, outstanding_balance: 0, advance_credit: 2000 },
]
const SUPPLIERS = [
  { id: 1, name: 'Granmoor Trading Co.', contact_person: 'Tariq Mehmood', purchase_volume: 450000, purchase_count: 9, payments_made: 405000, reconciled_payable: 45000 },
  { id: 2, name: 'Pelaro Importers', contact_person: 'Saima Qureshi', purchase_volume: 380000, purchase_count: 7, payments_made: 348000, reconciled_payable: 32000 },
]
const CASH_BY_BRANCH: Record<number, number> = { 1: 45000, 2: 18000, 3: 9500 }

const money = (value: number) => Math.round(value * 100) / 100
const sum = <T>(rows: T[], read: (row: T) => number) => money(rows.reduce((total, row) => total + read(row), 0))
const pad = (n: number) => String(n).padStart(2, '0')
const dayText = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`

/** Two months of trade up to today: three sales a day on branch 1, one on each other branch; rent and power monthly. */
export function seedInsights(now = new Date()): { sales: FakeInsightSale[]; expenses: FakeInsightExpense[] } {
  const sales: FakeInsightSale[] = []
  const expenses: FakeInsightExpense[] = []
  for (let back = 60; back >= 0; back--) {
    const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - back)
    for (const branch of [1, 2, 3]) {
      const count = branch === 1 ? 3 : 1
      for (let i = 0; i < count; i++) {
        const first = PRODUCTS[(back + i + branch) % PRODUCTS.length]
        const second = PRODUCTS[(back * 2 + i) % PRODUCTS.length]
        const items = [
          { product_id: first.id, name: first.name, quantity: 1 + ((back + i) % 3), subtotal: 0 },
          { product_id: second.id, name: second.name, quantity: 1, subtotal: 0 },
        ]
        items[0].subtotal = items[0].quantity * first.price
        items[1].subtotal = second.price
        const total = items[0].subtotal + items[1].subtotal
        const credit = (back + i) % 7 === 0
        const id = sales.length + 1
        sales.push({
          id,
          business_id: 7,
          branch_id: branch,
          cashier_id: i === 0 ? 703 : 701,
          invoice_number: `INV-F-${String(id).padStart(4, '0')}`,
          customer_name: credit ? 'Nadia Farooq' : 'Walk-in Customer',
          created_at: new Date(day.getFullYear(), day.getMonth(), day.getDate(), 10 + i * 3, 15).toISOString(),
          total,
          cogs: items[0].quantity * first.cost + second.cost,
          paid_amount: credit ? 0 : total,
          due_amount: credit ? total : 0,
          items,
        })
      }
    }
    if (day.getDate() === 1 || day.getDate() === 15) {
      for (const branch of [1, 2, 3]) {
        expenses.push({
          id: expenses.length + 1,
          business_id: 7,
          branch_id: branch,
          category: day.getDate() === 1 ? 'Shop Rent' : 'Electricity',
          description: day.getDate() === 1 ? 'Monthly shop lease' : 'Power bill',
          amount: day.getDate() === 1 ? 30000 - branch * 5000 : 8000,
          created_at: new Date(day.getFullYear(), day.getMonth(), day.getDate(), 11, 0).toISOString(),
        })
      }
    }
  }
  return { sales: sales.reverse(), expenses: expenses.reverse() }
}

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

function branchesOf(req: FakeRequest, db: FakeDb): FakeBranch[] {
  return (db.branches as FakeBranch[]).filter((b) => b.business_id === null || b.business_id === businessOf(req))
}

const DAY = /^\d{4}-\d{2}-\d{2}$/

/** The days a period name covers, up to today (the server's local calendar). */
function periodDays(preset: string, from: string, to: string): DayRange {
  const today = localDayText()
  const upToToday = (range: DayRange): DayRange => ({ from: range.from, to: today })
  switch (preset) {
    case 'today':
      return dayRange(today)
    case 'yesterday':
      return dayRange(today, -1)
    case 'last_7_days':
    case 'this_week':
      return trailingDays(today, 7)
    case 'last_30_days':
      return trailingDays(today, 30)
    case 'last_month':
      return monthRange(today, -1)
    case 'this_quarter':
      return upToToday(quarterRange(today))
    case 'this_year':
      return upToToday(yearRange(today))
    case 'custom':
      return { from, to }
    default:
      return upToToday(monthRange(today))
  }
}

interface Selection {
  preset: string
  days: DayRange
  /** the branch the figures cover; null for the whole business */
  branch: FakeBranch | null
  branches: FakeBranch[]
  sales: FakeInsightSale[]
  expenses: FakeInsightExpense[]
}

/** The period and branch a request asks for, as the user's role allows, or the 422 of a bad custom range. */
function select(req: FakeRequest, db: FakeDb): Selection | FakeReply {
  const preset = req.query.get('preset') || 'this_month'
  const from = req.query.get('from') ?? ''
  const to = req.query.get('to') ?? ''
  if (preset === 'custom') {
    const errors: Record<string, string[]> = {}
    if (!DAY.test(from)) errors.from = ['The from date is required as YYYY-MM-DD.']
    if (!DAY.test(to)) errors.to = ['The to date is required as YYYY-MM-DD.']
    else if (DAY.test(from) && from > to) errors.to = ['The to date must not be before the from date.']
    if (Object.keys(errors).length) return invalid(errors)
  }
  const days = periodDays(preset, from, to)
  const branches = branchesOf(req, db)
  const asked = req.user?.role === 'Business Owner' ? req.query.get('branch_id') : req.user?.role === 'Branch Manager' ? String(req.user.branch_id ?? '') : null
  const branch = asked && asked !== 'all' ? branches.find((b) => String(b.id) === asked) ?? null : null
  if (asked && asked !== 'all' && !branch) return invalid({ branch_id: ['The branch is not one of this business.'] })
  const ids = new Set((branch ? [branch] : branches).map((b) => b.id))
  const within = (r: { business_id: number; branch_id: number; created_at: string }) =>
    r.business_id === businessOf(req) && ids.has(r.branch_id) && dayInRange(localDayOf(r.created_at), days)
  const { sales, expenses } = db.insights as ReturnType<typeof seedInsights>
  return { preset, days, branch, branches, sales: sales.filter(within), expenses: expenses.filter(within) }
}

const isReply = (value: Selection | FakeReply): value is FakeReply => !('sales' in value && 'branches' in value)

function branchRows(s: Selection) {
  return (s.branch ? [s.branch] : s.branches).map((b) => {
    const sales = s.sales.filter((x) => x.branch_id === b.id)
    return {
      branch_id: b.id,
      branch_name: b.name,
      net_sales: sum(sales, (x) => x.total),
      transaction_count: sales.length,
      gross_profit: money(sum(sales, (x) => x.total) - sum(sales, (x) => x.cogs)),
      posted_expenses: sum(s.expenses.filter((e) => e.branch_id === b.id), (e) => e.amount),
      cash_balance: CASH_BY_BRANCH[b.id] ?? 5000,
    }
  })
}

const envelope = (payload: Record<string, unknown>): FakeReply => ({ body: { data: payload, ...payload } })

function dashboard(req: FakeRequest, db: FakeDb): FakeReply {
  const s = select(req, db)
  if (isReply(s)) return s
  const role = req.user?.role ?? 'Business Owner'
  const net = sum(s.sales, (x) => x.total)
  const cogs = sum(s.sales, (x) => x.cogs)
  const spent = sum(s.expenses, (e) => e.amount)
  const sellers = new Map<number, { product_id: number; name: string; net_units_sold: number; net_sales: number }>()
  for (const line of s.sales.flatMap((x) => x.items)) {
    const row = sellers.get(line.product_id) ?? { product_id: line.product_id, name: line.name, net_units_sold: 0, net_sales: 0 }
    row.net_units_sold += line.quantity
    row.net_sales = money(row.net_sales + line.subtotal)
    sellers.set(line.product_id, row)
  }
  const cash = s.branch ? CASH_BY_BRANCH[s.branch.id] ?? 5000 : sum(branchRows(s), (b) => b.cash_balance)
  const { sales: all } = db.insights as ReturnType<typeof seedInsights>
  const recent = all
    .filter((x) => x.business_id === businessOf(req) && (!s.branch || x.branch_id === s.branch.id) && (role !== 'Salesperson' || x.cashier_id === req.user?.id))
    .slice(0, 25)
    .map((x) => ({ reference: x.invoice_number, type: 'Sale', date: x.created_at, amount: x.total, status: 'completed', notes: x.customer_name }))
  const own = s.sales.filter((x) => x.cashier_id === req.user?.id)
  const payload: Record<string, unknown> = {
    role,
    period: { preset: s.preset, from: s.days.from, to: s.days.to },
    scope: { business_id: businessOf(req), branch_id: s.branch?.id ?? null, branch_name: s.branch ? s.branch.name : s.branches.length > 1 ? 'All Branches' : null },
    sales: { gross_sales: net, return_adjustment: 0, net_sales: net, transaction_count: s.sales.length, average_order_value: s.sales.length ? Math.round(net / s.sales.length) : 0 },
    gross_profit: { amount: money(net - cogs), is_partial: false },
    operating_position: { amount: money(net - cogs - spent), is_partial: false },
    net_profit: { amount: money(net - cogs - spent), is_partial: false },
    expenses: { total: spent },
    cash_and_bank: { total_tracked_funds: money(cash + 150000), cash_on_hand: cash },
    receivables: { outstanding: 8700, customer_credit: 2000 },
    payables: { total_payable: 77000 },
    inventory: { current_stock_value_at_current_cost: 845600, low_stock_count: 2, out_of_stock_count: 1 },
    product_performance: { top_sellers: [...sellers.values()].sort((a, b) => b.net_sales - a.net_sales).slice(0, 5), slow_movers: SLOW },
    branch_comparison: role === 'Business Owner' ? branchRows(s) : [],
    recent_activity: recent,
  }
  if (role === 'Salesperson') {
    payload.personal_sales = { net_sales: sum(own, (x) => x.total), return_adjustment: 0, transaction_count: own.length, customers_served: new Set(own.map((x) => x.customer_name)).size }
  }
  return envelope(payload)
}

function salesReport(s: Selection) {
  const gross = sum(s.sales, (x) => x.total)
  return {
    summary: { gross_sales: gross, return_adjustment: 0, net_sales: gross, gross_profit: money(gross - sum(s.sales, (x) => x.cogs)), cogs_status: 'complete' },
    total_sales: gross,
    sales: s.sales.map((x) => ({
      id: x.id, invoice_number: x.invoice_number, date: dayText(new Date(x.created_at)), branch_name: s.branches.find((b) => b.id === x.branch_id)?.name,
      customer_name: x.customer_name, paid_amount: x.paid_amount, due_amount: x.due_amount, total: x.total, status: x.due_amount > 0 ? 'partial_credit' : 'completed',
    })),
  }
}

function inventoryReport(s: Selection) {
  const rows = (s.branch ? [s.branch] : s.branches).flatMap((b) =>
    PRODUCTS.map((p, i) => {
      const onHand = (p.id * 7 + b.id * 3) % 40
      return { id: `${b.id}-${p.id}`, product_name: p.name, sku: p.sku, category: i < 3 ? 'Staples' : 'Household', branch_name: b.name, quantity_on_hand: onHand, minimum_stock: 10, current_cost_price: p.cost, stock_value: onHand * p.cost }
    }),
  )
  return {
    summary: {
      units_on_hand: sum(rows, (r) => r.quantity_on_hand),
      current_stock_value_at_current_cost: sum(rows, (r) => r.stock_value),
      low_stock_count: rows.filter((r) => r.quantity_on_hand > 0 && r.quantity_on_hand <= r.minimum_stock).length,
      out_of_stock_count: rows.filter((r) => r.quantity_on_hand === 0).length,
    },
    inventories: rows,
  }
}

function expensesReport(s: Selection) {
  const rows = s.expenses.map((e) => ({
    id: e.id, date: dayText(new Date(e.created_at)), category: e.category, description: e.description,
    branch_name: s.branches.find((b) => b.id === e.branch_id)?.name, account_name: 'Main Cash Drawer', amount: e.amount, status: 'posted',
  }))
  return { total_expenses: sum(rows, (r) => r.amount), expenses: rows }
}

function accountsReport(s: Selection) {
  const cashIn = sum(s.sales, (x) => x.paid_amount)
  const out = sum(s.expenses, (e) => e.amount)
  const cash = s.branch ? CASH_BY_BRANCH[s.branch.id] ?? 5000 : sum(branchRows(s), (b) => b.cash_balance)
  return {
    accounts: [
      { id: 1, name: 'Main Cash Drawer', type: 'Cash on Hand', branch_name: s.branch?.name ?? 'All Branches', current_balance: cash, period_inflows: cashIn, period_outflows: out, status: 'active' },
      { id: 2, name: 'Meezan Current Account', type: 'Commercial Bank', branch_name: 'All Branches', current_balance: 150000, period_inflows: 0, period_outflows: 0, status: 'active' },
    ],
  }
}

function profitability(s: Selection) {
  const net = sum(s.sales, (x) => x.total)
  const cogs = sum(s.sales, (x) => x.cogs)
  const spent = sum(s.expenses, (e) => e.amount)
  const gross = money(net - cogs)
  const profit = money(gross - spent)
  return {
    net_sales: net, cogs, net_cogs: cogs, gross_goods_sales: net, discounts: 0, tax: 0, commercial_invoice_sales: net, economic_returns: 0,
    gross_cogs: cogs, returned_cogs: 0, gross_profit: gross, expenses: spent, operating_expenses: spent, net_profit: profit,
    gross_margin_percent: net ? ((gross / net) * 100).toFixed(1) : '0.0', net_margin_percent: net ? ((profit / net) * 100).toFixed(2) : '0.00',
    accounting_basis: 'Accrual Basis',
  }
}

const REPORTS: Record<string, (s: Selection) => Record<string, unknown>> = {
  sales: salesReport,
  inventory: inventoryReport,
  customers: () => ({ summary: { total_sales_volume: sum(CUSTOMERS, (c) => c.sales_volume), outstanding: sum(CUSTOMERS, (c) => c.outstanding_balance), customer_credit: 2000 }, customers: CUSTOMERS }),
  suppliers: () => ({ suppliers: SUPPLIERS }),
  expenses: expensesReport,
  'financial-accounts': accountsReport,
  branches: (s) => ({ branches: branchRows(s) }),
  profitability,
}

/** The rows a report lists, as a CSV file. */
function csvOf(report: Record<string, unknown>): string {
  const list = Object.values(report).find((value) => Array.isArray(value)) as Record<string, unknown>[] | undefined
  const rows = list ?? [report]
  const keys = Object.keys(rows[0] ?? {})
  const cell = (value: unknown) => (/[",\n]/.test(String(value ?? '')) ? `"${String(value).replace(/"/g, '""')}"` : String(value ?? ''))
  return [keys.join(','), ...rows.map((row) => keys.map((key) => cell(row[key])).join(','))].join('\n') + '\n'
}

function report(req: FakeRequest, db: FakeDb): FakeReply {
  const make = REPORTS[req.params.kind]
  if (!make) return { status: 404, body: { message: 'No such report.' } }
  const s = select(req, db)
  if (isReply(s)) return s
  const body = make(s)
  if (req.query.get('export') === 'csv') {
    return {
      body: csvOf(body),
      headers: { 'Content-Type': 'text/csv; charset=utf-8', 'Content-Disposition': `attachment; filename="${req.params.kind}-${s.preset}.csv"` },
    }
  }
  return envelope(body)
}

export const insightRoutes: FakeRoute[] = [
  { method: 'GET', path: '/dashboard', handler: dashboard },
  { method: 'GET', path: '/reports/:kind', handler: report },
]
