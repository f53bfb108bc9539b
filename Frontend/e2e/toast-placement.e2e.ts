import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { seedUsers } from './fake-server/routes/auth'
import { confirmOrder, eventually, shopProduct, startNewSale, wedgeScan } from './support/counterPage'
import { storeSession } from './support/pageSession'
import { answerConfirm, openInventory, rowOf, stockShop } from './support/inventoryPage'
import { cutApi, NO_REPLY } from './support/apiCut'

/**
 * Every screen's toasts look the same and stand where they cover neither the
 * menu, nor a control of the screen, nor the sale-completed dialog's check
 * mark and heading; each closes by itself and leaves nothing behind, also
 * over that dialog and with reduced motion.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const SIZES = [
  [1366, 768],
  [1024, 600],
] as const

/** What lies under the toast (looked through it, every 6 px) that it must not cover. */
function coveredByToast(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const toast = document.querySelector<HTMLElement>('.Toastify__toast')!
    const box = toast.getBoundingClientRect()
    const shield = document.querySelector<HTMLElement>('.Toastify')!
    shield.style.pointerEvents = 'none'
    toast.style.pointerEvents = 'none'
    const kept = 'a[href], button, input, select, textarea, [role="button"], .product-card, .main-sidebar, .done-mark, .done-title'
    const found = new Set<string>()
    for (let x = box.left; x <= box.right; x += 6) {
      for (let y = box.top; y <= box.bottom; y += 6) {
        const under = document.elementFromPoint(x, y)?.closest(kept)
        if (under) found.add(`${under.tagName.toLowerCase()}.${under.className} "${(under.textContent ?? '').trim().slice(0, 30)}"`)
      }
    }
    shield.style.pointerEvents = ''
    toast.style.pointerEvents = ''
    return [...found]
  })
}

/**
 * Records, every frame from now until `stopWatchingToasts`, each toast box
 * that does not lie whole inside the window, and each toast whose text is cut
 * inside its box.
 */
function watchToastBoxes(page: Page): Promise<void> {
  return page.evaluate(() => {
    const seen = { outside: [] as string[], frames: 0, stop: false }
    ;(window as unknown as { toastBoxes: typeof seen }).toastBoxes = seen
    const frame = () => {
      for (const toast of document.querySelectorAll<HTMLElement>('.Toastify__toast')) {
        seen.frames += 1
        const box = toast.getBoundingClientRect()
        const inside = box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight
        if (!inside || toast.scrollWidth > toast.clientWidth)
          seen.outside.push(`${Math.round(box.left)}..${Math.round(box.right)} x ${Math.round(box.top)}..${Math.round(box.bottom)} (${toast.className})`)
      }
      if (!seen.stop) requestAnimationFrame(frame)
    }
    requestAnimationFrame(frame)
  })
}

function stopWatchingToasts(page: Page): Promise<{ outside: string[]; frames: number }> {
  return page.evaluate(() => {
    const seen = (window as unknown as { toastBoxes: { outside: string[]; frames: number; stop: boolean } }).toastBoxes
    seen.stop = true
    return { outside: seen.outside, frames: seen.frames }
  })
}

const toastSaying = (page: Page, text: string) => page.locator('.Toastify__toast', { hasText: text })

/** The toast has closed by itself and no box of it is left on screen. */
async function goneWithoutTrace(page: Page): Promise<void> {
  await eventually(() => page.locator('.Toastify__toast').count()).toBe(0)
  const boxes = await page.locator('.Toastify__toast-container').evaluateAll((all) => all.map((c) => c.getBoundingClientRect().height))
  expect(boxes.every((height) => height === 0)).toBe(true)
}

describe('toasts', () => {
  it.each(SIZES)('at the counter and over the sale-completed dialog at %ix%i cover nothing and leave nothing behind', async (width, height) => {
    suite.server.db.products = [shopProduct(1, 'Tapal Danedar 950g', 1450), shopProduct(2, 'Sooper Biscuits', 60, { category: 'Snacks' })]
    const page = await suite.freshPage(width, { height })
    page.setDefaultTimeout(15_000)
    await page.emulateMedia({ reducedMotion: 'reduce' })
    await storeSession(page.context(), suite.server, OWNER)
    await page.goto(`${suite.server.url}/POS`)
    await page.locator('.product-card').first().waitFor()

    await wedgeScan(page, '8964000001')
    await wedgeScan(page, '8964000002')
    // One at a time: the second scan's toast took the first one's place.
    await toastSaying(page, 'Scanned: Added Sooper Biscuits to cart').waitFor()
    expect(await page.locator('.Toastify__toast').count()).toBe(1)
    expect(await coveredByToast(page)).toEqual([])

    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    await toastSaying(page, 'Sale completed successfully!').waitFor()
    expect(await page.locator('.Toastify__toast').count()).toBe(1)
    expect(await coveredByToast(page)).toEqual([])
    await goneWithoutTrace(page)
    await startNewSale(page)
  })

  it.each(SIZES)('on a back-office page at %ix%i stand clear of its buttons, its pager and the menu', async (width, height) => {
    stockShop(suite.server)
    const page = await suite.freshPage(width, { height })
    page.setDefaultTimeout(15_000)
    await page.emulateMedia({ reducedMotion: 'reduce' })
    await openInventory(page, suite.server)
    const row = rowOf(page, 'Gold Danedar Tea')
    answerConfirm(page, true)
    await row.getByTitle('Delete Product').click()
    await toastSaying(page, 'Product deleted from inventory.').waitFor()
    expect(await coveredByToast(page)).toEqual([])
    await goneWithoutTrace(page)
  })

  it.each(SIZES)('over a dialog at %ix%i stand whole inside the window, from their entrance to their exit', async (width, height) => {
    const page = await suite.freshPage(width, { height, reducedMotion: 'no-preference' })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), suite.server, OWNER)
    await page.goto(`${suite.server.url}/settings?tab=users`)
    await page.locator('[data-testid="staff-row"]').first().waitFor()
    await page.getByRole('button', { name: 'ADD USER' }).click()
    const dialog = page.locator('#staff-form-dialog')
    await dialog.getByLabel('Full Name').fill('Zoya Malik')
    await dialog.getByLabel('Email Address').fill('zoya@marlune.test')
    await dialog.locator('#staff-password').fill('Counter#Zoya-77')
    await dialog.locator('#staff-confirm').fill('Counter#Zoya-77')
    // The connection is gone: the save gets no reply, and the staff list it then reads to look for the account none either.
    await cutApi(page, 'no reply')

    await watchToastBoxes(page)
    await page.getByTestId('staff-save').click()
    const toast = toastSaying(page, NO_REPLY)
    await toast.waitFor()
    // Settled in its place: the entrance is over.
    await eventually(() => toast.evaluate((element) => /enter/.test(element.className))).toBe(false)
    await toast.locator('.Toastify__close-button').click()
    await goneWithoutTrace(page)
    const { outside, frames } = await stopWatchingToasts(page)
    expect(frames).toBeGreaterThan(0)
    expect(outside).toEqual([])
    await dialog.waitFor()
  })
})
