import { expect } from 'vitest'
import type { Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { MARLUNE_BUSINESS_ID, seedUsers } from '../fake-server/routes/auth'
import type { BrowserSuite } from './browserSuite'
import { storeSession } from './pageSession'

/** Helpers of the counter's browser tests: a small shop, the counter opened for its salesperson, a scanner. */

export const SALESPERSON = seedUsers().find((u) => u.role === 'Salesperson')!

export function shopProduct(id: number, name: string, price: unknown, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    id, business_id: MARLUNE_BUSINESS_ID, name, sku: `SKU-${id}`, barcode: `896400${String(id).padStart(4, '0')}`,
    selling_price: price, cost_price: 50, stock: 100, min_stock: 5, unit: 'pcs', is_active: 1, category: 'Grocery', ...fields,
  }
}

/** Opens the counter signed in as the salesperson, with `products` in the catalogue. */
export async function openCounter(
  suite: BrowserSuite,
  products: Record<string, unknown>[],
  size: { width?: number; height?: number } = {},
): Promise<{ server: FakeServer; page: Page }> {
  const { server } = suite
  server.db.products = products
  const page = await suite.freshPage(size.width ?? 1366, { height: size.height ?? 768 })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), server, SALESPERSON)
  await page.goto(`${server.url}/POS`)
  await page.locator('.product-card').first().waitFor()
  return { server, page }
}

/** What a keyboard-wedge scanner does: types the code fast into whatever has the focus, then Enter. */
export async function wedgeScan(page: Page, code: string): Promise<void> {
  await page.keyboard.type(code, { delay: 5 })
  await page.keyboard.press('Enter')
}

export const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })
export const toastWith = (page: Page, text: string) => page.locator('.Toastify__toast', { hasText: text }).first()
export const cartLine = (page: Page, name: string) => page.locator('[data-testid="cart-lines"] > li', { hasText: name })
export const card = (page: Page, name: string) => page.locator('.product-card', { hasText: name })
export const posted = (server: FakeServer, path: string) => server.requestsTo('POST', path).map((r) => r.body)

/** The quantity of a cart line ("Default | Qty: 2" and the like), or 0 when the cart has no such line. */
export async function quantityOf(page: Page, name: string): Promise<number> {
  const line = cartLine(page, name)
  if ((await line.count()) === 0) return 0
  const text = (await line.locator('.sub-text').textContent()) ?? ''
  return Number(/Qty:\s*([\d.]+)/.exec(text)?.[1] ?? 0)
}

/** How many cart lines the cart's box shows whole, from its top (the cart scrolled back up). */
export function wholeCartLines(page: Page): Promise<number> {
  return page.evaluate(() => {
    const cart = document.querySelector<HTMLElement>('.cart-scroll')!
    cart.scrollTop = 0
    const box = cart.getBoundingClientRect()
    return [...cart.querySelectorAll('[data-testid="cart-lines"] > li')].filter((line) => {
      const r = line.getBoundingClientRect()
      return r.height > 0 && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5
    }).length
  })
}

/** Confirms the order from the keyboard and waits for the receipt. */
export async function confirmOrder(page: Page): Promise<void> {
  await page.getByTestId('confirm-order').click()
}

/** The entries of the business's outbox on this device, as stored. */
export function outboxEntries(page: Page): Promise<Record<string, any>[]> {
  return page.evaluate(async (name) => {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open(name)
      open.onsuccess = () => resolve(open.result)
      open.onerror = () => reject(open.error)
    })
    const rows = await new Promise<Record<string, any>[]>((resolve, reject) => {
      const read = db.transaction('outbox').objectStore('outbox').getAll()
      read.onsuccess = () => resolve(read.result)
      read.onerror = () => reject(read.error)
    })
    db.close()
    return rows
  }, `QIVO_Store_Biz_${MARLUNE_BUSINESS_ID}`)
}

export async function startNewSale(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Start New Sale' }).click()
  await page.getByTestId('success-overlay').waitFor({ state: 'detached' })
}
