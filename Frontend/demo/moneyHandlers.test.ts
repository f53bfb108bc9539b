import { describe, expect, it } from 'vitest'
import { at, MemoryStorage, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { sale } from './records'
import type { variation } from '@/retail/types'

const NOW = at(2026, 11, 15, 12, 30)

const drawer = async (s: TestSandbox): Promise<number> => (await s.request('get', '/financial-accounts')).data[0].balance
const stockOf = (s: TestSandbox, id: number) => s.state().products.find((p) => p.id === id)!.stock

describe('recording a sale', () => {
  it('in cash lowers the stock, fills the drawer and answers an INV-DEMO invoice', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const reply = await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 2, unit_price: 160 }] })
    expect([reply.status, reply.data.message]).toEqual([201, 'Sale completed successfully'])
    const recorded = reply.data.data as sale
    expect(recorded).toMatchObject({
      id: `demo_sale_${NOW.getTime()}`, invoice_number: `INV-DEMO-202611-${String(NOW.getTime()).slice(-4)}`, branch_id: 1,
      customer_id: null, customer_name: 'Walk-in Customer', customer: null, date: '2026-11-15', total: 320, total_amount: 320,
      cogs: 280, paid_amount: 320, due_amount: 0, payment_method: 'Cash', status: 'completed',
    })
    expect(recorded.items).toEqual([
      { product_id: 11, product_name: 'Granmoor Refined White Sugar 1 kg', sku: 'GM-RWS-01KG', barcode: '896400100701', quantity: 2, unit: 'kg',
        unit_price: 160, cost_price: 140, subtotal: 320, cogs: 280, returned_quantity: 0 },
    ])
    expect(stockOf(s, 11)).toBe(148)
    expect(await drawer(s)).toBe(cash + 320)
    expect(s.state().sales[0].id).toBe(recorded.id)
  })

  it.each([
    // subtotal 1000, discount 100, tax 100 (10 % before the discount): the bill is 1000
    ['Cash', { paid_amount: 1000 }, 1000, 0, 1000],
    ['Khata', { paid_amount: 0 }, 0, 1000, 0],
    ['Khata', {}, 0, 1000, 0],
    ['Split', { paid_amount: 700, payments: [{ payment_method: 'Online', amount: 300 }, { payment_method: 'Cash', amount: 400 }, { payment_method: 'Khata', amount: 300 }] }, 700, 300, 400],
  ])('with a bill discount and tax paid by %s answers the paid and due amounts of the bill', async (method, extra, paid, due, drawerGain) => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const { data } = await s.request('post', '/sales', {
      customer_id: 2, subtotal: 1000, discount: 100, tax: 100, total: 1000, payment_method: method,
      items: [{ product_id: 24, quantity: 10, unit_price: 80 }, { product_id: 25, quantity: 1, unit_price: 200 }], ...extra,
    })
    expect(data.data).toMatchObject({ subtotal: 1000, discount: 100, tax: 100, total: 1000, paid_amount: paid, due_amount: due, customer_name: 'Nadia Farooq', customer: { id: 2, name: 'Nadia Farooq' } })
    expect(s.state().customers[1].current_balance).toBe(5200 + due)
    expect(await drawer(s)).toBe(cash + drawerGain)
  })

  it('drops lines of unknown products from the sale and from its total, and never takes stock below 0', async () => {
    const s = testSandbox('single', NOW)
    s.state().products.find((p) => p.id === 3)!.stock = 2
    const { data } = await s.request('post', '/sales', { total: 99999, items: [{ product_id: 3, quantity: 3 }, { product_id: 999, quantity: 1, unit_price: 500 }] })
    expect(data.data).toMatchObject({ total: 11550, paid_amount: 11550 })
    expect(data.data.items.map((l: { product_id: number }) => l.product_id)).toEqual([3])
    expect(stockOf(s, 3)).toBe(0)
  })

  it('lands on the active branch of the request, else the primary branch, and takes stock from that branch', async () => {
    const s = testSandbox('multi', NOW)
    const row = (branch: number) => s.state().branch_inventories.find((r) => r.product_id === 31 && r.branch_id === branch)!.quantity_on_hand
    const before = [row(1), row(2)]
    const onTwo = await s.request('post', '/sales', { items: [{ product_id: 31, quantity: 4 }] }, { headers: { 'X-Branch-ID': '2' } })
    const plain = await s.request('post', '/sales', { items: [{ product_id: 31, quantity: 1 }] })
    expect([onTwo.data.data.branch_id, plain.data.data.branch_id]).toEqual([2, 1])
    expect([row(1), row(2)]).toEqual([before[0] - 1, before[1] - 4])
    expect(s.state().branch_inventories.find((r) => r.product_id === 31 && r.branch_id === 2)!.valuation).toBe((before[1] - 4) * 480)
    const single = testSandbox('single', NOW)
    expect((await single.request('post', '/sales', { items: [{ product_id: 1 }] }, { headers: { 'X-Branch-ID': '3' } })).data.data.branch_id).toBe(1)
  })

  it('twice in one millisecond gives two ids and two invoice numbers', async () => {
    const s = testSandbox('single', NOW)
    const a = (await s.request('post', '/sales', { items: [{ product_id: 1 }] })).data.data
    const b = (await s.request('post', '/sales', { items: [{ product_id: 1 }] })).data.data
    expect(a.id).not.toBe(b.id)
    expect(a.invoice_number).not.toBe(b.invoice_number)
  })

  it.each([
    ['its id', (ms: number) => ({ id: `demo_sale_${ms}`, invoice_number: 'INV-OTHER' })],
    // ten seconds earlier in the same month: another id, the same last four digits
    ['its invoice number', (ms: number) => ({ id: `demo_sale_${ms - 10_000}`, invoice_number: `INV-DEMO-202611-${String(ms).slice(-4)}` })],
  ])('moves on to the next millisecond when an older sale already has %s', async (_, older) => {
    const s = testSandbox('single', NOW)
    const ms = NOW.getTime()
    s.state().sales.push({ ...s.state().sales[0], ...older(ms) })
    const { data } = await s.request('post', '/sales', { items: [{ product_id: 1 }] })
    expect([data.data.id, data.data.invoice_number]).toEqual([`demo_sale_${ms + 1}`, `INV-DEMO-202611-${String(ms + 1).slice(-4)}`])
  })
})

