// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { at, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { product } from './records'
import { STORAGE_FULL_MESSAGE } from './demoBackend'
import { sumMoney } from '@/common/money'

const NOW = at(2026, 11, 15, 12, 30)
const OIL = 31

const onHand = (s: TestSandbox, productId: number, branchId: number) =>
  s.state().branch_inventories.find((r) => r.product_id === productId && r.branch_id === branchId)?.quantity_on_hand
const stockIn = (list: product[], id: number) => list.find((p) => p.id === id)!.stock

describe('the branch list', () => {
  it.each([
    ['single', [['Main Store', 'MAIN-01', true, 'active']]],
    ['multi', [['Velmora Main Store', 'BR-01', true, 'active'], ['Tarsel Express', 'BR-02', false, 'active'], ['Quennet Outlet', 'BR-03', false, 'active']]],
  ] as const)('of the %s demo', async (mode, expected) => {
    const s = testSandbox(mode, NOW)
    const { data } = await s.request('get', '/branches')
    expect(data.map((b: Record<string, unknown>) => [b.name, b.code, b.is_primary, b.status])).toEqual(expected)
  })

  it.each([['put', '/branches/2/activate'], ['post', '/branches/2/deactivate']])('%s %s changes nothing and answers the list', async (method, path) => {
    const s = testSandbox('multi', NOW)
    const { status, data } = await s.settle(method, path, { name: 'Fourth Outlet' })
    expect([status, data.length, s.state().branches.map((b) => b.status ?? 'active')]).toEqual([200, 3, ['active', 'active', 'active']])
  })
})

describe('decommissioning a branch', () => {
  it('previews branch 2 of a fresh chain with the in-transit transfer pending and sales on record', async () => {
    const s = testSandbox('multi', NOW)
    const { data } = await s.request('get', '/branches/2/decommission-preview')
    expect(data.data).toEqual({
      branch_id: 2, branch_name: 'Tarsel Express', primary_branch_id: 1, primary_branch_name: 'Velmora Main Store',
      unique_stock_items: 44, total_stock_quantity: 2806.5, has_open_cash_session: false, drawer_cash_balance: 8000,
      staff_assigned_count: 0, pending_transfers_count: 1, has_sales_history: true, can_hard_purge: false,
    })
    expect(Object.keys(data.data)).toEqual([
      'branch_id', 'branch_name', 'primary_branch_id', 'primary_branch_name', 'unique_stock_items', 'total_stock_quantity',
      'has_open_cash_session', 'drawer_cash_balance', 'staff_assigned_count', 'pending_transfers_count', 'has_sales_history', 'can_hard_purge',
    ])
    expect((await s.request('get', '/branches/9/decommission-preview')).data).toEqual({ data: null })
  })

  it('previews the closing branch\'s own drawer and register, and closes that register with the branch', async () => {
    const s = testSandbox('multi', NOW)
    const atQuennet = { headers: { 'X-Branch-ID': '3' } }
    await s.request('post', '/cash-register-sessions/open', { opening_float: 2000 }, atQuennet)
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 1, quantity: 2, unit_price: 400 }] }, atQuennet)
    const preview = async (id: number) => (await s.request('get', `/branches/${id}/decommission-preview`)).data.data
    const [main, tarsel, quennet] = [await preview(1), await preview(2), await preview(3)]
    expect([main, tarsel, quennet].map((p) => [p.drawer_cash_balance, p.has_open_cash_session])).toEqual([[35000, false], [8000, false], [2800, true]])

    await s.request('post', '/branches/3/consolidate-and-decommission')
    expect((await preview(3)).has_open_cash_session).toBe(false)
    expect((await s.request('get', '/cash-register-sessions/current', undefined, atQuennet)).data.has_active_session).toBe(false)
  })

  it('stops counting a transfer once it is received', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/transfers/TRF-2026-001/receive')
    expect((await s.request('get', '/branches/2/decommission-preview')).data.data.pending_transfers_count).toBe(0)
  })

  it.each([
    ['consolidate-and-decommission', 1, 422, 'Primary branch cannot be decommissioned.'],
    ['consolidate-and-decommission', 9, 404, 'Branch not found'],
    ['purge-test-branch', 1, 422, 'Primary branch cannot be purged.'],
    ['purge-test-branch', 9, 404, 'Branch not found'],
  ])('%s of branch %i is refused with %i %s', async (action, id, status, refusal) => {
    const s = testSandbox('multi', NOW)
    const reply = await s.settle('post', `/branches/${id}/${action}`)
    expect([reply.status, reply.data.message]).toEqual([status, refusal])
    expect(s.state().branches.map((b) => b.status)).toEqual(['active', 'active', 'active'])
  })

  it('consolidates branch 3: inactive, its stock and cash swept, and the selector no longer counts it', async () => {
    const s = testSandbox('multi', NOW)
    const { data } = await s.request('post', '/branches/3/consolidate-and-decommission')
    expect(data).toEqual({
      message: 'Branch consolidated and decommissioned',
      data: { branch_id: 3, status: 'inactive', items_swept: 44, quantity_swept: 1683.9, cash_swept: 6500 },
    })
    expect(s.state().branches.map((b) => b.status)).toEqual(['active', 'active', 'inactive'])
  })

  it('purges branch 3 by name and keeps its stock rows and sales', async () => {
    const s = testSandbox('multi', NOW)
    const rows = s.state().branch_inventories.length
    const { data } = await s.request('delete', '/branches/3/purge-test-branch')
    expect(data).toEqual({ message: "Test branch 'Quennet Outlet' purged cleanly from the system." })
    expect(s.state().branches.map((b) => b.id)).toEqual([1, 2])
    expect(s.state().branch_inventories).toHaveLength(rows)
  })
})

