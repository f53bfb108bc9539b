import { describe, expect, it } from 'vitest'
import { at, testSandbox, type TestSandbox } from './sandbox.testkit'

const NOW = at(2026, 11, 15, 12, 30)
const OIL = 31
const MILK = 23

const onHand = (s: TestSandbox, productId: number, branchId: number) =>
  s.state().branch_inventories.find((r) => r.product_id === productId && r.branch_id === branchId)!.quantity_on_hand
const businessStock = (s: TestSandbox, productId: number) => s.state().products.find((p) => p.id === productId)!.stock

async function send(s: TestSandbox, from: number, to: number, items: { product_id: unknown; quantity?: unknown }[]) {
  return s.settle('post', '/transfers', { from_branch_id: from, to_branch_id: to, notes: 'Weekend rush', items })
}

describe('recording a transfer in the multi-branch demo', () => {
  it('takes the quantity from the source at once, receiving adds it to the destination once', async () => {
    const s = testSandbox('multi', NOW)
    const [source, destination] = [onHand(s, OIL, 1), onHand(s, OIL, 2)]
    const created = await send(s, 1, 2, [{ product_id: OIL, quantity: 20 }])
    expect([created.status, created.data.message]).toEqual([201, 'Stock transfer created successfully'])
    const id = created.data.data.transfer_id
    expect(id).toBe('TRF-2026-002')
    expect([onHand(s, OIL, 1), onHand(s, OIL, 2)]).toEqual([source - 20, destination])
    expect(s.state().transfers[0]).toMatchObject({
      transfer_id: id, source_branch_id: 1, destination_branch_id: 2, status: 'in_transit', notes: 'Weekend rush',
      items: [{ product_id: OIL, sku: 'OV-CAN-01L', product_name: 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch', quantity: 20 }],
      dispatched_at: NOW.toISOString(),
    })

    const received = await s.settle('post', `/transfers/${id}/receive`)
    expect(received.status).toBe(200)
    expect(received.data).toMatchObject({ success: true, transfer: { transfer_id: id, status: 'received', received_at: NOW.toISOString() } })
    expect([onHand(s, OIL, 1), onHand(s, OIL, 2)]).toEqual([source - 20, destination + 20])

    const again = await s.settle('post', `/stock-transfers/${id}/receive`)
    expect([again.status, again.data.message]).toEqual([422, 'Already received'])
    expect(onHand(s, OIL, 2)).toBe(destination + 20)
    // Stock only moved between branches: the chain's own figure is unchanged.
    expect(businessStock(s, OIL)).toBe(390)
  })

  it('numbers transfers TRF-year-count: the second recorded in a fresh document is 003', async () => {
    const s = testSandbox('multi', NOW)
    await send(s, 1, 3, [{ product_id: MILK, quantity: 2 }])
    const second = await send(s, 2, 3, [{ product_id: MILK, quantity: 1 }])
    expect(second.data.data.transfer_id).toBe('TRF-2026-003')
    expect(s.state().transfers.map((t) => t.transfer_id)).toEqual(['TRF-2026-003', 'TRF-2026-002', 'TRF-2026-001'])
  })

  it.each([
    ['the same branch at both ends', 2, 2, [{ product_id: OIL, quantity: 1 }], 'Source and destination branches must be different.'],
    ['no lines', 1, 2, [], 'Add at least one product to the transfer.'],
    ['a negative quantity', 1, 2, [{ product_id: OIL, quantity: -5 }], 'The quantity of Ovanti Gold Canola Cooking Oil 1 Litre Pouch must be a number above 0.'],
    ['a quantity that is no number', 1, 2, [{ product_id: OIL, quantity: 'five' }], 'The quantity of Ovanti Gold Canola Cooking Oil 1 Litre Pouch must be a number above 0.'],
    ['more than the source holds', 3, 1, [{ product_id: OIL, quantity: 50 }, { product_id: OIL, quantity: 9 }], 'Only 58.5 pouch of Ovanti Gold Canola Cooking Oil 1 Litre Pouch available at Quennet Outlet.'],
    ['a product not in the catalogue', 1, 2, [{ product_id: 999, quantity: 1 }], 'Product #999 is not in the catalogue.'],
    ['a branch the business does not have', 1, 9, [{ product_id: OIL, quantity: 1 }], 'Choose a source and a destination branch of this business.'],
  ])('is refused with %s and moves nothing', async (_case, from, to, items, refusal) => {
    const s = testSandbox('multi', NOW)
    const rows = JSON.stringify(s.state().branch_inventories)
    const reply = await send(s, from, to, items)
    expect([reply.status, reply.data.message]).toEqual([422, refusal])
    expect(s.state().transfers).toHaveLength(1)
    expect(JSON.stringify(s.state().branch_inventories)).toBe(rows)
  })

  it('reads a missing or zero quantity as 1 and keeps a fractional one to 3 decimals', async () => {
    const s = testSandbox('multi', NOW)
    const { data } = await send(s, 1, 2, [{ product_id: OIL }, { product_id: MILK, quantity: '0' }, { product_id: 11, quantity: '2.500' }])
    expect(data.data.items.map((line: { quantity: number }) => line.quantity)).toEqual([1, 1, 2.5])
  })
})

describe('cancelling a transfer', () => {
  it('gives its stock back to the source once; a cancelled transfer can be neither cancelled again nor received', async () => {
    const s = testSandbox('multi', NOW)
    const before = onHand(s, OIL, 1)
    const id = (await send(s, 1, 2, [{ product_id: OIL, quantity: 12.5 }])).data.data.transfer_id
    expect(onHand(s, OIL, 1)).toBe(before - 12.5)

    const cancelled = await s.settle('post', `/transfers/${id}/cancel`, { reason: 'Wrong van' })
    expect(cancelled.data).toMatchObject({ success: true, transfer: { status: 'cancelled', cancel_reason: 'Wrong van' } })
    expect(onHand(s, OIL, 1)).toBe(before)

    const twice = await s.settle('post', `/transfers/${id}/cancel`, { reason: '' })
    const receive = await s.settle('post', `/transfers/${id}/receive`)
    expect([twice.status, twice.data.message, receive.status, receive.data.message]).toEqual([
      422, 'Already cancelled', 422, 'A cancelled transfer cannot be received.',
    ])
    expect([onHand(s, OIL, 1), onHand(s, OIL, 2)]).toEqual([before, 97.5])
  })

  it('is refused for a received transfer and for an unknown one', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/transfers/TRF-2026-001/receive')
    const received = await s.settle('post', '/transfers/TRF-2026-001/cancel', { reason: 'late' })
    const unknown = await s.settle('post', '/transfers/TRF-1999-404/cancel', { reason: 'late' })
    expect([received.status, received.data.message, unknown.status, unknown.data.message]).toEqual([
      422, 'A received transfer cannot be cancelled.', 404, 'Transfer not found',
    ])
  })

  it('of the template in-transit transfer returns its lines to the main store', async () => {
    const s = testSandbox('multi', NOW)
    const [oil, milk] = [onHand(s, OIL, 1), onHand(s, MILK, 1)]
    await s.request('post', '/transfers/TRF-2026-001/cancel', { reason: 'Cancelled by supervisor' })
    expect([onHand(s, OIL, 1), onHand(s, MILK, 1)]).toEqual([oil + 20, milk + 30])
  })
})

describe('the transfer list and challan', () => {
  it('present each transfer as the server records it, with branch names, lines and the status the server names', async () => {
    const s = testSandbox('multi', NOW)
    const [template] = (await s.request('get', '/transfers')).data
    expect(template).toMatchObject({
      id: 'TRF-2026-001', transfer_number: 'TRF-2026-001', status: 'dispatched', from_branch_id: 1, to_branch_id: 2,
      from_branch: { id: 1, name: 'Velmora Main Store' }, to_branch: { id: 2, name: 'Tarsel Express' },
      created_at: '2026-11-01T09:30:00+05:00', source_branch_id: 1, destination_branch_id: 2,
    })
    expect(template.items[0]).toMatchObject({ id: 1, product: { id: OIL, name: 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch' }, quantity_requested: 20, quantity_sent: 20, quantity_received: null, unit_cost: 480 })
    // The stored record keeps the sandbox's own form.
    expect(s.state().transfers[0].status).toBe('in_transit')
  })

  it.each([
    ['dispatched', ['TRF-2026-002']],
    ['received', ['TRF-2026-001']],
    ['cancelled', []],
    ['', ['TRF-2026-002', 'TRF-2026-001']],
  ])('filtered by status %j lists %j', async (status, ids) => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/transfers/TRF-2026-001/receive')
    await send(s, 1, 3, [{ product_id: MILK, quantity: 1 }])
    const { data } = await s.request('get', '/transfers', undefined, { params: status ? { status } : {} })
    expect(data.map((t: { id: string }) => t.id)).toEqual(ids)
  })

  it('challan names both branches with address, city and phone, and the received quantity once received', async () => {
    const s = testSandbox('multi', NOW)
    const before = (await s.request('get', '/transfers/TRF-2026-001/challan')).data.data
    expect(before).toEqual({
      transfer_number: 'TRF-2026-001',
      source_branch: { name: 'Velmora Main Store', address: '18-B Main Boulevard, Velmora Town, Lahore', city: s.state().city, phone: s.state().phone },
      destination_branch: { name: 'Tarsel Express', address: 'Shop 5, Tarsel Market, Canal Road, Lahore', city: s.state().city, phone: s.state().phone },
      items: [
        { product_name: 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch', quantity_requested: 20, quantity_sent: 20, quantity_received: null },
        { product_name: 'Ovanti Pure UHT Full Cream Milk 1 Litre', quantity_requested: 30, quantity_sent: 30, quantity_received: null },
      ],
    })
    await s.request('post', '/transfers/TRF-2026-001/receive')
    const after = (await s.request('get', '/transfers/TRF-2026-001/challan')).data.data
    expect(after.items.map((line: { quantity_received: number }) => line.quantity_received)).toEqual([20, 30])
    expect((await s.settle('get', '/transfers/NOPE/challan')).status).toBe(404)
  })

  it('dispatching is refused: a recorded transfer is already on its way', async () => {
    const s = testSandbox('multi', NOW)
    const reply = await s.settle('post', '/transfers/TRF-2026-001/dispatch')
    expect([reply.status, reply.data.error]).toEqual([400, 'DEMO_UNSUPPORTED_OPERATION'])
    expect(s.state().transfers).toHaveLength(1)
  })
})

describe('in the single-store demo', () => {
  it('a transfer is recorded without branch stock to move', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.settle('post', '/transfers', { items: [{ product_id: OIL, quantity: 3 }] })
    expect(reply.data.data).toMatchObject({ transfer_id: 'TRF-2026-001', source_branch_id: 1, destination_branch_id: 2, status: 'dispatched' })
    expect(s.state().branch_inventories).toEqual([])
    expect(businessStock(s, OIL)).toBe(130)
  })
})

describe('replaying the journal', () => {
  it('moves the stock of a transfer exactly as the request did', async () => {
    const s = testSandbox('multi', NOW)
    const before = onHand(s, OIL, 1)
    const id = (await send(s, 1, 2, [{ product_id: OIL, quantity: 7 }])).data.data.transfer_id
    await s.request('post', `/transfers/${id}/receive`)
    s.backend.dropCache()
    expect([onHand(s, OIL, 1), onHand(s, OIL, 2)]).toEqual([before - 7, 97.5 + 7])
  })
})
