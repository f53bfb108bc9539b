import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import { OWNER, stockShop } from './support/inventoryPage'
import { openSignedIn } from './support/layoutPage'
import { settled } from './support/settled'

/**
 * A logout clears the branch that the counter and the inventory follow while
 * the screen is still shown: the screen loads nothing more, neither from the
 * server without a session nor from the local database of no business (which
 * would be created as "default" and take the cache of whoever signs in next
 * without a business).
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

describe('a logout from a screen that follows the branch', () => {
  it.each([
    ['the counter', '/POS', '[data-testid="pos-screen"]'],
    ['the inventory', '/inventry', '[data-screen="InventryView"]'],
  ])('%s loads nothing more', async (_name, path, screen) => {
    const { server } = suite
    stockShop(server)
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await openSignedIn(page, server, OWNER.id, path)
    await page.locator(screen).waitFor()
    // The inventory reads the products after its categories and brands, one after the other: the page
    // may be quiet between two of them, so the products' read is waited for before the page settles.
    await expect.poll(() => server.requestsTo('GET', '/products').length).toBeGreaterThan(0)
    await settled(page, server)
    const productReads = server.requestsTo('GET', '/products').length

    await page.getByTitle('User Account Menu').click()
    await page.getByRole('button', { name: 'Log Out' }).click()
    await page.waitForURL((url) => url.pathname === '/login')
    await settled(page, server)
    expect(server.requestsTo('GET', '/products')).toHaveLength(productReads)
    expect(await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name))).toEqual([`QIVO_Store_Biz_${MARLUNE_BUSINESS_ID}`])
  })
})
