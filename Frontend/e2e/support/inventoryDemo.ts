import { expect } from 'vitest'
import type { Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { startMultiBranchDemo, startSingleStoreDemo } from './demoStart'
import { PNG, eventually, figure, notice, rowNames, rowOf, shot } from './inventoryPage'

/**
 * The inventory page's main flows in a demo started from the welcome screen
 * with every request to the server cut off: the sandbox in the page answers.
 */

export interface demo_run {
  page: Page
  /** API paths the page tried to reach (only the welcome screen's health probe may be there) */
  reachedApi: string[]
  errors: string[]
}

export async function startDemo(page: Page, server: FakeServer, mode: 'single' | 'multi'): Promise<demo_run> {
  const reachedApi: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reachedApi.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  const errors: string[] = []
  page.on('pageerror', (error) => errors.push(error.message))
  await (mode === 'single' ? startSingleStoreDemo : startMultiBranchDemo)(page, server.url)
  await page.goto(server.url + '/inventry')
  await page.locator('.product-row').first().waitFor()
  return { page, reachedApi, errors }
}

export function expectNoServer(run: demo_run): void {
  expect(run.reachedApi.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  expect(run.errors).toEqual([])
}

const stockCell = (page: Page, name: string) => rowOf(page, name).locator('td').nth(6).innerText()
const amount = (text: string) => Number(text.replace(/[^0-9.]/g, ''))

/** Filters and sorts the demo catalogue, then restocks a tea by 10. */
export async function filterAndRestock(page: Page, label: string): Promise<void> {
  await expect(figure(page, 'total').innerText()).resolves.toBe('44')
  await page.getByLabel('Filter by category').selectOption('Black & Green Tea')
  await page.getByLabel('Sort products').selectOption('price_low')
  await eventually(() => rowNames(page)).toEqual([
    'Pelaro Royal Peshawari Green Tea Kahwa 250g', 'Pelaro Gold Danedar Tea 450g', 'Pelaro Gold Danedar Tea 900g',
  ])
  await shot(page, `${label}-products`)

  const before = amount(await stockCell(page, 'Danedar Tea 450g'))
  await rowOf(page, 'Danedar Tea 450g').getByTitle('Quick Restock').click()
  const dialog = page.locator('#quick-restock-dialog')
  await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
  await eventually(() => notice(page).innerText()).toBe('Restocked 10 units for Pelaro Gold Danedar Tea 450g!')
  await eventually(async () => amount(await stockCell(page, 'Danedar Tea 450g'))).toBe(before + 10)
  // A reload reads the sandbox's document again: the restock was kept.
  await page.reload()
  await page.getByLabel('Filter by category').selectOption('Black & Green Tea')
  await eventually(async () => amount(await stockCell(page, 'Danedar Tea 450g'))).toBe(before + 10)
}

/** Creates a product with two sizes and a carton barcode, then sells it at the counter by scanning the carton. */
export async function createAndScan(page: Page, server: FakeServer, label: string): Promise<void> {
  await page.getByRole('button', { name: 'Add New Product' }).first().click()
  const dialog = page.locator('#product-form-dialog')
  await dialog.getByLabel('Product Name').fill('Zafrani Chai Tin')
  await dialog.getByLabel('SKU / Code').fill('ZCT-DEMO')
  await dialog.getByLabel('Category', { exact: true }).selectOption('Beverages & Refreshments')
  await dialog.getByLabel('Sub-Category').selectOption('Black & Green Tea')
  await dialog.getByLabel('Brand').selectOption('Pelaro Tea & Spices')
  await dialog.getByLabel('Purchase Cost (PKR)').fill('400')
  await dialog.getByLabel('Selling Price (PKR)').fill('550')
  await dialog.getByLabel('Initial Stock').fill('24')
  const barcode = dialog.getByPlaceholder('Enter alternate barcode...')
  await barcode.fill('CTN-ZCT-DEMO')
  await barcode.press('Enter')
  await dialog.getByLabel('Product has variations (e.g., Size, Color, Pack)').check()
  await dialog.getByRole('button', { name: 'Add Attribute' }).click()
  await dialog.getByLabel('Attribute 1 name').fill('Size')
  await dialog.getByLabel('Attribute 1 values').fill('Small, Large')
  await expect(dialog.getByLabel('SKU of Small').inputValue()).resolves.toBe('ZCT-DEMO-SMAL')
  await dialog.getByRole('button', { name: 'Save Product' }).click()
  await eventually(() => notice(page).innerText()).toBe('Product added to inventory successfully!')
  await dialog.waitFor({ state: 'detached' })
  await expect(figure(page, 'total').innerText()).resolves.toBe('45')

  await page.goto(server.url + '/POS')
  await page.locator('.product-card').first().waitFor()
  const search = page.getByTestId('pos-search')
  await search.fill('CTN-ZCT-DEMO')
  await search.press('Enter')
  await page.locator('[data-testid="cart-lines"] > li', { hasText: 'Zafrani Chai Tin' }).waitFor()
  await shot(page, `${label}-counter-scan`)
  await page.getByTestId('confirm-order').click()
  await page.getByTestId('success-overlay').waitFor()
}

/** Renames a category, then adds a brand with a logo (the sandbox keeps no files: its default picture shows). */
export async function categoryAndBrand(page: Page, server: FakeServer, label: string): Promise<void> {
  await page.goto(server.url + '/inventry?tab=categories')
  const row = page.locator('[data-row="cat-3"]')
  await row.getByTitle('Edit Category').click()
  const form = page.locator('#category-form-dialog')
  await form.getByLabel('Category Name').fill('Beverages & Drinks')
  await form.getByRole('button', { name: 'Save Changes' }).click()
  await eventually(() => notice(page).innerText()).toBe('Category updated successfully!')
  await eventually(() => row.locator('.row-name').innerText()).toBe('Beverages & Drinks')
  await shot(page, `${label}-categories`)

  await page.goto(server.url + '/inventry?tab=brands')
  await page.getByRole('button', { name: 'Add New Brand' }).click()
  const dialog = page.locator('#brand-form-dialog')
  await dialog.getByLabel('Brand Name').fill('Zest Juices')
  await dialog.getByLabel('Brand Logo').setInputFiles({ name: 'zest.png', mimeType: 'image/png', buffer: PNG })
  await dialog.getByAltText('Brand logo preview').waitFor()
  await dialog.getByRole('button', { name: 'Save Brand' }).click()
  await eventually(() => notice(page).innerText()).toBe('Brand added successfully!')
  const card = page.locator('.brand-card').first()
  await expect(card.locator('.brand-name').innerText()).resolves.toBe('Zest Juices')
  await expect(card.getByAltText('Zest Juices logo').getAttribute('src')).resolves.toBe('/demo/brands/brand_new.svg')
  await shot(page, `${label}-brands`)
}

/** Picks a scope in the top bar's branch selector: a branch by name, or "All Stores". */
async function chooseBranch(page: Page, name: RegExp): Promise<void> {
  await page.getByTitle('Switch Active Store').click()
  await page.getByRole('listbox', { name: 'Select Store / Branch' }).getByRole('option', { name }).click()
}

/**
 * In the multi-branch demo: the stock figures and rows follow the branch chosen in the top bar, and a
 * restock made there counts for that branch and, through it, for the whole chain.
 */
export async function branchFiguresAndRestock(page: Page, label: string): Promise<void> {
  const onHand = async () => amount(await figure(page, 'on-hand').innerText())
  await page.getByPlaceholder('Filter Name / SKU...').fill('danedar tea 450')
  await rowOf(page, 'Danedar Tea 450g').waitFor()
  const chain = await onHand()
  const chainTea = amount(await stockCell(page, 'Danedar Tea 450g'))

  await chooseBranch(page, /Tarsel Express/)
  await eventually(onHand).not.toBe(chain)
  const branch = await onHand()
  const branchTeaText = await stockCell(page, 'Danedar Tea 450g')
  const branchTea = amount(branchTeaText)
  expect(branchTea).toBeLessThan(chainTea)
  await shot(page, `${label}-branch`)

  await rowOf(page, 'Danedar Tea 450g').getByTitle('Quick Restock').click()
  const dialog = page.locator('#quick-restock-dialog')
  await expect(dialog.innerText()).resolves.toContain(`Current Stock: ${branchTeaText}`)
  await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
  await eventually(() => notice(page).innerText()).toBe('Restocked 10 units for Pelaro Gold Danedar Tea 450g!')
  await eventually(async () => amount(await stockCell(page, 'Danedar Tea 450g'))).toBe(branchTea + 10)
  await eventually(onHand).toBe(branch + 10)

  await chooseBranch(page, /All Stores/)
  await eventually(onHand).toBe(chain + 10)
  await eventually(async () => amount(await stockCell(page, 'Danedar Tea 450g'))).toBe(chainTea + 10)
}
