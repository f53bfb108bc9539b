import type { customer, expense, sale } from './records'
import type { SandboxContext } from './sandboxContext'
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
import { getFinancialAccounts } from './moneyHandlers'
import { drawerBranchId } from './drawers'
import { customerTrade, NO_TRADE } from './customerTrade'
import { purchasesBySupplier } from './purchaseHandlers'
import { idNumber } from './references'
import { inRange } from './periods'
import { formatLocalDate } from './localTime'
import { numberOr, sameId, textOr } from './values'
import { add, decimalText, multiply, subtract, toNumber } from '@/common/decimal'
import { percentage } from '@/common/money'

/**
 * The eight management reports of the demo business, made from its document
 * like the dashboard: the period (`preset`) and branch (`branch_id`) of the
 * query choose the sales, expenses and cash flows; stock, customer and
 * supplier ledgers are balances of today and cover every period. Each
 * summary is the sum of the rows the report lists.
 */

export const MAIN_STORE_LABEL = 'Main Store'

const NO_BRANCH = 'All Branches'

function branchLabel(ctx: SandboxContext, id: unknown): string {
  return hasBranches(ctx) ? branchName(ctx, Number(id)) : (ctx.state.branches[0]?.name ?? MAIN_STORE_LABEL)
}

/** A percentage as text with its decimals ("23.2"), "0.0" style when there are no sales to measure against. */
function percentText(part: number, whole: number, digits: number): string {
  const share = percentage(part, whole, digits)
  return share === null ? (0).toFixed(digits) : decimalText(share)
}

/** The whole invoice before the bill's discount and tax: total - tax + discount. */
function beforeDiscounts(s: sale): number {
  return toNumber(add(subtract(numberOr(s.total_amount, 0), numberOr(s.tax, 0)), numberOr(s.discount, 0)))
}

export function getProfitabilityReport(ctx: SandboxContext, query: figures_query) {
  const selection = selectPeriod(ctx, query)
  const invoiced = total(selection.sales, saleTotal)
  const cogs = total(selection.sales, saleCost)
  const grossProfit = difference(invoiced, cogs)
  const expenses = total(selection.expenses, expenseAmount)
  const netProfit = difference(grossProfit, expenses)
  const grossMargin = percentText(grossProfit, invoiced, 1)
  return {
    net_sales: invoiced,
    cogs,
    net_cogs: cogs,
    gross_goods_sales: total(selection.sales, beforeDiscounts),
    discounts: total(selection.sales, (s) => s.discount),
    tax: total(selection.sales, (s) => s.tax),
    commercial_invoice_sales: invoiced,
    economic_returns: 0,
    gross_cogs: cogs,
    returned_cogs: 0,
    gross_profit: grossProfit,
    expenses,
    operating_expenses: expenses,
    net_profit: netProfit,
    margin_percentage: grossMargin,
    gross_margin_percent: grossMargin,
    net_margin_percent: percentText(netProfit, invoiced, 2),
    accounting_basis: 'Accrual Basis (Enterprise Small-Retail Standard)',
  }
}

export function getSalesReport(ctx: SandboxContext, query: figures_query) {
  const selection = selectPeriod(ctx, query)
  const gross = total(selection.sales, saleTotal)
  return {
    summary: {
      gross_sales: gross,
      return_adjustment: 0,
      net_sales: gross,
      gross_profit: difference(gross, total(selection.sales, saleCost)),
      cogs_status: 'complete',
    },
    total_sales: gross,
    transaction_count: selection.sales.length,
    sales: selection.sales.map((s) => ({
      id: s.id,
      invoice_number: s.invoice_number,
      date: formatLocalDate(s.created_at || s.date),
      branch_name: branchLabel(ctx, s.branch_id),
      customer_name: textOr(s.customer_name, 'Walk-in Customer'),
      paid_amount: numberOr(s.paid_amount, 0),
      due_amount: numberOr(s.due_amount, 0),
      total: numberOr(s.total_amount, 0),
      status: textOr(s.status, 'completed'),
    })),
  }
}

