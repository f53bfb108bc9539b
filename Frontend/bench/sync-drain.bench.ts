import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { storeSession } from '../e2e/support/pageSession'
import { syncReceipts } from '../e2e/fake-server/routes/sync'
import type { FakeUser } from '../e2e/fake-server/types'

/**
 * Drains 5,000 queued offline sales to the fake server from Chromium: the
 * time, the number of upload requests, and whether any sale arrived twice.
 * Prints figures; it does not pass or fail on them (target: under 60 s).
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/sync-drain', import.meta.url))
const SALES = 5_000
const CASHIER: FakeUser = { id: 1, name: 'Bench', email: 'bench@example.test', password: 'x', business_id: 1, branch_id: 1 }

it('drains 5,000 queued sales to the server', async () => {
  await withBenchPage(PAGE_DIR, async ({ server, context, page, url }) => {
    await storeSession(context, server, CASHIER)
    await page.goto(url)
    await page.waitForFunction(() => !!window.__syncBench)
    const result = await page.evaluate((sales) => window.__syncBench!.run({ sales }), SALES)
    const uploads = server.requestsTo('POST', '/sync/bulk-transactions')
    const receipts = [...syncReceipts(server.db).values()]
    const twice = receipts.filter((n) => n > 1).length
    const seconds = result.drainMs / 1000
    console.log(
      [
        `Outbox drain, ${result.queued} queued sales of 5 lines, Chromium to the local fake server:`,
        `  ${seconds.toFixed(2)} s (target: under 60 s), ${(result.queued / seconds).toFixed(0)} sales/s`,
        `  ${uploads.length} upload requests (${(result.queued / uploads.length).toFixed(1)} sales each), ${receipts.length} distinct keys received, ${twice} received more than once`,
        `  after: ${result.entriesSynced} entries and ${result.saleRowsSynced} sale rows synced, ${result.pendingAfter} pending, status "${result.state.status}"`,
      ].join('\n'),
    )
  })
}, 600_000)
