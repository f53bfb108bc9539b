import { describe, expect, it } from 'vitest'
import type { BrowserContext, Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startSingleStoreDemo } from './support/demoStart'
import { storeSession } from './support/pageSession'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import type { FakeServer } from './fake-server/server'
import { outboxEntries } from './support/counterPage'

/**
 * The counter screen in Chromium against the fake server: browsing by search
 * and category chips, the address kept in step, a split-tender sale and the
 * body the server receives, an offline sale queued once; and a cash sale in
 * the single-store demo, with no server at all.
 */

const suite = browserSuite()
const SALESPERSON = seedUsers().find((u) => u.role === 'Salesperson')!

function stockShop(server: FakeServer): void {
  const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
  server.db.categories = categories
  server.db.products = products
}

async function openCounter(path = '/POS'): Promise<{ page: Page; context: BrowserContext }> {
  stockShop(suite.server)
  const page = await suite.freshPage()
  const context = page.context()
  await storeSession(context, suite.server, SALESPERSON)
  await page.goto(suite.server.url + path)
  await page.locator('.product-card').first().waitFor()
  return { page, context }
}

const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })
const cards = (page: Page) => page.locator('.product-card h6')
const lineOf = (page: Page, name: string) => page.locator('[data-testid="cart-lines"] > li', { hasText: name })
const pathOf = (page: Page) => {
  const url = new URL(page.url())
  return url.pathname + url.search
}