export function getInventoryReport(ctx: SandboxContext, query: figures_query) {
  const state = ctx.state
  const branchId = selectPeriod(ctx, { branch_id: query.branch_id }).branchId
  const products = new Map(state.products.map((p) => [String(p.id), p]))
  // Each branch's shelves where the business has branches, else the shop's one stock.
  const stock = hasBranches(ctx)
    ? state.branch_inventories
        .filter((row) => branchId === null || Number(row.branch_id) === branchId)
        .map((row) => ({ id: row.id, product: products.get(String(row.product_id)), branch: branchName(ctx, Number(row.branch_id)), quantity: row.quantity_on_hand, minimum: row.minimum_stock }))
    : state.products.map((p) => ({ id: p.id, product: p, branch: branchLabel(ctx, 1), quantity: p.stock, minimum: p.min_stock }))
  const rows = stock
    .filter((entry) => entry.product)
    .map(({ id, product, branch, quantity, minimum }) => {
      const onHand = numberOr(quantity, 0)
      const least = numberOr(minimum, 0)
      const cost = numberOr(product!.cost_price, 0)
      return {
        id,
        product_name: product!.name,
        sku: product!.sku,
        category: product!.category,
        category_name: product!.category,
        branch_name: branch,
        quantity_on_hand: onHand,
        minimum_stock: least,
        current_cost_price: cost,
        unit_cost: cost,
        stock_value: toNumber(multiply(onHand, cost)),
        stock_status: onHand <= 0 ? 'Out of Stock' : onHand <= least ? 'Low Stock' : 'In Stock',
      }
    })
  return {
    summary: {
      units_on_hand: total(rows, (r) => r.quantity_on_hand),
      current_stock_value_at_current_cost: total(rows, (r) => r.stock_value),
      low_stock_count: rows.filter((r) => r.stock_status === 'Low Stock').length,
      out_of_stock_count: rows.filter((r) => r.stock_status === 'Out of Stock').length,
    },
    inventories: rows,
    items: rows,
  }
}

const isVoid = (p: { status?: unknown; [field: string]: unknown }) => p.status === 'voided' || p.status === 'reversed'

function customerBalance(c: customer): number {
  return numberOr(c.current_balance, 0)
}

export function getCustomersReport(ctx: SandboxContext) {
  const state = ctx.state
  const trade = customerTrade(state)
  const rows = state.customers.map((c) => {
    const { purchases: volume, count, paid: collected } = trade.get(String(c.id)) ?? NO_TRADE
    const balance = customerBalance(c)
    const outstanding = Math.max(0, balance)
    const credit = Math.max(0, -balance)
    return {
      id: c.id,
      name: c.name,
      phone: c.phone,
      sales_volume: volume,
      total_purchased: volume,
      transaction_count: count,
      sales_count: count,
      payments_collected: collected,
      total_paid: collected,
      outstanding_balance: outstanding,
      outstanding,
      advance_credit: credit,
      credit,
    }
  })
  const outstanding = total(rows, (r) => r.outstanding_balance)
  return {
    summary: {
      total_customers: rows.length,
      total_sales_volume: total(rows, (r) => r.sales_volume),
      outstanding,
      total_outstanding: outstanding,
      customer_credit: total(rows, (r) => r.advance_credit),
      total_payments: total(rows, (r) => r.payments_collected),
    },
    customers: rows,
  }
}

