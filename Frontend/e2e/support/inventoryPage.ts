import { expect } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { counterCatalogue } from '../fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from '../fake-server/routes/auth'
import { storeSession } from './pageSession'

/** Helpers of the inventory page's browser tests. */

export const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!

/** Marlune Mart's counter catalogue with two subcategories and two brands on the fake server. */
export function stockShop(server: FakeServer): void {
  const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
  const b = MARLUNE_BUSINESS_ID
  server.db.categories = categories
  server.db.subcategories = [
    { id: 1, business_id: b, name: 'Rice', category_id: 1, status: 'active' },
    { id: 2, business_id: b, name: 'Tea', category_id: 2, status: 'active' },
  ]
  server.db.brands = [
    { id: 1, business_id: b, name: 'Granmoor Foods', image: '/demo/brands/brand_1.webp', status: 'active' },
    { id: 2, business_id: b, name: 'Pelaro', image: '', status: 'active' },
  ]
  server.db.products = products.map((p) =>
    p.id === 1 ? { ...p, subcategory_id: 1, subcategory: { id: 1, name: 'Rice' }, brand_id: 1, brand: { id: 1, name: 'Granmoor Foods' } } :
    p.id === 2 ? { ...p, subcategory_id: 2, subcategory: { id: 2, name: 'Tea' }, brand_id: 2, brand: { id: 2, name: 'Pelaro' } } : p,
  )
}

/** Opens `path` signed in as the owner, once the products are listed. */
export async function openInventory(page: Page, server: FakeServer, path = '/inventry'): Promise<void> {
  await storeSession(page.context(), server, OWNER)
  await page.goto(server.url + path)
  await page.locator('[data-screen="InventryView"]').waitFor()
}

export const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 15_000 })
export const rowOf = (page: Page, name: string): Locator => page.locator('.product-row', { hasText: name })
export const rowNames = (page: Page) => page.locator('.product-row .product-name').allInnerTexts()
export const notice = (page: Page) => page.locator('.Toastify__toast-body')
export const figure = (page: Page, key: string) => page.locator(`[data-figure="${key}"] .stat-card-value`)

/** Answers the next confirmation the page asks. */
export function answerConfirm(page: Page, accept: boolean, asked: string[] = []): string[] {
  page.once('dialog', (dialog) => {
    asked.push(dialog.message())
    void (accept ? dialog.accept() : dialog.dismiss())
  })
  return asked
}

/** A code typed as fast as a scanner types it, then Enter, wherever the focus is. */
export async function scanAnywhere(page: Page, code: string): Promise<void> {
  await page.keyboard.type(code, { delay: 5 })
  await page.keyboard.press('Enter')
}

/** A small PNG picture for uploads. */
export const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
)

/** Saves a screenshot when INVENTORY_SCREENSHOTS names a folder (for looking at the screens). */
export async function shot(page: Page, name: string): Promise<void> {
  const folder = process.env.INVENTORY_SCREENSHOTS
  if (folder) await page.screenshot({ path: `${folder}/${name}.png` })
}

/** A cash sale recorded on the server by another counter, outside the page. */
export async function saleElsewhere(server: FakeServer, productId: number, quantity: number, price: number): Promise<void> {
  const reply = await fetch(`${server.apiUrl}/sales`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
    body: JSON.stringify({ payment_method: 'Cash', total: price * quantity, items: [{ product_id: productId, quantity, unit_price: price, total: price * quantity }] }),
  })
  if (reply.status !== 201) throw new Error(`the sale elsewhere was refused: ${reply.status}`)
}

export const serverProduct = (server: FakeServer, id: number) =>
  (server.db.products as Record<string, unknown>[]).find((p) => p.id === id)!
