// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { dashboardCards } from './dashboardCards'
import { canAsk, customRangeProblem, dashboardParams, type dashboard_choice } from './dashboardQuery'
import { activityLine, activityOf } from './activityRows'

const titles = (reply: Record<string, unknown> | null) => dashboardCards(reply).map((c) => c.title)

describe('the figure cards follow the role of the reply', () => {
  it.each([
    ['Salesperson', ['Personal Net Sales', 'Return Adjustment', 'Customers Served']],
    ['Branch Manager', ['Branch Net Sales', 'Branch Expenses', 'Cash Drawer', 'Customer Exposure', 'Low Stock Alert', 'Out of Stock']],
    ['Business Owner', ['Net Sales', 'Gross Profit', 'Net Profit', 'Posted Expenses', 'Cash & Bank Funds', 'Outstanding Receivables', 'Supplier Payables', 'Stock Valuation']],
    ['Accountant', ['Net Sales', 'Gross Profit', 'Net Profit', 'Posted Expenses', 'Cash & Bank Funds', 'Outstanding Receivables', 'Supplier Payables', 'Stock Valuation']],
    [undefined, ['Net Sales', 'Gross Profit', 'Net Profit', 'Posted Expenses', 'Cash & Bank Funds', 'Outstanding Receivables', 'Supplier Payables', 'Stock Valuation']],
  ])('%s', (role, expected) => {
    expect(titles({ role })).toEqual(expected)
  })

  it('shows what an empty reply lacks as missing, never as an invented 0', () => {
    const cards = dashboardCards({})
    expect(cards.map((c) => c.value)).toEqual(Array(8).fill('–'))
    expect(cards[0].sub).toBe('Gross: –')
    expect(cards[7].sub).toBe('Low: – | Out: –')
  })

  it('reads the figures of each group', () => {
    const owner = dashboardCards({
      sales: { net_sales: 125000.5, gross_sales: 130000 },
      gross_profit: { amount: 31000, is_partial: false },
      operating_position: { amount: 12000 },
      expenses: { total: 19000 },
      cash_and_bank: { total_tracked_funds: 88000, cash_on_hand: 18000 },
      receivables: { outstanding: 12400, customer_credit: 500 },
      payables: { total_payable: 105000 },
      inventory: { current_stock_value_at_current_cost: 1652775, low_stock_count: 3, out_of_stock_count: 1 },
    })
    expect(owner.map((c) => [c.value, c.sub])).toEqual([
      ['PKR 125,000.5', 'Gross: PKR 130,000'],
      ['PKR 31,000', 'Net Sales - Net COGS'],
      ['PKR 12,000.00', 'Gross Profit - Expenses (REQ-0027)'],
      ['PKR 19,000', 'Status: Posted'],
      ['PKR 88,000', 'Cash: PKR 18,000'],
      ['PKR 12,400', 'Credit: PKR 500'],
      ['PKR 105,000', 'Reconciled balance'],
      ['PKR 1,652,775', 'Low: 3 | Out: 1'],
    ])
    const seller = dashboardCards({ role: 'Salesperson', personal_sales: { net_sales: 4500, return_adjustment: 200, transaction_count: 6, customers_served: 4 } })
    expect(seller.map((c) => [c.value, c.sub])).toEqual([['PKR 4,500', '6 Transactions'], ['PKR 200', 'Returns in period'], ['4', 'Unique customers']])
    const manager = dashboardCards({ role: 'Branch Manager', sales: { net_sales: 9000, transaction_count: 12 }, inventory: { low_stock_count: 0 } })
    expect(manager.map((c) => c.value)).toEqual(['PKR 9,000', '–', '–', '–', '0', '–'])
    expect(manager[0].sub).toBe('12 Orders')
  })

  it('says "Partial" for costs the server could not complete, and turns a loss red with two decimals', () => {
    const [, gross, net] = dashboardCards({ gross_profit: { amount: 5, is_partial: true }, operating_position: { amount: -1250.5 } })
    expect([gross.value, gross.sub]).toEqual(['Partial', 'Uncosted sales exist'])
    expect([net.value, net.tone]).toEqual(['PKR -1,250.50', 'red'])
    expect(dashboardCards({ operating_position: { amount: 0 } })[2].tone).toBe('green')
  })
})

describe('the dashboard query', () => {
  const choice = (over: Partial<dashboard_choice> = {}): dashboard_choice => ({ preset: 'this_month', from: '', to: '', scope: 'all', ...over })
  const owner = { role: 'Business Owner', multiBranch: true }

  it.each([
    [choice(), owner, { preset: 'this_month', branch_id: 'all' }],
    [choice({ scope: 3 }), owner, { preset: 'this_month', branch_id: '3' }],
    [choice({ scope: '' }), owner, { preset: 'this_month' }],
    [choice({ scope: 3 }), { role: 'Business Owner', multiBranch: false }, { preset: 'this_month' }],
    [choice({ scope: 3 }), { role: 'Branch Manager', multiBranch: true }, { preset: 'this_month' }],
    [choice({ preset: 'custom', from: '2026-07-01', to: '2026-07-10', scope: 2 }), owner, { preset: 'custom', from: '2026-07-01', to: '2026-07-10', branch_id: '2' }],
  ])('%j for %j sends %j, keys in order', (asked, context, expected) => {
    const params = dashboardParams(asked, context)
    expect(params).toEqual(expected)
    expect(Object.keys(params)).toEqual(Object.keys(expected))
  })

  it.each([
    ['', '', false],
    ['2026-07-01', '', false],
    ['2026-07-10', '2026-07-01', false],
    ['2026-07-01', '2026-07-16', false],
    ['2026-02-30', '2026-03-02', false],
    ['2026-07-01', '2026-07-15', true],
    ['2026-07-15', '2026-07-15', true],
  ])('a custom range from %j to %j is asked for: %s', (from, to, asked) => {
    expect(canAsk(choice({ preset: 'custom', from, to }), '2026-07-15')).toBe(asked)
    expect(customRangeProblem(from, to, '2026-07-15') === null).toBe(asked)
  })
})

describe('recent activity rows', () => {
  it('reads the alternative keys and falls back to the recent sales', () => {
    expect(activityOf({ recent_sales: [{ invoice_number: 'INV-9' }] })).toEqual([{ invoice_number: 'INV-9' }])
    expect(activityOf({ recent_activity: [], recent_sales: [{ invoice_number: 'INV-9' }] })).toEqual([])
    expect(activityOf(null)).toEqual([])
    expect(activityLine({ invoice_number: 'INV-9', total: 1500, status: 'posted', date: '2026-07-14' })).toEqual({
      reference: 'INV-9', type: 'Sale', date: '2026-07-14', amount: 'PKR 1,500', status: 'posted', done: true,
    })
    expect(activityLine({ reference: 'EXP-4', type: 'Expense', amount: 200, status: 'pending' })).toMatchObject({ reference: 'EXP-4', type: 'Expense', done: false })
  })

  it('shows a moment on the shop\'s calendar: 00:30 in Karachi is still the previous day in UTC', () => {
    const line = activityLine({ reference: 'INV-1', date: '2026-07-14T19:30:00.000Z', amount: 10 })
    expect(line.date).toContain('15')
    expect(line.date).not.toContain('14')
  })
})
