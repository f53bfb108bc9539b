import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import {
  answerConfirm, eventually, figure, notice, openInventory, rowNames, rowOf, saleElsewhere, scanAnywhere, serverProduct, shot, stockShop,
} from './support/inventoryPage'

/**
 * The inventory page's products against the fake REST server: the figures,
 * column filters and sort with a stock preset from the address; a quick
 * restock that builds on a sale made elsewhere meanwhile; deletion that asks
 * first and reports the server's refusal.
 */

const suite = browserSuite()
const TEA = 2

describe('the product grid', () => {
  it('shows the figures, filters and sorts, and clears the low-stock preset the address brought', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server, '/inventry?tab=products&filter=low')

    // The preset: only the two products at or under their minimum; the figures count the whole catalogue.
    await eventually(() => rowNames(page)).toEqual(['Lemon Dishwash Liquid 500ml', 'Rooh-e-Sharbat Syrup 800ml'])
    await expect(page.getByTestId('shown-count').innerText()).resolves.toBe('2 items shown')
    await expect.poll(() => Promise.all(['total', 'on-hand', 'in-stock', 'low-stock', 'out-of-stock', 'assets', 'categories', 'brands'].map((k) => figure(page, k).innerText())))
      .toEqual(['16', '1,065.5', '14', '2', '0', 'PKR 394,105.00', '6', '2'])
    await expect(rowOf(page, 'Rooh-e-Sharbat').locator('.stock-short').innerText()).resolves.toBe('4 pcs')
    await shot(page, 'products-low-stock')

    await page.getByRole('button', { name: 'Clear Filters' }).click()
    await page.waitForURL((url) => url.pathname + url.search === '/inventry?tab=products')
    await eventually(() => page.getByTestId('table-footer').innerText()).toBe('Showing 16 of 16 products')
    await eventually(async () => (await rowNames(page)).slice(0, 3)).toEqual([
      'Bombay Biryani Masala 50g', 'Canola Cooking Oil 1 Litre Pouch', 'Chakki Whole Wheat Atta 10 kg',
    ])

    // A text found only in a barcode, then a subcategory in the category filter, then a sort.
    const byName = page.getByPlaceholder('Filter Name / SKU...')
    await byName.fill('8964000100005')
    await eventually(() => rowNames(page)).toEqual(['UHT Full Cream Milk 1 Litre'])
    await byName.fill('')
    await page.getByLabel('Filter by category').selectOption('Tea')
    await eventually(() => rowNames(page)).toEqual(['Gold Danedar Tea 900g'])
    await page.getByLabel('Filter by category').selectOption('Beverages')
    await page.getByLabel('Sort products').selectOption('price_high')
    await eventually(() => rowNames(page)).toEqual([
      'Gold Danedar Tea 900g', 'Rooh-e-Sharbat Syrup 800ml', 'UHT Full Cream Milk 1 Litre', 'Mango Nectar Juice 1 Litre',
    ])
    await page.getByLabel('Filter by margin').selectOption('lt15')
    await eventually(() => rowNames(page)).toEqual(['UHT Full Cream Milk 1 Litre'])
    await expect(rowOf(page, 'UHT Full Cream Milk').locator('td').nth(5).innerText()).resolves.toBe('12.1%')
    await page.getByTitle('Reset filters').click()
    await eventually(() => page.getByTestId('shown-count').innerText()).toBe('16 items shown')
    await expect.poll(() => page.getByLabel('Sort products').inputValue()).toBe('name_asc')
  })

  it('keeps only the rows in view in the page for a large catalogue', async () => {
    stockShop(suite.server)
    const [base] = suite.server.db.products as Record<string, unknown>[]
    suite.server.db.products = Array.from({ length: 5000 }, (_, i) => ({ ...base, id: i + 1, name: `Item ${String(i + 1).padStart(4, '0')}`, sku: `BULK-${i + 1}`, barcode: `B${i + 1}` }))
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    await eventually(() => page.getByTestId('table-footer').innerText()).toBe('Showing 5000 of 5000 products')
    await expect.poll(() => page.locator('.product-row').count()).toBeLessThan(30)
    await page.getByTestId('product-table').evaluate((table) => table.scrollTo(0, table.scrollHeight))
    await rowOf(page, 'Item 5000').waitFor()
    await expect.poll(() => page.locator('.product-row').count()).toBeLessThan(30)
  })
})