describe('a sale of a product in sizes', () => {
  /** Added as the product form saves it (JSON, so any attribute name is the record's own); answers its id. */
  async function addSizes(s: TestSandbox, variations: string, stock = 20): Promise<number> {
    const body = `{"name":"Sella Rice","selling_price":300,"stock":${stock},"has_variations":1,"variations":${variations}}`
    return (await s.request('post', '/products', body, { headers: { 'Content-Type': 'application/json' } })).data.data.id
  }
  const sizesOf = (s: TestSandbox, id: number) => (s.state().products.find((p) => p.id === id)!.variations as variation[]).map((v) => v.stock)
  const RICE = '[{"sku":"R-1","attributes":{"Size":"1 kg"},"price":300,"stock":10},{"sku":"R-5","attributes":{"Size":"5 kg"},"price":1400,"stock":10}]'
  const SHARED = '[{"sku":"DUP-1","attributes":{"Size":"1 kg"},"price":300,"stock":10},{"sku":"DUP-1","attributes":{"Size":"5 kg"},"price":1400,"stock":10}]'

  it.each<[string, string, Record<string, unknown>, number[], string | null]>([
    ['by its SKU', RICE, { variation_sku: 'R-5' }, [10, 8], 'R-5'],
    ['by its values', RICE, { variation_sku: '', variation_attributes: { Size: '1 kg' } }, [8, 10], 'R-1'],
    ['by its values when two sizes share its SKU', SHARED, { variation_sku: 'DUP-1', variation_attributes: { Size: '5 kg' } }, [10, 8], 'DUP-1'],
    ['none when a shared SKU comes without values', SHARED, { variation_sku: 'DUP-1' }, [10, 10], null],
    ['none for a size the product does not have', RICE, { variation_sku: 'R-9', variation_attributes: { Size: '9 kg' } }, [10, 10], null],
  ])('lowers the size the line names %s, and the product, and the line names it', async (_case, variations, keys, left, sku) => {
    const s = testSandbox('single', NOW)
    const id = await addSizes(s, variations)
    const { data } = await s.request('post', '/sales', { items: [{ product_id: id, quantity: 2, unit_price: 300, ...keys }] })
    expect(sizesOf(s, id)).toEqual(left)
    expect(stockOf(s, id)).toBe(18)
    const [line] = data.data.items as Record<string, unknown>[]
    expect(sku === null ? [line.sku, 'variation_sku' in line] : [line.sku, line.variation_sku]).toEqual(sku === null ? ['SKU-' + id, false] : [sku, sku])
  })

  it('after 1 kg x 2 and 5 kg x 1, lists 8 and 9 left on the sizes and 17 on the product, and each line names its size', async () => {
    const s = testSandbox('single', NOW)
    const id = await addSizes(s, RICE)
    const { data } = await s.request('post', '/sales', {
      items: [
        { product_id: id, quantity: 2, unit_price: 300, variation_sku: 'R-1', variation_attributes: { Size: '1 kg' } },
        { product_id: id, quantity: 1, unit_price: 1400, variation_sku: 'R-5', variation_attributes: { Size: '5 kg' } },
      ],
    })
    const listed = ((await s.request('get', '/products')).data as { id: number; stock: number; variations: variation[] }[]).find((p) => p.id === id)!
    expect([listed.stock, listed.variations.map((v) => v.stock)]).toEqual([17, [8, 9]])
    expect((data.data.items as Record<string, unknown>[]).map((l) => [l.sku, l.variation_attributes])).toEqual([['R-1', { Size: '1 kg' }], ['R-5', { Size: '5 kg' }]])
  })

  it.each(['__proto__', 'hasOwnProperty', 'constructor'])('keeps an attribute named %s as data, through the sale and the stored document', async (name) => {
    const storage = new MemoryStorage()
    const s = testSandbox('single', NOW, storage)
    const flavour = (value: string) => `{"Size":"1 kg",${JSON.stringify(name)}:${JSON.stringify(value)}}`
    const id = await addSizes(s, `[{"sku":"F","attributes":${flavour('Lemon')},"stock":5},{"sku":"F","attributes":${flavour('Mint')},"stock":5}]`, 10)
    const { data } = await s.request('post', '/sales', `{"items":[{"product_id":${id},"quantity":1,"unit_price":300,"variation_sku":"F","variation_attributes":${flavour('Mint')}}]}`)
    expect(JSON.stringify(data.data.items[0].variation_attributes)).toBe(flavour('Mint'))
    expect(sizesOf(s, id)).toEqual([5, 4])
    // Written whole, as once the journal is folded in: the next page reads the packed document.
    s.backend.saveState(s.state())
    const reopened = testSandbox('single', NOW, storage)
    const kept = reopened.state().products.find((p) => p.id === id)!.variations as variation[]
    expect(kept.map((v) => JSON.stringify(v.attributes))).toEqual([flavour('Lemon'), flavour('Mint')])
    expect(JSON.stringify(reopened.state().sales[0].items[0].variation_attributes)).toBe(flavour('Mint'))
  })
})

