import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import type { Browser, Page } from 'playwright-core'
import { fileURLToPath } from 'node:url'
import { workerBrowser, newPage } from './support/browser'
import { buildPage } from './support/pageBuild'
import { storeSession } from './support/pageSession'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { syncReceipts } from './fake-server/routes/sync'
import type { FakeUser } from './fake-server/types'

/**
 * Two windows of the application in one Chromium profile, each with its own
 * sync coordinator, see the connection come back at the same moment, round
 * after round, while the server takes its time over each upload: only one of
 * them uploads at a time, and no queued sale is ever sent by both.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/retail', import.meta.url))
const OUT_DIR = fileURLToPath(new URL('./.build/retail-windows', import.meta.url))
const CASHIER: FakeUser = { id: 3, name: 'Sana', email: 'sana@example.test', password: 'x', role: 'Cashier', business_id: 4, branch_id: 2 }
const ROUNDS = 8

let browser: Browser
let server: FakeServer
beforeAll(async () => {
  await buildPage(PAGE_DIR, OUT_DIR)
  browser = await workerBrowser()
  server = await startFakeServer({ distDir: OUT_DIR })
})
afterAll(async () => {
  await server?.close()
})

async function openWindow(context: import('playwright-core').BrowserContext): Promise<Page> {
  const page = await context.newPage()
  await page.goto(`${server.url}/index.html`)
  await page.waitForFunction(() => !!window.__retail)
  await page.evaluate(() => window.__retail!.syncCoordinator.init())
  return page
}

/** Writes sales straight into the outbox, as offline sales leave them. */
function queueSales(page: Page, keys: string[]): Promise<void> {
  return page.evaluate(async (list) => {
    const at = new Date().toISOString()
    const entries = list.map((key) => ({
      idempotency_key: key, type: 'sale', business_id: 4, branch_id: 2, user_id: 3, occurred_at: at, created_at: at,
      device_id: 'device-test', status: 'PENDING', retry_count: 0, last_error: null,
      payload: { idempotency_key: key, invoice_number: `INV-${key}`, total: 100, paid_amount: 100, payment_method: 'Cash', items: [{ product_id: 1, quantity: '1.000', unit_price: 100, discount: 0, total: 100 }] },
    }))
    await window.__retail!.localDb.bulkPutStoreItems('outbox', entries as never, 4)
  }, keys)
}

describe('two windows coming online together', () => {
  it('never upload at the same time, and never send the same sale twice', async () => {
    const { context, page: blank } = await newPage(browser)
    await storeSession(context, server, CASHIER)
    await blank.close()
    const first = await openWindow(context)
    const second = await openWindow(context)
    server.fault('POST', '/sync/bulk-transactions', { kind: 'delay', ms: 300 }, Infinity)

    const keys: string[] = []
    for (let round = 0; round < ROUNDS; round += 1) {
      await context.setOffline(true)
      const batch = [`r${round}-a`, `r${round}-b`, `r${round}-c`]
      keys.push(...batch)
      await queueSales(round % 2 ? second : first, batch)
      await context.setOffline(false)
      // Both windows probe and replay on the same online event; wait until the round is uploaded.
      await expect
        .poll(() => Promise.resolve(batch.every((key) => syncReceipts(server.db).has(key))), { timeout: 15_000 })
        .toBe(true)
    }

    const uploads = server.requestsTo('POST', '/sync/bulk-transactions')
    const sent = uploads.flatMap((u) => u.body.sales.map((s: { idempotency_key: string }) => s.idempotency_key))
    expect([...sent].sort()).toEqual([...keys].sort())
    expect([...syncReceipts(server.db).values()].every((count) => count === 1)).toBe(true)
    expect(server.peakInFlight('POST', '/sync/bulk-transactions')).toBe(1)
    await context.close()
  })
})
