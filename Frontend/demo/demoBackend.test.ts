import { afterEach, describe, expect, it, vi } from 'vitest'
import { buildFreshDocument } from './freshDocument'
import { decodeDocument } from './documentCodec'
import { createDemoBackend, journalKeyFor, STORAGE_FULL_MESSAGE, storageKeyFor } from './demoBackend'
import { createSandboxTransport } from './sandboxTransport'
import { at, MemoryStorage, testSandbox } from './sandbox.testkit'
import type { demo_state } from './records'

const NOW = at(2026, 11, 15, 12, 30)
const SINGLE = 'QIVO_Store_Biz_demo_single'
const MULTI = 'QIVO_Store_Biz_demo_multi'

function stored(storage: Storage, key = SINGLE): demo_state {
  return decodeDocument(storage.getItem(key)!) as demo_state
}

/** A stored plain-JSON document, changed by `edit`, marked so a test can tell whether it was kept. */
function storeDocument(storage: Storage, edit: (doc: demo_state) => void, key = SINGLE): void {
  const doc = buildFreshDocument('single', NOW)
  doc.business_name = 'Kept Business'
  edit(doc)
  storage.setItem(key, JSON.stringify(doc))
}

describe('state document', () => {
  it('is built on the first request with the fields of a fresh document, in order', async () => {
    const s = testSandbox('single', NOW)
    await s.request('get', '/products')
    const doc = stored(s.storage)
    expect(Object.keys(doc)).toEqual([
      'catalog_version', 'template_id', 'business_name', 'city', 'owner_name', 'phone', 'drawer_cash', 'active_session',
      'products', 'categories', 'subcategories', 'brands', 'product_families', 'barcode_aliases', 'branch_inventories',
      'customers', 'suppliers', 'sales', 'customer_payments', 'supplier_payments', 'purchases', 'expenses', 'branches', 'transfers',
      'anchor_year', 'anchor_month', 'is_7_month_dataset', 'notifications', 'created_at',
    ])
    expect(doc).toMatchObject({
      catalog_version: '2.0.0', template_id: 'demo_single', business_name: 'Sarvendi General Store', drawer_cash: 18500,
      active_session: { id: 'demo_session_001', status: 'open', opening_float: 8500, opened_at: NOW.toISOString() },
      branch_inventories: [], transfers: [], anchor_year: 2026, anchor_month: 10, is_7_month_dataset: true, created_at: NOW.toISOString(),
      branches: [{ id: 1, name: 'Main Store', code: 'MAIN-01', is_primary: true, status: 'active' }],
    })
    expect(doc.products.map((p) => p.stock)).toEqual(buildFreshDocument('single', NOW).products.map((p) => p.stock))
    expect(doc.notifications.map((n) => n.id)).toEqual(['demo_notif_1', 'demo_notif_2', 'demo_notif_4', 'demo_notif_5'])
    expect(s.storage.getItem(MULTI)).toBeNull()
  })

  it('of the multi-branch demo starts with three branches, split stock, a transfer in transit and no open register', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('get', '/products')
    const doc = stored(s.storage, MULTI)
    expect(doc).toMatchObject({ template_id: 'demo_multi', business_name: 'Sarvendi Supermarket Chain', drawer_cash: 35000, active_session: null })
    expect(doc.branches.map((b) => [b.name, b.status])).toEqual([['Velmora Main Store', 'active'], ['Tarsel Express', 'active'], ['Quennet Outlet', 'active']])
    expect(doc.branch_inventories).toHaveLength(132)
    expect(doc.transfers.map((t) => [t.transfer_id, t.status])).toEqual([['TRF-2026-001', 'in_transit']])
    expect(doc.notifications).toHaveLength(5)
  })

  it.each<{ change: string; edit: (doc: demo_state) => void; kept: boolean }>([
    { change: 'an older catalogue version', edit: (d) => (d.catalog_version = '1.0.0'), kept: false },
    { change: '499 sales', edit: (d) => (d.sales = d.sales.slice(0, 499)), kept: false },
    { change: '500 sales', edit: (d) => (d.sales = d.sales.slice(0, 500)), kept: true },
    { change: 'no seven-month flag', edit: (d) => delete (d as Partial<demo_state>).is_7_month_dataset, kept: false },
    { change: '31 products', edit: (d) => (d.products = d.products.slice(0, 31)), kept: false },
    { change: '32 products', edit: (d) => (d.products = d.products.slice(0, 32)), kept: true },
    { change: 'a fifth brand', edit: (d) => d.brands.push({ id: 5, name: 'Fifth', description: '', image: '', status: 'active' }), kept: true },
    { change: 'only three brands', edit: (d) => d.brands.pop(), kept: true },
  ])('with $change is kept: $kept', async ({ edit, kept }) => {
    const s = testSandbox('single', NOW)
    storeDocument(s.storage, edit)
    await s.request('get', '/customers')
    expect(stored(s.storage).business_name).toBe(kept ? 'Kept Business' : 'Sarvendi General Store')
  })

  it('that is not JSON is replaced with a warning', async () => {
    const s = testSandbox('single', NOW)
    s.storage.setItem(SINGLE, '{not json')
    const reply = await s.request('get', '/products')
    expect(reply.data).toHaveLength(44)
    expect(s.warnings).toEqual(['Error reading demo state, resetting to defaults:'])
    expect(stored(s.storage).sales.length).toBeGreaterThan(500)
  })

  it('gets the seed lists back when its category, subcategory or brand list is empty, and is saved', async () => {
    const s = testSandbox('single', NOW)
    storeDocument(s.storage, (d) => {
      d.categories = []
      d.brands = []
    })
    await s.request('get', '/products')
    const doc = stored(s.storage)
    expect([doc.business_name, doc.categories.length, doc.brands.length, doc.subcategories.length]).toEqual(['Kept Business', 8, 4, 16])
  })

  it('of the other mode is left alone when the flag switches', async () => {
    const storage = new MemoryStorage()
    await testSandbox('single', NOW, storage).request('get', '/products')
    const single = storage.getItem(SINGLE)
    const multi = testSandbox('multi', NOW, storage)
    expect((await multi.request('get', '/products')).data[0].stock).toBe(360)
    await multi.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 1, quantity: 1 }] })
    expect(storage.getItem(SINGLE)).toBe(single)
    expect(storageKeyFor('multi')).toBe(MULTI)
  })

  it('written by another window is the one the next request answers from; the last write wins', async () => {
    const s = testSandbox('single', NOW)
    await s.request('get', '/products')
    const other = stored(s.storage)
    other.products[0].name = 'Renamed Elsewhere'
    s.storage.setItem(SINGLE, JSON.stringify(other))
    expect((await s.request('get', '/products')).data[0].name).toBe('Renamed Elsewhere')
    await s.request('put', '/products/1', { name: 'Renamed Here' })
    expect(testSandbox('single', NOW, s.storage).state().products[0].name).toBe('Renamed Here')
  })

  it('removed by the demo banner is rebuilt on the next request, without what was recorded before', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/categories', { name: 'Frozen Foods' })
    s.storage.removeItem(SINGLE)
    const categories = (await s.request('get', '/categories')).data as { name: string }[]
    expect(categories.map((c) => c.name)).not.toContain('Frozen Foods')
    expect(categories).toHaveLength(8)
  })

  it('is stored compactly and reads back exactly', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('get', '/products')
    const text = s.storage.getItem(MULTI)!
    const doc = decodeDocument(text) as demo_state
    expect(JSON.stringify(doc)).toBe(JSON.stringify(s.state()))
    expect(text.length).toBeLessThan(JSON.stringify(doc).length * 0.4)
  })

  it('answers a reply that changing does not change the document', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.request('get', '/products')
    reply.data[0].stock = -99
    reply.data.reverse()
    expect((await s.request('get', '/products')).data[0]).toMatchObject({ id: 1, stock: 120 })
  })

  it.each([
    ['as the first reply', false],
    ['from copies made ahead after an earlier reply', true],
  ])('answers the whole sales history %s so that changing it changes neither the document nor the next reply', async (_, ahead) => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 2 }] })
    const before = JSON.stringify(s.state().sales)
    if (ahead) {
      await s.request('get', '/sales')
      s.runLater()
    }
    const reply = (await s.request('get', '/sales')).data
    expect(JSON.stringify(reply)).toBe(before)
    for (const sale of reply.slice(0, 3)) {
      sale.total = -1
      sale.items[0].quantity = 99
      sale.items.push({ product_id: 0 })
    }
    reply.reverse()
    s.runLater()
    expect(JSON.stringify(s.state().sales)).toBe(before)
    expect(JSON.stringify((await s.request('get', '/sales')).data)).toBe(before)
  })
})