describe('listing sales and expenses', () => {
  it('filters by branch and period; every sale of the single store is on branch 1', async () => {
    const s = testSandbox('single', NOW)
    expect((await s.request('get', '/sales', undefined, { params: { branch_id: '2' } })).data).toEqual([])
    const today = (await s.request('get', '/sales', undefined, { params: { preset: 'today', branch_id: 'all' } })).data as sale[]
    expect(today.map((x) => x.date)).toEqual(['2026-11-15', '2026-11-15', '2026-11-15'])
    const inPath = (await s.request('get', '/sales?preset=yesterday')).data as sale[]
    expect(new Set(inPath.map((x) => x.date))).toEqual(new Set(['2026-11-14']))
  })

  it('refuses an invalid custom date with a clear message', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.settle('get', '/expenses', undefined, { params: { preset: 'custom', from: '2026-02-31', to: '2026-03-05' } })
    expect(reply).toEqual({ status: 400, data: { success: false, message: 'Invalid custom date "2026-02-31": write dates as YYYY-MM-DD.' } })
  })

  it('put today’s two fixed expenses first while none is dated today, and filter them like the rest', async () => {
    const s = testSandbox('single', at(2026, 11, 16, 12))
    const list = (await s.request('get', '/expenses')).data
    expect(list.slice(0, 2).map((e: { id: string; amount: number }) => [e.id, e.amount])).toEqual([['demo_exp_today_1', 1450], ['demo_exp_today_2', 850]])
    expect(list).toHaveLength(s.state().expenses.length + 2)
    const yesterday = (await s.request('get', '/expenses', undefined, { params: { preset: 'yesterday' } })).data
    expect(yesterday).toEqual([])
    await s.request('post', '/expenses', { amount: 10, method: 'Online' })
    expect((await s.request('get', '/expenses')).data[0].amount).toBe(10)
  })
})

