import { MANAGER, SALESPERSON, replyRole, type dashboard, type partial_amount } from './dashboardRecord'
import { count, figureOf, pkr } from '../figureText'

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
  return group?.is_partial ? 'Partial' : pkr(group?.amount, twoDecimals)
}

function salespersonCards(d: dashboard): dashboard_card[] {
  const own = d.personal_sales
  return [
    card('Personal Net Sales', pkr(own?.net_sales), `${count(own?.transaction_count)} Transactions`, 'indigo', 'bi-person-badge'),
    card('Return Adjustment', pkr(own?.return_adjustment), 'Returns in period', 'amber', 'bi-arrow-counterclockwise'),
    card('Customers Served', count(own?.customers_served), 'Unique customers', 'green', 'bi-people'),
  ]
}

function managerCards(d: dashboard): dashboard_card[] {
  return [
    card('Branch Net Sales', pkr(d.sales?.net_sales), `${count(d.sales?.transaction_count)} Orders`, 'indigo', 'bi-graph-up-arrow'),
    card('Branch Expenses', pkr(d.expenses?.total), 'Posted expenses', 'red', 'bi-receipt'),
    card('Cash Drawer', pkr(d.cash_and_bank?.cash_on_hand), 'Branch cash position', 'green', 'bi-cash-stack'),
    card('Customer Exposure', pkr(d.receivables?.outstanding), 'Branch receivables', 'amber', 'bi-person-lines-fill'),
    card('Low Stock Alert', count(d.inventory?.low_stock_count), 'Items at/below min stock', 'amber', 'bi-exclamation-triangle'),
    card('Out of Stock', count(d.inventory?.out_of_stock_count), 'Zero quantity on hand', 'red', 'bi-x-octagon'),
  ]
}

function ownerCards(d: dashboard): dashboard_card[] {
  const gross = d.gross_profit
  const net = d.operating_position
  const netAmount = figureOf(net?.amount)
  return [
    card('Net Sales', pkr(d.sales?.net_sales), `Gross: ${pkr(d.sales?.gross_sales)}`, 'indigo', 'bi-graph-up-arrow'),
    card('Gross Profit', partialOr(gross), gross?.is_partial ? 'Uncosted sales exist' : 'Net Sales - Net COGS', 'green', 'bi-pie-chart'),
    card(
      'Net Profit',
      partialOr(net, true),
      'Gross Profit - Expenses (REQ-0027)',
      !net?.is_partial && netAmount !== null && netAmount < 0 ? 'red' : 'green',
      'bi-wallet2',
    ),
    card('Posted Expenses', pkr(d.expenses?.total), 'Status: Posted', 'red', 'bi-receipt'),
    card('Cash & Bank Funds', pkr(d.cash_and_bank?.total_tracked_funds), `Cash: ${pkr(d.cash_and_bank?.cash_on_hand)}`, 'green', 'bi-bank'),
    card('Outstanding Receivables', pkr(d.receivables?.outstanding), `Credit: ${pkr(d.receivables?.customer_credit)}`, 'amber', 'bi-journal-text'),
    card('Supplier Payables', pkr(d.payables?.total_payable), 'Reconciled balance', 'red', 'bi-truck'),
    card(
      'Stock Valuation',
      pkr(d.inventory?.current_stock_value_at_current_cost),
      `Low: ${count(d.inventory?.low_stock_count)} | Out: ${count(d.inventory?.out_of_stock_count)}`,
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
