import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openInventory, rowOf, stockShop } from './support/inventoryPage'
import {
  NO_REPLY,
  SERVER_ERROR,
  NAME_TAKEN,
  answerDialogs,
  claimed,
  cutApi,
  expectSessionEnded,
  restoreApi,
  watchClaims,
  type failure_kind,
} from './support/apiCut'

/**
 * The inventory page with the API cut off in the middle of each change of
 * products, categories, subcategories and brands: with no reply, a server
 * error and a refusal the page says why, the form stays open with what was
 * typed (a row keeps its place), and no success is ever claimed; an ended
 * session returns to the welcome screen, again claiming nothing.
 */

const suite = browserSuite()

interface operation {
  name: string
  tab: 'products' | 'categories' | 'brands'
  /** opens the form (or finds the row) and types what the change carries */
  start(page: Page): Promise<void>
  submit(page: Page): Promise<void>
  /** what was typed (or the row) is still there */
  kept(page: Page): Promise<void>
  /** the action's own failure sentence, which a missing reply is told with */
  lead: string
  /** only these methods are cut: the product edit first reads the server's stock */
  methods?: string[]
}

const productForm = (page: Page) => page.locator('#product-form-dialog')
const categoryForm = (page: Page) => page.locator('#category-form-dialog')
const brandForm = (page: Page) => page.locator('#brand-form-dialog')
const valueOf = async (page: Page, dialog: (page: Page) => ReturnType<Page['locator']>, label: string) =>
  dialog(page).getByLabel(label).inputValue()