describe('the chain\'s cash drawers', () => {
  const cashByBranch = async (s: TestSandbox): Promise<number[]> =>
    ((await s.request('get', '/dashboard', undefined, { params: { branch_id: 'all' } })).data.branch_comparison as { cash_balance: number }[]).map((b) => b.cash_balance)
  const at = (branch: number) => ({ headers: { 'X-Branch-ID': String(branch) } })
  const rice = { product_id: 1, quantity: 2, unit_price: 400 }

  it.each<[string, (s: TestSandbox) => Promise<unknown>, number[]]>([
    ['a cash sale at Tarsel Express', (s) => s.request('post', '/sales', { payment_method: 'Cash', items: [rice] }, at(2)), [0, 800, 0]],
    ['a cash sale at the main store', (s) => s.request('post', '/sales', { payment_method: 'Cash', items: [rice] }, at(1)), [800, 0, 0]],
    ['a split sale\'s cash leg at Quennet Outlet', (s) => s.request('post', '/sales', {
      payment_method: 'Split', paid_amount: 800, items: [rice], payments: [{ payment_method: 'Online', amount: 300 }, { payment_method: 'Cash', amount: 500 }],
    }, at(3)), [0, 0, 500]],
    ['a khata sale at Tarsel Express', (s) => s.request('post', '/sales', { payment_method: 'Khata', customer_id: 1, items: [rice] }, at(2)), [0, 0, 0]],
    ['a cash expense of Tarsel Express', (s) => s.request('post', '/expenses', { amount: 700, method: 'Cash', branch: 'Tarsel Express' }), [0, -700, 0]],
    ['a cash expense moved from Tarsel Express to Quennet Outlet', async (s) => {
      const id = (await s.request('post', '/expenses', { amount: 700, method: 'Cash', branch_id: 2 })).data.data.id
      await s.request('put', `/expenses/${id}`, { amount: 900, branch_id: 3 })
    }, [0, 0, -900]],
    ['a cash expense of Quennet Outlet deleted', async (s) => {
      const id = (await s.request('post', '/expenses', { amount: 700, method: 'Cash', branch_id: 3 })).data.data.id
      await s.request('delete', `/expenses/${id}`)
    }, [0, 0, 0]],
    // Tarsel Express holds 8,000 and Quennet Outlet 6,500 in a fresh chain.
    ['the register opened at Tarsel Express with a float of 5,000', (s) => s.request('post', '/cash-register-sessions/open', { opening_float: 5000 }, at(2)), [0, -3000, 0]],
    ['the register opened for Quennet Outlet by the body\'s branch', (s) => s.request('post', '/cash-register-sessions/open', { opening_float: 6000, branch_id: 3 }, at(1)), [0, 0, -500]],
    ['a supplier paid in cash by Quennet Outlet', (s) => s.request('post', '/suppliers/1/payments', { amount: 1000, payment_method: 'cash' }, at(3)), [0, 0, -1000]],
    ['a supplier paid by bank transfer at Quennet Outlet', (s) => s.request('post', '/suppliers/1/payments', { amount: 1000, payment_method: 'bank_transfer' }, at(3)), [0, 0, 0]],
    ['a cash supplier payment of Tarsel Express reversed from the main store', async (s) => {
      const id = (await s.request('post', '/suppliers/1/payments', { amount: 1000, payment_method: 'cash' }, at(2))).data.data.id
      await s.request('post', `/supplier-payments/${id}/reverse`, undefined, at(1))
    }, [0, 0, 0]],
    ['a purchase paid in cash at receipt by Tarsel Express', (s) => s.request('post', '/purchases', {
      supplier_id: 2, po_number: 'PEL-9', total: 1400, paid_amount: 600, payment_method: 'Cash', items: [{ product_id: 11, quantity: 10, unit_cost: 140 }],
    }, at(2)), [0, -600, 0]],
    ['a customer paying 500 in cash at Quennet Outlet', (s) => s.request('post', '/customers/1/payments', { amount: 500, payment_method: 'cash' }, at(3)), [0, 0, 500]],
    ['a cash customer payment of Quennet Outlet reversed from the main store', async (s) => {
      const id = (await s.request('post', '/customers/1/payments', { amount: 500, payment_method: 'cash' }, at(3))).data.data.id
      await s.request('post', `/customer-payments/${id}/reverse`, { reason: 'x' }, at(1))
    }, [0, 0, 0]],
  ])('%s moves only that branch\'s drawer', async (_, act, change) => {
    const s = testSandbox('multi', NOW)
    const before = await cashByBranch(s)
    await act(s)
    expect((await cashByBranch(s)).map((cash, i) => cash - before[i])).toEqual(change)
  })
})

