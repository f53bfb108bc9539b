import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { card, cartLine, confirmOrder, eventually, openCounter, posted, shopProduct, startNewSale, toastWith, wedgeScan } from './support/counterPage'

/**
 * What the counter sells and shows against the fake server: prices the
 * catalogue sends unreadable or below zero are named on their cards and never
 * sold, a grouped price is read as the number it is; after an offline sale the
 * cards show the stock it left; and a sale the server refused keeps the badge
 * asking for attention after later replays went through.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

describe('prices from the catalogue', () => {
  it('are read as numbers; an unreadable or negative one is named on its card and cannot be added, scanned or sold', async () => {
    const table: [string, unknown, string][] = [
      ['Letters Tea', 'abc', 'Price not readable'],
      ['Empty Rusk', null, 'Price not readable'],
      ['NaN Nimco', 'NaN', 'Price not readable'],
      ['Huge Halwa', '1e400', 'Price not readable'],
      ['Negative Namak', -40, 'Price below zero'],
      ['Grouped Ghee', '1,250', 'Rs. 1,250'],
    ]
    const products = table.map(([name, price], i) => shopProduct(i + 1, name, price))
    const { server, page } = await openCounter(suite, products)

    for (const [name, , shown] of table) expect(await card(page, name).locator('.price').textContent()).toContain(shown)
    const letters = card(page, 'Letters Tea')
    await expect.poll(() => letters.getByRole('button', { name: 'Cannot Sell' }).isDisabled()).toBe(true)
    await letters.locator('h6').click()
    await toastWith(page, '"Letters Tea" has no readable selling price').waitFor()
    await wedgeScan(page, String(products[4].barcode))
    await toastWith(page, '"Negative Namak" has a selling price below zero').waitFor()
    await expect.poll(() => page.getByTestId('cart-item-count').textContent()).toBe('(0)')

    await page.getByTestId('pos-search').fill('Grouped')
    await card(page, 'Grouped Ghee').getByRole('button', { name: 'Add to Cart' }).click()
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    expect(posted(server, '/sales')).toHaveLength(1)
    expect(posted(server, '/sales')[0]).toMatchObject({ subtotal: 1250, items: [{ product_id: 6, unit_price: 1250 }] })
  })
})

describe('offline, the cards', () => {
  it('show the stock an offline sale left, so the last unit is not sold twice', async () => {
    const { page } = await openCounter(suite, [shopProduct(1, 'Last Jar of Honey', 900, { stock: 1 }), shopProduct(2, 'Rice 5 kg', 2450, { stock: 9 })])
    await page.context().setOffline(true)
    await card(page, 'Last Jar of Honey').getByRole('button', { name: 'Add to Cart' }).click()
    await card(page, 'Rice 5 kg').getByRole('button', { name: 'Add to Cart' }).click()
    await confirmOrder(page)
    await page.getByTestId('receipt-offline').waitFor()
    await startNewSale(page)

    await eventually(() => card(page, 'Last Jar of Honey').locator('.stock-badge').textContent()).toBe('0 left')
    await expect.poll(() => card(page, 'Rice 5 kg').locator('.stock-badge').textContent()).toBe('8 left')
    await expect.poll(() => card(page, 'Last Jar of Honey').getByRole('button', { name: 'Out of Stock' }).isDisabled()).toBe(true)
    await wedgeScan(page, 'SKU-1')
    await toastWith(page, 'Out of stock.').waitFor()
    await expect.poll(() => cartLine(page, 'Last Jar of Honey').count()).toBe(0)
  })
})

describe('the sync badge', () => {
  it('asks for attention while a refused sale waits, also after later replays went through', async () => {
    const { server, page } = await openCounter(suite, [shopProduct(1, 'Sooper Biscuits', 60)])
    const badge = page.getByTestId('sync-badge')
    await eventually(() => badge.textContent()).toContain('Online')
    server.override('POST', '/sync/bulk-transactions', (req) => ({
      status: 422,
      body: { error_type: 'VALIDATION', failed_item_key: req.body.sales[0].idempotency_key, message: 'The sale has an invalid price.', error: 'SYNC_ITEM_REJECTED' },
    }))

    await page.context().setOffline(true)
    await card(page, 'Sooper Biscuits').getByRole('button', { name: 'Add to Cart' }).click()
    await confirmOrder(page)
    await page.getByTestId('receipt-offline').waitFor()
    await startNewSale(page)
    await page.context().setOffline(false)
    await eventually(() => Promise.resolve(server.requestsTo('POST', '/sync/bulk-transactions').length)).toBe(1)
    await eventually(() => badge.textContent()).toContain('Needs Attention')

    // A later cycle goes through without an error: the refused sale still waits for the user.
    server.clearOverrides()
    await badge.click()
    await page.getByRole('button', { name: 'Sync Now' }).click()
    await eventually(() => page.getByTestId('sync-error').count()).toBe(0)
    await eventually(() => badge.textContent()).toContain('Needs Attention')
    await expect.poll(() => page.getByTestId('sync-count').textContent()).toBe('1')
    await expect.poll(() => page.getByTestId('sync-description').textContent()).toBe('Some transactions require review or network reconnection.')
  })
})
