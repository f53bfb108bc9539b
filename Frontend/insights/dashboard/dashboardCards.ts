import { MANAGER, SALESPERSON, replyRole, type dashboard, type partial_amount } from './dashboardRecord'
import { figureCount, figurePkr } from '@/common/amountText'
import { amountOrNull } from '@/common/money'

/**
 * The row of figure cards, chosen by the role of the reply: three for a
 * salesperson, six for a branch manager, eight for everyone else.
 */

export type card_tone = 'indigo' | 'teal' | 'green' | 'amber' | 'red' | 'slate'

export interface dashboard_card {
  title: string
  value: string
  sub: string
  tone: card_tone
  icon: string
}

function card(title: string, value: string, sub: string, tone: card_tone, icon: string): dashboard_card {
  return { title, value, sub, tone, icon }
}

/** "Partial" for a figure the server could not cost completely, else the amount. */
function partialOr(group: partial_amount | undefined, twoDecimals = false): string {
  return group?.is_partial ? 'Partial' : figurePkr(group?.amount, twoDecimals)
}

function salespersonCards(d: dashboard): dashboard_card[] {
  const own = d.personal_sales
  return [
    card('Personal Net Sales', figurePkr(own?.net_sales), `${figureCount(own?.transaction_count)} Transactions`, 'indigo', 'bi-person-badge'),
    card('Return Adjustment', figurePkr(own?.return_adjustment), 'Returns in period', 'amber', 'bi-arrow-counterclockwise'),
    card('Customers Served', figureCount(own?.customers_served), 'Unique customers', 'green', 'bi-people'),
  ]
}

function managerCards(d: dashboard): dashboard_card[] {
  return [
    card('Branch Net Sales', figurePkr(d.sales?.net_sales), `${figureCount(d.sales?.transaction_count)} Orders`, 'indigo', 'bi-graph-up-arrow'),
    card('Branch Expenses', figurePkr(d.expenses?.total), 'Posted expenses', 'red', 'bi-receipt'),
    card('Cash Drawer', figurePkr(d.cash_and_bank?.cash_on_hand), 'Branch cash position', 'green', 'bi-cash-stack'),
    card('Customer Exposure', figurePkr(d.receivables?.outstanding), 'Branch receivables', 'amber', 'bi-person-lines-fill'),
    card('Low Stock Alert', figureCount(d.inventory?.low_stock_count), 'Items at/below min stock', 'amber', 'bi-exclamation-triangle'),
    card('Out of Stock', figureCount(d.inventory?.out_of_stock_count), 'Zero quantity on hand', 'red', 'bi-x-octagon'),
  ]
}

function ownerCards(d: dashboard): dashboard_card[] {
  const gross = d.gross_profit
  const net = d.operating_position
  const netAmount = amountOrNull(net?.amount)
  return [
    card('Net Sales', figurePkr(d.sales?.net_sales), `Gross: ${figurePkr(d.sales?.gross_sales)}`, 'indigo', 'bi-graph-up-arrow'),
    card('Gross Profit', partialOr(gross), gross?.is_partial ? 'Uncosted sales exist' : 'Net Sales - Net COGS', 'green', 'bi-pie-chart'),
    card(
      'Net Profit',
      partialOr(net, true),
      'Gross Profit - Expenses (REQ-0027)',
      !net?.is_partial && netAmount !== null && netAmount < 0 ? 'red' : 'green',
      'bi-wallet2',
    ),
    card('Posted Expenses', figurePkr(d.expenses?.total), 'Status: Posted', 'red', 'bi-receipt'),
    card('Cash & Bank Funds', figurePkr(d.cash_and_bank?.total_tracked_funds), `Cash: ${figurePkr(d.cash_and_bank?.cash_on_hand)}`, 'green', 'bi-bank'),
    card('Outstanding Receivables', figurePkr(d.receivables?.outstanding), `Credit: ${figurePkr(d.receivables?.customer_credit)}`, 'amber', 'bi-journal-text'),
    card('Supplier Payables', figurePkr(d.payables?.total_payable), 'Reconciled balance', 'red', 'bi-truck'),
    card(
      'Stock Valuation',
      figurePkr(d.inventory?.current_stock_value_at_current_cost),
      `Low: ${figureCount(d.inventory?.low_stock_count)} | Out: ${figureCount(d.inventory?.out_of_stock_count)}`,
      'slate',
      'bi-box-seam',
    ),
  ]
}

export function dashboardCards(d: dashboard | null): dashboard_card[] {
  const reply = d ?? {}
  const role = replyRole(reply)
  if (role === SALESPERSON) return salespersonCards(reply)
  if (role === MANAGER) return managerCards(reply)
  return ownerCards(reply)
}
