import { describe, expect, it } from 'vitest'
import { at, sharedSandbox, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { DemoMode } from './records'
import { localDayOf } from '@/common/localDay'
import { dayInRange, quarterRange, trailingDays, yearRange, type DayRange } from '@/common/localPeriod'
import { sumMoney } from '@/common/money'

const AFTERNOON = at(2026, 7, 15, 15, 10)
const PAST_MIDNIGHT = at(2026, 7, 15, 0, 30)

type Row = Record<string, number | string | null>

async function report(s: TestSandbox, path: string, params: Record<string, unknown> = {}) {
  return (await s.request('get', path, undefined, { params })).data
}

const sumOf = (rows: Row[], key: string) => sumMoney(rows.map((r) => Number(r[key])))

/** Each kind's summary figure and the row field it must add up to. */
const SUMMED: [string, string, [string, string][]][] = [
  ['/reports/sales', 'sales', [['gross_sales', 'total'], ['net_sales', 'total']]],
  ['/reports/inventory', 'inventories', [['units_on_hand', 'quantity_on_hand'], ['current_stock_value_at_current_cost', 'stock_value']]],
  ['/reports/customers', 'customers', [['total_sales_volume', 'sales_volume'], ['outstanding', 'outstanding_balance'], ['customer_credit', 'advance_credit'], ['total_payments', 'payments_collected']]],
  ['/reports/suppliers', 'suppliers', [['total_purchases', 'purchase_volume'], ['total_payments', 'payments_made'], ['total_payable', 'reconciled_payable']]],
  ['/reports/expenses', 'expenses', [['total_expenses', 'amount']]],
  ['/reports/financial-accounts', 'accounts', [['total_balance', 'current_balance'], ['total_inflows', 'period_inflows'], ['total_outflows', 'period_outflows']]],
]

describe('every summary is the sum of its report\'s rows', () => {
  const cases = (['single', 'multi'] as DemoMode[]).flatMap((mode) =>
    SUMMED.flatMap(([path, list, pairs]) => ['all', '2'].map((branch) => [mode, path, branch, list, pairs] as const)),
  )
  it.each(cases)('%s %s, branch %s', async (mode, path, branch, list, pairs) => {
    const s = sharedSandbox(mode, AFTERNOON)
    const body = await report(s, path, { preset: 'this_quarter', branch_id: branch })
    const rows = body[list] as Row[]
    expect(rows.length).toBeGreaterThan(0)
    for (const [figure, field] of pairs) expect([figure, body.summary[figure]]).toEqual([figure, sumOf(rows, field)])
    expect(body.data).toEqual({ ...body, data: undefined })
  })
})

/** A period's sales and expenses of the document, kept by plain local-day filters. */
function held(s: TestSandbox, days: DayRange, branch: number | null = null) {
  const doc = s.state()
  const mine = <T extends { created_at?: unknown; date?: unknown; branch_id?: unknown }>(list: T[]) =>
    list.filter((r) => dayInRange(localDayOf(r.created_at || r.date), days) && (branch === null || Number(r.branch_id) === branch))
  return { sales: mine(doc.sales), expenses: mine(doc.expenses) }
}

describe('the period and branch choose the figures', () => {
  it.each([
    ['this_week', trailingDays('2026-07-15', 7)],
    ['this_quarter', quarterRange('2026-07-15')],
    ['this_year', yearRange('2026-07-15')],
  ] as const)('%s: sales, expenses and the profit statement agree with the document and with the dashboard', async (preset, days) => {
    const s = sharedSandbox('multi', AFTERNOON)
    for (const branch of [null, 3]) {
      const params = { preset, branch_id: branch ?? 'all' }
      const want = held(s, days, branch)
      const net = sumMoney(want.sales.map((x) => x.total_amount))
      const cogs = sumMoney(want.sales.map((x) => x.cogs))
      const spent = sumMoney(want.expenses.map((e) => e.amount))
      const sales = await report(s, '/reports/sales', params)
      expect([sales.transaction_count, sales.sales.length, sales.total_sales, sales.summary.gross_profit]).toEqual([want.sales.length, want.sales.length, net, sumMoney([net, -cogs])])
      expect((await report(s, '/reports/expenses', params)).total_expenses).toBe(spent)

      const pl = await report(s, '/reports/profitability', params)
      expect([pl.net_sales, pl.net_cogs, pl.operating_expenses, pl.net_profit]).toEqual([net, cogs, spent, sumMoney([net, -cogs, -spent])])
      const dash = await report(s, '/dashboard', params)
      expect([dash.sales.net_sales, dash.net_profit.amount]).toEqual([pl.net_sales, pl.net_profit])
      const branches = await report(s, '/reports/branches', params)
      expect(branches.branches.map((r: Row) => r.net_sales)).toEqual(dash.branch_comparison.map((r: Row) => r.net_sales))
    }
  })

  it('lists a branch\'s shelves only, with the branch named on every row', async () => {
    const s = sharedSandbox('multi', AFTERNOON)
    const [all, two] = [await report(s, '/reports/inventory', { branch_id: 'all' }), await report(s, '/reports/inventory', { branch_id: 2 })]
    expect([all.inventories.length, two.inventories.length]).toEqual([3 * s.state().products.length, s.state().products.length])
    expect(new Set(two.inventories.map((r: Row) => r.branch_name))).toEqual(new Set(['Tarsel Express']))
    expect(two.items).toEqual(two.inventories)
  })
})

describe('each report kind', () => {
  it('states the profit step by step, with the margins as texts', async () => {
    const s = testSandbox('single', AFTERNOON)
    await s.request('post', '/sales', { subtotal: 1000, discount: 100, tax: 100, total: 1000, payment_method: 'Cash', items: [{ product_id: 24, quantity: 10, unit_price: 80 }, { product_id: 25, quantity: 1, unit_price: 200 }] })
    const pl = await report(s, '/reports/profitability', { preset: 'today' })
    expect(sumMoney([pl.gross_goods_sales, -pl.discounts, pl.tax])).toBe(pl.commercial_invoice_sales)
    expect(sumMoney([pl.commercial_invoice_sales, -pl.economic_returns])).toBe(pl.net_sales)
    expect(sumMoney([pl.net_sales, -pl.net_cogs])).toBe(pl.gross_profit)
    expect(sumMoney([pl.gross_profit, -pl.operating_expenses])).toBe(pl.net_profit)
    expect([pl.discounts, pl.tax]).toEqual([100, 100])
    expect(pl.gross_margin_percent).toMatch(/^-?\d+\.\d$/)
    expect(pl.net_margin_percent).toMatch(/^-?\d+\.\d\d$/)
    expect(Number(pl.gross_margin_percent)).toBeCloseTo((pl.gross_profit / pl.net_sales) * 100, 1)
    expect(pl.margin_percentage).toBe(pl.gross_margin_percent)
  })

  it('writes "0.0" margins for a period without sales', async () => {
    const s = testSandbox('single', at(2026, 7, 15, 8, 0))
    const pl = await report(s, '/reports/profitability', { preset: 'today' })
    expect([pl.net_sales, pl.gross_margin_percent, pl.net_margin_percent]).toEqual([0, '0.0', '0.00'])
  })

  it('dates a sale by the shop\'s calendar day, also past midnight when the UTC date is still yesterday', async () => {
    const s = testSandbox('single', PAST_MIDNIGHT)
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 1 }] })
    const rows = (await report(s, '/reports/sales', { preset: 'today' })).sales
    expect(rows).toHaveLength(1)
    expect(rows[0]).toMatchObject({ date: '2026-07-15', branch_name: 'Main Store', total: 160, status: 'completed' })
  })

  it('keeps the four customers of the document with their real balances, and counts a payment as collected', async () => {
    const s = testSandbox('single', AFTERNOON)
    const before = await report(s, '/reports/customers')
    expect(before.customers.map((r: Row) => [r.name, r.outstanding_balance])).toEqual(s.state().customers.map((c) => [c.name, c.current_balance]))
    await s.request('post', '/customers/2/payments', { amount: 700, payment_method: 'Cash' })
    const after = await report(s, '/reports/customers')
    expect(after.customers[1].payments_collected).toBe(before.customers[1].payments_collected + 700)
    expect(after.summary.outstanding).toBe(before.summary.outstanding - 700)
  })

  it('counts goods received into the supplier\'s volume, count, payments and payable, and their cash out of the drawer', async () => {
    const s = testSandbox('single', AFTERNOON)
    const supplierRow = async () => ((await report(s, '/reports/suppliers')).suppliers as Row[]).find((r) => r.id === 2)!
    const drawerOut = async () => ((await report(s, '/reports/financial-accounts', { preset: 'today' })).accounts as Row[])[0].period_outflows
    const [before, outBefore] = [await supplierRow(), await drawerOut()]
    // The seed's opening accounts have no purchase records: nothing is counted as bought from them.
    expect([before.purchase_volume, before.purchase_count]).toEqual([0, 0])
    await s.request('post', '/purchases', {
      supplier_id: 2, po_number: 'PO-77', total: 1500, paid_amount: 500, payment_method: 'Cash', items: [{ product_id: 11, quantity: 10, unit_cost: 150 }],
    })
    const after = await supplierRow()
    expect([
      Number(after.purchase_volume) - Number(before.purchase_volume),
      after.purchase_count,
      Number(after.payments_made) - Number(before.payments_made),
      Number(after.reconciled_payable) - Number(before.reconciled_payable),
      Number(await drawerOut()) - Number(outBefore),
    ]).toEqual([1500, 1, 500, 1000, 500])
  })

  it('names expenses by number and by the account they were paid from', async () => {
    const s = testSandbox('single', AFTERNOON)
    await s.request('post', '/expenses', { amount: 1250, method: 'Cash', category: 'Tea' })
    const body = await report(s, '/reports/expenses', { preset: 'today' })
    expect(body.expenses[0]).toMatchObject({ date: '2026-07-15', category: 'Tea', account_name: 'Main Cash Drawer', amount: 1250, status: 'posted' })
    expect(body.expenses[0].id).toMatch(/^\d+$/)
    expect(body.summary).toMatchObject({ transaction_count: body.expenses.length, active_accounts: 1 })
  })

  it('counts the counter\'s cash takings into the drawer and the rest into the bank', async () => {
    const s = testSandbox('single', AFTERNOON)
    const accounts = async () => (await report(s, '/reports/financial-accounts', { preset: 'today' })).accounts as Row[]
    const before = await accounts()
    await s.request('post', '/sales', {
      total: 1000, paid_amount: 1000, payment_method: 'Split', items: [{ product_id: 24, quantity: 10, unit_price: 100 }],
      payments: [{ payment_method: 'Cash', amount: 600 }, { payment_method: 'Online', amount: 400 }],
    })
    const after = await accounts()
    expect(after.map((a) => a.name)).toEqual(['Main Cash Drawer', 'Sorvani Bank Retail Acc'])
    expect([Number(after[0].period_inflows) - Number(before[0].period_inflows), Number(after[1].period_inflows) - Number(before[1].period_inflows)]).toEqual([600, 400])
    expect(after[0].current_balance).toBe(s.state().drawer_cash)
  })

  it('shows one cash drawer per branch, and only the chosen branch\'s', async () => {
    const s = testSandbox('multi', AFTERNOON)
    const all = (await report(s, '/reports/financial-accounts', { branch_id: 'all' })).accounts as Row[]
    expect(all.map((a) => a.branch_name)).toEqual(['Velmora Main Store', 'Tarsel Express', 'Quennet Outlet', 'All Branches'])
    const two = (await report(s, '/reports/financial-accounts', { branch_id: 2 })).accounts as Row[]
    expect(two).toEqual([all[1]])
  })
})

