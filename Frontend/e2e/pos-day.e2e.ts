import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import type { FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'
import type { FakeCustomer } from './fake-server/routes/customers'
import type { FakeUser } from './fake-server/types'
import { MARLUNE_BUSINESS_ID, SEED_EMAILS, SEED_PASSWORD, seedUsers } from './fake-server/routes/auth'

/**
 * A whole day at the counter in Chromium against the fake server, as a
 * salesperson works it: open the drawer, scan, override a price with a
 * manager's approval, park a regular customer's cart while a walk-in pays,
 * finish that cart on khata, and close the drawer with a count that differs.
 */

// Each test starts from a fresh shop: no sales, no register sessions.
const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SCREENSHOTS = process.env.POS_DAY_SCREENSHOTS

const SALESPERSON = seedUsers().find((u) => u.role === 'Salesperson')!
const APPROVER = SEED_EMAILS['Branch Manager']

const product = (id: number, name: string, sku: string, barcode: string, price: number, fields: Record<string, unknown> = {}) => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, sku, barcode, selling_price: price, cost_price: Math.round(price * 0.8),
  stock: 200, min_stock: 5, unit: 'pcs', is_active: 1, category: 'Grocery', ...fields,
})

function seedShop(server: FakeServer): void {
  server.db.products = [
    product(1, 'Olpers Milk 1L', 'MILK-1L', '8964000111', 300, {
      alternate_barcodes: [{ barcode: '8964000999', barcode_type: 'carton', multiplier: 12, label: 'Carton (12)' }],
    }),
    product(2, 'Tapal Danedar 950g', 'TEA-950', '8964000222', 1450),
    product(3, 'Sooper Biscuits', 'SOOP-1', '8964000333', 60),
  ]
  const customer: FakeCustomer = {
    id: 41, business_id: MARLUNE_BUSINESS_ID, name: 'Bilal Traders', phone: '0300-1234567', secondary_phone: null,
    email: '', address: 'Shop 9, Saddar', type: 'regular', status: 'active', credit_limit: 50000, opening_balance: 0,
    current_balance: 0, balance: 0, outstanding: 0, total_purchases: 0, sales: 0, received: 0, total_paid: 0, is_active: 1,
    created_at: '2026-01-05T10:00:00Z',
  }
  server.db.customers = [customer]
}

/** The counter of a fresh shop, signed in as `user`, with its catalogue shown. */
async function openCounter(user: FakeUser): Promise<{ server: FakeServer; page: Page }> {
  const { server } = suite
  seedShop(server)
  const page = await suite.freshPage(1366)
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), server, user)
  await page.goto(`${server.url}/POS`)
  await page.locator('.product-card').first().waitFor()
  return { server, page }
}