export function getSuppliersReport(ctx: SandboxContext) {
  const state = ctx.state
  const bought = purchasesBySupplier(state.purchases)
  // Volume and count are the supplier's purchase records'. Money paid when goods came in is paid to the supplier too.
  const rows = state.suppliers.map((s) => {
    const paid = total(
      [
        ...state.supplier_payments.filter((p) => sameId(p.supplier_id, s.id) && !isVoid(p)).map((p) => p.amount),
        ...state.purchases.filter((p) => sameId(p.supplier_id, s.id)).map((p) => p.paid_amount),
      ],
      (amount) => amount,
    )
    const { total: volume, count } = bought.get(String(s.id)) ?? { total: 0, count: 0 }
    const payable = numberOr(s.current_balance, 0)
    return {
      id: s.id,
      name: s.name,
      contact_person: s.contact_person,
      phone: s.phone,
      purchase_volume: volume,
      total_purchased: volume,
      purchase_count: count,
      purchases_count: count,
      payments_made: paid,
      total_paid: paid,
      reconciled_payable: payable,
      payable,
    }
  })
  return {
    summary: {
      total_suppliers: rows.length,
      total_purchases: total(rows, (r) => r.purchase_volume),
      total_payments: total(rows, (r) => r.payments_made),
      total_payable: total(rows, (r) => r.reconciled_payable),
    },
    suppliers: rows,
  }
}

/** The account an expense was paid from, named as the financial accounts list names it. */
function accountOf(ctx: SandboxContext, e: expense): string {
  const accounts = getFinancialAccounts(ctx)
  const method = String(e.payment_method ?? e.method ?? 'cash').toLowerCase()
  return (method === 'cash' ? accounts[0] : accounts[1]).name
}

export function getExpensesReport(ctx: SandboxContext, query: figures_query) {
  const selection = selectPeriod(ctx, query)
  const rows = selection.expenses.map((e) => ({
    id: idNumber(e.id),
    date: formatLocalDate(e.created_at || e.date),
    category: textOr(e.category, 'General Expense'),
    description: textOr(e.description, ''),
    branch_name: branchLabel(ctx, e.branch_id),
    account_name: accountOf(ctx, e),
    amount: numberOr(e.amount, 0),
    status: 'posted',
  }))
  const sum = total(rows, (r) => r.amount)
  return {
    total_expenses: sum,
    summary: { total_expenses: sum, transaction_count: rows.length, active_accounts: new Set(rows.map((r) => r.account_name)).size },
    expenses: rows,
  }
}

const paidInCash = (method: unknown) => String(method ?? '').toLowerCase() === 'cash'

/** Cash taken at the counter, from each leg of a split tender too. */
function cashTaken(s: sale): number {
  const method = String(s.payment_method ?? '').toLowerCase()
  if (method === 'split' && Array.isArray(s.payments)) {
    return total(s.payments as { payment_method?: unknown; amount?: unknown }[], (leg) => (paidInCash(leg?.payment_method) ? leg.amount : 0))
  }
  return method === 'cash' ? numberOr(s.paid_amount, 0) : 0
}

function otherTaken(s: sale): number {
  return difference(numberOr(s.paid_amount, 0), cashTaken(s))
}

/** A change of a drawer as the period's flows count it: money in when it grew, money out when it shrank. */
function bookChange(change: number, inflows: number[], outflows: number[]): void {
  if (change > 0) inflows.push(change)
  else if (change < 0) outflows.push(-change)
}

/**
 * The cash drawers and the bank account with the money that went through
 * them in the period: counter takings and khata instalments in, expenses,
 * supplier payments and what was paid for goods on receipt out, and the cash
 * a consolidation moved from a closed branch's drawer into the primary
 * branch's. Each flow is booked on the drawer it moved: the drawer of the
 * branch the record names, the main drawer for records of the generated
 * history. A payment voided or reversed is counted nowhere, as its reversal
 * gave its drawer the money back.
 */
