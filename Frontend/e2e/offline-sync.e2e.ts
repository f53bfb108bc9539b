import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { fileURLToPath } from 'node:url'
import { launchBrowser, newPage } from './support/browser'
import { buildPage } from './support/pageBuild'
import { storeSession } from './support/pageSession'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { syncReceipts } from './fake-server/routes/sync'
import type { FakeUser } from './fake-server/types'

/**
 * The offline road in Chromium: a sale made without a connection waits in
 * IndexedDB, and when the browser is back online the coordinator probes the
 * server and uploads it once, in one bulk request, and marks it synced.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/retail', import.meta.url))
const OUT_DIR = fileURLToPath(new URL('./.build/retail-sync', import.meta.url))
const CASHIER: FakeUser = { id: 3, name: 'Sana', email: 'sana@example.test', password: 'x', business_id: 4, branch_id: 2 }

let browser: Browser
let server: FakeServer
let context: BrowserContext
let page: Page

beforeAll(async () => {
  await buildPage(PAGE_DIR, OUT_DIR)
  browser = await launchBrowser()
})
afterAll(async () => {
  await browser?.close()
})
afterEach(async () => {
  await context?.close()
  await server?.close()
})

const outbox = () => page.evaluate(() => window.__retail!.localDb.getStoreItems('outbox'))
const syncState = () => page.evaluate(() => window.__retail!.syncCoordinator.getState())

describe('offline sale replayed when the connection comes back', () => {
  it('reaches the server once, in one bulk request, and shows synced', async () => {
    server = await startFakeServer({ distDir: OUT_DIR })
    server.db.products = [{ id: 1, business_id: 4, name: 'Tea', selling_price: 250, cost_price: 200, stock: 10, unit: 'pcs', is_active: 1 }]
    ;({ context, page } = await newPage(browser))
    await storeSession(context, server, CASHIER)
    await page.goto(`${server.url}/index.html`)
    await page.waitForFunction(() => !!window.__retail)
    await page.evaluate(async () => {
      await window.__retail!.store.fetchProducts()
      await window.__retail!.syncCoordinator.init()
    })

    await context.setOffline(true)
    await page.waitForFunction(() => window.__retail!.syncCoordinator.getState().status === 'offline')
    const sale = await page.evaluate(() => {
      const { store } = window.__retail!
      store.addToCart(store.products[0], undefined, 2)
      return store.completeSale('Cash')
    })
    expect(sale).toMatchObject({ success: true, isOffline: true })
    const [queued] = await outbox()
    expect(queued).toMatchObject({ status: 'PENDING', type: 'sale' })

    await context.setOffline(false)
    await expect.poll(async () => (await outbox())[0]?.status, { timeout: 15_000 }).toBe('SYNCED')

    const uploads = server.requestsTo('POST', '/sync/bulk-transactions')
    expect(uploads).toHaveLength(1)
    expect(uploads[0].body.sales.map((s: { idempotency_key: string }) => s.idempotency_key)).toEqual([queued.idempotency_key])
    expect(syncReceipts(server.db).get(queued.idempotency_key)).toBe(1)
    expect(server.requestsTo('POST', '/sales')).toEqual([])
    // The probe came first: replay waits for the server, not only for the browser's flag.
    const paths = server.requests.map((r) => r.path).filter((p) => p.startsWith('/sync/'))
    expect(paths.slice(-2)).toEqual(['/sync/status', '/sync/bulk-transactions'])
    expect((server.db.sales as { idempotency_key?: string }[]).filter((s) => s.idempotency_key === queued.idempotency_key)).toHaveLength(1)
    await expect.poll(async () => (await syncState()).status).toBe('synced')
    expect(await syncState()).toMatchObject({ status: 'synced', pendingCount: 0, isOnline: true, lastError: null })
    expect((await outbox())[0]).toMatchObject({ status: 'SYNCED', synced_at: expect.any(String) })
    // The counter reads the same state through the retail store.
    expect(await page.evaluate(() => ({ ...window.__retail!.store.syncState }))).toMatchObject({ status: 'synced', pendingCount: 0 })
  })
})
