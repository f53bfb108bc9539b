import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { OWNER, rowOf, stockShop } from './support/inventoryPage'
import { openSignedIn } from './support/layoutPage'
import { answerDialogs, claimed, meetEndedSession, meetFailures, serverSays, watchClaims, type change } from './support/apiCut'

/**
 * The inventory page with the API cut off in the middle of each change of
 * products, categories, subcategories and brands: with no reply, a server
 * error and a refusal the page says why, the form stays open with what was
 * typed (a row keeps its place), and no success is ever claimed; an ended
 * session returns to the welcome screen, again claiming nothing.
 */

const suite = browserSuite()

const productForm = (page: Page) => page.locator('#product-form-dialog')
const categoryForm = (page: Page) => page.locator('#category-form-dialog')
const brandForm = (page: Page) => page.locator('#brand-form-dialog')
const typed = (page: Page, form: (page: Page) => ReturnType<Page['locator']>, label: string) => form(page).getByLabel(label).inputValue()

const PRODUCTS: change[] = [
  {
    name: 'a new product',
    async start(page) {
      await page.getByRole('button', { name: 'Add New Product' }).first().click()
      await productForm(page).getByLabel('Product Name').fill('Zafrani Chai Tin')
      await productForm(page).getByLabel('Selling Price (PKR)').fill('550')
    },
    submit: (page) => productForm(page).getByRole('button', { name: 'Save Product' }).click(),
    async kept(page) {
      await expect(typed(page, productForm, 'Product Name')).resolves.toBe('Zafrani Chai Tin')
      await expect(typed(page, productForm, 'Selling Price (PKR)')).resolves.toBe('550')
    },
    says: serverSays('Error adding product'),
  },
  {
    name: 'a product edit',
    async start(page) {
      await rowOf(page, 'Gold Danedar Tea 900g').getByTitle('Edit Product').click()
      await productForm(page).getByLabel('Selling Price (PKR)').fill('1450')
    },
    submit: (page) => productForm(page).getByRole('button', { name: 'Update Product' }).click(),
    kept: (page) => expect(typed(page, productForm, 'Selling Price (PKR)')).resolves.toBe('1450'),
    says: serverSays('Error updating product'),
    // The edit first reads the server's stock; the update itself is what fails here.
    cut: { methods: ['POST'] },
  },
  {
    name: 'a product deletion',
    start: async () => undefined,
    submit: (page) => rowOf(page, 'Bombay Biryani Masala 50g').getByTitle('Delete Product').click(),
    kept: (page) => rowOf(page, 'Bombay Biryani Masala 50g').waitFor(),
    says: serverSays('Error deleting product'),
  },
]

const CATEGORIES: change[] = [
  {
    name: 'a new subcategory',
    async start(page) {
      await page.getByRole('button', { name: 'Add Category' }).click()
      await categoryForm(page).getByLabel('Category Name').fill('Green Tea')
      await categoryForm(page).getByLabel('Sub-Category').check()
      await categoryForm(page).locator('#cf-parent-category').selectOption({ label: 'Beverages' })
    },
    submit: (page) => categoryForm(page).getByRole('button', { name: 'Create Category' }).click(),
    async kept(page) {
      await expect(typed(page, categoryForm, 'Category Name')).resolves.toBe('Green Tea')
      await expect(categoryForm(page).locator('#cf-parent-category').inputValue()).resolves.toBe('2')
    },
    says: serverSays('Error adding subcategory'),
  },
  {
    name: 'a category edit',
    async start(page) {
      await page.locator('[data-row="cat-3"]').getByTitle('Edit Category').click()
      await categoryForm(page).getByLabel('Category Name').fill('Snacks & Sweets')
    },
    submit: (page) => categoryForm(page).getByRole('button', { name: 'Save Changes' }).click(),
    kept: (page) => expect(typed(page, categoryForm, 'Category Name')).resolves.toBe('Snacks & Sweets'),
    says: serverSays('Error updating category'),
  },
  {
    name: 'a category deletion',
    start: async () => undefined,
    submit: (page) => page.locator('[data-row="cat-4"]').getByTitle('Delete Category').click(),
    kept: (page) => page.locator('[data-row="cat-4"]').waitFor(),
    says: serverSays('Error deleting category'),
  },
]

const BRANDS: change[] = [
  {
    name: 'a new brand',
    async start(page) {
      await page.getByRole('button', { name: 'Add New Brand' }).click()
      await brandForm(page).getByLabel('Brand Name').fill('Zest Juices')
      await brandForm(page).getByLabel('Description').fill('Fresh juices')
    },
    submit: (page) => brandForm(page).getByRole('button', { name: 'Save Brand' }).click(),
    async kept(page) {
      await expect(typed(page, brandForm, 'Brand Name')).resolves.toBe('Zest Juices')
      await expect(typed(page, brandForm, 'Description')).resolves.toBe('Fresh juices')
    },
    says: serverSays('Error adding brand'),
  },
  {
    name: 'a brand edit',
    async start(page) {
      await page.locator('[data-brand-id="2"]').getByTitle('Edit Brand').click()
      await brandForm(page).getByLabel('Brand Name').fill('Pelaro Tea')
    },
    submit: (page) => brandForm(page).getByRole('button', { name: 'Update Brand' }).click(),
    kept: (page) => expect(typed(page, brandForm, 'Brand Name')).resolves.toBe('Pelaro Tea'),
    says: serverSays('Error updating brand'),
  },
  {
    name: 'a brand deletion',
    start: async () => undefined,
    submit: (page) => page.locator('[data-brand-id="1"]').getByTitle('Delete Brand').click(),
    kept: (page) => page.locator('[data-brand-id="1"]').waitFor(),
    says: serverSays('Error deleting brand'),
  },
]

const SUCCESSES = [
  'Product added to inventory successfully!',
  'Product updated successfully!',
  'Product deleted from inventory.',
  'Category created successfully!',
  'Category updated successfully!',
  'Category deleted!',
  'Brand added successfully!',
  'Brand updated successfully!',
  'Brand removed!',
]

// Each test walks several changes through three failures and an ended session: a busy machine gets two minutes.
describe('inventory changes with the API cut off', { timeout: 120_000 }, () => {
  it.each([
    ['products', PRODUCTS, (page: Page) => rowOf(page, 'Gold Danedar Tea 900g')],
    ['categories', CATEGORIES, (page: Page) => page.locator('[data-row="cat-4"]')],
    ['brands', BRANDS, (page: Page) => page.locator('[data-brand-id="1"]')],
  ] as const)('%s: every change says why it failed, keeps what was typed and claims no success', async (tab, changes, listed) => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await watchClaims(page, SUCCESSES)
    const said = answerDialogs(page)
    await openSignedIn(page, suite.server, OWNER.id, `/inventry?tab=${tab}`)
    await listed(page).waitFor()
    for (const item of changes) await meetFailures(page, item, said)
    expect(await claimed(page)).toEqual([])
    expect(said.every((text) => text.startsWith('Delete'))).toBe(true)
    await meetEndedSession(page, changes[0], said)
  })
})