describe('expenses', () => {
  it.each([
    [{ method: 'Cash' }, -700],
    [{ payment_method: 'cash' }, -700],
    [{ payment_method: 'Bank' }, 0],
    [{ method: 'Online' }, 0],
  ])('recorded with %j move the drawer by %i', async (method, change) => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const { data } = await s.request('post', '/expenses', { id: null, description: 'Tea', amount: '700', category: 'Tea', date: '2026-11-12', ...method })
    expect(data).toMatchObject({ message: 'Expense recorded', data: { amount: 700, category: 'Tea', date: '2026-11-12', branch_id: 1 } })
    expect(await drawer(s)).toBe(cash + change)
  })

  it.each<[string, Record<string, unknown>, string, string]>([
    // body's date, the day kept, and the period it is counted in
    ['a day earlier this month', { date: '2026-11-10' }, '2026-11-10', 'this_month'],
    ['a day of last month', { date: '2026-10-31' }, '2026-10-31', 'last_month'],
    ['today', { date: '2026-11-15' }, '2026-11-15', 'today'],
    ['no date', {}, '2026-11-15', 'today'],
    ['an empty date', { date: '' }, '2026-11-15', 'today'],
  ])('recorded for %s keep the form\'s day and are counted in its period', async (_, fields, day, period) => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('post', '/expenses', { description: 'Tea', amount: 120, method: 'Online', ...fields })
    expect(data.data.date).toBe(day)
    const listed = async (preset: string) => ((await s.request('get', '/expenses', undefined, { params: { preset } })).data as { id: string }[]).some((e) => e.id === data.data.id)
    expect(await listed(period)).toBe(true)
    if (period !== 'today') expect(await listed('today')).toBe(false)
  })

  it.each([['2026-02-30'], ['15/11/2026'], ['2026-11-5'], ['yesterday'], [20261110]])('refuse the date %j with a clear message and change nothing', async (date) => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const count = s.state().expenses.length
    const reply = await s.settle('post', '/expenses', { description: 'Tea', amount: 120, method: 'Cash', date })
    const message = `The date "${date}" is not a calendar day: write it as YYYY-MM-DD.`
    expect(reply).toMatchObject({ status: 422, data: { message, errors: { date: [message] } } })
    expect([s.state().expenses.length, await drawer(s)]).toEqual([count, cash])

    // An edit with such a date is refused as well, and the expense keeps its day and amount.
    const id = (await s.request('post', '/expenses', { description: 'Tea', amount: 120, method: 'Cash', date: '2026-11-10' })).data.data.id
    expect((await s.settle('put', `/expenses/${id}`, { amount: 300, date })).status).toBe(422)
    expect(s.state().expenses.find((e) => e.id === id)).toMatchObject({ date: '2026-11-10', amount: 120 })
    expect(await drawer(s)).toBe(cash - 120)
  })

  it.each<[string, Record<string, unknown>, string]>([
    ['the reference the form proposed', { reference: 'EXP-78725' }, 'EXP-78725'],
    ['a receipt number typed, with spaces around it', { reference: '  REC-8821 ' }, 'REC-8821'],
    // None typed: a number of the form's kind, from the moment it was recorded.
    ['no reference', { reference: '' }, `EXP-${String(NOW.getTime()).slice(-5)}`],
  ])('recorded with %s keep it as their reference, never the sandbox\'s id', async (_, fields, reference) => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('post', '/expenses', { id: null, description: 'Tea', amount: 120, method: 'Cash', notes: 'For the staff', ...fields })
    const listed = ((await s.request('get', '/expenses')).data as { id: string }[]).find((e) => e.id === data.data.id)
    expect([data.data, listed].map((shown) => [shown?.reference, shown?.notes])).toEqual([[reference, 'For the staff'], [reference, 'For the staff']])
  })

  it('of the generated history and of today are listed with a reference of the shop\'s kind', async () => {
    const s = testSandbox('multi', NOW)
    const references = ((await s.request('get', '/expenses')).data as { reference: string }[]).map((e) => e.reference)
    expect(references.length).toBeGreaterThan(20)
    expect(references.filter((r) => !/^EXP-\d{1,5}$/.test(r))).toEqual([])
  })

  it('paid in cash never take the drawer below 0', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/cash-register-sessions/open', { opening_float: 500 })
    await s.request('post', '/expenses', { amount: 700, payment_method: 'cash' })
    expect(await drawer(s)).toBe(0)
  })

  it('start with six fixed categories; one is added by name and deleted while no expense uses it', async () => {
    const s = testSandbox('single', NOW)
    const names = async () => (await s.request('get', '/expense-categories')).data.map((c: { name: string }) => c.name)
    expect(await names()).toEqual(['Shop Rent', 'Staff Salaries', 'Electricity / ELVORA', 'Packaging & Bags', 'Shop Maintenance', 'General Expense'])
    const added = await s.request('post', '/expense-categories', { name: ' Fuel ' })
    expect([added.status, added.data]).toEqual([201, { id: 7, name: 'Fuel' }])
    const refused = await Promise.all([
      s.settle('post', '/expense-categories', { name: 'fuel' }),
      s.settle('post', '/expense-categories', { name: '  ' }),
      s.settle('delete', '/expense-categories/1'),
      s.settle('delete', '/expense-categories/99'),
    ])
    expect(refused.map((r) => [r.status, r.data.message])).toEqual([
      [422, 'The name has already been taken.'],
      [422, 'The name field is required.'],
      [422, expect.stringMatching(/^The category "Shop Rent" is used by \d+ expense\(s\) and cannot be deleted\.$/)],
      [404, 'Expense category not found.'],
    ])
    expect((await s.request('delete', '/expense-categories/7')).data).toEqual({ message: 'Expense category deleted successfully' })
    expect(await names()).not.toContain('Fuel')
  })

  it('are edited and deleted in the document, the drawer giving back cash and taking the new amount', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const id = (await s.request('post', '/expenses', { description: 'Diesel', amount: 700, category: 'General Expense', method: 'Cash' })).data.data.id
    expect(await drawer(s)).toBe(cash - 700)
    const edited = await s.request('put', `/expenses/${id}`, { description: 'Generator diesel', amount: 900, date: '2026-11-14', method: 'Cash', reference: 'REC-5', notes: 'Two cans' })
    expect(edited.data.data).toMatchObject({ id, description: 'Generator diesel', amount: 900, date: '2026-11-14', method: 'Cash', reference: 'REC-5', notes: 'Two cans' })
    // Moved to yesterday, it is counted in yesterday's period.
    const yesterday = (await s.request('get', '/expenses', undefined, { params: { preset: 'yesterday' } })).data as { id: string }[]
    expect(yesterday.map((e) => e.id)).toContain(id)
    expect(await drawer(s)).toBe(cash - 900)
    await s.request('put', `/expenses/${id}`, { method: 'Bank' })
    expect(await drawer(s)).toBe(cash)
    expect((await s.settle('put', `/expenses/${id}`, { amount: 0 })).status).toBe(422)
    await s.request('put', `/expenses/${id}`, { method: 'Cash' })
    await s.request('delete', `/expenses/${id}`)
    expect(await drawer(s)).toBe(cash)
    expect(s.state().expenses.some((e) => e.id === id)).toBe(false)
    expect((await s.settle('delete', `/expenses/${id}`)).status).toBe(404)
  })

  it.each([
    ['one of the generated history', async (s: TestSandbox) => String(s.state().expenses.at(-1)!.id)],
    ['one recorded, stored whole and read again', async (s: TestSandbox) => {
      const id = (await s.request('post', '/expenses', { description: 'Diesel', amount: 700, method: 'Cash' })).data.data.id as string
      for (let i = 0; i < 24; i++) await s.request('post', '/expenses', { description: 'Tea', amount: 10, method: 'Bank' })
      s.runLater()
      return id
    }],
  ])('are edited when the expense is %s', async (_, pick) => {
    const first = testSandbox('single', NOW)
    const id = await pick(first)
    // Another window reads the stored document, as the shop's next start does.
    const s = testSandbox('single', NOW, first.storage)
    const edited = await s.settle('put', `/expenses/${id}`, { description: 'Generator diesel', amount: 900 })
    expect(edited).toMatchObject({ status: 200, data: { data: { id, description: 'Generator diesel', amount: 900 } } })
    expect(testSandbox('single', NOW, s.storage).state().expenses.find((e) => e.id === id)).toMatchObject({ description: 'Generator diesel', amount: 900 })
  })

  it('are answered with the method and branch name the expense screens read', async () => {
    const s = testSandbox('multi', NOW)
    const { data } = await s.request('post', '/expenses', { description: 'Fuel', amount: 900, category: 'General Expense', method: 'Cash', branch: 'Tarsel Express' })
    expect(data.data).toMatchObject({ branch_id: 2, branch: 'Tarsel Express', method: 'Cash', payment_method: 'Cash' })
    const listed = (await s.request('get', '/expenses')).data as { id: string; method: string; branch: string; branch_id: number }[]
    expect(listed[0]).toMatchObject({ id: data.data.id, branch: 'Tarsel Express' })
    const generated = listed.find((e) => e.id.startsWith('demo_exp_5'))!
    expect(generated.method).toBe('Cash')
    expect(generated.branch).toBe(s.state().branches.find((b) => b.id === generated.branch_id)!.name)
  })

  it('are dated with the shop’s day: at 00:30 in Karachi the UTC date is still yesterday', async () => {
    const s = testSandbox('single', at(2026, 11, 16, 0, 30))
    const list = (await s.request('get', '/expenses')).data
    expect(list.slice(0, 2).map((e: { date: string }) => e.date)).toEqual(['2026-11-16', '2026-11-16'])
    const { data } = await s.request('post', '/expenses', { description: 'Milk', amount: 120, category: 'General Expense', method: 'Cash' })
    expect(data.data.date).toBe('2026-11-16')
  })
})