describe('quick restock', () => {
  it('adds to the stock the server has after a sale made elsewhere, and a scan afterwards presses nothing', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    await rowOf(page, 'Gold Danedar Tea').waitFor()

    await saleElsewhere(suite.server, TEA, 3, 1390)
    await rowOf(page, 'Gold Danedar Tea').getByTitle('Quick Restock').click()
    const dialog = page.locator('#quick-restock-dialog')
    await expect(dialog.innerText()).resolves.toContain('Current Stock: 60 pcs')
    await dialog.getByLabel('Quantity to Add').fill('12')
    await dialog.getByLabel('Unit Cost (PKR)').fill('')
    await shot(page, 'quick-restock')
    await dialog.getByRole('button', { name: 'Confirm Restock' }).click()

    await eventually(() => notice(page).innerText()).toBe(
      'Restocked 12 units for Gold Danedar Tea 900g! The stock had changed to 57 pcs since it was shown; it is now 69 pcs.',
    )
    await dialog.waitFor({ state: 'detached' })
    expect(serverProduct(suite.server, TEA)).toMatchObject({ stock: 69, cost_price: 1180 })
    await expect(rowOf(page, 'Gold Danedar Tea').locator('td').nth(6).innerText()).resolves.toBe('69 pcs')
    await eventually(() => notice(page).count()).toBe(0)

    // A scanner's code and Enter now go nowhere: no button kept the focus to be pressed again.
    const writes = suite.server.requests.length
    await scanAnywhere(page, '8964000100002')
    await settled(page, suite.server)
    await expect.poll(() => page.locator('[role="dialog"]').count()).toBe(0)
    expect(suite.server.requests.length).toBe(writes)
  })

  it('does nothing for a quantity of 0 and keeps the dialog when the server refuses', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    // Below the rows in view: the name filter brings it up.
    await page.getByPlaceholder('Filter Name / SKU...').fill('sugar')
    await rowOf(page, 'Refined White Sugar').getByTitle('Quick Restock').click()
    const dialog = page.locator('#quick-restock-dialog')
    await dialog.getByLabel('Quantity to Add').fill('0')
    await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/products/4')).toEqual([])

    suite.server.override('POST', '/products/:id', () => ({ status: 422, body: { message: 'Stock is locked while counting.' } }))
    await dialog.getByLabel('Quantity to Add').fill('5')
    await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
    await eventually(() => notice(page).innerText()).toBe('Stock is locked while counting.')
    await expect.poll(() => dialog.isVisible()).toBe(true)
    expect(serverProduct(suite.server, 4).stock).toBe(120)
  })
})

describe('deleting a product', () => {
  it('asks first, reports the server refusing it, and drops the row when it is deleted', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    // Far down the list: the name filter brings it into the rows shown.
    await page.getByPlaceholder('Filter Name / SKU...').fill('shampoo')
    const row = rowOf(page, 'Silky Shine Shampoo')
    await row.waitFor()

    const asked = answerConfirm(page, false)
    await row.getByTitle('Delete Product').click()
    await eventually(async () => asked).toEqual(['Delete "Silky Shine Shampoo 360ml" from inventory?'])
    expect(suite.server.requestsTo('DELETE', '/products/12')).toEqual([])

    // The delete button let go of the focus: a scan's Enter does not ask again.
    const askedAgain: string[] = []
    const dismiss = (dialog: { message(): string; dismiss(): Promise<void> }) => {
      askedAgain.push(dialog.message())
      void dialog.dismiss()
    }
    page.on('dialog', dismiss)
    await scanAnywhere(page, '8964000100012')
    await settled(page, suite.server)
    page.off('dialog', dismiss)
    expect(askedAgain).toEqual([])

    suite.server.override('DELETE', '/products/:id', () => ({ status: 422, body: { message: 'This product has sales and cannot be deleted.' } }))
    answerConfirm(page, true)
    await row.getByTitle('Delete Product').click()
    await eventually(() => notice(page).innerText()).toBe('This product has sales and cannot be deleted.')
    await expect.poll(() => row.count()).toBe(1)

    suite.server.clearOverrides()
    answerConfirm(page, true)
    await row.getByTitle('Delete Product').click()
    await eventually(() => notice(page).innerText()).toBe('Product deleted from inventory.')
    await row.waitFor({ state: 'detached' })
    await expect(figure(page, 'total').innerText()).resolves.toBe('15')
  })
})
