import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { PNG, answerConfirm, eventually, notice, openInventory, shot, stockShop } from './support/inventoryPage'

/**
 * The categories and brands sections against the fake REST server: the
 * two-level list and its filters, editing a subcategory (its level locked),
 * adding and deleting a category; a brand added with a logo, edited without
 * one, and deleted after the user confirms it.
 */

const suite = browserSuite()
const rows = (page: import('playwright-core').Page) => page.locator('.category-table tbody tr .row-name').allInnerTexts()

describe('categories', () => {
  it('lists and filters both levels, edits a subcategory in place and adds and deletes a category', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server, '/inventry?tab=categories')
    await page.getByRole('heading', { name: 'Categories' }).waitFor()
    await expect.poll(() => page.getByRole('button', { name: 'Add New Product' }).count()).toBe(0)
    await eventually(() => rows(page)).toEqual(['Grocery', '— Rice', 'Beverages', '— Tea', 'Snacks', 'Household'])
    await eventually(() => page.locator('[data-row="cat-1"]').innerText()).toContain('6 Products')

    await page.getByLabel('Filter by type').selectOption('sub')
    await page.getByPlaceholder('Search Category...').fill('bever')
    await eventually(() => rows(page)).toEqual(['— Tea'])
    await page.getByRole('button', { name: 'Reset' }).click()

    // The level of an existing record is locked; the update goes to the subcategory itself.
    await page.locator('[data-row="sub-2-2"]').getByTitle('Edit Category').click()
    const dialog = page.locator('#category-form-dialog')
    await dialog.getByText('Edit Category').first().waitFor()
    await expect.poll(() => dialog.getByLabel('Parent Category', { exact: true }).first().isDisabled()).toBe(true)
    await expect.poll(() => dialog.getByLabel('Sub-Category').isChecked()).toBe(true)
    await dialog.getByLabel('Category Name').fill('Tea & Kahwa')
    await shot(page, 'category-edit')
    await dialog.getByRole('button', { name: 'Save Changes' }).click()
    await eventually(() => notice(page).innerText()).toBe('Category updated successfully!')
    expect(suite.server.requestsTo('PUT', '/subcategories/2').map((r) => r.body)).toEqual([{ name: 'Tea & Kahwa', category_id: 2, description: '' }])
    expect(suite.server.requestsTo('PUT', '/categories/2')).toEqual([])
    await eventually(() => rows(page)).toContain('— Tea & Kahwa')

    // A name taken is the server's refusal, and the form keeps what was typed.
    await page.getByRole('button', { name: 'Add Category' }).click()
    await dialog.getByLabel('Category Name').fill('Snacks')
    await dialog.getByRole('button', { name: 'Create Category' }).click()
    await eventually(() => notice(page).innerText()).toBe('The category name has already been taken.')
    await dialog.getByLabel('Category Name').fill('Frozen Foods')
    await dialog.getByRole('button', { name: 'Create Category' }).click()
    await eventually(() => notice(page).innerText()).toBe('Category created successfully!')
    await eventually(() => rows(page)).toEqual(['Frozen Foods', 'Grocery', '— Rice', 'Beverages', '— Tea & Kahwa', 'Snacks', 'Household'])

    const asked = answerConfirm(page, true)
    await page.locator('.category-table tbody tr', { hasText: 'Frozen Foods' }).getByTitle('Delete Category').click()
    await eventually(() => notice(page).innerText()).toBe('Category deleted!')
    expect(asked).toEqual(['Delete Parent Category "Frozen Foods"?'])
    await eventually(() => rows(page)).toEqual(['Grocery', '— Rice', 'Beverages', '— Tea & Kahwa', 'Snacks', 'Household'])
  })
})

describe('brands', () => {
  it('adds a brand with a logo, refuses a file that is not an image, edits without a new logo and deletes after asking', async () => {
    stockShop(suite.server)
    const page = await suite.freshPage()
    await openInventory(page, suite.server, '/inventry?tab=brands')
    await page.getByText('Brand Directory').first().waitFor()
    await eventually(() => page.locator('[data-brand-id="1"]').innerText()).toContain('1 Products')
    await expect(page.locator('[data-brand-id="2"] .logo-letter').innerText()).resolves.toBe('P')

    await page.getByRole('button', { name: 'Add New Brand' }).click()
    const dialog = page.locator('#brand-form-dialog')
    await dialog.getByLabel('Brand Name').fill('Zest Juices')
    await dialog.getByLabel('Brand Logo').setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') })
    await eventually(() => notice(page).innerText()).toBe('The chosen file is not an image. Choose a PNG, JPG, WebP or GIF picture.')
    await dialog.getByLabel('Brand Logo').setInputFiles({ name: 'zest.png', mimeType: 'image/png', buffer: PNG })
    await dialog.getByAltText('Brand logo preview').waitFor()
    await dialog.getByLabel('Description').fill('Fresh juices')
    await shot(page, 'brand-add')
    await dialog.getByRole('button', { name: 'Save Brand' }).click()
    await eventually(() => notice(page).innerText()).toBe('Brand added successfully!')

    const added = (suite.server.db.brands as Record<string, unknown>[]).find((b) => b.name === 'Zest Juices')!
    expect(added).toMatchObject({ description: 'Fresh juices', image: `data:image/png;base64,${PNG.toString('base64')}` })
    const card = page.locator(`[data-brand-id="${added.id}"]`)
    await eventually(() => card.getByAltText('Zest Juices logo').evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(1)
    await expect.poll(() => page.locator('.brand-card .brand-name').first().innerText()).toBe('Zest Juices')

    // Editing without a new logo sends the current picture back.
    await page.locator('[data-brand-id="1"]').getByTitle('Edit Brand').click()
    await dialog.getByText('Edit Brand Partner').waitFor()
    await dialog.getByLabel('Brand Name').fill('Granmoor Foods Ltd')
    await dialog.getByRole('button', { name: 'Update Brand' }).click()
    await eventually(() => notice(page).innerText()).toBe('Brand updated successfully!')
    expect(suite.server.requestsTo('PUT', '/brands/1').map((r) => r.body)).toEqual([
      { name: 'Granmoor Foods Ltd', description: '', image: '/demo/brands/brand_1.webp' },
    ])

    const asked = answerConfirm(page, true)
    await card.getByTitle('Delete Brand').click()
    await eventually(() => notice(page).innerText()).toBe('Brand removed!')
    expect(asked).toEqual(['Delete brand "Zest Juices"?'])
    await card.waitFor({ state: 'detached' })
  })
})
