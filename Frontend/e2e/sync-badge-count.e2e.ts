import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { seedUsers } from './fake-server/routes/auth'
import { card, confirmOrder, eventually, outboxEntries, shopProduct, startNewSale } from './support/counterPage'
import { cutOffServer } from './support/demoStart'
import { storeSession } from './support/pageSession'

/**
 * The top bar's sync badge counts what this device's outbox holds: each sale
 * queued while the server cannot be reached shows at once, not after the next
 * replay.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!

/** Entries of the business's outbox still waiting to reach the server. */
const unsentInOutbox = async (page: Page) => (await outboxEntries(page)).filter((row) => row.status !== 'SYNCED').length

describe('the sync badge while sales queue', () => {
  it.each([
    ['the server stops answering', 'server'],
    ['the connection drops', 'browser'],
  ] as const)('counts each queued sale as it is made when %s', async (_case, cut) => {
    suite.server.db.products = [shopProduct(1, 'Sooper Biscuits', 60)]
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), suite.server, OWNER)
    await page.goto(`${suite.server.url}/POS`)
    const badge = page.getByTestId('sync-badge')
    await eventually(() => badge.textContent()).toContain('Online')
    // The badge can say Online before the catalogue has arrived: cut only once the product is on screen.
    await card(page, 'Sooper Biscuits').getByRole('button', { name: 'Add to Cart' }).waitFor()
    if (cut === 'server') await cutOffServer(page)
    else await page.context().setOffline(true)

    for (const sold of [1, 2, 3]) {
      await card(page, 'Sooper Biscuits').getByRole('button', { name: 'Add to Cart' }).click()
      await confirmOrder(page)
      await page.getByTestId('receipt-offline').waitFor()
      await startNewSale(page)
      expect(await unsentInOutbox(page)).toBe(sold)
      await eventually(() => page.getByTestId('sync-count').textContent()).toBe(String(sold))
      expect(await badge.getAttribute('title')).toContain(`(${sold} pending on this device)`)
    }
  })
})
