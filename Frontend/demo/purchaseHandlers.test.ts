import { describe, expect, it } from 'vitest'
import { at, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { demo_purchase, supplier } from './records'

// 00:30 in Karachi: the UTC date is still the day before.
const NOW = at(2026, 11, 15, 0, 30)

const drawer = async (s: TestSandbox): Promise<number> => (await s.request('get', '/financial-accounts')).data[0].balance
const product = (s: TestSandbox, id: number) => s.state().products.find((p) => p.id === id)!
const pelaro = (s: TestSandbox) => s.state().suppliers.find((x) => x.id === 2)!

const sugar = (quantity: number, unit_cost: number) => ({ product_id: 11, quantity, unit_cost, total: quantity * unit_cost })

describe('purchases in the demo', () => {
  it('receive the goods, owe the unpaid part, pay the rest from the drawer, and list newest first', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const stock = Number(product(s, 11).stock)
    const reply = await s.request('post', '/purchases', {
      supplier_id: 2, po_number: 'PEL-1', subtotal: 1400, freight_amount: 100, total: 1500, paid_amount: 500,
      payment_method: 'Cash', status: 'received', notes: 'Created via Confirm Purchase', items: [sugar(10, 140)],
    })
    const recorded = reply.data as demo_purchase
    expect(reply.status).toBe(201)
    expect(recorded).toMatchObject({
      supplier_id: 2, supplier: { id: 2, name: 'Pelaro Tea & Commodity Importers' }, po_number: 'PEL-1', date: '2026-11-15',
      total: 1500, total_amount: 1500, paid_amount: 500, due_amount: 1000, payment_status: 'partial', status: 'received',
      items: [{ product_id: 11, quantity: 10, unit_cost: 140, total: 1400, line_total: 1400 }],
    })
    expect(Number(product(s, 11).stock)).toBe(stock + 10)
    const listed = ((await s.request('get', '/suppliers')).data as supplier[]).find((x) => x.id === 2)!
    expect([pelaro(s).current_balance, listed.total_purchases, listed.purchases_count]).toEqual([33000, 1500, 1])
    expect(await drawer(s)).toBe(cash - 500)

    // The hub's invoice: wholly unpaid, nothing leaves the drawer.
    await s.request('post', '/purchases', { supplier_id: 3, invoice_number: 'INV-600123', purchase_date: '2026-11-14', shipping_cost: 0,
      items: [{ product_id: 12, quantity: 2, unit_cost: 100, line_total: 200 }], total_amount: 200, paid_amount: 0, due_amount: 200, payment_status: 'unpaid', status: 'received' })
    expect(await drawer(s)).toBe(cash - 500)
    const all = (await s.request('get', '/purchases')).data as demo_purchase[]
    expect(all.map((p) => p.po_number ?? p.invoice_number)).toEqual(['INV-600123', 'PEL-1'])
    const byPath = (await s.request('get', '/purchases?supplier_id=2')).data as demo_purchase[]
    const byParams = (await s.request('get', '/purchases', undefined, { params: { supplier_id: 3 } })).data as demo_purchase[]
    expect([byPath.map((p) => p.id), byParams.map((p) => p.invoice_number)]).toEqual([[recorded.id], ['INV-600123']])
  })

  it.each<[string, [number, number][], number[], number[]]>([
    ['none recorded', [], [0, 0, 0], [0, 0, 0]],
    ['one of 9,500', [[2, 9500]], [0, 9500, 0], [0, 1, 0]],
    ['three from two suppliers', [[2, 9500], [3, 1200], [2, 500.5]], [0, 10000.5, 1200], [0, 2, 1]],
  ])('%s: each supplier\'s total and count of purchases are its purchase records, on the list and in the report', async (_, bought, totals, counts) => {
    const s = testSandbox('single', NOW)
    for (const [supplierId, total] of bought) {
      await s.request('post', '/purchases', { supplier_id: supplierId, total, items: [sugar(1, total)] })
    }
    const listed = (await s.request('get', '/suppliers')).data as supplier[]
    expect([listed.map((x) => x.total_purchases), listed.map((x) => x.purchases_count)]).toEqual([totals, counts])
    const report = (await s.request('get', '/reports/suppliers')).data.suppliers as { purchase_volume: number; purchase_count: number }[]
    expect([report.map((r) => r.purchase_volume), report.map((r) => r.purchase_count)]).toEqual([totals, counts])
    for (const x of listed) expect(((await s.request('get', '/purchases', undefined, { params: { supplier_id: x.id } })).data as unknown[]).length).toBe(x.purchases_count)
  })

  it('answer a supplier\'s last price for a product and how it moved', async () => {
    const s = testSandbox('single', NOW)
    const last = (supplier: number, productId: number) =>
      s.request('get', '/purchases', undefined, { params: { action: 'last-price', supplier_id: supplier, product_id: productId } }).then((r) => r.data)
    expect(await last(2, 11)).toEqual({ found: false })
    await s.request('post', '/purchases', { supplier_id: 2, po_number: 'A', date: '2026-10-01', items: [sugar(1, 140)] })
    await s.request('post', '/purchases', { supplier_id: 2, po_number: 'B', date: '2026-11-02', items: [sugar(1, 147)] })
    await s.request('post', '/purchases', { supplier_id: 3, po_number: 'C', date: '2026-11-03', items: [sugar(1, 999)] })
    expect(await last(2, 11)).toEqual({ found: true, last_price: 147, last_date: '2026-11-02', po_number: 'B', trend_percentage: 5 })
    expect(await last(2, 12)).toEqual({ found: false })
  })

  it.each([
    ['an unknown supplier', { supplier_id: 99, items: [sugar(1, 1)] }, 'supplier_id'],
    ['no lines', { supplier_id: 2, items: [] }, 'items'],
    ['a product not in the catalogue', { supplier_id: 2, items: [{ product_id: 999, quantity: 1, unit_cost: 1 }] }, 'items.0.product_id'],
    ['a quantity of 0', { supplier_id: 2, items: [sugar(0, 1)] }, 'items.0.quantity'],
    ['a negative cost', { supplier_id: 2, items: [sugar(1, -1)] }, 'items.0.unit_cost'],
    ['more paid than the total', { supplier_id: 2, total: 100, paid_amount: 150, items: [sugar(1, 100)] }, 'paid_amount'],
  ])('refuse %s as a field error and change nothing', async (_, body, field) => {
    const s = testSandbox('single', NOW)
    const stock = product(s, 11).stock
    const reply = await s.settle('post', '/purchases', body)
    expect(reply.status).toBe(422)
    expect(Object.keys(reply.data.errors)).toContain(field)
    expect([product(s, 11).stock, pelaro(s).current_balance, s.state().purchases]).toEqual([stock, 32000, []])
  })

  it.each([
    ['the purchase page\'s reference', { po_number: 'W5-C-PUR-1' }, ['W5-C-PUR-1', 'W5-C-PUR-1']],
    ['the hub\'s invoice number', { invoice_number: 'INV-600123' }, [null, 'INV-600123']],
    ['both, the invoice number listed', { po_number: 'PO-7', invoice_number: 'INV-7' }, ['PO-7', 'INV-7']],
    ['none', {}, [null, null]],
  ])('keep %s as the number the supplier\'s profile lists them by', async (_, numbers, [po, invoice]) => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/purchases', { supplier_id: 2, ...numbers, items: [sugar(1, 140)] }, { headers: { 'X-Branch-ID': '2' } })
    // The profile asks for the supplier's purchases with the id written into the path, and shows "#" + invoice_number.
    const [listed] = (await s.request('get', '/purchases?supplier_id=2')).data as demo_purchase[]
    expect([listed.po_number, listed.invoice_number]).toEqual([po, invoice])
  })

  it('refuse the same reference from the same supplier twice', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/purchases', { supplier_id: 2, po_number: 'PEL-1', items: [sugar(1, 140)] })
    const again = await s.settle('post', '/purchases', { supplier_id: 2, po_number: 'PEL-1', items: [sugar(1, 140)] })
    expect([again.status, again.data.message]).toEqual([422, 'Purchase PEL-1 from this supplier is already on record.'])
    expect(s.state().purchases).toHaveLength(1)
  })

  it('in the multi-branch demo go into the stock of the branch the request names', async () => {
    const s = testSandbox('multi', NOW)
    const row = (branch: number) => s.state().branch_inventories.find((r) => r.product_id === 11 && r.branch_id === branch)!.quantity_on_hand
    const [main, express] = [row(1), row(2)]
    await s.request('post', '/purchases', { supplier_id: 2, items: [sugar(12, 140)] }, { headers: { 'X-Branch-ID': '2' } })
    expect([row(1), row(2)]).toEqual([main, express + 12])
  })

  it('are paid by "Pay Due" and the reversal puts the due amount back, once', async () => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('post', '/purchases', { supplier_id: 2, items: [sugar(10, 150)] })
    const pay = await s.request('post', '/suppliers/2/payments', { amount: 600, payment_method: 'bank_transfer', purchase_id: data.id, financial_account_id: 2, notes: '' })
    const due = async () => ((await s.request('get', '/purchases')).data as demo_purchase[])[0]
    expect(await due()).toMatchObject({ paid_amount: 600, due_amount: 900, payment_status: 'partial' })
    expect(pelaro(s).current_balance).toBe(32900)
    await s.request('post', `/supplier-payments/${pay.data.data.id}/reverse`)
    expect(await due()).toMatchObject({ paid_amount: 0, due_amount: 1500, payment_status: 'unpaid' })
    expect(pelaro(s).current_balance).toBe(33500)
    expect((await s.settle('post', `/supplier-payments/${pay.data.data.id}/reverse`)).status).toBe(422)
    expect((await due()).due_amount).toBe(1500)
  })

  it('are kept through the journal: a page that reads the document afresh sees the same purchase', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/purchases', { supplier_id: 2, po_number: 'PEL-9', items: [sugar(4, 140)] })
    s.backend.dropCache()
    expect(s.state().purchases.map((p) => p.po_number)).toEqual(['PEL-9'])
    expect(pelaro(s).current_balance).toBe(32560)
  })
})
