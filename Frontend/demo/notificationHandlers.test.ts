import { describe, expect, it } from 'vitest'
import { at, testSandbox } from './sandbox.testkit'

const NOW = at(2026, 11, 15, 12, 30)
const LATER = at(2026, 11, 15, 14, 0)
const HOUR = 3_600_000

const list = async (s: ReturnType<typeof testSandbox>) => (await s.request('get', '/notifications', undefined, { params: { include_alerts: true } })).data.data

describe('the first notifications', () => {
  it.each([
    ['single', ['demo_notif_1', 'demo_notif_2', 'demo_notif_4', 'demo_notif_5']],
    ['multi', ['demo_notif_1', 'demo_notif_2', 'demo_notif_3', 'demo_notif_4', 'demo_notif_5']],
  ] as const)('of the %s demo', async (mode, ids) => {
    const s = testSandbox(mode, NOW)
    const notes = await list(s)
    expect(notes.map((n: { id: string }) => n.id)).toEqual(ids)
    expect(notes.map((n: { created_at: string }) => (NOW.getTime() - Date.parse(n.created_at)) / HOUR)).toEqual(
      mode === 'multi' ? [2, 5, 8, 24, 48] : [2, 5, 24, 48],
    )
    // Only the last one starts read, at its own creation time.
    expect(notes.map((n: { read_at: string | null; created_at: string }) => n.read_at === n.created_at)).toEqual(ids.map((id) => id === 'demo_notif_5'))
    expect(Object.keys(notes[0])).toEqual([
      'id', 'title', 'message', 'type', 'severity', 'action_type', 'action_payload', 'action_label', 'icon', 'colorClass', 'bgClass', 'read_at', 'created_at',
    ])
  })
})

describe('the figures the first notifications state', () => {
  it("come from the business's own suppliers, customers and transfer", async () => {
    const s = testSandbox('multi', NOW)
    const messages = Object.fromEntries((await list(s)).map((n: { id: string; message: string }) => [n.id, n.message]))
    const suppliers = s.state().suppliers.filter((x) => x.current_balance > 0).sort((a, b) => b.current_balance - a.current_balance)
    const owed = suppliers.reduce((total, x) => total + x.current_balance, 0)
    expect(messages.demo_notif_1).toBe(
      `PKR ${owed.toLocaleString('en-PK')} in reconciled wholesale payables due this month (${suppliers[0].name}, ${suppliers[1].name}).`,
    )
    expect(messages.demo_notif_2).toBe('PKR 12,400 outstanding across 4 registered accounts (Nadia Farooq, Imran Siddiqui).')
    expect(messages.demo_notif_3).toBe('Stock Transfer TRF-2026-001 dispatched from Velmora Main Store to Tarsel Express awaiting receipt confirmation.')
  })

  it('leave the transfer note out when rebuilt with nothing in transit', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/transfers/TRF-2026-001/receive')
    for (const n of await list(s)) await s.request('delete', `/notifications/${n.id}`)
    expect((await list(s)).map((n: { id: string }) => n.id)).toEqual(['demo_notif_1', 'demo_notif_2', 'demo_notif_4', 'demo_notif_5'])
  })
})

