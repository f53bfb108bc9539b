import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { eventually, notice, openInventory, rowOf, saleElsewhere, serverProduct, shot, stockShop } from './support/inventoryPage'

/**
 * The product form against the fake REST server: a new product with a
 * carton barcode and size variations, then sold at the counter by scanning
 * the carton code; an edit that keeps a sale made meanwhile and refuses a
 * SKU another product uses, keeping what was typed.
 */

const suite = browserSuite()
const TEA = 2
const form = (page: Page) => page.locator('#product-form-dialog')

// The flow walks the form and then the counter: a busy machine gets two minutes for it.
describe('a new product', { timeout: 120_000 }, () => {
  it('is created with variations and a carton barcode, and sells at the counter by scanning the carton code', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server, '/inventry?tab=products&action=add')
    const dialog = form(page)
    await dialog.getByText('Add New Inventory Product').waitFor()
    await expect(dialog.getByLabel('SKU / Code').inputValue()).resolves.toMatch(/^SKU-\d{4}$/)

    await dialog.getByLabel('Product Name').fill('Zafrani Chai Tin')
    await dialog.getByLabel('SKU / Code').fill('ZCT-1')
    await dialog.getByLabel('Category', { exact: true }).selectOption('Beverages')
    await dialog.getByLabel('Brand').selectOption('Pelaro')
    await dialog.getByLabel('Purchase Cost (PKR)').fill('400')
    await dialog.getByLabel('Selling Price (PKR)').fill('550')
    await expect(dialog.getByTestId('form-margin').innerText()).resolves.toBe('27.3% Profit')
    await dialog.getByLabel('Initial Stock').fill('24')

    // The tea's own barcode is refused; the carton code goes in with Enter, as a scanner sends it.
    const barcode = dialog.getByPlaceholder('Enter alternate barcode...')
    await barcode.fill('8964000100002')
    await dialog.getByRole('button', { name: '+ Add Barcode' }).click()
    await eventually(() => notice(page).innerText()).toBe('Barcode 8964000100002 is already used by Gold Danedar Tea 900g.')
    await barcode.fill('CTN-ZCT-12')
    await barcode.press('Enter')
    await expect(dialog.getByTestId('alternate-barcodes').innerText()).resolves.toContain('CTN-ZCT-12')
    await expect(barcode.inputValue()).resolves.toBe('')

    await dialog.getByLabel('Product has variations (e.g., Size, Color, Pack)').check()
    await dialog.getByRole('button', { name: 'Add Attribute' }).click()
    await dialog.getByLabel('Attribute 1 name').fill('Size')
    await dialog.getByLabel('Attribute 1 values').fill('Small, Large')
    const matrix = dialog.getByTestId('variation-matrix')
    await expect(matrix.locator('tbody td.variant').allInnerTexts()).resolves.toEqual(['Small', 'Large'])
    await expect(dialog.getByLabel('SKU of Large').inputValue()).resolves.toBe('ZCT-1-LARG')
    await dialog.getByLabel('Price of Large').fill('900')
    await shot(page, 'product-form-new')
    await dialog.getByRole('button', { name: 'Save Product' }).click()

    await eventually(() => notice(page).innerText()).toBe('Product added to inventory successfully!')
    await dialog.waitFor({ state: 'detached' })
    await page.waitForURL((url) => url.pathname + url.search === '/inventry?tab=products')
    const created = (suite.server.db.products as Record<string, unknown>[]).find((p) => p.name === 'Zafrani Chai Tin')!
    expect(created).toMatchObject({
      sku: 'ZCT-1', barcode: 'ZCT-1', selling_price: 550, cost_price: 400, stock: 24, alternate_barcodes: ['CTN-ZCT-12'], has_variations: 1,
      category: { name: 'Beverages' }, brand: { name: 'Pelaro' },
      attributes: [{ name: 'Size', values: ['Small', 'Large'] }],
      variations: [
        { sku: 'ZCT-1-SMAL', attributes: { Size: 'Small' }, price: 550, stock: 10 },
        { sku: 'ZCT-1-LARG', attributes: { Size: 'Large' }, price: 900, stock: 10 },
      ],
    })

    // At the counter the carton code finds it.
    await page.goto(suite.server.url + '/POS')
    await page.locator('.product-card').first().waitFor()
    const search = page.getByTestId('pos-search')
    await search.fill('CTN-ZCT-12')
    await search.press('Enter')
    const line = page.locator('[data-testid="cart-lines"] > li', { hasText: 'Zafrani Chai Tin' })
    await line.waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()
    const [sale] = suite.server.requestsTo('POST', '/sales').map((r) => r.body as { items: { product_id: unknown }[] })
    expect(sale.items.map((item) => item.product_id)).toEqual([created.id])
  })
})

describe('an edited product', () => {
  it("keeps a sale made meanwhile, refuses another product's SKU and keeps what was typed", async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    await rowOf(page, 'Gold Danedar Tea').getByTitle('View Details').click()
    const details = page.locator('#product-details-dialog')
    await expect(details.innerText()).resolves.toMatch(/Current Stock:\s*60 pcs/)
    await details.getByRole('button', { name: 'Edit Product' }).click()

    const dialog = form(page)
    await dialog.getByText('Edit Inventory Product').waitFor()
    await saleElsewhere(suite.server, TEA, 5, 1390)
    await dialog.getByLabel('Product Name').fill('Gold Danedar Tea 950g')
    await dialog.getByLabel('SKU / Code').fill('MM-0005')
    await dialog.getByRole('button', { name: 'Update Product' }).click()
    await eventually(() => notice(page).innerText()).toBe('SKU MM-0005 is already used by UHT Full Cream Milk 1 Litre.')
    await expect(dialog.getByLabel('Product Name').inputValue()).resolves.toBe('Gold Danedar Tea 950g')
    expect(suite.server.requestsTo('POST', '/products/2')).toEqual([])

    await dialog.getByLabel('SKU / Code').fill('MM-0002')
    await dialog.getByRole('button', { name: 'Update Product' }).click()
    await eventually(() => notice(page).innerText()).toBe(
      'Product updated successfully! The stock had changed to 55 pcs since the form opened (it showed 60 pcs); that figure was kept.',
    )
    await dialog.waitFor({ state: 'detached' })
    expect(serverProduct(suite.server, TEA)).toMatchObject({ name: 'Gold Danedar Tea 950g', sku: 'MM-0002', stock: 55 })
    await eventually(() => rowOf(page, 'Gold Danedar Tea 950g').locator('td').nth(6).innerText()).toBe('55 pcs')
  })

  it('refuses a save without a selling price and a picture that is not an image, before any request', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server)
    await page.getByRole('button', { name: 'Add New Product' }).first().click()
    const dialog = form(page)
    await dialog.getByLabel('Product Name').fill('Rusk Family Pack')
    await dialog.getByLabel('Product Image').setInputFiles({ name: 'price-list.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4') })
    await eventually(() => notice(page).innerText()).toBe('The chosen file is not an image. Choose a PNG, JPG, WebP or GIF picture.')
    await expect.poll(() => dialog.locator('img').count()).toBe(0)
    await dialog.getByRole('button', { name: 'Save Product' }).click()
    await eventually(() => notice(page).innerText()).toBe('Please fill Product Name, SKU, and Selling Price.')
    expect(suite.server.requestsTo('POST', '/products')).toEqual([])
    await expect(dialog.getByLabel('Product Name').inputValue()).resolves.toBe('Rusk Family Pack')
  })
})