const OPERATIONS: operation[] = [
  {
    name: 'a new product',
    tab: 'products',
    async start(page) {
      await page.getByRole('button', { name: 'Add New Product' }).first().click()
      await productForm(page).getByLabel('Product Name').fill('Zafrani Chai Tin')
      await productForm(page).getByLabel('Selling Price (PKR)').fill('550')
    },
    submit: (page) => productForm(page).getByRole('button', { name: 'Save Product' }).click(),
    async kept(page) {
      await expect(valueOf(page, productForm, 'Product Name')).resolves.toBe('Zafrani Chai Tin')
      await expect(valueOf(page, productForm, 'Selling Price (PKR)')).resolves.toBe('550')
    },
    lead: 'Error adding product',
  },
  {
    name: 'a product edit',
    tab: 'products',
    async start(page) {
      await rowOf(page, 'Gold Danedar Tea 900g').getByTitle('Edit Product').click()
      await productForm(page).getByLabel('Selling Price (PKR)').fill('1450')
    },
    submit: (page) => productForm(page).getByRole('button', { name: 'Update Product' }).click(),
    kept: (page) => expect(valueOf(page, productForm, 'Selling Price (PKR)')).resolves.toBe('1450'),
    lead: 'Error updating product',
    methods: ['POST'],
  },
  {
    name: 'a product deletion',
    tab: 'products',
    start: async () => undefined,
    submit: (page) => rowOf(page, 'Bombay Biryani Masala 50g').getByTitle('Delete Product').click(),
    kept: (page) => rowOf(page, 'Bombay Biryani Masala 50g').waitFor(),
    lead: 'Error deleting product',
  },
  {
    name: 'a new subcategory',
    tab: 'categories',
    async start(page) {
      await page.getByRole('button', { name: 'Add Category' }).click()
      await categoryForm(page).getByLabel('Category Name').fill('Green Tea')
      await categoryForm(page).getByLabel('Sub-Category').check()
      await categoryForm(page).locator('#cf-parent-category').selectOption({ label: 'Beverages' })
    },
    submit: (page) => categoryForm(page).getByRole('button', { name: 'Create Category' }).click(),
    async kept(page) {
      await expect(valueOf(page, categoryForm, 'Category Name')).resolves.toBe('Green Tea')
      await expect(categoryForm(page).locator('#cf-parent-category').inputValue()).resolves.toBe('2')
    },
    lead: 'Error adding subcategory',
  },
  {
    name: 'a category edit',
    tab: 'categories',
    async start(page) {
      await page.locator('[data-row="cat-3"]').getByTitle('Edit Category').click()
      await categoryForm(page).getByLabel('Category Name').fill('Snacks & Sweets')
    },
    submit: (page) => categoryForm(page).getByRole('button', { name: 'Save Changes' }).click(),
    kept: (page) => expect(valueOf(page, categoryForm, 'Category Name')).resolves.toBe('Snacks & Sweets'),
    lead: 'Error updating category',
  },
  {
    name: 'a category deletion',
    tab: 'categories',
    start: async () => undefined,
    submit: (page) => page.locator('[data-row="cat-4"]').getByTitle('Delete Category').click(),
    kept: (page) => page.locator('[data-row="cat-4"]').waitFor(),
    lead: 'Error deleting category',
  },
  {
    name: 'a new brand',
    tab: 'brands',
    async start(page) {
      await page.getByRole('button', { name: 'Add New Brand' }).click()
      await brandForm(page).getByLabel('Brand Name').fill('Zest Juices')
      await brandForm(page).getByLabel('Description').fill('Fresh juices')
    },
    submit: (page) => brandForm(page).getByRole('button', { name: 'Save Brand' }).click(),
    async kept(page) {
      await expect(valueOf(page, brandForm, 'Brand Name')).resolves.toBe('Zest Juices')
      await expect(valueOf(page, brandForm, 'Description')).resolves.toBe('Fresh juices')
    },
    lead: 'Error adding brand',
  },
  {
    name: 'a brand edit',
    tab: 'brands',
    async start(page) {
      await page.locator('[data-brand-id="2"]').getByTitle('Edit Brand').click()
      await brandForm(page).getByLabel('Brand Name').fill('Pelaro Tea')
    },
    submit: (page) => brandForm(page).getByRole('button', { name: 'Update Brand' }).click(),
    kept: (page) => expect(valueOf(page, brandForm, 'Brand Name')).resolves.toBe('Pelaro Tea'),
    lead: 'Error updating brand',
  },
  {
    name: 'a brand deletion',
    tab: 'brands',
    start: async () => undefined,
    submit: (page) => page.locator('[data-brand-id="1"]').getByTitle('Delete Brand').click(),
    kept: (page) => page.locator('[data-brand-id="1"]').waitFor(),
    lead: 'Error deleting brand',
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

const expectedMessage = (kind: failure_kind, operation: operation) =>
  kind === 'no reply' ? `${operation.lead}: ${NO_REPLY}` : kind === '500' ? SERVER_ERROR : NAME_TAKEN.message

async function openSection(page: Page, tab: operation['tab']): Promise<void> {
  await openInventory(page, suite.server, `/inventry?tab=${tab}`)
  await (tab === 'products' ? rowOf(page, 'Gold Danedar Tea 900g') : tab === 'categories' ? page.locator('[data-row="cat-4"]') : page.locator('[data-brand-id="1"]')).waitFor()
}

describe('inventory changes with the API cut off', () => {
  for (const tab of ['products', 'categories', 'brands'] as const) {
    it(`${tab}: every change says why it failed, keeps what was typed and claims no success`, async () => {
      stockShop(suite.server)
      const page = await suite.freshPage()
      await watchClaims(page, SUCCESSES)
      const asked = answerDialogs(page)
      await openSection(page, tab)
      for (const operation of OPERATIONS.filter((o) => o.tab === tab)) {
        await operation.start(page)
        for (const kind of ['no reply', '500', '422'] as const) {
          await cutApi(page, kind, { methods: operation.methods })
          await operation.submit(page)
          await page.getByText(expectedMessage(kind, operation), { exact: true }).waitFor()
          await operation.kept(page)
          await restoreApi(page)
        }
        await page.keyboard.press('Escape')
        await page.locator('.app-dialog-backdrop').waitFor({ state: 'detached' })
      }
      expect(await claimed(page)).toEqual([])
      expect(asked.every((text) => text.startsWith('Delete'))).toBe(true)

      // An ended session in the middle of the first change: back to the welcome screen, nothing claimed.
      const first = OPERATIONS.find((o) => o.tab === tab)!
      await first.start(page)
      await cutApi(page, '401')
      await first.submit(page)
      await expectSessionEnded(page)
    })
  }
})
