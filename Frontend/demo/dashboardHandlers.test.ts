import { describe, expect, it } from 'vitest'
import { at, sharedSandbox, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { demo_state, sale } from './records'
import { localDayOf, localDayText, type DayText } from '@/common/localDay'
import { dayInRange, dayRange, monthRange, trailingDays, type DayRange } from '@/common/localPeriod'
import { sumMoney } from '@/common/money'

// Wednesday 15 July 2026 in Karachi: mid-afternoon, before the shop opens, and half past midnight (UTC is still the 14th).
const AFTERNOON = at(2026, 7, 15, 15, 10)
const EARLY = at(2026, 7, 15, 8, 40)
const PAST_MIDNIGHT = at(2026, 7, 15, 0, 30)

async function dashboard(s: TestSandbox, params: Record<string, unknown> = {}) {
  const reply = await s.request('get', '/dashboard', undefined, { params })
  return reply.data
}

/** The period as plain local days, built independently of the sandbox's own period code. */
function daysOf(preset: string, today: DayText, from = '', to = ''): DayRange {
  switch (preset) {
    case 'today':
      return dayRange(today)
    case 'yesterday':
      return dayRange(today, -1)
    case 'last_7_days':
      return trailingDays(today, 7)
    case 'last_30_days':
      return trailingDays(today, 30)
    case 'last_month':
      return monthRange(today, -1)
    case 'custom':
      return { from, to }
    default:
      return { from: monthRange(today).from, to: today }
  }
}

/** What the document holds for a period and branch, summed here with plain filters. */
function expected(doc: demo_state, days: DayRange, branch: number | null) {
  const mine = <T extends { branch_id?: unknown; created_at?: unknown; date?: unknown }>(list: T[]) =>
    list.filter((r) => dayInRange(localDayOf(r.created_at || r.date), days) && (branch === null || Number(r.branch_id) === branch))
  const sales = mine(doc.sales)
  const expenses = mine(doc.expenses)
  const net = sumMoney(sales.map((s) => s.total_amount))
  const cogs = sumMoney(sales.map((s) => s.cogs))
  const spent = sumMoney(expenses.map((e) => e.amount))
  return { net, count: sales.length, cogs, spent, gross: sumMoney([net, -cogs]), profit: sumMoney([net, -cogs, -spent]), sales }
}

describe('the dashboard of a fresh single-store demo', () => {
  it('raises the payables and receivables alerts with the document\'s figures, grouped', async () => {
    const s = sharedSandbox('single', AFTERNOON)
    const body = await dashboard(s)
    expect(body.needs_attention.slice(0, 2).map((a: { description: string }) => a.description)).toEqual([
      'PKR 105,000 in reconciled wholesale payables due this month.',
      'PKR 12,400 outstanding across 4 registered accounts.',
    ])
    expect(body.data).toEqual({ ...body, data: undefined })
    expect(Object.keys(body.data)).toEqual([
      'role', 'period', 'scope', 'sales', 'cogs', 'gross_profit', 'operating_position', 'net_profit', 'expenses', 'cash_and_bank',
      'receivables', 'payables', 'inventory', 'product_performance', 'branch_comparison', 'needs_attention', 'recent_activity', 'recent_sales',
    ])
    expect(body.scope).toEqual({ business_id: 1, branch_id: null, branch_name: null })
    expect(body.cash_and_bank).toEqual({ total_tracked_funds: s.state().drawer_cash, cash_on_hand: s.state().drawer_cash })
  })

  it('before the shop opens, today holds no sale and falls by 100 % from yesterday', async () => {
    const s = testSandbox('single', EARLY)
    const body = await dashboard(s, { preset: 'today' })
    const yesterday = expected(s.state(), dayRange('2026-07-15', -1), null)
    expect(yesterday.count).toBeGreaterThan(0)
    expect(body.sales).toEqual({
      gross_sales: 0, return_adjustment: 0, net_sales: 0, transaction_count: 0, average_order_value: 0,
      comparison: { current: 0, previous: yesterday.net, change_percentage: -100, state: 'decrease' },
    })
    expect(body.period).toEqual({ preset: 'today', from: '2026-07-15', to: '2026-07-15' })
  })

  it('at half past midnight, today and yesterday are the shop\'s calendar days, not the UTC date', async () => {
    const s = testSandbox('single', PAST_MIDNIGHT)
    const [today, yesterday] = [await dashboard(s, { preset: 'today' }), await dashboard(s, { preset: 'yesterday' })]
    expect(today.period).toMatchObject({ from: '2026-07-15', to: '2026-07-15' })
    expect(today.sales.transaction_count).toBe(0)
    const whole = expected(s.state(), dayRange('2026-07-15', -1), null)
    expect([yesterday.period.from, yesterday.sales.net_sales, yesterday.sales.transaction_count]).toEqual(['2026-07-14', whole.net, whole.count])
  })

  it('counts a product sold down to 0 as out of stock, not low, and one left at 7 as low', async () => {
    const s = testSandbox('single', AFTERNOON)
    const before = (await dashboard(s)).inventory
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 3, quantity: 25 }, { product_id: 2, quantity: 38 }] })
    const after = (await dashboard(s)).inventory
    expect([after.out_of_stock_count, after.low_stock_count]).toEqual([before.out_of_stock_count + 1, before.low_stock_count + 1])
    const doc = s.state()
    expect(after.current_stock_value_at_current_cost).toBe(sumMoney(doc.products.map((p) => p.stock * p.cost_price)))
  })

  it('takes a supplier payment off the payables on the next request', async () => {
    const s = testSandbox('single', AFTERNOON)
    const before = (await dashboard(s)).payables.total_payable
    await s.request('post', '/suppliers/1/payments', { amount: 10000, payment_method: 'bank' })
    expect((await dashboard(s)).payables.total_payable).toBe(before - 10000)
  })

  it('answers the scope as the whole shop whatever branch the query names', async () => {
    const s = sharedSandbox('single', AFTERNOON)
    const [named, plain] = [await dashboard(s, { branch_id: 2 }), await dashboard(s)]
    expect(named.scope).toEqual({ business_id: 1, branch_id: null, branch_name: null })
    expect(named.sales).toEqual(plain.sales)
  })

  it('lists only products with stock among the slow movers', async () => {
    const s = testSandbox('single', AFTERNOON)
    const doc = s.state()
    const unsold = doc.products.filter((p) => !doc.sales.some((x) => x.items.some((l) => l.product_id === p.id)))
    expect(unsold.length).toBeGreaterThan(1)
    unsold[0].stock = 0
    const movers = (await dashboard(s, { preset: 'all' })).product_performance.slow_movers
    expect(movers.map((m: { product_id: number }) => m.product_id)).toEqual(unsold.slice(1, 6).map((p) => p.id))
  })
})