async function shot(page: Page, name: string): Promise<void> {
  if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/${name}.png` })
}

/** Waits for what the page shows next (expect.poll gives up after a second by default). */
const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })
const toast = (page: Page, text: string) => page.locator('.Toastify__toast', { hasText: text }).first().waitFor()

/** Sells one packet of biscuits to a walk-in for cash. */
async function sellBiscuits(page: Page): Promise<void> {
  await scan(page, 'SOOP-1')
  await toast(page, 'Scanned: Added Sooper Biscuits to cart')
  // From the keyboard: the toasts stand over the order summary's lower corner for a few seconds.
  await page.getByTestId('confirm-order').press('Enter')
  await confirmAndStartNew(page, 'Sale completed successfully!')
}
const badge = (page: Page) => page.locator('.register-badge')
const posts = (server: FakeServer, path: string) => server.requestsTo('POST', path).map((r) => r.body)
const lineOf = (page: Page, name: string) => page.locator('[data-testid="cart-lines"] > li', { hasText: name })

async function scan(page: Page, code: string): Promise<void> {
  const search = page.getByTestId('pos-search')
  await search.fill(code)
  await search.press('Enter')
}

async function overrideTea(page: Page, price: string, reason: string): Promise<void> {
  await lineOf(page, 'Tapal Danedar').getByTitle('Override selling price').press('Enter')
  const dialog = page.locator('#price-override-dialog')
  await dialog.getByText('Manager / Owner Approval Required').waitFor()
  await dialog.locator('#override-new-price').fill(price)
  await dialog.locator('#override-reason').fill(reason)
  await dialog.locator('#override-approver-email').fill(APPROVER)
  await dialog.locator('#override-approver-password').fill(SEED_PASSWORD)
  await shot(page, 'price-override')
  await dialog.getByRole('button', { name: 'Apply Price Override' }).click()
  await dialog.waitFor({ state: 'detached' })
}

async function confirmAndStartNew(page: Page, toastText: string): Promise<void> {
  await toast(page, toastText)
  await page.getByTestId('success-overlay').waitFor()
  await page.getByRole('button', { name: 'Start New Sale' }).click()
  await page.getByTestId('success-overlay').waitFor({ state: 'detached' })
}

describe('a day at the counter', () => {
  it('opens, sells, overrides, holds, resumes, splits with khata and closes with a reason', async () => {
    const { server, page } = await openCounter(SALESPERSON)

    // Day open with a float.
    await eventually(() => badge(page).textContent()).toContain('Register Closed')
    await page.locator('#btn-day-open').click()
    await page.locator('#input-day-open-float').fill('5000')
    await page.locator('#input-day-open-notes').fill('Morning shift')
    await shot(page, 'day-open')
    await page.locator('#btn-confirm-day-open').click()
    await toast(page, 'Cash register session opened successfully!')
    await eventually(() => badge(page).textContent()).toContain('Register Open (Session #1)')
    expect(posts(server, '/cash-register-sessions/open')).toEqual([{ branch_id: 1, opening_float: 5000, notes: 'Morning shift' }])
    await expect.poll(() => page.locator('#day-open-dialog').count()).toBe(0)

    // Scans: a SKU typed loosely, a carton code, a primary barcode.
    await scan(page, '  milk-1l ')
    await toast(page, 'Scanned: Added Olpers Milk 1L to cart')
    await expect.poll(() => page.getByTestId('pos-search').inputValue()).toBe('')
    await scan(page, '8964000999')
    await toast(page, 'Scanned: Added Carton (12) (12 units of Olpers Milk 1L) to cart')
    // The carton is a line of its own: the single pack scanned first stays in the cart.
    await eventually(() => lineOf(page, 'Olpers Milk 1L').locator('.sub-text').allTextContents()).toEqual(['Single Pack | Qty: 1', 'Carton (12) | Qty: 12'])
    await scan(page, '8964000222')
    await toast(page, 'Scanned: Added Tapal Danedar 950g to cart')
    expect(new URL(page.url()).searchParams.has('search')).toBe(false)

    // A salesperson's override needs the manager.
    await overrideTea(page, '1300', 'Loyal customer')
    await toast(page, 'Unit price updated to Rs 1,300')
    await eventually(() => lineOf(page, 'Tapal Danedar').textContent()).toMatch(/Rs 1,300[\s\S]*Overridden/)

    // The regular customer, found by phone.
    await page.locator('#customer-type-select').selectOption('regular')
    await page.locator('#customer-search-input').fill('03001234567')
    await page.locator('#customer-option-0', { hasText: 'Bilal Traders' }).click()
    await eventually(() => page.locator('#customer-selected').textContent()).toContain('Bilal Traders')

    // Hold it: the cart is parked with its customer and the approval is forgotten.
    page.once('dialog', (dialog) => void dialog.accept('Bilal went to the bank'))
    await page.locator('#btn-hold-cart').press('Enter')
    await eventually(() => page.locator('#btn-held-carts').textContent()).toContain('Held (1)')
    await eventually(() => page.getByTestId('cart-item-count').textContent()).toBe('(0)')
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }))
    expect(stored).toContain('Bilal went to the bank')
    expect(stored).not.toContain(SEED_PASSWORD)

    // A walk-in pays cash meanwhile: no approval travels with this sale.
    await sellBiscuits(page)
    const walkIn = posts(server, '/sales')
    expect(walkIn).toHaveLength(1)
    expect(walkIn[0]).toMatchObject({ customer_id: null, payment_method: 'Cash', total: 66, items: [{ product_id: 3, quantity: 1, unit_price: 60 }] })
    expect(walkIn[0]).not.toHaveProperty('override_authorization')

    // Resume the held cart: its lines, its overridden price and its customer come back.
    await page.locator('#btn-held-carts').press('Enter')
    await page.locator('#held-carts-dialog').getByRole('button', { name: 'Resume' }).click()
    await eventually(() => page.locator('#customer-selected').textContent()).toContain('Bilal Traders')
    await eventually(() => lineOf(page, 'Tapal Danedar').textContent()).toMatch(/Rs 1,300[\s\S]*Overridden/)

    // The approval went with the hold, so the manager approves again before the sale.
    await overrideTea(page, '1300', 'Loyal customer')

    // Split: cash now, the rest on khata.
    await page.getByRole('button', { name: 'Split', exact: true }).press('Enter')
    const split = page.locator('#split-tender-dialog')
    await eventually(() => split.getByTestId('split-total').textContent()).toBe('Rs 5,720')
    await split.locator('#split-cash-applied').fill('3000')
    await split.locator('#split-cash-tendered').fill('3000')
    await split.getByRole('button', { name: 'Remaining to Khata' }).click()
    await expect.poll(() => split.locator('#split-khata').inputValue()).toBe('2720')
    await shot(page, 'split-khata')
    await split.getByRole('button', { name: 'Complete Split Sale' }).click()
    await confirmAndStartNew(page, 'Split tender sale completed successfully!')

    const [, credit] = posts(server, '/sales')
    expect(credit).toMatchObject({
      customer_id: 41,
      payment_method: 'Split',
      payments: [{ payment_method: 'Cash', amount: 3000 }, { payment_method: 'Khata', amount: 2720 }],
      paid_amount: 3000,
      subtotal: 5200,
      tax: 520,
      total: 5720,
      override_authorization: { approver_email: APPROVER, approver_password: SEED_PASSWORD, reason: 'Loyal customer' },
    })
    expect(credit.items).toEqual([
      expect.objectContaining({ product_id: 1, quantity: 1, unit_price: 300 }),
      expect.objectContaining({ product_id: 1, quantity: 12, unit_price: 300 }),
      expect.objectContaining({ product_id: 2, quantity: 1, unit_price: 1300 }),
    ])
    expect((server.db.customers as FakeCustomer[])[0].current_balance).toBe(2720)

    // The next sale carries no approval: it was sent once.
    await sellBiscuits(page)
    const sales = posts(server, '/sales')
    expect(sales).toHaveLength(3)
    expect(sales.filter((body) => 'override_authorization' in body)).toHaveLength(1)
    await expect.poll(() => page.evaluate(() => JSON.stringify({ ...localStorage }))).not.toContain(SEED_PASSWORD)

    // Day close: a salesperson counts blind; the server asks for a reason when the count differs.
    await page.locator('#btn-day-close').click()
    const close = page.locator('#day-close-dialog')
    await close.waitFor()
    await expect.poll(() => close.textContent()).not.toMatch(/Starting Float|System Expected Cash/)
    await close.locator('#input-day-close-counted').fill('8100')
    await page.locator('#btn-confirm-day-close').click()
    // 5000 float + 66 + 3000 + 66 cash taken today
    await toast(page, 'The counted cash differs from the expected 8132.00; state a reason.')
    await close.locator('#input-day-close-reason').waitFor()
    await shot(page, 'day-close-reason')
    expect(posts(server, '/cash-register-sessions/close')).toEqual([{ session_id: 1, closing_cash_counted: 8100 }])

    await page.locator('#btn-confirm-day-close').click()
    await toast(page, 'Variance reason is required to close the cash drawer.')
    expect(posts(server, '/cash-register-sessions/close')).toHaveLength(1)

    await close.locator('#input-day-close-reason').fill('Paid the milk delivery from the drawer')
    await close.locator('#input-day-close-notes').fill('Handed to Bilal')
    await page.locator('#btn-confirm-day-close').click()
    await toast(page, 'Cash register session closed successfully!')
    expect(posts(server, '/cash-register-sessions/close')[1]).toEqual({
      session_id: 1,
      closing_cash_counted: 8100,
      variance_reason: 'Paid the milk delivery from the drawer',
      notes: 'Handed to Bilal',
    })
    await eventually(() => badge(page).textContent()).toContain('Register Closed')
    await page.locator('#btn-day-open').waitFor()
    await shot(page, 'day-closed')
  })
})

describe('an approval the server refuses', () => {
  it('keeps the cart and the new price, and sends no retry without an approval until the override is applied again', async () => {
    const { server, page } = await openCounter(SALESPERSON)

    await scan(page, '8964000222')
    await toast(page, 'Scanned: Added Tapal Danedar 950g to cart')
    await lineOf(page, 'Tapal Danedar').getByTitle('Override selling price').press('Enter')
    const dialog = page.locator('#price-override-dialog')
    // The cashier types the new price at once: it replaces the old one rather than follow it.
    await dialog.waitFor()
    await page.keyboard.type('1200')
    await expect.poll(() => dialog.locator('#override-new-price').inputValue()).toBe('1200')
    await dialog.locator('#override-approver-email').fill(APPROVER)
    await dialog.locator('#override-approver-password').fill('a-wrong-guess')
    await dialog.getByRole('button', { name: 'Apply Price Override' }).click()

    await page.getByTestId('confirm-order').press('Enter')
    await toast(page, 'The approver credentials are not valid for a price override.')
    // The approval went with that attempt: the retry is refused on the device, not sent without it.
    await page.getByTestId('confirm-order').press('Enter')
    await toast(page, 'Not sold: "Tapal Danedar 950g" at Rs 1,200 needs a manager\'s approval again.')
    const [first, ...retries] = posts(server, '/sales')
    expect(first.override_authorization).toEqual({ approver_email: APPROVER, approver_password: 'a-wrong-guess', reason: 'Cashier counter override' })
    expect(retries).toEqual([])
    await eventually(() => lineOf(page, 'Tapal Danedar').textContent()).toMatch(/Rs 1,200[\s\S]*Overridden/)

    await overrideTea(page, '1200', 'Dented tin')
    await page.getByTestId('confirm-order').press('Enter')
    await confirmAndStartNew(page, 'Sale completed successfully!')
    expect(posts(server, '/sales')[1].override_authorization).toEqual({ approver_email: APPROVER, approver_password: SEED_PASSWORD, reason: 'Dented tin' })
    expect(server.db.sales).toEqual([expect.objectContaining({ override_authorization: { approver_email: APPROVER, reason: 'Dented tin' }, override_approved_by: 702 })])
  })
})

describe('offline and the manager', () => {
  it("refuses a salesperson's override while offline and keeps the catalogue price", async () => {
    const { page } = await openCounter(SALESPERSON)
    await scan(page, 'TEA-950')
    await toast(page, 'Scanned: Added Tapal Danedar 950g to cart')

    await page.context().setOffline(true)
    await lineOf(page, 'Tapal Danedar').getByTitle('Override selling price').press('Enter')
    const dialog = page.locator('#price-override-dialog')
    await dialog.getByText('Offline: an approver cannot be checked').waitFor()
    await dialog.locator('#override-new-price').fill('999')
    await dialog.locator('#override-approver-email').fill(APPROVER)
    await dialog.locator('#override-approver-password').fill(SEED_PASSWORD)
    await dialog.getByRole('button', { name: 'Apply Price Override' }).click()
    await toast(page, 'Price overrides that need an approver cannot be approved offline')
    await shot(page, 'price-override-offline')
    await expect.poll(() => dialog.locator('#override-approver-password').inputValue()).toBe('')
    await dialog.getByRole('button', { name: 'Cancel' }).click()
    await eventually(() => lineOf(page, 'Tapal Danedar').textContent()).toContain('Rs 1,450')
    await expect.poll(() => lineOf(page, 'Tapal Danedar').textContent()).not.toContain('Overridden')
    await page.context().setOffline(false)
  })

  it('shows a branch manager the float and, once the server has counted it, the expected cash', async () => {
    const manager = seedUsers().find((u) => u.role === 'Branch Manager')!
    const { page } = await openCounter(manager)
    await page.locator('#btn-day-open').click()
    await page.locator('#input-day-open-float').fill('2000')
    await page.locator('#btn-confirm-day-open').press('Enter')
    await toast(page, 'Cash register session opened successfully!')
    await sellBiscuits(page)

    await page.reload()
    await eventually(() => badge(page).textContent()).toContain('Register Open (Session #1)')
    await page.locator('#btn-day-close').click()
    const figures = page.locator('#day-close-dialog dl')
    await eventually(() => figures.innerText()).toMatch(/Starting Float:\s*Rs\. 2,000\.00\s*System Expected Cash:\s*Rs\. 2,066\.00/)
    await shot(page, 'day-close-manager')
  })

  it.each([
    // opening float and expected cash as the server sends them, and as the drawer's figures read
    ['a float that is no number and an expected cash a hair below zero', 'n/a', -0.0001, '–', 'Rs. 0.00'],
    ['an endless float and an expected cash of minus zero', 'Infinity', '-0', '–', 'Rs. 0.00'],
  ])('shows the branch manager %s as not available and as zero', async (_case, float, expected, floatText, expectedText) => {
    const manager = seedUsers().find((u) => u.role === 'Branch Manager')!
    suite.server.override('GET', '/cash-register-sessions/current', () => ({
      body: { session: { id: 7, status: 'open', opening_float: float, closing_cash_expected: expected, opened_at: '2026-03-02T04:00:00Z' }, has_active_session: true, status: 'open' },
    }))
    const { page } = await openCounter(manager)
    await page.locator('#btn-day-close').click()
    const figures = page.locator('#day-close-dialog dl')
    await eventually(() => figures.innerText()).toMatch(new RegExp(`Starting Float:\\s*${floatText}\\s*System Expected Cash:\\s*${expectedText.replace('.', '\\.')}`))
    expect(await figures.innerText()).not.toMatch(/NaN|∞|-0/)
  })
})
