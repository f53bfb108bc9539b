import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { card, cartLine, confirmOrder, eventually, openCounter, quantityOf, shopProduct, wedgeScan } from './support/counterPage'

/**
 * A keyboard-wedge scanner types its code and Enter into whatever holds the
 * focus. After every action of the counter (a card's Add to Cart, a cart line
 * changed, a category or payment chosen, a sale started anew, a dialog or the
 * receipt closed) the next scan must reach the search field and add the
 * scanned product, and never press the button last used. Dialogs open on their
 * first field and keep Tab inside.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const TEA = shopProduct(1, 'Tapal Danedar 950g', 1450, { category: 'Grocery' })
const BISCUITS = shopProduct(2, 'Sooper Biscuits', 60, { category: 'Snacks' })

const focusedId = (page: Page) => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset?.testid ?? document.activeElement?.id ?? '')

/** After `act`, a scan of the biscuits adds exactly one packet and leaves the tea as the action left it. */
async function scanAfter(page: Page, act: () => Promise<void>): Promise<void> {
  await act()
  const tea = await quantityOf(page, 'Tapal Danedar')
  const biscuits = await quantityOf(page, 'Sooper Biscuits')
  await wedgeScan(page, String(BISCUITS.barcode))
  await eventually(() => quantityOf(page, 'Sooper Biscuits')).toBe(biscuits + 1)
  await expect.poll(() => quantityOf(page, 'Tapal Danedar')).toBe(tea)
  await expect.poll(() => focusedId(page)).toBe('pos-search')
}

async function emptyCart(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Cancel' }).click()
  await eventually(() => page.getByTestId('cart-item-count').textContent()).toBe('(0)')
}

describe('a scan right after an action of the counter', () => {
  it('reaches the search field after the catalogue and cart actions', async () => {
    const { page } = await openCounter(suite, [TEA, BISCUITS])
    // The counter opens ready for a scan.
    await expect.poll(() => focusedId(page)).toBe('pos-search')
    await scanAfter(page, async () => undefined)

    const teaCard = card(page, 'Tapal Danedar')
    await scanAfter(page, () => teaCard.getByRole('button', { name: 'Add to Cart' }).click())
    await scanAfter(page, () => teaCard.getByRole('button', { name: 'Increase quantity' }).click())
    await scanAfter(page, () => cartLine(page, 'Tapal Danedar').getByRole('button', { name: 'Increase quantity' }).click())
    await scanAfter(page, () => cartLine(page, 'Tapal Danedar').getByRole('button', { name: 'Remove item' }).click())
    await scanAfter(page, () => page.locator('.category-chip', { hasText: 'Snacks' }).click())
    await scanAfter(page, () => page.locator('.pay-button', { hasText: 'Online' }).click())
    await scanAfter(page, () => emptyCart(page))
  })

  it('reaches the search field after a dialog or the receipt closes; dialogs open on their first field and keep Tab inside', async () => {
    const { page } = await openCounter(suite, [TEA, BISCUITS])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()

    // The price override: its first field has the focus, Tab goes round inside, Escape closes it.
    await cartLine(page, 'Tapal Danedar').getByTitle('Override selling price').click()
    const override = page.locator('#price-override-dialog')
    await override.waitFor()
    await expect.poll(() => focusedId(page)).toBe('override-new-price')
    for (let i = 0; i < 12; i += 1) await page.keyboard.press('Tab')
    await expect.poll(() => page.evaluate(() => !!document.activeElement?.closest('#price-override-dialog'))).toBe(true)
    await scanAfter(page, async () => {
      await page.keyboard.press('Escape')
      await override.waitFor({ state: 'detached' })
    })

    await scanAfter(page, async () => {
      await page.locator('#btn-held-carts').click()
      await page.locator('#held-carts-dialog').waitFor()
      await page.locator('#held-carts-dialog').getByRole('button', { name: 'Close', exact: true }).last().click()
    })

    await scanAfter(page, async () => {
      await page.locator('#customer-type-select').selectOption('regular')
      await page.locator('#btn-customer-new').click()
      await page.locator('#quick-add-customer-dialog').waitFor()
      await expect.poll(() => focusedId(page)).toBe('quick-add-name')
      await page.locator('#quick-add-customer-dialog').getByRole('button', { name: 'Cancel' }).click()
      await page.locator('#customer-type-select').selectOption('walk_in')
    })

    // A sale: the receipt holds the focus itself, so a scan's Enter prints nothing; closing it starts the next sale.
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('success-overlay')
    await scanAfter(page, async () => {
      await page.getByRole('button', { name: 'Start New Sale' }).click()
      await page.getByTestId('success-overlay').waitFor({ state: 'detached' })
    })
    await expect.poll(() => quantityOf(page, 'Tapal Danedar')).toBe(0)
  })
})

const lineNames = (page: Page) => page.locator('[data-testid="cart-lines"] > li .line-name').allTextContents()
const insideReceipt = (page: Page) => page.evaluate(() => !!document.activeElement?.closest('[data-testid="success-overlay"]'))

describe('at a cashier’s pace', () => {
  it('thirty scans typed back to back each land once, in the order scanned', async () => {
    const items = Array.from({ length: 30 }, (_, i) => shopProduct(101 + i, `Rush Item ${String(i + 1).padStart(2, '0')}`, 40 + i))
    const { page } = await openCounter(suite, items)
    await expect.poll(() => focusedId(page)).toBe('pos-search')
    for (const item of items) await wedgeScan(page, String(item.barcode))
    await eventually(() => page.locator('[data-testid="cart-lines"] > li').count()).toBe(30)
    expect(await lineNames(page)).toEqual(items.map((item) => item.name))
    for (const item of items) expect(await quantityOf(page, String(item.name))).toBe(1)
    expect(await page.getByTestId('pos-search').inputValue()).toBe('')
  })

  it('the receipt screen keeps the keyboard after printing, and a scan on it starts the next sale with the scanned item', async () => {
    const { page } = await openCounter(suite, [TEA, BISCUITS])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    await confirmOrder(page)
    const overlay = page.getByTestId('success-overlay')
    await overlay.waitFor()

    // Printed (or the dialog cancelled): Tab stays among the receipt's actions, Escape closes it.
    await overlay.getByRole('button', { name: 'Print Receipt' }).click()
    await page.locator('iframe').waitFor({ state: 'detached' })
    for (let i = 0; i < 6; i += 1) {
      await page.keyboard.press('Tab')
      expect(await insideReceipt(page)).toBe(true)
    }
    await page.keyboard.press('Escape')
    await overlay.waitFor({ state: 'detached' })
    await expect.poll(() => focusedId(page)).toBe('pos-search')

    // The next sale's receipt, printed too; then a scan on it.
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    await confirmOrder(page)
    await overlay.waitFor()
    await overlay.getByRole('button', { name: 'Print Receipt' }).click()
    await page.locator('iframe').waitFor({ state: 'detached' })
    await wedgeScan(page, String(BISCUITS.barcode))
    await overlay.waitFor({ state: 'detached' })
    await eventually(() => lineNames(page)).toEqual(['Sooper Biscuits'])
    expect(await quantityOf(page, 'Sooper Biscuits')).toBe(1)
    expect(new URL(page.url()).pathname).toBe('/POS')
    await expect.poll(() => focusedId(page)).toBe('pos-search')
    expect(await page.getByTestId('pos-search').inputValue()).toBe('')
  })
})
