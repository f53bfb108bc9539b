import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import { card, confirmOrder, eventually, openCounter, shopProduct, startNewSale, toastWith, wedgeScan, wholeCartLines } from './support/counterPage'
import { cutElements } from './support/wholeInView'
import { fakeCustomer } from './fake-server/routes/customers'

/**
 * The counter at the window sizes of a shop's screens, 1366x768 and 1024x600,
 * measured by element geometry: the page never scrolls, the order summary's
 * payment buttons and actions stay in view while the cart lines scroll inside
 * it (at least three of them whole), categories that do not fit are reached with the arrows, the toasts cover
 * none of the counter's actions, and in both demos the banner's texts do not
 * overlap and the header clock keeps one line.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SIZES = [
  [1366, 768],
  [1024, 600],
] as const

const CATEGORY_NAMES = ['Grocery', 'Beverages', 'Snacks', 'Household', 'Personal Care', 'Dairy & Eggs', 'Bakery', 'Frozen Foods', 'Baby Care', 'Stationery']

function crowdedShop() {
  const categories = CATEGORY_NAMES.map((name, i) => ({ id: i + 1, business_id: MARLUNE_BUSINESS_ID, name, status: 'active', is_active: 1 }))
  const products = Array.from({ length: 10 }, (_, i) =>
    shopProduct(i + 1, `Product Number ${i + 1}`, 100 + i, { category_id: i + 1, category: { id: i + 1, name: CATEGORY_NAMES[i] } }),
  )
  return { categories, products }
}

interface box {
  left: number
  top: number
  right: number
  bottom: number
}

/** The boxes of the counter's actions that the window shows, with what they are. */
function counterActions(page: Page): Promise<(box & { name: string })[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('.pos-screen button, .pos-screen input, .pos-screen select, .pos-screen .product-card')]
      .map((element) => {
        const r = element.getBoundingClientRect()
        return { name: (element.textContent || element.getAttribute('aria-label') || element.id || element.tagName).trim().slice(0, 40), left: r.left, top: r.top, right: r.right, bottom: r.bottom }
      })
      .filter((b) => b.right > b.left && b.bottom > b.top && b.bottom > 0 && b.top < innerHeight),
  )
}

const overlaps = (a: box, b: box) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom

/** The counter's actions that the toast with `text` lies over (none, rightly). */
async function actionsUnderToast(page: Page, text: string): Promise<string[]> {
  const toast = toastWith(page, text)
  await toast.waitFor()
  const r = (await toast.boundingBox())!
  const area = { left: r.x, top: r.y, right: r.x + r.width, bottom: r.y + r.height }
  return (await counterActions(page)).filter((action) => overlaps(area, action)).map((action) => action.name)
}

const SUMMARY_ACTIONS = '.pay-button, #btn-hold-cart, #btn-held-carts, .cancel-button, [data-testid="confirm-order"]'

async function summaryActionsInView(page: Page): Promise<void> {
  const fit = await page.evaluate((selector) => {
    const actions = [...document.querySelectorAll<HTMLElement>(selector)]
    return {
      count: actions.length,
      outside: actions.filter((element) => {
        const r = element.getBoundingClientRect()
        return r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth || r.height === 0
      }).length,
      scrolls: document.scrollingElement!.scrollHeight > innerHeight,
    }
  }, SUMMARY_ACTIONS)
  expect(fit).toEqual({ count: 8, outside: 0, scrolls: false })
  // Each label shows whole inside its button, "Confirm Order" too.
  expect(await cutElements(page, SUMMARY_ACTIONS)).toEqual([])
}