describe('the register', () => {
  it('opens with a float that becomes the drawer cash and closes with the discrepancy of the count', async () => {
    const s = testSandbox('single', NOW)
    expect((await s.request('get', '/cash-register-sessions/current')).data).toMatchObject({ has_active_session: true, status: 'open', session: { id: 'demo_session_001' } })
    const opened = await s.request('post', '/cash-register-sessions/open', { opening_float: '5000', notes: 'Morning' })
    expect([opened.status, opened.data.message]).toEqual([201, 'Register opened successfully'])
    expect(opened.data.session).toEqual({ id: `demo_session_${NOW.getTime()}`, status: 'open', opening_float: 5000, notes: 'Morning', opened_at: NOW.toISOString(), branch_id: 1 })
    expect(await drawer(s)).toBe(5000)
    const closed = await s.request('post', '/cash-register-sessions/close', { closing_cash_counted: 5200 })
    expect(closed.data).toMatchObject({
      message: 'Register closed successfully',
      session: { status: 'closed', opening_float: 5000, closing_cash_expected: 5000, closing_cash_counted: 5200, discrepancy: 200, notes: '' },
    })
    expect((await s.request('get', '/cash-register-sessions/active')).data).toEqual({ session: null, has_active_session: false, status: 'closed' })
    expect(await drawer(s)).toBe(5000)
  })
})