describe('browsing the catalogue', () => {
  it('lands on /POS?tab=sales without a new history entry, filters by search and chips, and keeps the address in step', async () => {
    const { page } = await openCounter('/pos')
    expect(pathOf(page)).toBe('/POS?tab=sales')
    const entries = await page.evaluate(() => history.length)
    await expect.poll(() => page.getByTestId('clock-time').textContent()).not.toBe('')

    // The inactive soap never shows; the chips follow the categories in order.
    await expect(page.locator('.category-chip').allInnerTexts()).resolves.toEqual([
      'All Products', 'Grocery', 'Beverages', 'Snacks', 'Household',
    ])
    const search = page.getByTestId('pos-search')
    await search.pressSequentially('soap')
    await page.getByText('No products found.').waitFor()
    await search.fill('')

    // A search through the second alternate barcode and the SKU, any case.
    await search.pressSequentially('mm-001')
    await eventually(() => cards(page).allTextContents()).toEqual([
      'Ultra White Washing Powder 1 kg', 'Lemon Dishwash Liquid 500ml', 'Silky Shine Shampoo 360ml',
      'Premium Dal Chana (loose)', 'Mango Nectar Juice 1 Litre', 'Pure Desi Cow Ghee',
    ])
    await page.waitForURL((url) => url.searchParams.get('search') === 'mm-001')
    await expect.poll(() => page.evaluate(() => history.length)).toBe(entries)

    await search.fill('')
    await search.press('Backspace')
    await page.waitForURL((url) => !url.searchParams.has('search'))
    await page.locator('.category-chip', { hasText: 'Beverages' }).click()
    await page.waitForURL((url) => url.searchParams.get('category') === 'Beverages')
    await expect.poll(() => page.evaluate(() => history.length)).toBe(entries + 1)
    await eventually(() => cards(page).allTextContents()).toEqual([
      'Gold Danedar Tea 900g', 'UHT Full Cream Milk 1 Litre', 'Rooh-e-Sharbat Syrup 800ml', 'Mango Nectar Juice 1 Litre',
    ])
    await page.goBack()
    await eventually(() => cards(page).count()).toBeGreaterThan(4)
    await expect.poll(() => page.locator('.category-chip.active').textContent()).toContain('All Products')
    // Entering without a tab replaced the entry: one step back is where the browser came from.
    await page.goBack()
    expect(page.url()).toBe('about:blank')
  })

  it('renders only the cards in view of a large catalogue', async () => {
    const { products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    const base = products[0]
    suite.server.db.products = Array.from({ length: 3000 }, (_, i) => ({ ...base, id: i + 1, name: `Item ${i + 1}`, sku: `BULK-${i + 1}` }))
    const page = await suite.freshPage()
    await storeSession(page.context(), suite.server, SALESPERSON)
    await page.goto(suite.server.url + '/POS')
    await page.locator('.product-card').first().waitFor()
    await expect.poll(() => page.locator('.product-card').count()).toBeLessThan(40)
    // Scrolled to the end, the last card is there and the first ones are gone.
    await page.getByTestId('product-grid').evaluate((grid) => grid.scrollTo(0, grid.scrollHeight))
    await page.locator('.product-card', { hasText: 'Item 3000' }).waitFor()
    await expect.poll(() => page.locator('.product-card', { hasText: /^Item 1$/ }).count()).toBe(0)
    await expect.poll(() => page.locator('.product-card').count()).toBeLessThan(40)
  })
})

describe('a sale at the counter', () => {
  it('rings up by search and chips, pays split tender, and the server gets the legs and totals', async () => {
    const { page } = await openCounter()
    const search = page.getByTestId('pos-search')

    // By search: two sugar packs from the card's stepper.
    await search.fill('sugar')
    const sugar = page.locator('.product-card', { hasText: 'Refined White Sugar' })
    await sugar.getByRole('button', { name: 'Increase quantity' }).click()
    await sugar.getByRole('button', { name: 'Add to Cart' }).click()
    // Only the label in force is read out: the other one stays in the button, hidden.
    await sugar.getByRole('button', { name: 'Added', exact: true }).waitFor()

    // By chip: the ghee in its 500 g pouch (the 1 kg pouch is sold out), and the juice at its wholesale price.
    await search.fill('')
    await page.locator('.category-chip', { hasText: 'Grocery' }).click()
    const ghee = page.locator('.product-card', { hasText: 'Pure Desi Cow Ghee' })
    await ghee.locator('.attribute-toggle').nth(1).click()
    await ghee.getByRole('option', { name: 'Pouch' }).click()
    await ghee.getByRole('button', { name: 'Out of Stock' }).waitFor()
    await ghee.locator('.attribute-toggle').first().click()
    await expect(ghee.getByRole('option').allInnerTexts()).resolves.toEqual(['1 kg', '500 g'])
    await ghee.getByRole('option', { name: '500 g' }).click()
    await expect(ghee.locator('.price').textContent()).resolves.toBe('Rs. 1,200')
    await ghee.click()
    await page.locator('.category-chip', { hasText: 'Beverages' }).click()
    await page.locator('.product-card', { hasText: 'Mango Nectar' }).click()
    await lineOf(page, 'Mango Nectar').getByRole('button', { name: 'Retail' }).click()

    await expect(lineOf(page, 'Ghee').locator('.sub-text').textContent()).resolves.toBe('500 g / Pouch | Qty: 1')
    // 165 x 2 + 1200 + 100 = 1630; tax 163; total 1793.
    await expect(page.getByTestId('total-grand').textContent()).resolves.toBe('Rs 1,793')
    await expect(page.getByTestId('cart-item-count').textContent()).resolves.toBe('(4)')

    await page.getByRole('button', { name: 'Split', exact: true }).click()
    const dialog = page.locator('#split-tender-dialog')
    await dialog.locator('#split-cash-applied').fill('1000')
    await dialog.locator('#split-cash-tendered').fill('1500')
    await dialog.getByRole('button', { name: /Pay Remaining/ }).click()
    await expect(dialog.getByTestId('split-change').textContent()).resolves.toBe('Change: Rs 500')
    await expect(dialog.getByTestId('split-settled').textContent()).resolves.toContain('Rs 1,793 / Rs 1,793')
    await dialog.getByRole('button', { name: 'Complete Split Sale' }).click()

    await page.getByTestId('success-overlay').waitFor()
    const [body] = suite.server.requestsTo('POST', '/sales').map((r) => r.body as Record<string, unknown>)
    expect(body).toMatchObject({
      payment_method: 'Split',
      subtotal: 1630,
      discount: 0,
      tax: 163,
      total: 1793,
      paid_amount: 1793,
      payments: [
        { payment_method: 'Cash', amount: 1000 },
        { payment_method: 'Online', amount: 793 },
      ],
      items: [
        { product_id: 4, quantity: 2, unit_price: 165, total: 330, pricing_mode: 'retail' },
        { product_id: 15, quantity: 1, unit_price: 1200, total: 1200, pricing_mode: 'retail' },
        { product_id: 14, quantity: 1, unit_price: 100, total: 100, pricing_mode: 'wholesale' },
      ],
    })
    expect(JSON.stringify(body)).not.toMatch(/tendered|1500/)
    const invoice = String((suite.server.db.sales as { invoice_number: string }[])[0].invoice_number)
    await page.getByTestId('success-overlay').getByText(invoice).first().waitFor()
  })

  it('offline, the sale is queued once in the outbox and the counter says so', async () => {
    const { page, context } = await openCounter()
    await page.locator('.product-card', { hasText: 'Gold Danedar Tea' }).click()
    await context.setOffline(true)
    await page.getByTestId('badge-offline').waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()

    expect(suite.server.requestsTo('POST', '/sales')).toEqual([])
    const outbox = await outboxEntries(page)
    expect(outbox).toHaveLength(1)
    expect(outbox[0]).toMatchObject({ type: 'sale', status: 'PENDING', payload: { total: 1529, payment_method: 'Cash' } })
    await expect(page.locator('[data-testid="cart-lines"] > li').count()).resolves.toBe(0)
  })
})

describe('a small screen', () => {
  it('at 1024x600 every card button and cart price reads in full', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage(1024, { height: 600 })
    await storeSession(page.context(), suite.server, SALESPERSON)
    await page.goto(suite.server.url + '/POS')
    await page.locator('.product-card').first().waitFor()
    await page.locator('.product-card', { hasText: 'Basmati' }).click()
    await page.getByTestId('pos-search').fill('dal chana')
    await page.locator('.product-card', { hasText: 'Dal Chana' }).click()
    await page.getByTestId('pos-search').fill('')
    await page.locator('.product-card', { hasText: 'Atta' }).waitFor()

    // Cut texts: a label wider than its button ("Add t…"), a price broken over two lines.
    const cut = await page.evaluate(() => {
      const found: string[] = []
      for (const button of document.querySelectorAll<HTMLElement>('.add-button')) {
        if (button.scrollWidth > button.clientWidth) found.push(button.innerText)
      }
      for (const button of document.querySelectorAll<HTMLElement>('.price-button')) {
        if (button.getClientRects().length > 0 && button.getBoundingClientRect().height > 2 * parseFloat(getComputedStyle(button).fontSize)) {
          found.push(button.innerText)
        }
      }
      return found
    })
    expect(cut).toEqual([])
  })
})

