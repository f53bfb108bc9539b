import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import type { FakeServer } from './fake-server/server'
import { openDemoCounter } from './support/demoStart'
import { card, confirmOrder, eventually, openCounter, posted, startNewSale, toastWith, wedgeScan } from './support/counterPage'

/**
 * A product sold in several packs or variations in one sale: each pack and
 * each variation keeps a line of its own, the stock test counts every line of
 * the product, and the sale says which variation each line sold, so the
 * server, the counter's "N left", the sales history and a restocking return
 * all follow that variation, online and through the offline outbox.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

const TEA = 'Gold Danedar Tea 900g'
const GHEE = 'Pure Desi Cow Ghee'
const lineTexts = (page: Page) => page.locator('[data-testid="cart-lines"] > li .sub-text').allTextContents()

type stock_row = { id: number; stock: number; variations?: { sku: string; stock: number }[] }
const productRow = (server: FakeServer, id: number) => (server.db.products as stock_row[]).find((p) => p.id === id)!
/** The ghee's stock on the server: the product's, then each variation's by SKU. */
function gheeOnServer(server: FakeServer): [number, Record<string, number>] {
  const ghee = productRow(server, 15)
  return [ghee.stock, Object.fromEntries(ghee.variations!.map((v) => [v.sku, v.stock]))]
}

/** The ghee's card on its own in the grid, which draws only the cards in view. */
async function showGhee(page: Page): Promise<void> {
  await page.getByTestId('pos-search').fill('Ghee')
  await card(page, GHEE).waitFor()
}

async function chooseVariation(page: Page, size: string, pack: string): Promise<void> {
  const ghee = card(page, GHEE)
  await ghee.locator('.attribute-toggle').first().click()
  await ghee.getByRole('option', { name: size, exact: true }).click()
  await ghee.locator('.attribute-toggle').nth(1).click()
  await ghee.getByRole('option', { name: pack, exact: true }).click()
}

/** Sets the card's quantity with its stepper (it starts at 1) and adds the chosen variation. */
async function addGhee(page: Page, size: string, quantity: number): Promise<void> {
  await chooseVariation(page, size, 'Tin')
  const ghee = card(page, GHEE)
  for (let i = 1; i < quantity; i += 1) await ghee.getByRole('button', { name: 'Increase quantity' }).click()
  await ghee.locator('.add-button').click()
}

describe('packs of one product at the counter', () => {
  it('a carton and single packs of the same tea are lines of their own, and the stock counts them all', async () => {
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    // Thirteen packs: one carton of twelve and one single.
    products.find((p) => p.id === 2)!.stock = 13
    suite.server.db.categories = categories
    const { server, page } = await openCounter(suite, products)

    await wedgeScan(page, '28964000100002')
    await toastWith(page, `Scanned: Added Carton (12 packs) (12 units of ${TEA}) to cart`).waitFor()
    await wedgeScan(page, '8964000100002')
    await toastWith(page, `Scanned: Added ${TEA} to cart`).waitFor()
    await eventually(() => lineTexts(page)).toEqual(['Carton (12 packs) | Qty: 12', 'Single Pack | Qty: 1'])

    // A fourteenth pack is refused, and neither line changes.
    await wedgeScan(page, '8964000100002')
    await toastWith(page, 'Only 13 units available.').waitFor()
    expect(await lineTexts(page)).toEqual(['Carton (12 packs) | Qty: 12', 'Single Pack | Qty: 1'])
    // 13 x 1,390 = 18,070; tax 1,807.
    await expect.poll(() => page.getByTestId('total-grand').textContent()).toBe('Rs 19,877')

    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    expect((posted(server, '/sales')[0] as { items: unknown[] }).items).toEqual([
      { product_id: 2, quantity: 12, pricing_mode: 'retail', unit_price: 1390, discount: 0, total: 16680 },
      { product_id: 2, quantity: 1, pricing_mode: 'retail', unit_price: 1390, discount: 0, total: 1390 },
    ])
    expect(productRow(server, 2).stock).toBe(0)
    await page.getByTestId('success-overlay').getByText('Carton (12 packs)').first().waitFor()
  })

  it('in the single-store demo, a carton scanned before a single pack of the same tea keeps its 24', async () => {
    const page = await openDemoCounter(suite, 'Single', 1366, 768)
    await wedgeScan(page, '896400200198')
    await toastWith(page, 'Scanned: Added Master Carton (24x450g)').waitFor()
    await wedgeScan(page, '896400200145')
    await eventually(() => lineTexts(page)).toEqual(['Master Carton (24x450g) | Qty: 24', 'Single Pack | Qty: 1'])
    await expect.poll(() => page.getByTestId('cart-item-count').textContent()).toBe('(25)')
  })
})