describe('the dashboard\'s figures are the document\'s', () => {
  const presets: [string, string?, string?][] = [
    ['today'], ['yesterday'], ['last_7_days'], ['this_month'], ['last_month'], ['last_30_days'], ['custom', '2026-05-20', '2026-06-04'],
  ]

  it.each(presets)('single store, %s', async (preset, from, to) => {
    const s = sharedSandbox('single', AFTERNOON)
    const body = await dashboard(s, { preset, from, to })
    const want = expected(s.state(), daysOf(preset, localDayText(AFTERNOON), from, to), null)
    expect(body.sales).toMatchObject({ gross_sales: want.net, net_sales: want.net, transaction_count: want.count })
    expect(body.sales.average_order_value).toBe(want.count ? Math.round(want.net / want.count) : 0)
    expect([body.cogs.net_cogs, body.gross_profit.amount, body.expenses.total, body.net_profit.amount, body.operating_position.amount]).toEqual([
      want.cogs, want.gross, want.spent, want.profit, want.profit,
    ])
    // The best sellers are the period's lines summed per product, highest sales first.
    const perProduct = new Map<number, number>()
    for (const line of want.sales.flatMap((x: sale) => x.items)) perProduct.set(line.product_id, sumMoney([perProduct.get(line.product_id) ?? 0, line.subtotal]))
    const best = [...perProduct.values()].sort((a, b) => b - a).slice(0, 5)
    expect(body.product_performance.top_sellers.map((r: { net_sales: number }) => r.net_sales)).toEqual(best)
  })

  it.each(presets)('multi-branch, %s: each branch and the whole chain', async (preset, from, to) => {
    const s = sharedSandbox('multi', AFTERNOON)
    const days = daysOf(preset, localDayText(AFTERNOON), from, to)
    const whole = await dashboard(s, { preset, from, to, branch_id: 'all' })
    const chain = expected(s.state(), days, null)
    expect([whole.sales.net_sales, whole.sales.transaction_count, whole.expenses.total]).toEqual([chain.net, chain.count, chain.spent])
    expect(whole.scope).toEqual({ business_id: 1, branch_id: null, branch_name: 'All Branches' })
    const rows = whole.branch_comparison as { branch_id: number; net_sales: number; transaction_count: number; posted_expenses: number; gross_profit: number; cash_balance: number }[]
    expect(rows.map((r) => r.branch_id)).toEqual([1, 2, 3])
    expect(sumMoney(rows.map((r) => r.net_sales))).toBe(chain.net)
    expect(sumMoney(rows.map((r) => r.posted_expenses))).toBe(chain.spent)
    expect(whole.cash_and_bank.cash_on_hand).toBe(sumMoney(rows.map((r) => r.cash_balance)))

    for (const branch of [1, 2, 3]) {
      const one = await dashboard(s, { preset, from, to, branch_id: branch })
      const want = expected(s.state(), days, branch)
      expect([one.sales.net_sales, one.sales.transaction_count, one.expenses.total, one.gross_profit.amount]).toEqual([want.net, want.count, want.spent, want.gross])
      expect(one.branch_comparison).toEqual([rows[branch - 1]])
      expect(one.cash_and_bank.cash_on_hand).toBe(rows[branch - 1].cash_balance)
    }
  })

  it('names branch 2 in the scope and keeps only its sales, expenses, stock and latest sales', async () => {
    const s = sharedSandbox('multi', AFTERNOON)
    const body = await dashboard(s, { branch_id: '2' })
    expect(body.scope).toEqual({ business_id: 1, branch_id: 2, branch_name: 'Tarsel Express' })
    const doc = s.state()
    const shelves = doc.branch_inventories.filter((r) => r.branch_id === 2)
    const cost = (id: number) => doc.products.find((p) => p.id === id)!.cost_price
    expect(body.inventory.current_stock_value_at_current_cost).toBe(sumMoney(shelves.map((r) => r.quantity_on_hand * cost(r.product_id))))
    const references = new Set(doc.sales.filter((x) => x.branch_id === 2).slice(0, 50).map((x) => x.invoice_number))
    expect(body.recent_activity).toHaveLength(50)
    expect(body.recent_activity.every((r: { reference: string }) => references.has(r.reference))).toBe(true)
  })

  it('answers the latest 50 sales newest first, as activity rows', async () => {
    const s = sharedSandbox('single', AFTERNOON)
    const body = await dashboard(s, { preset: 'today' })
    const latest = s.state().sales[0]
    expect(body.recent_activity).toHaveLength(50)
    expect(body.recent_activity[0]).toEqual({
      reference: latest.invoice_number, type: 'Sale', date: latest.created_at, amount: latest.total_amount, status: 'Completed',
      notes: `${latest.customer_name} (${latest.payment_method.toUpperCase()})`,
    })
    expect(body.recent_sales).toEqual(body.recent_activity)
  })

  it('refuses a custom date that is no date', async () => {
    const s = sharedSandbox('single', AFTERNOON)
    const reply = await s.settle('get', '/dashboard', undefined, { params: { preset: 'custom', from: '2026-02-30', to: '2026-03-02' } })
    expect(reply.status).toBe(400)
  })
})