describe('the registers of the chain', () => {
  const at = (branch: number) => ({ headers: { 'X-Branch-ID': String(branch) } })
  const current = async (s: TestSandbox, branch: number) => (await s.request('get', '/cash-register-sessions/current', undefined, at(branch))).data

  it('open at one branch only, and close with what that branch\'s drawer holds', async () => {
    const s = testSandbox('multi', NOW)
    const opened = (await s.request('post', '/cash-register-sessions/open', { opening_float: 3000 }, at(2))).data.session
    expect(opened).toMatchObject({ status: 'open', opening_float: 3000, branch_id: 2 })
    expect([(await current(s, 1)).has_active_session, (await current(s, 2)).session?.id, (await current(s, 3)).has_active_session]).toEqual([false, opened.id, false])
    // Kept in the stored document: another window finds the register open at that branch.
    s.runLater()
    expect((await current(testSandbox('multi', NOW, s.storage), 2)).session?.id).toBe(opened.id)
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 1, quantity: 1, unit_price: 400 }] }, at(2))
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 1, quantity: 1, unit_price: 400 }] }, at(1))

    // The close names its session: it closes Tarsel Express's register whatever branch the header names.
    const closed = (await s.request('post', '/cash-register-sessions/close', { session_id: opened.id, closing_cash_counted: 3450 }, at(1))).data.session
    expect(closed).toMatchObject({ id: opened.id, status: 'closed', closing_cash_expected: 3400, closing_cash_counted: 3450, discrepancy: 50 })
    expect((await current(s, 2)).has_active_session).toBe(false)
  })

  it('answer the cash account with the drawer of the request\'s branch', async () => {
    const s = testSandbox('multi', NOW)
    const cash = async (branch: number) => (await s.request('get', '/financial-accounts', undefined, at(branch))).data[0].balance
    expect([await cash(1), await cash(2), await cash(3)]).toEqual([35000, 8000, 6500])
  })

  it('close the register of the request\'s branch when the body names no session', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/cash-register-sessions/open', { opening_float: 1000 }, at(1))
    await s.request('post', '/cash-register-sessions/open', { opening_float: 2000 }, at(3))
    const closed = (await s.request('post', '/cash-register-sessions/close', { closing_cash_counted: 2000 }, at(3))).data.session
    expect(closed).toMatchObject({ branch_id: 3, closing_cash_expected: 2000, discrepancy: 0 })
    expect([(await current(s, 1)).session?.opening_float, (await current(s, 3)).has_active_session]).toEqual([1000, false])
  })
})