describe('what consolidating a branch moves, as its preview says', () => {
  const atBranch = (branch: number) => ({ headers: { 'X-Branch-ID': String(branch) } })
  const RICE = 1
  const SELLA = 5
  /** Each branch's quantity of each product, by product id. */
  const rowsOf = (s: TestSandbox, branchId: number) =>
    new Map(s.state().branch_inventories.filter((r) => r.branch_id === branchId).map((r) => [r.product_id, r.quantity_on_hand]))
  const cashByBranch = async (s: TestSandbox): Promise<number[]> =>
    ((await s.request('get', '/dashboard', undefined, { params: { branch_id: 'all' } })).data.branch_comparison as { cash_balance: number }[]).map((b) => b.cash_balance)
  const units = async (s: TestSandbox, branchId: number): Promise<number> =>
    (await s.request('get', '/reports/inventory', undefined, { params: { branch_id: branchId } })).data.summary.units_on_hand

  // The preview's products, units, drawer cash and open register for Quennet Outlet (a fresh chain's holds 44 products, 1,683.9 units, 6,500).
  it.each<[string, (s: TestSandbox) => Promise<unknown>, [number, number, number, boolean]]>([
    ['as the chain starts', async () => undefined, [44, 1683.9, 6500, false]],
    ['with its register open, two bags of rice sold for cash and the canola oil counted out', async (s) => {
      await s.request('post', '/cash-register-sessions/open', { opening_float: 2000 }, atBranch(3))
      await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: RICE, quantity: 2, unit_price: 400 }] }, atBranch(3))
      await s.request('post', '/stock-adjustments', { product_id: OIL, branch_id: 3, quantity: 0 })
    }, [43, 1623.4, 2800, true]],
    ['holding a product the main store keeps no row of', async (s) => {
      const rows = s.state().branch_inventories
      rows.splice(rows.findIndex((r) => r.product_id === SELLA && r.branch_id === 1), 1)
      s.backend.saveState(s.state())
    }, [44, 1683.9, 6500, false]],
  ])('Quennet Outlet %s', async (_, arrange, [items, quantity, cash, open]) => {
    const s = testSandbox('multi', NOW)
    await arrange(s)
    const preview = (await s.request('get', '/branches/3/decommission-preview')).data.data
    expect([preview.unique_stock_items, preview.total_stock_quantity, preview.drawer_cash_balance, preview.has_open_cash_session]).toEqual([items, quantity, cash, open])
    const [main, tarsel, quennet] = [rowsOf(s, 1), rowsOf(s, 2), rowsOf(s, 3)]
    const chainStock = s.state().products.map((p) => p.stock)
    const [cashBefore, mainUnits] = [await cashByBranch(s), await units(s, 1)]

    const swept = (await s.request('post', '/branches/3/consolidate-and-decommission')).data.data
    // What was moved is what the preview said would be.
    expect([swept.items_swept, swept.quantity_swept, swept.cash_swept]).toEqual([items, quantity, cash])

    // Every unit is now on the main store's row of its product; the chain's stock is what it was.
    expect([...rowsOf(s, 3).values()].every((q) => q === 0)).toBe(true)
    for (const [productId, held] of quennet) expect([productId, rowsOf(s, 1).get(productId)]).toEqual([productId, sumMoney([main.get(productId) ?? 0, held])])
    expect(rowsOf(s, 2)).toEqual(tarsel)
    expect(s.state().products.map((p) => p.stock)).toEqual(chainStock)
    expect([await units(s, 1), await units(s, 3)]).toEqual([sumMoney([mainUnits, quantity]), 0])
    const riceAtMain = (await s.request('get', '/products', undefined, atBranch(1))).data.find((p: product) => p.id === RICE).stock
    expect(riceAtMain).toBe(rowsOf(s, 1).get(RICE))

    // The drawer's cash is in the main store's drawer, and the register is closed.
    expect(await cashByBranch(s)).toEqual([sumMoney([cashBefore[0], cash]), cashBefore[1], 0])
    expect((await s.request('get', '/cash-register-sessions/current', undefined, atBranch(3))).data.has_active_session).toBe(false)
    const after = (await s.request('get', '/branches/3/decommission-preview')).data.data
    expect([after.unique_stock_items, after.total_stock_quantity, after.drawer_cash_balance, after.has_open_cash_session]).toEqual([0, 0, 0, false])
  })

  /** What a consolidation would change, as stored. */
  const holdings = (s: TestSandbox) => {
    const doc = s.state()
    return JSON.stringify([doc.branches, doc.branch_inventories, doc.drawer_cash, doc.active_session, doc.products.map((p) => p.stock)])
  }

  it.each<[string, number, (s: TestSandbox) => void, number, string]>([
    ['with a transfer to it under way', 2, () => undefined, 422, 'There is 1 in-transit transfer for this branch. Receive it first.'],
    ['with two transfers to it under way', 2, (s) => s.state().transfers.push({ ...s.state().transfers[0], transfer_id: 'TRF-2026-999' }), 422, 'There are 2 in-transit transfers for this branch. Receive them first.'],
    ['of the main store', 1, () => undefined, 422, 'Primary branch cannot be decommissioned.'],
    ['of a branch the business has not', 9, () => undefined, 404, 'Branch not found'],
    ['when the browser cannot store the document', 3, (s) => (s.storage.refuseWrites = true), 500, STORAGE_FULL_MESSAGE],
  ])('refused %s, changes nothing', async (_, id, arrange, status, refusal) => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/cash-register-sessions/open', { opening_float: 2000 }, atBranch(3))
    const before = holdings(s)
    arrange(s)
    const reply = await s.settle('post', `/branches/${id}/consolidate-and-decommission`)
    s.storage.refuseWrites = false
    expect([reply.status, reply.data.message]).toEqual([status, refusal])
    expect(holdings(s)).toBe(before)
  })
})