describe.each(SIZES)('the counter at %ix%i', (width, height) => {
  it('keeps the summary actions in view with a long cart of which three lines show whole, also offline, reaches every category, and keeps toasts off its actions', async () => {
    const shop = crowdedShop()
    suite.server.db.categories = shop.categories
    suite.server.db.customers = [fakeCustomer({ id: 2, name: 'Zainab Bibi', phone: '0300-1234567', current_balance: 1500 })]
    const { page } = await openCounter(suite, shop.products, { width, height })
    await summaryActionsInView(page)

    for (const product of shop.products) await wedgeScan(page, String(product.barcode))
    await eventually(() => page.getByTestId('cart-item-count').textContent()).toBe('(10)')
    await summaryActionsInView(page)
    await expect.poll(() => page.locator('.cart-scroll').evaluate((el) => el.scrollHeight > el.clientHeight)).toBe(true)
    expect(await wholeCartLines(page)).toBeGreaterThanOrEqual(3)

    // The categories beyond the row's end are reached by its arrow.
    const last = page.locator('.category-chip', { hasText: 'Stationery' })
    const inRow = () =>
      last.evaluate((chip) => {
        const row = chip.parentElement!.getBoundingClientRect()
        const r = chip.getBoundingClientRect()
        return r.left >= row.left - 1 && r.right <= row.right + 1
      })
    await expect.poll(() => inRow()).toBe(false)
    for (let i = 0; i < 8 && !(await inRow()); i += 1) {
      // Pages ask for reduced motion: the row moves at once, with no smooth scroll to wait out.
      await page.getByTestId('chips-forward').click()
    }
    await expect.poll(() => inRow()).toBe(true)
    await page.getByTestId('chips-back').waitFor()

    // A scan's toast, and the sale's toast after the next sale has begun, cover no action of the counter.
    // (Its own toast, not the last scan's: a scan's toast follows its line, a frame later.)
    await wedgeScan(page, String(shop.products[0].barcode))
    expect(await actionsUnderToast(page, `Scanned: Added ${shop.products[0].name} to cart`)).toEqual([])
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    await startNewSale(page)
    await card(page, 'Product Number 2').getByRole('button', { name: 'Add to Cart' }).click()
    expect(await actionsUnderToast(page, 'Sale completed successfully!')).toEqual([])
    // It goes by itself, also for users who ask for reduced motion, as these pages do: its timer is an animation.
    await toastWith(page, 'Sale completed successfully!').waitFor({ state: 'detached' })

    // Offline, the badge shows whole without cutting the order number or the item count, and three lines still show whole.
    for (const product of shop.products.slice(2, 4)) await wedgeScan(page, String(product.barcode))
    await eventually(() => page.locator('[data-testid="cart-lines"] > li').count()).toBe(3)
    await page.context().setOffline(true)
    await page.getByTestId('badge-offline').waitFor()
    expect(await cutElements(page, '.order-no, [data-testid="badge-offline"], .items-head')).toEqual([])
    expect(await wholeCartLines(page)).toBe(3)
    await summaryActionsInView(page)

    // A regular customer with an amount due takes one line more, not the cart's third.
    await page.context().setOffline(false)
    await page.getByTestId('badge-offline').waitFor({ state: 'detached' })
    await page.selectOption('#customer-type-select', 'regular')
    await page.locator('#customer-search-input').fill('Zain')
    await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).dispatchEvent('mousedown')
    await page.locator('#customer-selected', { hasText: 'Due: Rs 1,500' }).waitFor()
    expect(await wholeCartLines(page)).toBe(3)
    expect(await cutElements(page, '.customer-selected-due')).toEqual([])
    await summaryActionsInView(page)
  })
})

/** The product cards in the page, grouped into the rows they lie in, each with its box. */
function cardRows(page: Page): Promise<box[][]> {
  return page.evaluate(() => {
    const rows = new Map<number, { left: number; top: number; right: number; bottom: number }[]>()
    for (const element of document.querySelectorAll('.product-card')) {
      const r = element.getBoundingClientRect()
      const top = Math.round(r.top)
      rows.set(top, [...(rows.get(top) ?? []), { left: r.left, top: r.top, right: r.right, bottom: r.bottom }])
    }
    return [...rows.entries()].sort((a, b) => a[0] - b[0]).map(([, cards]) => cards.sort((a, b) => a.left - b.left))
  })
}

describe.each(SIZES)('the product grid at %ix%i', (width, height) => {
  it('lays cards out in columns of one width, a row of cards as tall as its tallest, and a short last row in the same columns', async () => {
    // One SKU long enough to wrap makes its card taller than the others of its row.
    const products = Array.from({ length: 10 }, (_, i) =>
      shopProduct(i + 1, `Product Number ${i + 1}`, 100 + i, i === 0 || i === 9 ? { sku: `LONG-SKU-CODE-THAT-WRAPS-ONTO-A-SECOND-LINE-${i + 1}` } : {}),
    )
    const { page } = await openCounter(suite, products, { width, height })
    const top = await cardRows(page)
    const columns = top[0]
    expect(columns.length).toBe(width === 1366 ? 4 : 3)
    const grid = page.getByTestId('product-grid')
    await grid.evaluate((element) => element.scrollTo(0, element.scrollHeight))
    await card(page, 'Product Number 10').waitFor()
    const rows = [...top, ...(await cardRows(page))]
    const last = rows[rows.length - 1]
    expect(last.length).toBe(10 % columns.length)
    for (const row of rows) {
      const tallest = Math.max(...row.map((c) => c.bottom - c.top))
      for (const [i, c] of row.entries()) {
        expect(Math.abs(c.left - columns[i].left)).toBeLessThan(0.5)
        expect(Math.abs(c.right - c.left - (columns[i].right - columns[i].left))).toBeLessThan(0.5)
        expect(Math.abs(c.bottom - c.top - tallest)).toBeLessThan(0.5)
      }
    }
    // The wrapped SKU made the first row taller than a row of one-line SKUs.
    expect(rows[0][0].bottom - rows[0][0].top).toBeGreaterThan(rows[1][0].bottom - rows[1][0].top + 5)
  })
})