describe('the financial accounts report books each cash flow on the drawer it moved', () => {
  const at = (branch: number) => ({ headers: { 'X-Branch-ID': String(branch) } })
  const rice = { product_id: 1, quantity: 2, unit_price: 400 }
  /** Each branch drawer's balance, inflows and outflows of the day, in branch order. */
  const drawers = async (s: TestSandbox): Promise<number[][]> =>
    ((await report(s, '/reports/financial-accounts', { preset: 'today', branch_id: 'all' })).accounts as Row[])
      .filter((r) => String(r.id).startsWith('cash_'))
      .map((r) => [Number(r.current_balance), Number(r.period_inflows), Number(r.period_outflows)])

  // The money in and out of Velmora Main Store, Tarsel Express and Quennet Outlet.
  it.each<[string, (s: TestSandbox) => Promise<unknown>, [number, number][]]>([
    ['a khata payment of 1,000 and a supplier payment of 100 at Tarsel Express', async (s) => {
      await s.request('post', '/customers/1/payments', { amount: 1000, payment_method: 'cash' }, at(2))
      await s.request('post', '/suppliers/1/payments', { amount: 100, payment_method: 'cash' }, at(2))
    }, [[0, 0], [1000, 100], [0, 0]]],
    ['a khata payment whose body names Quennet Outlet, taken while Tarsel Express is chosen', (s) =>
      s.request('post', '/customers/2/payments', { amount: 300, payment_method: 'cash', branch_id: 3 }, at(2)), [[0, 0], [0, 0], [300, 0]]],
    ['a cash sale at Tarsel Express', (s) => s.request('post', '/sales', { payment_method: 'Cash', items: [rice] }, at(2)), [[0, 0], [800, 0], [0, 0]]],
    ['a split sale\'s cash leg at Quennet Outlet', (s) => s.request('post', '/sales', {
      payment_method: 'Split', paid_amount: 800, items: [rice], payments: [{ payment_method: 'Online', amount: 300 }, { payment_method: 'Cash', amount: 500 }],
    }, at(3)), [[0, 0], [0, 0], [500, 0]]],
    ['a khata payment of Quennet Outlet reversed from the main store', async (s) => {
      const id = (await s.request('post', '/customers/1/payments', { amount: 500, payment_method: 'cash' }, at(3))).data.data.id
      await s.request('post', `/customer-payments/${id}/reverse`, { reason: 'x' }, at(1))
    }, [[0, 0], [0, 0], [0, 0]]],
    ['a supplier payment of Tarsel Express reversed from the main store', async (s) => {
      const id = (await s.request('post', '/suppliers/1/payments', { amount: 1000, payment_method: 'cash' }, at(2))).data.data.id
      await s.request('post', `/supplier-payments/${id}/reverse`, undefined, at(1))
    }, [[0, 0], [0, 0], [0, 0]]],
    ['a supplier paid by bank transfer at Quennet Outlet', (s) => s.request('post', '/suppliers/1/payments', { amount: 1000, payment_method: 'bank_transfer' }, at(3)), [[0, 0], [0, 0], [0, 0]]],
    ['a cash expense of Tarsel Express', (s) => s.request('post', '/expenses', { amount: 700, method: 'Cash', branch: 'Tarsel Express' }), [[0, 0], [0, 700], [0, 0]]],
    ['a cash expense moved from Tarsel Express to Quennet Outlet', async (s) => {
      const id = (await s.request('post', '/expenses', { amount: 700, method: 'Cash', branch_id: 2 })).data.data.id
      await s.request('put', `/expenses/${id}`, { amount: 900, branch_id: 3 })
    }, [[0, 0], [0, 0], [0, 900]]],
    ['a purchase paid in cash at receipt by Tarsel Express', (s) => s.request('post', '/purchases', {
      supplier_id: 2, po_number: 'PEL-9', total: 1400, paid_amount: 600, payment_method: 'Cash', items: [{ product_id: 11, quantity: 10, unit_cost: 140 }],
    }, at(2)), [[0, 0], [0, 600], [0, 0]]],
    ['Quennet Outlet closed into the main store with its 6,500', (s) => s.request('post', '/branches/3/consolidate-and-decommission'), [[6500, 0], [0, 0], [0, 6500]]],
  ])('%s', async (_, act, flows) => {
    const s = testSandbox('multi', AFTERNOON)
    const before = await drawers(s)
    await act(s)
    const after = await drawers(s)
    const moved = after.map((row, i) => row.map((figure, k) => sumMoney([figure, -before[i][k]])))
    expect(moved.map(([, inflow, outflow]) => [inflow, outflow])).toEqual(flows)
    // Each drawer reconciles from its own flows: what it gained is what came in less what went out.
    expect(moved.map(([balance]) => balance)).toEqual(moved.map(([, inflow, outflow]) => sumMoney([inflow, -outflow])))
  })
})
