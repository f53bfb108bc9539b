import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { startSingleStoreDemo } from './support/demoStart'
import { seedDb } from './fake-server/seed'

/**
 * Held carts stay with the business that held them: a cashier of business 1
 * (the number a demo once borrowed) parks a cart, logs out and starts the
 * demo, which shows none of it and parks its own; back in the business, only
 * the business's cart is there. The demo caches its catalogue in a database
 * of its own, and leaves nothing of itself on the device once it is exited,
 * the business's database and keys untouched.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

const CASHIER_ID = 4101

function seedBusinessOne(): void {
  suite.server.db.users.push({
    id: CASHIER_ID, name: 'Bilal Ahmed', email: 'bilal.first@example.test', password: 'x', role: 'Salesperson',
    permissions: ['create sales'], business_id: 1, business_name: 'Noor General Store', branch_id: 1,
  })
  suite.server.db.products = [
    {
      id: 901, business_id: 1, name: 'Shan Biryani Masala', sku: 'SH-BM', barcode: '8964000901', selling_price: 180, cost_price: 150,
      stock: 25, unit: 'pcs', is_active: 1,
    },
  ]
}

async function holdCart(page: Page, note: string, held: number): Promise<void> {
  page.once('dialog', (question) => void question.accept(note))
  await page.locator('#btn-hold-cart').dispatchEvent('click')
  await page.getByRole('button', { name: `Held (${held})` }).waitFor()
}

/** The names of the page's local databases. */
async function databases(page: Page): Promise<string[]> {
  return page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name ?? '').sort())
}

/** The product ids cached in a local database that exists. */
function cachedProductIds(page: Page, name: string): Promise<unknown[]> {
  return page.evaluate(
    (database) =>
      new Promise<unknown[]>((resolve, reject) => {
        const request = indexedDB.open(database)
        request.onerror = () => reject(request.error)
        request.onsuccess = () => {
          const keys = request.result.transaction('products').objectStore('products').getAllKeys()
          keys.onerror = () => reject(keys.error)
          keys.onsuccess = () => {
            request.result.close()
            resolve(keys.result)
          }
        }
      }),
    name,
  )
}

const storedKeys = (page: Page) => page.evaluate(() => Object.keys(localStorage).sort())

async function heldNotes(page: Page, held: number): Promise<string[]> {
  await page.getByRole('button', { name: `Held (${held})` }).click()
  const list = page.locator('#held-carts-dialog')
  await list.waitFor()
  const notes = await list.locator('tbody tr td:nth-child(2)').allInnerTexts()
  await list.locator('.btn-close').click()
  await list.waitFor({ state: 'detached' })
  return notes.map((cell) => cell.replace(/\s+/g, ' ').trim())
}

describe('held carts of a business and of the demo', () => {
  it('never show in each other', async () => {
    seedBusinessOne()
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await openSignedIn(page, suite.server, CASHIER_ID, '/POS')
    await page.getByTestId('pos-screen').waitFor()
    const search = page.getByPlaceholder('Search by product name or scan SKU...')
    await search.fill('8964000901')
    await search.press('Enter')
    await page.getByTestId('cart-lines').waitFor()
    await holdCart(page, 'Ayesha comes back at 5', 1)
    await expect.poll(() => cachedProductIds(page, 'QIVO_Store_Biz_1')).toEqual([901])

    await page.getByTitle('User Account Menu').click()
    await page.getByRole('button', { name: 'Log Out' }).click()
    await page.waitForURL((url) => url.pathname === '/login')

    await startSingleStoreDemo(page, suite.server.url)
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    await page.locator('.product-card').first().waitFor()
    await page.getByRole('button', { name: 'Held (0)' }).waitFor()
    await page.locator('.product-card').first().getByRole('button', { name: 'Add to Cart' }).click()
    await page.getByTestId('cart-lines').waitFor()
    await holdCart(page, 'A demo customer', 1)
    expect(await heldNotes(page, 1)).toEqual([expect.stringContaining('A demo customer')])
    // The demo's catalogue is cached in its own database, neither in the business's nor in "default".
    await expect.poll(async () => (await databases(page)).includes('QIVO_Store_Biz_demo_single')).toBe(true)
    expect((await cachedProductIds(page, 'QIVO_Store_Biz_demo_single')).length).toBeGreaterThan(30)
    expect(await databases(page)).not.toContain('QIVO_Store_Biz_default')
    expect(await cachedProductIds(page, 'QIVO_Store_Biz_1')).toEqual([901])
    expect((await storedKeys(page)).filter((key) => /demo/i.test(key))).not.toEqual([])

    await page.getByRole('button', { name: 'Exit Demo' }).click()
    await page.waitForURL((url) => url.pathname === '/welcome')
    // Nothing of the demo is left: no key and no database; the business's are as they were.
    await expect.poll(() => databases(page)).toEqual(['QIVO_Store_Biz_1'])
    expect((await storedKeys(page)).filter((key) => /demo/i.test(key))).toEqual([])
    expect(await storedKeys(page)).toContain('qivo_held_carts_1_1')
    expect(await cachedProductIds(page, 'QIVO_Store_Biz_1')).toEqual([901])
    await openSignedIn(page, suite.server, CASHIER_ID, '/POS')
    await page.getByTestId('pos-screen').waitFor()
    expect(await heldNotes(page, 1)).toEqual(['Walk-in Customer Ayesha comes back at 5'])
  })
})