export function getFinancialAccountsReport(ctx: SandboxContext, query: figures_query) {
  const state = ctx.state
  const selection = selectPeriod(ctx, query)
  const inPeriod = inRange(selection.range.startDate, selection.range.endDate)
  // The flows of the whole business in the period; each row keeps those of its own drawer.
  const sales = state.sales.filter(inPeriod)
  const expenses = state.expenses.filter(inPeriod)
  const instalments = state.customer_payments.filter((p) => !isVoid(p) && inPeriod(p))
  const payouts = [
    ...state.supplier_payments.filter((p) => !isVoid(p) && inPeriod(p)),
    ...state.purchases.filter(inPeriod).map((p) => ({ branch_id: p.branch_id, payment_method: p.payment_method ?? 'cash', amount: p.paid_amount })),
  ]
  const sweeps = state.branches.flatMap((b) =>
    b.consolidation && inPeriod({ created_at: b.consolidation.consolidated_at })
      ? [{ from: drawerBranchId(state, b.id), into: drawerBranchId(state, b.consolidation.into_branch_id), cash: b.consolidation.cash_swept }]
      : [],
  )
  const [cashAccount, bankAccount] = getFinancialAccounts(ctx)
  const branched = hasBranches(ctx)
  const drawers = branched
    ? state.branches.filter((b) => selection.branchId === null || Number(b.id) === selection.branchId)
    : [state.branches[0] ?? { id: 1, name: MAIN_STORE_LABEL, code: '', is_primary: true }]

  const rows = drawers.map((b) => {
    const id = Number(b.id)
    // Without branches the one drawer takes every flow.
    const moved = <T extends { branch_id?: unknown }>(records: T[]) => (branched ? records.filter((r) => drawerBranchId(state, r.branch_id) === id) : records)
    const inflows = [
      ...moved(sales).map(cashTaken),
      ...moved(instalments).filter((p) => paidInCash(p.payment_method)).map((p) => numberOr(p.amount, 0)),
    ]
    const outflows = [
      ...moved(expenses).filter((e) => paidInCash(e.payment_method ?? e.method)).map(expenseAmount),
      ...moved(payouts).filter((p) => paidInCash(p.payment_method)).map((p) => numberOr(p.amount, 0)),
    ]
    if (branched) for (const sweep of sweeps) bookChange((sweep.into === id ? sweep.cash : 0) - (sweep.from === id ? sweep.cash : 0), inflows, outflows)
    return {
      id: branched ? `cash_${id}` : cashAccount.id,
      name: branched ? `${cashAccount.name} (${b.name})` : cashAccount.name,
      type: 'Cash on Hand',
      branch_name: branched ? b.name : branchLabel(ctx, id),
      current_balance: branched ? branchCash(ctx, b) : numberOr(state.drawer_cash, 0),
      period_inflows: total(inflows, (v) => v),
      period_outflows: total(outflows, (v) => v),
      status: 'active',
    }
  })
  // The bank account is the business's: it is listed for the whole business only.
  if (selection.branchId === null) {
    const bankIn = [
      ...selection.sales.map(otherTaken),
      ...instalments.filter((p) => !paidInCash(p.payment_method)).map((p) => numberOr(p.amount, 0)),
    ]
    const bankOut = [
      ...selection.expenses.filter((e) => !paidInCash(e.payment_method ?? e.method)).map(expenseAmount),
      ...payouts.filter((p) => !paidInCash(p.payment_method)).map((p) => numberOr(p.amount, 0)),
    ]
    rows.push({
      id: bankAccount.id,
      name: bankAccount.name,
      type: 'Commercial Bank',
      branch_name: branched ? NO_BRANCH : branchLabel(ctx, 1),
      current_balance: numberOr(bankAccount.balance, 0),
      period_inflows: total(bankIn, (v) => v),
      period_outflows: total(bankOut, (v) => v),
      status: 'active',
    })
  }
  return {
    summary: {
      total_accounts: rows.length,
      total_balance: total(rows, (r) => r.current_balance),
      total_inflows: total(rows, (r) => r.period_inflows),
      total_outflows: total(rows, (r) => r.period_outflows),
    },
    accounts: rows,
  }
}

export function getBranchReport(ctx: SandboxContext, query: figures_query): { branches: branch_figures[] } {
  const rows = branchComparison(ctx, selectPeriod(ctx, query))
  return { branches: rows.map(({ branch_id, branch_name, transaction_count, net_sales, gross_profit, posted_expenses, cash_balance }) => ({ branch_id, branch_name, transaction_count, net_sales, gross_profit, posted_expenses, cash_balance })) }
}
