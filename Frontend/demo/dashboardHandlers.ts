import type { product } from './records'
import type { SandboxContext } from './sandboxContext'
import { compareMetric, type comparison } from './periods'
import { localDateText } from './localTime'
import {
  branchCash,
  branchComparison,
  branchName,
  difference,
  expenseAmount,
  hasBranches,
  saleCost,
  saleTotal,
  selectPeriod,
  total,
  type branch_figures,
  type figures_query,
} from './periodFigures'
import { numberOr, textOr } from './values'
import { ExactTotal, divideRounded, multiply, toNumber } from '@/common/decimal'

/**
 * The owner's dashboard of the demo business, computed from its document for
 * the asked period and branch: sales, cost and profit, expenses, cash,
 * receivables and payables, stock, best and slowest sellers, the branches
 * side by side, a few alerts and the latest sales. Nothing is stored.
 */

export interface dashboard_payload {
  role: string
  period: { preset: string; from: string; to: string }
  scope: { business_id: number; branch_id: number | null; branch_name: string | null }
  sales: {
    gross_sales: number
    return_adjustment: number
    net_sales: number
    transaction_count: number
    average_order_value: number
    comparison: comparison
  }
  cogs: { gross_cogs: number; returned_cogs: number; net_cogs: number; cogs_status: string; is_partial: boolean; uncosted_sales_count: number }
  gross_profit: { amount: number; is_partial: boolean }
  operating_position: { amount: number; is_partial: boolean }
  net_profit: { amount: number; is_partial: boolean }
  expenses: { total: number; comparison: comparison }
  cash_and_bank: { total_tracked_funds: number; cash_on_hand: number }
  receivables: { outstanding: number; customer_credit: number }
  payables: { total_payable: number }
  inventory: { current_stock_value_at_current_cost: number; low_stock_count: number; out_of_stock_count: number }
  product_performance: { top_sellers: top_seller[]; slow_movers: slow_mover[] }
  branch_comparison: branch_figures[]
  needs_attention: alert[]
  recent_activity: activity_row[]
  recent_sales: activity_row[]
}

export interface top_seller {
  product_id: number
  name: string
  sku: string
  net_units_sold: number
  net_sales: number
}

export interface slow_mover {
  product_id: number
  name: string
  sku: string
  quantity_on_hand: number
}

export interface alert {
  id: string
  title: string
  description: string
  severity: string
}

export interface activity_row {
  reference: string
  type: string
  date: string
  amount: number
  status: string
  notes: string
}

/** A product with no threshold of its own counts as low at this stock or below. */
const DEFAULT_LOW_STOCK = 10
const SHOWN_SELLERS = 5
const RECENT_ROWS = 50

const grouped = new Intl.NumberFormat()

/** What is on hand per product: the whole business's stock, or one branch's rows. */
function stockOnHand(ctx: SandboxContext, branchId: number | null): { record: product; quantity: number }[] {
  const products = ctx.state.products
  if (branchId === null) return products.map((record) => ({ record, quantity: numberOr(record.stock, 0) }))
  const byId = new Map(products.map((record) => [String(record.id), record]))
  const out: { record: product; quantity: number }[] = []
  for (const row of ctx.state.branch_inventories) {
    if (Number(row.branch_id) !== branchId) continue
    const record = byId.get(String(row.product_id))
    if (record) out.push({ record, quantity: numberOr(row.quantity_on_hand, 0) })
  }
  return out
}

function stockFigures(stock: { record: product; quantity: number }[]) {
  const value = new ExactTotal()
  let low = 0
  let out = 0
  for (const { record, quantity } of stock) {
    value.add(toNumber(multiply(quantity, numberOr(record.cost_price, 0))))
    if (quantity === 0) out++
    else if (quantity <= numberOr(record.low_stock_threshold, DEFAULT_LOW_STOCK)) low++
  }
  return { current_stock_value_at_current_cost: value.value(), low_stock_count: low, out_of_stock_count: out }
}

interface seller_tally {
  product_id: number
  name: string
  sku: string
  units: ExactTotal
  sales: ExactTotal
}

function topSellers(sales: ReturnType<typeof selectPeriod>['sales']): { rows: top_seller[]; sold: Set<string> } {
  const tallies = new Map<string, seller_tally>()
  for (const s of sales) {
    for (const line of s.items ?? []) {
      const key = String(line.product_id)
      let tally = tallies.get(key)
      if (!tally) {
        tally = { product_id: line.product_id, name: line.product_name, sku: line.sku, units: new ExactTotal(), sales: new ExactTotal() }
        tallies.set(key, tally)
      }
      tally.units.add(numberOr(line.quantity, 0))
      tally.sales.add(numberOr(line.subtotal, 0))
    }
  }
  const rows = [...tallies.values()]
    .map((t) => ({ product_id: t.product_id, name: t.name, sku: t.sku, net_units_sold: t.units.value(), net_sales: t.sales.value() }))
    .sort((a, b) => b.net_sales - a.net_sales)
    .slice(0, SHOWN_SELLERS)
  const sold = new Set([...tallies.values()].filter((t) => t.units.value() > 0).map((t) => String(t.product_id)))
  return { rows, sold }
}