describe('the single-store demo', () => {
  it('sells from the welcome screen to a printed and shared receipt, with no server', async () => {
    const page = await suite.freshPage()
    await page.context().route('https://web.whatsapp.com/**', (route) => route.fulfill({ contentType: 'text/html', body: '<title>WhatsApp</title>' }))
    await page.route('**/api/v1/**', (route) => route.abort('connectionrefused'))
    // No share sheet, as on a desktop browser; every print is counted instead of opening a dialog.
    await page.addInitScript(() => {
      delete (Navigator.prototype as { share?: unknown }).share
      window.print = () => {
        const top = window.top as Window & { __prints?: boolean[] }
        top.__prints = [...(top.__prints ?? []), window !== window.top]
      }
    })
    const errors: string[] = []
    page.on('pageerror', (error) => errors.push(error.message))
    await startSingleStoreDemo(page, suite.server.url)
    await page.goto(suite.server.url + '/POS')
    await page.locator('.product-card').first().waitFor()

    // One item by search, one by a category chip.
    await page.getByTestId('pos-search').fill('danedar tea 450')
    await page.locator('.product-card', { hasText: 'Danedar Tea 450g' }).click()
    await lineOf(page, 'Danedar Tea 450g').waitFor()
    await page.getByTestId('pos-search').fill('')
    const chip = page.locator('.category-chip').nth(1)
    const category = (await chip.innerText()).trim()
    await chip.click()
    await page.waitForURL((url) => url.searchParams.get('category') === category)
    const picked = page.locator('.product-card:not(:has(button:disabled))').first()
    const pickedName = (await picked.locator('h6').innerText()).trim()
    await picked.click()
    await lineOf(page, pickedName).waitFor()

    // Split: part cash, the rest online.
    const total = Number((await page.getByTestId('total-grand').innerText()).replace(/[^0-9.]/g, ''))
    await page.getByRole('button', { name: 'Split', exact: true }).click()
    const dialog = page.locator('#split-tender-dialog')
    await dialog.locator('#split-cash-applied').fill('100')
    await dialog.getByRole('button', { name: /Pay Remaining/ }).click()
    await expect(dialog.locator('#split-online').inputValue()).resolves.toBe(String(total - 100))
    await dialog.getByRole('button', { name: 'Complete Split Sale' }).click()

    // The sandbox wraps the sale it records; the receipt shows the sandbox's own invoice number.
    const overlay = page.getByTestId('success-overlay')
    await overlay.waitFor()
    const receipt = page.locator('#invoiceArea')
    await expect(receipt.innerText()).resolves.toMatch(/INV-DEMO-/)
    const invoiceNumber = /INV-DEMO-[\w-]+/.exec(await receipt.innerText())![0]
    await expect(receipt.innerText()).resolves.toContain('SARVENDI GENERAL STORE')

    await overlay.getByRole('button', { name: 'Print Receipt' }).click()
    await expect.poll(() => page.evaluate(() => (window as { __prints?: boolean[] }).__prints ?? [])).toEqual([true])
    await expect.poll(() => page.locator('iframe').count(), { timeout: 10_000 }).toBe(0)

    const download = page.waitForEvent('download')
    await overlay.getByRole('button', { name: 'Share on WhatsApp' }).click()
    expect((await download).suggestedFilename()).toBe(`QIVO-Invoice-${invoiceNumber.replace(/[^A-Za-z0-9]/g, '')}.png`)

    await overlay.getByRole('button', { name: 'Start New Sale' }).click()
    await page.getByText('Select products to add them to the cart.').waitFor()
    expect(errors).toEqual([])
  })
})