describe('branch stock', () => {
  it('lists the rows of one branch, or all; an emptied list is rebuilt from the products', async () => {
    const s = testSandbox('multi', NOW)
    const all = (await s.request('get', '/branch-inventories')).data
    const second = (await s.request('get', '/branch_inventories', undefined, { params: { branch_id: '2' } })).data
    expect([all.length, second.length, second.every((r: { branch_id: number }) => r.branch_id === 2)]).toEqual([132, 44, true])
    s.state().branch_inventories.splice(0)
    s.backend.saveState(s.state())
    expect((await s.request('get', '/branch-inventories')).data).toHaveLength(132)
  })

  it('answers the products with the stock of the branch the request names, and the chain figure without one', async () => {
    const s = testSandbox('multi', NOW)
    const chain = (await s.request('get', '/products')).data
    const tarsel = (await s.request('get', '/products', undefined, { headers: { 'X-Branch-ID': '2' } })).data
    const unknown = (await s.request('get', '/products', undefined, { headers: { 'X-Branch-ID': '9' } })).data
    expect([stockIn(chain, OIL), stockIn(tarsel, OIL), stockIn(unknown, OIL)]).toEqual([390, 97.5, 390])
    const single = testSandbox('single', NOW)
    expect(stockIn((await single.request('get', '/products', undefined, { headers: { 'X-Branch-ID': '1' } })).data, OIL)).toBe(130)
  })

  it('takes a stock figure saved for one branch as that branch count, moving the chain figure by the change', async () => {
    const s = testSandbox('multi', NOW)
    const reply = await s.request('put', `/products/${OIL}`, { stock: 107.5 }, { headers: { 'X-Branch-ID': '2' } })
    expect(reply.data.data.stock).toBe(107.5)
    expect([onHand(s, OIL, 2), s.state().products.find((p) => p.id === OIL)!.stock]).toEqual([107.5, 400])
  })

  it.each([
    // body, header, expected [row of branch 2, business-wide stock, old, new]
    [{ product_id: OIL, branch_id: 2, quantity: '90' }, undefined, [90, 382.5, 97.5, 90]],
    [{ product_id: OIL, quantity: 100 }, '2', [100, 392.5, 97.5, 100]],
    [{ product_id: OIL, quantity: -4 }, undefined, [97.5, 0, 390, 0]],
  ])('adjusts the counted stock %j (branch header %s)', async (body, header, [row, stock, oldStock, newStock]) => {
    const s = testSandbox('multi', NOW)
    const { data } = await s.request('post', '/stock-adjustments', body, { headers: header ? { 'X-Branch-ID': header } : {} })
    expect(data.message).toBe('Stock adjusted successfully')
    expect(data.data).toMatchObject({ success: true, old_stock: oldStock, new_stock: newStock, reason: 'Inventory Count Adjustment' })
    expect([onHand(s, OIL, 2), s.state().products.find((p) => p.id === OIL)!.stock]).toEqual([row, stock])
  })

  it.each([
    [{ product_id: 999, quantity: 5 }, 404, 'Product not found'],
    [{ product_id: OIL, quantity: 'ten' }, 422, 'Enter the counted quantity as a number.'],
  ])('refuses the adjustment %j without touching the stock', async (body, status, refusal) => {
    const s = testSandbox('single', NOW)
    const reply = await s.settle('post', '/inventory/adjust', body)
    expect([reply.status, reply.data.message]).toEqual([status, refusal])
    expect(s.state().products.find((p) => p.id === OIL)!.stock).toBe(130)
  })
})