/** Products with stock that sold nothing in the period, in stored order. */
function slowMovers(stock: { record: product; quantity: number }[], sold: Set<string>): slow_mover[] {
  const rows: slow_mover[] = []
  for (const { record, quantity } of stock) {
    if (rows.length === SHOWN_SELLERS) break
    if (quantity > 0 && !sold.has(String(record.id))) {
      rows.push({ product_id: record.id, name: record.name, sku: record.sku, quantity_on_hand: quantity })
    }
  }
  return rows
}

export function getDashboard(ctx: SandboxContext, query: figures_query): dashboard_payload {
  const state = ctx.state
  const selection = selectPeriod(ctx, query)
  const scoped = selection.branchId

  const netSales = total(selection.sales, saleTotal)
  const count = selection.sales.length
  const cogs = total(selection.sales, saleCost)
  const grossProfit = difference(netSales, cogs)
  const expensesTotal = total(selection.expenses, expenseAmount)
  const netProfit = difference(grossProfit, expensesTotal)

  const receivables = total(state.customers, (c) => c.current_balance)
  const payables = total(state.suppliers, (s) => s.current_balance)
  const owing = state.customers.filter((c) => numberOr(c.current_balance, 0) > 0).length

  const stock = stockOnHand(ctx, scoped)
  const inventory = stockFigures(stock)
  const sellers = topSellers(selection.sales)

  const branches = branchComparison(ctx, selection)
  // The cash of what the heading names: one branch's drawer, or every branch's together.
  const scopedBranch = scoped === null ? undefined : state.branches.find((b) => Number(b.id) === scoped)
  const cash = scoped !== null
    ? scopedBranch ? branchCash(ctx, scopedBranch) : 0
    : hasBranches(ctx) ? total(branches, (b) => b.cash_balance) : numberOr(state.drawer_cash, 0)

  const alerts: alert[] = [
    {
      id: 'demo_alert_1',
      title: 'Pending Supplier Invoices',
      description: `PKR ${grouped.format(payables)} in reconciled wholesale payables due this month.`,
      severity: 'warning',
    },
    {
      id: 'demo_alert_2',
      title: 'Customer Khata Receivables',
      description: `PKR ${grouped.format(receivables)} outstanding across ${owing} registered accounts.`,
      severity: 'info',
    },
  ]
  if (inventory.low_stock_count > 0) {
    alerts.push({
      id: 'demo_alert_3',
      title: 'Low Stock Reorder Recommended',
      description: `${inventory.low_stock_count} items at or below low stock threshold.`,
      severity: 'warning',
    })
  }

  // The latest sales whatever the period, of the branch the heading names.
  const recent: activity_row[] = []
  for (const s of state.sales) {
    if (recent.length === RECENT_ROWS) break
    if (scoped !== null && Number(s.branch_id) !== scoped) continue
    recent.push({
      reference: s.invoice_number,
      type: 'Sale',
      date: textOr(s.created_at || s.date, ''),
      amount: numberOr(s.total_amount, 0),
      status: 'Completed',
      notes: `${textOr(s.customer_name, 'Walk-in Customer')} (${textOr(s.payment_method, 'cash').toUpperCase()})`,
    })
  }

  const multi = hasBranches(ctx)
  return {
    role: 'Business Owner',
    period: { preset: selection.preset, from: localDateText(selection.range.startDate), to: localDateText(selection.range.endDate) },
    scope: {
      business_id: 1,
      branch_id: multi ? scoped : null,
      branch_name: !multi ? null : scoped === null ? 'All Branches' : branchName(ctx, scoped),
    },
    sales: {
      gross_sales: netSales,
      return_adjustment: 0,
      net_sales: netSales,
      transaction_count: count,
      average_order_value: count === 0 ? 0 : toNumber(divideRounded(netSales, count, 0)),
      comparison: compareMetric(netSales, total(selection.previousSales, saleTotal)),
    },
    cogs: { gross_cogs: cogs, returned_cogs: 0, net_cogs: cogs, cogs_status: 'complete', is_partial: false, uncosted_sales_count: 0 },
    gross_profit: { amount: grossProfit, is_partial: false },
    operating_position: { amount: netProfit, is_partial: false },
    net_profit: { amount: netProfit, is_partial: false },
    expenses: { total: expensesTotal, comparison: compareMetric(expensesTotal, total(selection.previousExpenses, expenseAmount)) },
    cash_and_bank: { total_tracked_funds: cash, cash_on_hand: cash },
    receivables: { outstanding: receivables, customer_credit: 0 },
    payables: { total_payable: payables },
    inventory,
    product_performance: { top_sellers: sellers.rows, slow_movers: slowMovers(stock, sellers.sold) },
    branch_comparison: branches,
    needs_attention: alerts,
    recent_activity: recent,
    recent_sales: recent,
  }
}
