import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { fileURLToPath } from 'node:url'
import { workerBrowser, newPage } from './support/browser'
import { buildPage } from './support/pageBuild'
import { storeSession } from './support/pageSession'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { syncReceipts } from './fake-server/routes/sync'
import type { FakeUser } from './fake-server/types'
import { holdReply } from './support/heldReply'

/**
 * The retail data layer in Chromium, against the real IndexedDB and the fake
 * server: offline sales land atomically and survive a reload, a sale whose
 * reply is lost is queued once under the key it was posted with, an
 * online receipt does not wait for the catalogue, and a queued sale is
 * uploaded once when the connection comes back.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/retail', import.meta.url))
const OUT_DIR = fileURLToPath(new URL('./.build/retail', import.meta.url))

const CASHIER: FakeUser = {
  id: 3, name: 'Sana', email: 'sana@example.test', password: 'x', role: 'Cashier', business_id: 4, branch_id: 2,
}

const wireProduct = (id: number, price: number, stock: number) => ({
  id, business_id: 4, name: `Item ${id}`, sku: `S${id}`, barcode: `B${id}`, selling_price: price, cost_price: 1, stock, unit: 'pcs', is_active: 1,
})

let browser: Browser
let server: FakeServer
let context: BrowserContext
let page: Page

beforeAll(async () => {
  await buildPage(PAGE_DIR, OUT_DIR)
  browser = await workerBrowser()
})
afterEach(async () => {
  await context?.close()
  await server?.close()
})

async function openCounter(): Promise<void> {
  server = await startFakeServer({ distDir: OUT_DIR })
  server.db.products = [wireProduct(1, 989.81, 10), wireProduct(2, 331.59, 2), wireProduct(3, 123.6, 50)]
  ;({ context, page } = await newPage(browser))
  await storeSession(context, server, CASHIER)
  await loadHarness()
  await page.evaluate(() => window.__retail!.store.fetchProducts())
}

async function loadHarness(): Promise<void> {
  await page.goto(`${server.url}/index.html`)
  await page.waitForFunction(() => !!window.__retail)
}

/** Sells two of product 1, three of product 2 (of a stock of 2) and one of product 3: 3097.99 + 310 tax. */
function sellFromPage(): Promise<Record<string, any>> {
  return page.evaluate(async () => {
    const { store } = window.__retail!
    const find = (id: number) => store.products.find((p) => p.id === id)!
    store.addToCart(find(1), undefined, 2)
    store.addToCart(find(2), undefined, 3)
    store.addToCart(find(3), undefined, 1)
    return store.completeSale('Cash')
  })
}

function localRecords() {
  return page.evaluate(async () => {
    const { localDb } = window.__retail!
    return {
      outbox: await localDb.getStoreItems('outbox', 4),
      sales: await localDb.getStoreItems('sales', 4),
      stock: (await localDb.getStoreItems('products', 4)).map((p) => [p.id, p.stock]),
      pending: await localDb.getOutboxPendingCount({ businessId: 4, userId: 3 }),
    }
  })
}

describe('offline sale in the browser', () => {
  it('lands in IndexedDB with its outbox entry and stock change, and survives a reload', async () => {
    await openCounter()
    await context.setOffline(true)
    const result = await sellFromPage()
    expect(result).toMatchObject({ success: true, isOffline: true, invoice: { is_offline_pending: true, subtotal: 3097.99, tax: 310, total: 3407.99 } })
    expect(result.invoice.invoiceNumber).toMatch(/^INV-OFFLINE-\d{6}$/)
    expect(server.requestsTo('POST', '/sales')).toEqual([])

    const before = await localRecords()
    expect(before.outbox).toHaveLength(1)
    expect(before.outbox[0]).toMatchObject({ type: 'sale', status: 'PENDING', business_id: 4, branch_id: 2, user_id: 3 })
    expect(before.sales).toEqual([before.outbox[0].payload])
    expect(before.stock).toEqual([[1, '8.000'], [2, '0.000'], [3, '49.000']])
    expect(before.pending).toBe(1)

    await context.setOffline(false)
    await page.reload()
    await page.waitForFunction(() => !!window.__retail)
    await expect.poll(() => localRecords()).toEqual(before)
  })
})