describe('the branch life cycle', () => {
  it('provisions an inactive branch, audits it, and activates it once ready', async () => {
    const s = testSandbox('multi', NOW)
    const created = await s.settle('post', '/branches', { name: 'Gulberg Kiosk', code: 'BR-04', phone: '', address: '', city: '', status: 'inactive' })
    expect([created.status, created.data.data]).toMatchObject([201, { id: 4, name: 'Gulberg Kiosk', status: 'inactive', is_primary: false }])
    const audit = (await s.request('get', '/branches/4/readiness')).data.data
    expect(audit).toMatchObject({ branch_id: 4, status: 'inactive', is_ready: false, blockers: ['Street address recorded: missing'] })
    expect(audit.checks.map((c: { status: boolean; mandatory: boolean }) => [c.status, c.mandatory])).toEqual([[true, true], [false, true], [false, false], [false, false]])
    await s.request('put', '/branches/4', { status: 'active' })
    expect(s.state().branches.find((b) => b.id === 4)!.status).toBe('active')
    expect((await s.request('get', '/branches/3/readiness')).data.data).toMatchObject({ is_ready: true, status: 'active', blockers: [] })
  })

  it.each([
    ['a branch without a name', 'post', '/branches', { name: ' ' }, {}, 422, 'The name field is required.'],
    ['a code in use', 'post', '/branches', { name: 'X', code: 'br-02' }, {}, 422, 'The code has already been taken.'],
    ['the main store', 'put', '/branches/1', { status: 'inactive' }, {}, 422, 'The main store cannot be deactivated.'],
    ['a branch with a transfer under way', 'put', '/branches/2', { status: 'inactive' }, {}, 422, 'There is 1 in-transit transfer for this branch. Receive it first.'],
    ['a branch with unsent sales on the device', 'put', '/branches/3', { status: 'inactive' }, { 'X-Unsynced-Branch-Count': '2' }, 422, 'This device still holds 2 unsent sale(s) of the branch.'],
    ['an unknown status', 'put', '/branches/3', { status: 'closed' }, {}, 422, 'The status must be active or inactive.'],
  ])('refuses %s', async (_case, method, path, body, headers, status, message) => {
    const s = testSandbox('multi', NOW)
    const reply = await s.settle(method, path, body, { headers })
    expect([reply.status, reply.data.message]).toEqual([status, message])
    expect(s.state().branches.map((b) => b.status ?? 'active')).toEqual(['active', 'active', 'active'])
  })

  it('deactivates a branch whose device sent everything', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('put', '/branches/3', { status: 'inactive' }, { headers: { 'X-Unsynced-Branch-Count': '0' } })
    expect(s.state().branches.find((b) => b.id === 3)!.status).toBe('inactive')
    expect((await s.request('get', '/branches')).data.filter((b: { status?: string }) => b.status === 'inactive')).toHaveLength(1)
  })
})
