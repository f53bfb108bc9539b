import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedTransferShop } from './support/transferShop'
import { seedDb } from './fake-server/seed'

/**
 * The transfer list at the counter's window sizes against the fake server:
 * every row's actions (one transfer in each status) are in view, without
 * scrolling the table sideways.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = 701

describe('stock transfer actions in view', () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('at %ix%i', async (width, height) => {
    seedTransferShop(suite.server.db)
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER, '/transfers')
    await page.locator('tr[data-transfer]').nth(3).waitFor()

    const table = page.locator('.transfer-list .table-responsive')
    expect(await table.evaluate((el) => el.scrollWidth <= el.clientWidth)).toBe(true)
    const frame = (await table.boundingBox())!
    const buttons = page.locator('tr[data-transfer] .row-actions button')
    const names = (await buttons.allInnerTexts()).map((text) => text.trim())
    // Draft, dispatched, cancelled and received: every action the statuses offer.
    expect(new Set(names)).toEqual(new Set(['Print Challan', 'View Details', 'Dispatch', 'Receive', 'Cancel Transfer']))
    const outside: string[] = []
    for (let i = 0; i < names.length; i += 1) {
      const box = (await buttons.nth(i).boundingBox())!
      const inView = box.x >= frame.x && box.x + box.width <= Math.min(frame.x + frame.width, width) && box.y >= 0 && box.y + box.height <= height
      if (!inView) outside.push(names[i])
    }
    expect(outside).toEqual([])
  })
})