describe('variations of one product', () => {
  it('each size is a line of its own; the sale names it, and the server, the cards, the history and a return follow it', async () => {
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    suite.server.db.categories = categories
    const { server, page } = await openCounter(suite, products)
    await showGhee(page)

    // 1 kg x 2, 2.5 kg x 1, then 1 kg x 3 again.
    await addGhee(page, '1 kg', 2)
    await addGhee(page, '2.5 kg', 1)
    await addGhee(page, '1 kg', 3)
    await eventually(() => lineTexts(page)).toEqual(['1 kg / Tin | Qty: 5', '2.5 kg / Tin | Qty: 1'])
    // The 1 kg tins have 6: a second is refused against the 5 in the cart, whatever the 2.5 kg line holds.
    await addGhee(page, '1 kg', 2)
    await toastWith(page, 'Only 6 units available.').waitFor()

    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    const [sale] = posted(server, '/sales') as { items: Record<string, unknown>[] }[]
    expect(sale.items.map((l) => [l.quantity, l.variation_sku, l.variation_attributes])).toEqual([
      [5, 'MM-0015-1K-TN', { Size: '1 kg', Pack: 'Tin' }],
      [1, 'MM-0015-2K-TN', { Size: '2.5 kg', Pack: 'Tin' }],
    ])
    expect(gheeOnServer(server)).toEqual([24, { 'MM-0015-1K-TN': 1, 'MM-0015-1K-PC': 0, 'MM-0015-500-PC': 4, 'MM-0015-2K-TN': 1 }])

    // After a reload the cards read what the server holds.
    await page.reload()
    await showGhee(page)
    await chooseVariation(page, '2.5 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('1 left')
    await chooseVariation(page, '1 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('1 left')

    // The history lists each line's variation; a restocked return puts the tins back on that variation's shelf.
    await page.goto(`${server.url}/sales`)
    await page.getByTestId('sale-row').first().getByRole('button', { name: 'Return' }).click()
    const dialog = page.locator('#returnDialog')
    await eventually(() => dialog.getByTestId('return-line').locator('.line-sku').allTextContents()).toEqual([
      'SKU: MM-0015-1K-TN',
      'SKU: MM-0015-2K-TN',
    ])
    expect(await dialog.getByTestId('return-line').locator('.line-size').allTextContents()).toEqual(['1 kg / Tin', '2.5 kg / Tin'])
    await dialog.getByTestId('return-line').first().getByRole('button', { name: `More ${GHEE}` }).click()
    await dialog.getByTestId('return-line').first().getByRole('button', { name: `More ${GHEE}` }).click()
    await dialog.getByRole('button', { name: 'Confirm Return' }).click()
    await eventually(async () => gheeOnServer(server)).toEqual([26, { 'MM-0015-1K-TN': 3, 'MM-0015-1K-PC': 0, 'MM-0015-500-PC': 4, 'MM-0015-2K-TN': 1 }])
  })

  it('two sizes given the same SKU: the server and the cards lower the size sold, found by its values', async () => {
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    const ghee = products.find((p) => p.id === 15)!
    // The 1 kg and the 2.5 kg tins were both given the same SKU.
    for (const v of ghee.variations as { sku: string }[]) if (v.sku === 'MM-0015-1K-TN' || v.sku === 'MM-0015-2K-TN') v.sku = 'DUP-1'
    suite.server.db.categories = categories
    const { server, page } = await openCounter(suite, products)
    await showGhee(page)
    await chooseVariation(page, '2.5 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.product-sku').textContent()).toBe('SKU: DUP-1')
    await addGhee(page, '2.5 kg', 1)
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    const stock = () => (productRow(server, 15).variations as { stock: number }[]).map((v) => v.stock)
    // 1 kg tin, 1 kg pouch, 500 g pouch, 2.5 kg tin.
    expect(stock()).toEqual([6, 0, 4, 1])
    await startNewSale(page)
    await showGhee(page)
    await chooseVariation(page, '2.5 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('1 left')
    await chooseVariation(page, '1 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('6 left')
  })

  it('sold offline, a variation’s card shows what is left at once, and the replay lowers that variation on the server', async () => {
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    suite.server.db.categories = categories
    const { server, page } = await openCounter(suite, products)
    await eventually(() => page.getByTestId('sync-badge').textContent()).toContain('Online')

    await showGhee(page)
    await page.context().setOffline(true)
    await addGhee(page, '2.5 kg', 2)
    await confirmOrder(page)
    await page.getByTestId('receipt-offline').waitFor()
    await startNewSale(page)
    await showGhee(page)
    await chooseVariation(page, '2.5 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('0 left')
    await expect.poll(() => card(page, GHEE).getByRole('button', { name: 'Out of Stock' }).isDisabled()).toBe(true)
    // The other sizes keep theirs.
    await chooseVariation(page, '1 kg', 'Tin')
    await eventually(() => card(page, GHEE).locator('.stock-badge').textContent()).toBe('6 left')
    expect(server.requestsTo('POST', '/sales')).toEqual([])

    await page.context().setOffline(false)
    await eventually(async () => server.requestsTo('POST', '/sync/bulk-transactions').length).toBe(1)
    const [upload] = server.requestsTo('POST', '/sync/bulk-transactions').map((r) => r.body as { sales: { items: Record<string, unknown>[] }[] })
    expect(upload.sales[0].items.map((l) => [l.quantity, l.variation_sku, l.variation_attributes])).toEqual([
      ['2.000', 'MM-0015-2K-TN', { Size: '2.5 kg', Pack: 'Tin' }],
    ])
    expect(gheeOnServer(server)).toEqual([28, { 'MM-0015-1K-TN': 6, 'MM-0015-1K-PC': 0, 'MM-0015-500-PC': 4, 'MM-0015-2K-TN': 0 }])
  })
})

describe('sizes in the single-store demo', () => {
  const RICE = 'Sella Basmati Rice'
  const rice = (page: Page) => card(page, RICE)

  async function chooseSize(page: Page, size: string): Promise<void> {
    await rice(page).locator('.attribute-toggle').first().click()
    await rice(page).getByRole('option', { name: size, exact: true }).click()
  }

  async function addSize(page: Page, size: string, quantity: number): Promise<void> {
    await chooseSize(page, size)
    for (let i = 1; i < quantity; i += 1) await rice(page).getByRole('button', { name: 'Increase quantity' }).click()
    await rice(page).locator('.add-button').click()
  }

  async function showRice(page: Page): Promise<void> {
    await page.getByTestId('pos-search').fill('Sella Basmati')
    await rice(page).waitFor()
  }

  it('each size keeps its own stock: the counter shows what is left of it and the cart takes no more, and the reprint names the size', async () => {
    const page = await openDemoCounter(suite, 'Single', 1366, 768)
    // A product made in the inventory with 1 kg and 5 kg at 10 each.
    await page.goto(new URL('/inventry', page.url()).href)
    await page.getByRole('button', { name: 'Add New Product' }).first().click()
    const form = page.locator('#product-form-dialog')
    await form.getByLabel('Product Name').fill(RICE)
    await form.getByLabel('SKU / Code').fill('SBR')
    await form.getByLabel('Purchase Cost (PKR)').fill('250')
    await form.getByLabel('Selling Price (PKR)').fill('300')
    await form.getByLabel('Initial Stock').fill('20')
    await form.getByLabel('Product has variations (e.g., Size, Color, Pack)').check()
    await form.getByRole('button', { name: 'Add Attribute' }).click()
    await form.getByLabel('Attribute 1 name').fill('Size')
    await form.getByLabel('Attribute 1 values').fill('1 kg, 5 kg')
    await expect(form.getByLabel('Stock of 5 kg').inputValue()).resolves.toBe('10')
    await form.getByRole('button', { name: 'Save Product' }).click()
    await form.waitFor({ state: 'detached' })

    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    await showRice(page)
    await addSize(page, '1 kg', 2)
    await addSize(page, '5 kg', 1)
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    await startNewSale(page)

    // Each size shows what is left of it, with its own SKU.
    await showRice(page)
    await chooseSize(page, '1 kg')
    await eventually(() => rice(page).locator('.stock-badge').textContent()).toBe('8 left')
    await expect(rice(page).locator('.product-sku').textContent()).resolves.toBe('SKU: SBR-1KG')
    await chooseSize(page, '5 kg')
    await eventually(() => rice(page).locator('.stock-badge').textContent()).toBe('9 left')
    await expect(rice(page).locator('.product-sku').textContent()).resolves.toBe('SKU: SBR-5KG')

    // The cart takes what is left of each size, and no more.
    await addSize(page, '1 kg', 9)
    await toastWith(page, 'Only 8 units available.').waitFor()
    await addSize(page, '1 kg', 8)
    await addSize(page, '5 kg', 9)
    await eventually(() => lineTexts(page)).toEqual(['1 kg | Qty: 8', '5 kg | Qty: 9'])
    await addSize(page, '5 kg', 1)
    await toastWith(page, 'Only 9 units available.').waitFor()
    expect(await lineTexts(page)).toEqual(['1 kg | Qty: 8', '5 kg | Qty: 9'])

    // The sales history's reprint names the size of each line.
    await page.goto(new URL('/sales', page.url()).href)
    await page.getByTestId('sale-row').first().getByRole('button', { name: 'Reprint' }).click()
    const slip = page.getByTestId('reprint-slip')
    await eventually(() => slip.locator('.slip-item-size').allTextContents()).toEqual(['1 kg', '5 kg'])
  })
})
