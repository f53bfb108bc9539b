import { describe, expect, it, vi } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import type { FakeServer } from './fake-server/server'
import type { FakeCustomer } from './fake-server/routes/customers'

/**
 * The counter's customer pick and held carts in Chromium against the fake
 * server: a quick add that repeats a number already on file in another form
 * offers the existing customer, and a held cart comes back after a reload
 * with the very customer it was held for, whose id the sale then carries.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

const SALESPERSON_ID = 703

function customerOf(id: number, name: string, phone: string, balance = 0): FakeCustomer {
  return {
    id, business_id: 7, name, phone, secondary_phone: null, email: '', address: '', type: 'regular', status: 'active',
    credit_limit: 0, opening_balance: 0, current_balance: balance, balance, outstanding: balance,
    total_purchases: 0, sales: 0, received: 0, total_paid: 0, is_active: 1, created_at: '2026-01-10T09:00:00.000Z',
  }
}

function seedShop(server: FakeServer): void {
  server.db.products = [
    { id: 1, business_id: 7, name: 'Tapal Danedar 950g', sku: 'TP-950', barcode: '8964000111', selling_price: 1450, cost_price: 1300, stock: 40, unit: 'pcs', is_active: 1 },
  ]
  // Two customers share a name: only the id tells them apart.
  server.db.customers = [
    customerOf(1, 'Ali Khan', '0300-1112223'),
    customerOf(2, 'Zainab Bibi', '0300-1234567', 1500),
    customerOf(3, 'Ali Khan', '0321-5556667'),
  ]
}

async function openCounter(): Promise<Page> {
  const page = await suite.freshPage(1366, { height: 768 })
  await openSignedIn(page, suite.server, SALESPERSON_ID, '/POS')
  await page.getByTestId('pos-screen').waitFor()
  return page
}

const text = async (page: Page, selector: string) => ((await page.locator(selector).textContent()) ?? '').replace(/\s+/g, ' ').trim()

describe('customer pick and held carts at the counter', () => {
  it('quick add of a number already on file in the 03 form offers that customer instead', async () => {
    seedShop(suite.server)
    const page = await openCounter()
    await page.selectOption('#customer-type-select', 'regular')
    await page.locator('#btn-customer-new').click()

    const dialog = page.locator('#quick-add-customer-dialog')
    await dialog.locator('#quick-add-name').fill('Zainab')
    await dialog.locator('#quick-add-phone').fill('+92 300 1234567')
    const warning = dialog.getByRole('alert')
    await warning.waitFor()
    expect((await warning.textContent())!.replace(/\s+/g, ' ')).toContain('Customer Exists: Zainab Bibi (0300-1234567)')

    await dialog.getByRole('button', { name: 'Select Customer', exact: true }).click()
    await dialog.waitFor({ state: 'detached' })
    await expect.poll(() => text(page, '#customer-selected')).toBe('Zainab Bibi (0300-1234567) Due: Rs 1,500')
    await expect.poll(() => page.inputValue('#customer-search-input')).toBe('Zainab Bibi 0300-1234567')
    expect(suite.server.requestsTo('POST', '/customers')).toEqual([])
  })

  it('a held cart survives a reload and comes back with its customer, whose id the sale carries', async () => {
    seedShop(suite.server)
    const page = await openCounter()

    // the second Ali Khan, found by phone
    await page.selectOption('#customer-type-select', 'regular')
    await page.locator('#customer-search-input').fill('0321 555')
    const rows = page.locator('#customer-search-list [role="option"]')
    await expect.poll(() => rows.count()).toBe(1)
    // The list stays inside the order summary, which scrolls and so cuts off whatever sticks out.
    const panel = (await page.locator('aside.order-summary').boundingBox())!
    const dropdown = (await page.locator('#customer-search-list').boundingBox())!
    expect(dropdown.x).toBeGreaterThanOrEqual(panel.x)
    expect(dropdown.x + dropdown.width).toBeLessThanOrEqual(panel.x + panel.width)
    await rows.first().click()
    await expect.poll(() => text(page, '#customer-selected')).toBe('Ali Khan (0321-5556667)')

    const search = page.getByPlaceholder('Search by product name or scan SKU...')
    await search.fill('8964000111')
    await search.press('Enter')
    await page.getByTestId('cart-lines').waitFor()

    // The scan's toast lies over the actions row until it times out; the click goes to the button itself.
    page.once('dialog', (question) => void question.accept('Back in 5 minutes'))
    await page.locator('#btn-hold-cart').dispatchEvent('click')
    await page.getByRole('button', { name: 'Held (1)' }).waitFor()
    await expect.poll(() => page.inputValue('#customer-type-select')).toBe('walk_in')
    await expect.poll(() => page.getByTestId('cart-lines').count()).toBe(0)

    await page.reload()
    await page.getByTestId('pos-screen').waitFor()
    await page.getByRole('button', { name: 'Held (1)' }).click()
    const list = page.locator('#held-carts-dialog')
    const row = list.locator('tbody tr')
    const cells = (await row.locator('td').allInnerTexts()).map((cell) => cell.replace(/\s+/g, ' ').trim())
    // The cart's total with its tax, as the order summary shows it: 1,450 + 145.
    expect(cells.slice(1, 4)).toEqual(['Ali Khan Back in 5 minutes', 'Sana Iqbal', 'Rs 1,595 1 item'])
    await row.getByRole('button', { name: 'Resume' }).click()
    await list.waitFor({ state: 'detached' })

    await expect.poll(() => page.inputValue('#customer-type-select')).toBe('regular')
    await expect.poll(() => text(page, '#customer-selected')).toBe('Ali Khan (0321-5556667)')
    await expect.poll(() => page.inputValue('#customer-search-input')).toBe('Ali Khan 0321-5556667')
    await expect.poll(() => page.getByRole('button', { name: 'Held (0)' }).count()).toBe(1)

    await page.getByTestId('confirm-order').dispatchEvent('click')
    await vi.waitFor(() => expect(suite.server.requestsTo('POST', '/sales')).toHaveLength(1), { timeout: 10_000 })
    const [sale] = suite.server.requestsTo('POST', '/sales')
    expect(sale!.body).toMatchObject({ customer_id: 3, items: [expect.objectContaining({ product_id: 1 })] })
  })
})