describe('sale post cut off without a reply', () => {
  it('is queued once, under the key it was posted with', async () => {
    await openCounter()
    server.override('POST', '/sales', () => ({ drop: true }))
    const result = await sellFromPage()
    expect(result).toMatchObject({ success: true, isOffline: true })

    // Chromium may resend a request whose reused connection closed without a reply: always under the same key.
    const posts = server.requestsTo('POST', '/sales')
    expect(posts.length).toBeGreaterThanOrEqual(1)
    const key = posts[0].body.idempotency_key
    expect(new Set(posts.map((p) => p.body.idempotency_key))).toEqual(new Set([key]))
    expect(key).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
    const { outbox, sales } = await localRecords()
    expect(outbox.map((e) => e.idempotency_key)).toEqual([key])
    expect(sales.map((s) => [s.idempotency_key, s.client_uuid])).toEqual([[key, key]])
    await expect.poll(() => page.evaluate(() => window.__retail!.store.cart.length)).toBe(0)
  })
})

describe('online sale', () => {
  it('gives the receipt on the sale reply while the catalogue reloads behind it', async () => {
    await openCounter()
    const reply = holdReply()
    server.override('GET', '/products', async (_req, db) => {
      await reply.held
      return { body: db.products }
    })
    const result = await sellFromPage()
    expect(result).toMatchObject({ success: true, invoice: { total: 3407.99 } })
    expect(result.isOffline).toBeUndefined()
    expect(server.requestsTo('POST', '/sales')).toHaveLength(1)
    expect(server.requestsTo('POST', '/sales')[0].body).toMatchObject({ subtotal: 3097.99, tax: 310, total: 3407.99 })
    // The catalogue request was sent after the sale and is still waiting.
    await expect.poll(() => server.requestsTo('GET', '/products')).toHaveLength(1)
    reply.release()
    await page.waitForFunction(() => window.__retail!.store.products.find((p) => p.id === 2)?.stock === 0)
    await expect.poll(() => localRecords()).toMatchObject({ outbox: [], sales: [] })
  })
})

describe('offline sale replayed when the connection comes back', () => {
  const syncState = () => page.evaluate(() => window.__retail!.syncCoordinator.getState())

  it('reaches the server once, in one bulk request, after a probe, and shows synced', async () => {
    await openCounter()
    await page.evaluate(() => window.__retail!.syncCoordinator.init())
    await context.setOffline(true)
    await page.waitForFunction(() => window.__retail!.syncCoordinator.getState().status === 'offline')
    expect(await sellFromPage()).toMatchObject({ success: true, isOffline: true })
    const [queued] = (await localRecords()).outbox
    expect(queued).toMatchObject({ status: 'PENDING', type: 'sale' })

    await context.setOffline(false)
    await expect.poll(async () => (await localRecords()).outbox[0]?.status, { timeout: 15_000 }).toBe('SYNCED')

    const uploads = server.requestsTo('POST', '/sync/bulk-transactions')
    expect(uploads).toHaveLength(1)
    expect(uploads[0].body.sales.map((s: { idempotency_key: string }) => s.idempotency_key)).toEqual([queued.idempotency_key])
    expect(syncReceipts(server.db).get(queued.idempotency_key)).toBe(1)
    expect(server.requestsTo('POST', '/sales')).toEqual([])
    // Replay waited for the server's answer, not only for the browser's flag.
    const syncPaths = server.requests.map((r) => r.path).filter((p) => p.startsWith('/sync/'))
    expect(syncPaths.slice(-2)).toEqual(['/sync/status', '/sync/bulk-transactions'])
    expect((server.db.sales as { idempotency_key?: string }[]).filter((s) => s.idempotency_key === queued.idempotency_key)).toHaveLength(1)

    await expect.poll(async () => (await syncState()).status).toBe('synced')
    await expect.poll(() => syncState()).toMatchObject({ pendingCount: 0, isOnline: true, lastError: null })
    const after = await localRecords()
    expect(after.outbox[0]).toMatchObject({ status: 'SYNCED', synced_at: expect.any(String) })
    expect(after.sales[0]).toMatchObject({ sync_status: 'SYNCED' })
    expect(after.pending).toBe(0)
    // The counter reads the same state through the retail store.
    await expect.poll(() => page.evaluate(() => ({ ...window.__retail!.store.syncState }))).toMatchObject({ status: 'synced', pendingCount: 0 })
  })
})