describe('a full storage', () => {
  function plainSize(mode: 'single' | 'multi') {
    return JSON.stringify(buildFreshDocument(mode, NOW)).length
  }

  it('prunes the oldest sales until the document fits, and still answers', async () => {
    const s = testSandbox('single', NOW, new MemoryStorage(Infinity))
    await s.request('get', '/products')
    const full = s.storage.getItem(SINGLE)!.length
    // Room for the document with somewhat fewer sales only.
    s.storage.quota = SINGLE.length + Math.floor(full * 0.8)
    const reply = await s.settle('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 2 }] })
    expect(reply.status).toBe(201)
    const doc = stored(s.storage)
    expect(doc.sales.length).toBeLessThanOrEqual(1000)
    expect(doc.sales[0].id).toBe(reply.data.data.id)
    expect(s.warnings).toContain('Storage quota exceeded, defensively pruning historical sales older than 4 months:')
    expect(plainSize('single')).toBeGreaterThan(full)
  })

  it('keeps a document pruned below 500 sales instead of rebuilding it, so the changes it holds survive', async () => {
    const s = testSandbox('single', NOW, new MemoryStorage(Infinity))
    await s.request('get', '/products')
    const full = s.storage.getItem(SINGLE)!.length
    // Room for about a tenth of the history only: pruning must go below 500 sales.
    s.storage.quota = SINGLE.length + Math.floor(full * 0.1)
    const sale = await s.settle('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 2 }] })
    expect(sale.status).toBe(201)
    expect(stored(s.storage).sales.length).toBeLessThan(500)
    const elsewhere = testSandbox('single', NOW, s.storage)
    expect((await elsewhere.request('get', '/sales')).data[0].id).toBe(sale.data.data.id)
    const products = (await elsewhere.request('get', '/products')).data as { id: number; stock: number }[]
    expect(products.find((p) => p.id === 11)!.stock).toBe(148)
  })

  it('fails the request with a clear message when nothing makes the document fit, and keeps what was stored', async () => {
    const s = testSandbox('single', NOW)
    await s.request('get', '/products')
    const before = s.storage.getItem(SINGLE)
    s.storage.quota = 1000 // too small even for a document without sales
    const reply = await s.settle('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 2 }] })
    expect(reply).toEqual({ status: 500, data: { success: false, message: STORAGE_FULL_MESSAGE } })
    expect(s.warnings).toContain('Failed to save demo state even after pruning:')
    expect(s.storage.getItem(SINGLE)).toBe(before)
    // The failed sale is not in what the next request answers from.
    s.storage.quota = Infinity
    const products = (await s.request('get', '/products')).data as { id: number; stock: number }[]
    expect(products.find((p) => p.id === 11)!.stock).toBe(150)
  })

  it.each([
    ['a later change', async (s: ReturnType<typeof testSandbox>) => s.settle('post', '/sales', { items: [{ product_id: 11, quantity: 1 }] })],
    ['folding the journal', async (s: ReturnType<typeof testSandbox>) => s.runLater()],
  ])('that refuses the whole document on %s keeps the changes already answered', async (_, trigger) => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/categories', { name: 'Frozen Foods' })
    for (let i = 0; i < 23; i++) await s.request('put', '/products/3', { stock: 40 - i })
    s.storage.refuseWrites = true
    await trigger(s)
    s.storage.refuseWrites = false
    const elsewhere = testSandbox('single', NOW, s.storage).state()
    expect(elsewhere.categories.map((c) => c.name)).toContain('Frozen Foods')
    expect(elsewhere.products.find((p) => p.id === 3)!.stock).toBe(18)
  })
})

describe('changes between whole writes', () => {
  /** Requests that change the document, one of every kind the sandbox stores. */
  async function changeEverything(s: ReturnType<typeof testSandbox>) {
    const form = new FormData()
    form.append('name', 'Zest Cola 1.5L')
    form.append('is_active', '0')
    form.append('image', new Blob(['x']), 'photo.png')
    await s.request('post', '/sales', { customer_id: 2, payment_method: 'Khata', items: [{ product_id: 23, quantity: 3 }] }, { headers: { 'X-Branch-ID': '2' } })
    const paid = (await s.request('post', '/customers/1/payments', { amount: 5000, payment_method: 'Cash' })).data.data
    await s.request('post', `/customer-payments/${paid.id}/reverse`, { reason: 'Bounced' })
    await s.request('post', '/products', form)
    await s.request('put', '/brands/2', form)
    await s.request('post', '/expenses', { amount: 700, method: 'Cash' })
    await s.request('post', '/cash-register-sessions/open', { opening_float: 5000 })
    await s.request('post', '/suppliers/1/payments', { amount: 10000, payment_method: 'cash' })
    await s.request('delete', '/categories/2')
  }

  it.each(['single', 'multi'] as const)('are kept in a small journal that another window replays exactly (%s)', async (mode) => {
    const s = testSandbox(mode, NOW)
    await s.request('get', '/products')
    const document = s.storage.getItem(storageKeyFor(mode))
    await changeEverything(s)
    expect(s.storage.getItem(storageKeyFor(mode))).toBe(document)
    expect(s.storage.getItem(journalKeyFor(storageKeyFor(mode)))!.length).toBeLessThan(10_000)
    const elsewhere = testSandbox(mode, NOW, s.storage).state()
    expect(JSON.stringify(elsewhere)).toBe(JSON.stringify(s.state()))
  })

  it('are folded into the document after the reply once the journal has grown', async () => {
    const s = testSandbox('single', NOW)
    for (let i = 0; i < 24; i++) await s.request('post', '/sales', { items: [{ product_id: 11, quantity: 1 }] })
    s.runLater()
    expect(s.storage.getItem(journalKeyFor(SINGLE))).toBeNull()
    expect(stored(s.storage).products.find((p) => p.id === 11)!.stock).toBe(126)
    expect(testSandbox('single', NOW, s.storage).state().sales.slice(0, 24).every((x) => x.items[0].product_id === 11)).toBe(true)
  })

  describe('on the page, the fold', () => {
    afterEach(() => {
      vi.useRealTimers()
      vi.unstubAllGlobals()
    })

    it.each([
      ['with idle callbacks', true, 0],
      ['without idle callbacks', false, 500],
    ])('%s waits for the page to be idle instead of running in the task after the reply', async (_, idleCallbacks, delay) => {
      vi.useFakeTimers({ toFake: ['setTimeout'] })
      const idle: (() => void)[] = []
      vi.stubGlobal('requestIdleCallback', idleCallbacks ? (work: () => void) => idle.push(work) : undefined)
      const storage = new MemoryStorage()
      const transport = createSandboxTransport(createDemoBackend({ storage: () => storage, clock: () => NOW.getTime() }), () => 'single')
      const sale = { url: '/sales', method: 'post', data: JSON.stringify({ items: [{ product_id: 11, quantity: 1 }] }), headers: {} }
      for (let i = 0; i < 24; i++) await transport(sale as never)
      vi.advanceTimersByTime(0)
      expect(storage.getItem(journalKeyFor(SINGLE))).not.toBeNull()
      vi.advanceTimersByTime(delay)
      idle.splice(0).forEach((work) => work())
      expect(storage.getItem(journalKeyFor(SINGLE))).toBeNull()
      expect(stored(storage).products.find((p) => p.id === 11)!.stock).toBe(126)
    })
  })

  it('of two windows both reach the stored document; each sees the other’s on its next request', async () => {
    const storage = new MemoryStorage()
    const a = testSandbox('single', NOW, storage)
    const b = testSandbox('single', NOW, storage)
    await a.request('post', '/sales', { items: [{ product_id: 11, quantity: 1 }] })
    await b.request('post', '/sales', { items: [{ product_id: 11, quantity: 2 }] })
    await a.request('post', '/sales', { items: [{ product_id: 11, quantity: 4 }] })
    const stock = async (s: ReturnType<typeof testSandbox>) => (await s.request('get', '/products')).data.find((p: { id: number }) => p.id === 11).stock
    expect([await stock(a), await stock(b)]).toEqual([143, 143])
  })

  it('of a document the banner reset removed are not applied to the new one', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/categories', { name: 'Frozen Foods' })
    s.storage.removeItem(SINGLE)
    const other = testSandbox('single', NOW, s.storage)
    expect((await other.request('get', '/categories')).data.map((c: { name: string }) => c.name)).not.toContain('Frozen Foods')
  })
})