describe('suppliers', () => {
  it('paid in cash owe less and take the cash from the drawer; other methods leave the drawer alone', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const reply = await s.request('post', '/suppliers/1/payments', { amount: 10000, payment_method: 'cash', notes: 'x' })
    expect([reply.status, reply.data.message]).toEqual([201, 'Payment recorded'])
    expect(reply.data.data).toMatchObject({ supplier_id: 1, supplier_name: 'Granmoor Agriculture Trading Co.', amount: 10000, payment_method: 'cash', date: '2026-11-15' })
    expect(s.state().suppliers[0].current_balance).toBe(35000)
    expect(await drawer(s)).toBe(cash - 10000)
    await s.request('post', '/suppliers/1/payments', { amount: 40000, payment_method: 'bank_transfer' })
    expect(s.state().suppliers[0].current_balance).toBe(0)
    expect(await drawer(s)).toBe(cash - 10000)
    const mine = (await s.request('get', '/suppliers/1/payments')).data as { supplier_id: number }[]
    expect(mine.every((p) => p.supplier_id === 1)).toBe(true)
  })

  it('are added with the next id and code, changed, and deleted unless payments name them', async () => {
    const s = testSandbox('single', NOW)
    const added = await s.request('post', '/suppliers', { code: '', name: ' Kohinoor Oil Mills ', phone: '03215556677', email: 'orders@kohinoor.pk', address: '' })
    expect([added.status, added.data]).toEqual([
      201,
      { id: 4, code: 'SUP-0004', name: 'Kohinoor Oil Mills', contact_person: '', phone: '03215556677', email: 'orders@kohinoor.pk', address: '',
        opening_balance: 0, current_balance: 0, total_purchases: 0, is_active: 1, status: 'active', purchases_count: 0 },
    ])
    const changed = await s.request('put', '/suppliers/4', { code: 'SUP-0004', name: 'Kohinoor Oils', phone: '03215556677', email: '', address: 'Sundar' })
    expect(changed.data).toMatchObject({ id: 4, name: 'Kohinoor Oils', email: '', address: 'Sundar', current_balance: 0 })
    expect((await s.settle('put', '/suppliers/4', { name: '  ', phone: '0300' })).data).toMatchObject({ message: 'The name field is required.', errors: { name: ['The name field is required.'] } })
    expect((await s.settle('post', '/suppliers', { name: 'No Phone' })).status).toBe(422)

    // The seed suppliers have generated payments: they stay.
    const refused = await s.settle('delete', '/suppliers/1')
    expect([refused.status, refused.data.message]).toEqual([422, 'This supplier has payments on record and cannot be deleted.'])
    expect((await s.request('delete', '/suppliers/4')).data).toEqual({ message: 'Supplier deleted successfully' })
    expect(s.state().suppliers.map((x) => x.id)).toEqual([1, 2, 3])
    expect((await s.settle('delete', '/suppliers/4')).status).toBe(404)
  })

  it.each([
    ['cash', 10000, 45000, 10000],
    ['bank_transfer', 10000, 45000, 0],
    // 50,000 paid on 45,000 owed took 45,000 off: the reversal puts back 45,000, not 50,000.
    ['cash', 50000, 45000, 50000],
  ])('paid by %s (%i) and reversed owe and hold what they did before, once', async (method, amount, owed, drawerBack) => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const paid = (await s.request('post', '/suppliers/1/payments', { amount, payment_method: method })).data.data as { id: string }
    const reply = await s.request('post', `/supplier-payments/${paid.id}/reverse`)
    expect([reply.status, reply.data.message, reply.data.data.status]).toEqual([200, 'Payment reversed', 'reversed'])
    expect(s.state().suppliers[0].current_balance).toBe(owed)
    expect(await drawer(s)).toBe(cash - (method === 'cash' ? amount : 0) + drawerBack)
    const again = await s.settle('post', `/supplier-payments/${paid.id}/reverse`)
    expect([again.status, again.data.message]).toEqual([422, 'This payment has already been reversed.'])
    expect(s.state().suppliers[0].current_balance).toBe(owed)
    const listed = (await s.request('get', '/suppliers/1/payments')).data as { id: string; status?: string }[]
    expect(listed.find((p) => p.id === paid.id)?.status).toBe('reversed')
  })

  it('makes a payment of the generated history owed again when it is reversed', async () => {
    const s = testSandbox('single', NOW)
    const history = s.state().supplier_payments.find((p) => p.supplier_id === 2)!
    await s.request('post', `/supplier-payments/${history.id}/reverse`)
    expect(s.state().suppliers[1].current_balance).toBe(32000 + history.amount)
    expect((await s.settle('post', '/supplier-payments/nope/reverse')).status).toBe(404)
  })
})