describe('the figures a listed notification states are the business\'s as it stands when listed', () => {
  const messageOf = async (s: ReturnType<typeof testSandbox>, id: string) =>
    (await list(s)).find((n: { id: string }) => n.id === id)?.message as string | undefined

  it.each<[string, (s: ReturnType<typeof testSandbox>) => Promise<unknown>, string, string | undefined]>([
    ['a customer added owing an opening balance', (s) => s.request('post', '/customers', { name: 'Zara Khan', phone: '03001234567', opening_balance: 1014 }),
      'demo_notif_2', 'PKR 13,414 outstanding across 5 registered accounts (Nadia Farooq, Imran Siddiqui).'],
    ['a khata sale', (s) => s.request('post', '/sales', { payment_method: 'Khata', customer_id: 3, items: [{ product_id: 1, quantity: 10, unit_price: 500 }] }),
      'demo_notif_2', 'PKR 17,400 outstanding across 4 registered accounts (Bilal Chaudhry, Nadia Farooq).'],
    ['a supplier paid', (s) => s.request('post', '/suppliers/1/payments', { amount: 40000, payment_method: 'bank_transfer' }),
      'demo_notif_1', 'PKR 65,000 in reconciled wholesale payables due this month (Pelaro Tea & Commodity Importers, Ovanti & Brixel FMCG Distributors).'],
    ['the transfer in transit received', (s) => s.request('post', '/transfers/TRF-2026-001/receive'), 'demo_notif_3', undefined],
    ['the transfer in transit received and another sent', async (s) => {
      await s.request('post', '/transfers/TRF-2026-001/receive')
      await s.request('post', '/transfers', { source_branch_id: 3, destination_branch_id: 1, items: [{ product_id: 31, quantity: 2 }] })
    }, 'demo_notif_3', 'Stock Transfer TRF-2026-002 dispatched from Quennet Outlet to Velmora Main Store awaiting receipt confirmation.'],
  ])('after %s', async (_, act, id, message) => {
    const s = testSandbox('multi', NOW)
    await s.request('put', `/notifications/${id}/mark-read`)
    await act(s)
    expect(await messageOf(s, id)).toBe(message)
    // The note keeps being read, and what is stored is only its state.
    if (message) expect((await list(s)).find((n: { id: string }) => n.id === id).read_at).toBe(NOW.toISOString())
    expect(s.state().notifications.some((n) => n.id === id)).toBe(true)
  })
})

describe('reading and dismissing', () => {
  it('marks one read, then every unread one with the same moment, keeping earlier read times', async () => {
    const s = testSandbox('multi', NOW)
    const one = await s.request('put', '/notifications/demo_notif_2/mark-read')
    expect(one.data).toEqual({ message: 'Notification marked as read.' })
    s.setNow(LATER)
    const all = await s.request('put', '/notifications/mark-all-read')
    expect(all.data).toEqual({ message: 'All notifications marked as read.' })
    const readAt = Object.fromEntries((await list(s)).map((n: { id: string; read_at: string }) => [n.id, n.read_at]))
    expect(readAt).toEqual({
      demo_notif_1: LATER.toISOString(),
      demo_notif_2: NOW.toISOString(),
      demo_notif_3: LATER.toISOString(),
      demo_notif_4: LATER.toISOString(),
      demo_notif_5: new Date(NOW.getTime() - 48 * HOUR).toISOString(),
    })
  })

  it('answers the fixed message for an id that matches none and changes nothing', async () => {
    const s = testSandbox('single', NOW)
    const before = JSON.stringify(await list(s))
    expect((await s.request('put', '/notifications/no-such-id/mark-read')).data).toEqual({ message: 'Notification marked as read.' })
    expect(JSON.stringify(await list(s))).toBe(before)
  })

  it('dismisses one by its (encoded) id; dismissing all empties the list and the next read builds the first ones again', async () => {
    const s = testSandbox('single', NOW)
    expect((await s.request('delete', '/notifications/demo%5Fnotif%5F2')).data).toEqual({ message: 'Notification dismissed.' })
    expect((await list(s)).map((n: { id: string }) => n.id)).toEqual(['demo_notif_1', 'demo_notif_4', 'demo_notif_5'])
    for (const id of ['demo_notif_1', 'demo_notif_4', 'demo_notif_5']) await s.request('delete', `/notifications/${id}`)
    expect(s.state().notifications).toEqual([])
    s.setNow(LATER)
    const rebuilt = await list(s)
    expect(rebuilt).toHaveLength(4)
    expect(rebuilt[0].created_at).toBe(new Date(LATER.getTime() - 2 * HOUR).toISOString())
    expect(s.state().notifications).toHaveLength(4)
  })

  it('keeps a read mark across a reload of the document from storage', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('put', '/notifications/demo_notif_3/mark-read')
    s.backend.dropCache()
    expect((await list(s)).find((n: { id: string }) => n.id === 'demo_notif_3').read_at).toBe(NOW.toISOString())
  })
})
