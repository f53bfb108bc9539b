import type { branch, expense, sale } from './records'
import type { SandboxContext } from './sandboxContext'
import { inRange, resolvePeriodRange, type PeriodRange } from './periods'
import { isGiven, numberOr } from './values'
import { drawerCash } from './drawers'
import { ExactTotal, subtract, toNumber } from '@/common/decimal'

/**
 * What the dashboard and the reports share: the sales and expenses of a
 * period (and of the period before it) for the whole business or one branch,
 * and each branch's figures. A branch limit applies only where the business
 * really has branches, so that figures are never narrowed under a heading
 * that says they cover the whole shop.
 */

export interface figures_query {
  preset?: unknown
  from?: unknown
  to?: unknown
  branch_id?: unknown
  [name: string]: unknown
}

export interface period_selection {
  preset: string
  range: PeriodRange
  /** the branch the figures cover; null for the whole business */
  branchId: number | null
  sales: sale[]
  previousSales: sale[]
  expenses: expense[]
  previousExpenses: expense[]
}

export interface branch_figures {
  branch_id: number
  branch_name: string
  net_sales: number
  transaction_count: number
  gross_profit: number
  posted_expenses: number
  cash_balance: number
}

const text = (value: unknown) => (isGiven(value) && value !== '' ? String(value) : undefined)

/** Two or more active branches in the multi-branch demo. */
export function hasBranches(ctx: SandboxContext): boolean {
  return ctx.mode === 'multi' && ctx.state.branches.filter((b) => b.status === 'active').length > 1
}

/** The branch a query names (a number, not "all"), where the business has branches; else null. */
export function branchScope(ctx: SandboxContext, value: unknown): number | null {
  if (!hasBranches(ctx) || !isGiven(value) || value === '' || value === 'all') return null
  const id = numberOr(value, NaN)
  return Number.isFinite(id) ? id : null
}

export function branchName(ctx: SandboxContext, id: number): string {
  return ctx.state.branches.find((b) => Number(b.id) === id)?.name ?? `Branch #${id}`
}

/** A branch's cash: what its drawer holds. */
export function branchCash(ctx: SandboxContext, record: branch): number {
  return drawerCash(ctx.state, record.id)
}

function onBranch<T extends { branch_id?: unknown }>(records: T[], branchId: number | null): T[] {
  return branchId === null ? records : records.filter((r) => Number(r.branch_id) === branchId)
}

export function selectPeriod(ctx: SandboxContext, query: figures_query): period_selection {
  const preset = text(query.preset) ?? 'this_month'
  const range = resolvePeriodRange(preset, text(query.from), text(query.to), ctx.now)
  const branchId = branchScope(ctx, query.branch_id)
  const current = inRange(range.startDate, range.endDate)
  const previous = inRange(range.prevStartDate, range.prevEndDate)
  const sales = onBranch(ctx.state.sales, branchId)
  const expenses = onBranch(ctx.state.expenses, branchId)
  return {
    preset,
    range,
    branchId,
    sales: sales.filter(current),
    previousSales: sales.filter(previous),
    expenses: expenses.filter(current),
    previousExpenses: expenses.filter(previous),
  }
}

/** The exact sum of one numeric field over the records (missing values count 0). */
export function total<T>(records: readonly T[], read: (record: T) => unknown): number {
  const sum = new ExactTotal()
  for (const record of records) sum.add(numberOr(read(record), 0))
  return sum.value()
}

/** a - b, exact. */
export function difference(a: number, b: number): number {
  return toNumber(subtract(a, b))
}

export const saleTotal = (s: sale) => s.total_amount
export const saleCost = (s: sale) => s.cogs
export const expenseAmount = (e: expense) => e.amount

/** Each branch's sales, profit, expenses and cash over the selection, in stored order; only the chosen branch when there is one. */
export function branchComparison(ctx: SandboxContext, selection: period_selection): branch_figures[] {
  const rows: branch_figures[] = []
  for (const record of ctx.state.branches) {
    const id = Number(record.id)
    if (selection.branchId !== null && id !== selection.branchId) continue
    const sales = selection.sales.filter((s) => Number(s.branch_id) === id)
    const netSales = total(sales, saleTotal)
    rows.push({
      branch_id: id,
      branch_name: record.name,
      net_sales: netSales,
      transaction_count: sales.length,
      gross_profit: difference(netSales, total(sales, saleCost)),
      posted_expenses: total(
        selection.expenses.filter((e) => Number(e.branch_id) === id),
        expenseAmount,
      ),
      cash_balance: branchCash(ctx, record),
    })
  }
  return rows
}
