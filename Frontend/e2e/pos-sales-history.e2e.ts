import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import type { FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'
import type { FakeCustomer } from './fake-server/routes/customers'
import type { FakeFinancialAccount } from './fake-server/routes/register'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'

/**
 * The sales history in Chromium against the fake REST server: a cashier
 * finds yesterday's sales by invoice number and by a phone fragment,
 * reprints one (printed alone, 80 mm wide), and takes part of a khata sale
 * back: the khata absorbs what is owed, the rest is paid from the default
 * cash drawer, and the list shows the sale partly returned.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const SCREENSHOTS = process.env.SALES_HISTORY_SCREENSHOTS

const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })

const product = (id: number, name: string, sku: string, price: number, fields: Record<string, unknown> = {}) => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, sku, barcode: `896400${id}`, selling_price: price, cost_price: price * 0.8, stock: 50,
  unit: 'pcs', is_active: 1, ...fields,
})

const CUSTOMER: FakeCustomer = {
  id: 41, business_id: MARLUNE_BUSINESS_ID, name: 'Bilal Traders', phone: '0300-1234567', secondary_phone: null, email: '',
  address: 'Shop 9, Saddar', type: 'regular', status: 'active', credit_limit: 50000, opening_balance: 0, current_balance: 0,
  balance: 0, outstanding: 0, total_purchases: 0, sales: 0, received: 0, total_paid: 0, is_active: 1, created_at: '2026-01-05T10:00:00Z',
}

/** Sales rung up through the server's own sale request, as the counter does. */
async function sell(server: FakeServer, body: Record<string, unknown>): Promise<Record<string, unknown>> {
  const reply = await fetch(`${server.apiUrl}/sales`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  })
  expect(reply.status).toBe(201)
  return (await reply.json()) as Record<string, unknown>
}

const line = (product_id: number, quantity: number, unit_price: number) => ({
  product_id, quantity, pricing_mode: 'retail', unit_price, discount: 0, total: quantity * unit_price,
})

async function seedShop(server: FakeServer): Promise<void> {
  server.db.products = [product(1, 'Tapal Danedar 950g', 'TEA-950', 1450), product(2, 'Basmati Rice', 'RICE-KG', 400, { allow_fractional: true })]
  server.db.customers = [structuredClone(CUSTOMER)]
  const settings = server.db.settings as { receipt_settings: Record<string, unknown> }
  settings.receipt_settings = { ...settings.receipt_settings, address: 'Shop 9, Saddar, Karachi', phone: '021 3256 7788' }
  for (let i = 0; i < 6; i += 1) {
    await sell(server, { customer_id: null, invoice_number: `INV-0000100${i}`, date: '2026-03-14', subtotal: 1450, discount: 0, tax: 145, total: 1595, payment_method: 'Cash', items: [line(1, 1, 1450)] })
  }
  // Khata: 2 packs of tea and 2.5 kg of rice, 1,500 paid down, 1,800 owed.
  await sell(server, {
    customer_id: 41, invoice_number: 'INV-00002001', date: '2026-03-14', subtotal: 3900, discount: 300, tax: 390, total: 3990,
    payment_method: 'Khata', paid_amount: 2190, items: [line(1, 2, 1450), line(2, 2.5, 400)],
  })
}

async function openHistory(width = 1366, height = 768): Promise<Page> {
  await seedShop(suite.server)
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), suite.server, OWNER)
  await page.addInitScript(() => {
    window.print = () => void ((window as Window & { __prints?: number }).__prints = ((window as Window & { __prints?: number }).__prints ?? 0) + 1)
  })
  await page.goto(`${suite.server.url}/sales`)
  await page.getByTestId('sale-row').first().waitFor()
  return page
}

const invoices = (page: Page) => page.locator('[data-testid="sale-row"] .invoice').allTextContents()
const search = (page: Page) => page.getByPlaceholder('Search Invoice #, barcode, or customer...')

describe('sales history against the server', () => {
  it('finds a sale by invoice number and by phone fragment, and reprints it alone on an 80 mm slip', async () => {
    const page = await openHistory()
    await expect.poll(() => page.getByTestId('sales-count').textContent()).toBe('7 sales')

    await search(page).fill('2001')
    await eventually(() => invoices(page)).toEqual(['INV-00002001'])
    await search(page).fill('')
    await search(page).fill('1234567')
    await eventually(() => invoices(page)).toEqual(['INV-00002001'])
    const row = page.getByTestId('sale-row').first()
    await expect.poll(() => row.locator('.phone').textContent()).toBe('0300-1234567')
    await expect.poll(() => row.locator('.due').textContent()).toBe('Due: Rs. 1,800')

    await row.getByRole('button', { name: 'Reprint' }).click()
    const slip = page.locator('#reprintDialog #reprintSlipArea')
    await slip.waitFor()
    await expect.poll(() => slip.locator('.slip-head > div').allTextContents()).toEqual(['MARLUNE MART', 'Shop 9, Saddar, Karachi', 'Tel: 021 3256 7788'])
    await expect.poll(() => slip.locator('[data-row]').allTextContents()).toEqual([
      'Subtotal:Rs. 3,900',
      'Discount:− Rs. 300',
      'VAT (10%):Rs. 390',
      'TOTAL:Rs. 3,990',
    ])
    await expect.poll(() => slip.textContent()).toContain('Exchange within 7 days with the original receipt.')
    if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/reprint.png` })

    await page.getByRole('button', { name: 'Print Slip' }).click()
    await expect.poll(() => page.evaluate(() => (window as Window & { __prints?: number }).__prints)).toBe(1)
    // As the printer sees the page: the slip alone, 80 mm wide, at the top left.
    await page.emulateMedia({ media: 'print' })
    const printed = await page.evaluate(() => {
      const shown = [...document.body.children].filter((el) => getComputedStyle(el).display !== 'none').map((el) => el.id || el.className)
      const copy = document.querySelector('#qivo-print-root > #reprintSlipArea')!.getBoundingClientRect()
      return { shown, width: Math.round(copy.width), left: Math.round(copy.left), top: Math.round(copy.top), text: document.querySelector('#qivo-print-root')!.textContent }
    })
    expect(printed.shown).toEqual(['qivo-print-root'])
    expect([printed.width, printed.left, printed.top]).toEqual([302, 0, 0]) // 80 mm at 96 px an inch
    expect(printed.text).toContain('INV-00002001')
    await page.emulateMedia({ media: 'screen' })
  })

  it('takes part of a khata sale back: the khata absorbs what is owed, the cash drawer pays the rest', async () => {
    const page = await openHistory()
    await search(page).fill('INV-00002001')
    await eventually(() => invoices(page)).toEqual(['INV-00002001'])
    await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
    const dialog = page.locator('#returnDialog')
    await dialog.waitFor()

    // Both packs of tea (damaged) and 1.5 kg of rice: 3,500, less their share of the bill discount.
    await dialog.getByLabel('More Tapal Danedar 950g').click()
    await dialog.getByLabel('More Tapal Danedar 950g').click()
    await expect.poll(() => dialog.getByLabel('More Tapal Danedar 950g').isDisabled()).toBe(true)
    await dialog.getByLabel('Return quantity of Basmati Rice').fill('1.5')
    await dialog.getByTestId('return-line').first().getByRole('switch').uncheck()
    await expect.poll(() => dialog.getByTestId('return-line').first().textContent()).toContain('Damaged')
    await dialog.getByLabel('Return Reason').fill('Wrong order')
    await eventually(() => dialog.getByTestId('gross-value').textContent()).toBe('Rs. 3,230.76')
    await expect.poll(() => dialog.getByTestId('khata-offset').textContent()).toBe('− Rs. 1,800')
    await expect.poll(() => dialog.getByTestId('net-refund').textContent()).toBe('Rs. 1,430.76')
    await expect.poll(() => dialog.getByLabel('Refund account').locator('option:checked').textContent()).toContain('Main Cash Drawer (CASH)')
    if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/return.png` })

    const alerts: string[] = []
    page.on('dialog', (d) => {
      alerts.push(d.message())
      void d.accept()
    })
    await dialog.getByRole('button', { name: 'Confirm Return' }).click()
    await dialog.waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])

    const [saleId] = (suite.server.db.sales as { id: number; invoice_number: string }[]).filter((s) => s.invoice_number === 'INV-00002001').map((s) => s.id)
    const posted = suite.server.requests.filter((r) => r.method === 'POST' && r.path !== '/sales').map((r) => [r.path, r.body])
    expect(posted).toEqual([
      [
        `/sales/${saleId}/returns`,
        {
          items: [
            { sale_item_id: expect.any(Number), quantity: 2, is_restockable: false, return_reason: 'Wrong order' },
            { sale_item_id: expect.any(Number), quantity: 1.5, is_restockable: true, return_reason: 'Wrong order' },
          ],
          reason: 'Wrong order',
        },
      ],
      ['/sale-returns/1/settle-refund', { financial_account_id: 1, amount: 1430.76 }],
    ])
    // The server's books: the khata cleared, the drawer paid out, the rice back on the shelf, the damaged tea not.
    const customer = (suite.server.db.customers as FakeCustomer[])[0]
    const drawer = (suite.server.db.financial_accounts as FakeFinancialAccount[]).find((a) => a.id === 1)!
    const stock = (suite.server.db.products as { stock: number }[]).map((p) => p.stock)
    expect([customer.current_balance, drawer.balance, stock]).toEqual([0, -1430.76, [42, 49]])

    // The list was fetched again: partly returned, nothing owed, and the next return starts from what is left.
    await eventually(() => page.getByTestId('sale-row').locator('.status').textContent()).toBe('Partially Returned')
    await expect.poll(() => page.getByTestId('sale-row').locator('.due').count()).toBe(0)
    await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
    await dialog.waitFor()
    await expect.poll(() => dialog.getByLabel('More Tapal Danedar 950g').isDisabled()).toBe(true)
    await dialog.getByLabel('More Basmati Rice').click()
    await dialog.getByLabel('More Basmati Rice').click()
    await expect.poll(() => dialog.getByLabel('Return quantity of Basmati Rice').inputValue()).toBe('1')
  })

  it('a page of 200 sales: rows come into view as the table scrolls, and the next page starts at its top', async () => {
    const noon = Date.parse('2026-03-14T12:00:00+05:00')
    suite.server.db.sales = Array.from({ length: 450 }, (_, i) => ({
      id: 9000 + i, business_id: MARLUNE_BUSINESS_ID, invoice_number: `INV-${String(i + 1).padStart(8, '0')}`,
      created_at: new Date(noon - i * 60_000).toISOString(), status: 'completed', payment_method: 'Cash',
      subtotal: 100, discount: 0, tax: 0, total: 100, items: [],
    }))
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), suite.server, OWNER)
    await page.goto(`${suite.server.url}/sales`)
    await page.getByTestId('sale-row').first().waitFor()
    await page.getByLabel('Sales per page').selectOption('200')
    const summary = page.locator('.data-pager-summary')
    await eventually(async () => (await summary.textContent())?.replace(/\s+/g, ' ').trim()).toBe('Showing 1 to 200 of 450 sales')
    expect((await invoices(page))[0]).toBe('INV-00000001')
    await expect.poll(() => page.getByTestId('sale-row').count()).toBeLessThan(40)

    const table = page.locator('.sales-table-wrap')
    await table.evaluate((el) => (el.scrollTop = el.scrollHeight))
    await eventually(async () => (await invoices(page)).at(-1)).toBe('INV-00000200')
    const last = page.getByTestId('sale-row').filter({ hasText: 'INV-00000200' })
    const [box, view] = [await last.boundingBox(), await table.boundingBox()]
    expect(box!.y + box!.height).toBeLessThanOrEqual(view!.y + view!.height + 1)
    expect(box!.y).toBeGreaterThan(view!.y)

    await page.getByRole('button', { name: 'Next', exact: true }).click()
    await eventually(async () => (await invoices(page))[0]).toBe('INV-00000201')
    await eventually(() => table.evaluate((el) => el.scrollTop)).toBe(0)
  })

  it('a scan typed while a button has focus goes to the search field and presses nothing', async () => {
    const page = await openHistory(1024, 600)
    await page.getByRole('button', { name: 'Refresh' }).focus()
    const before = suite.server.requestsTo('GET', '/sales').length
    await page.keyboard.type('INV-00001003', { delay: 5 })
    await page.keyboard.press('Enter')
    await eventually(() => invoices(page)).toEqual(['INV-00001003'])
    await expect.poll(() => search(page).inputValue()).toBe('INV-00001003')
    expect(suite.server.requestsTo('GET', '/sales')).toHaveLength(before)

    // After a click that leaves nothing focused (the refreshing button is disabled), a scan still lands in the search.
    await search(page).fill('')
    await page.getByRole('button', { name: 'Refresh' }).click()
    await eventually(() => page.getByRole('button', { name: 'Refresh' }).isDisabled()).toBe(false)
    await expect.poll(() => page.evaluate(() => document.activeElement === document.body)).toBe(true)
    await page.keyboard.type('INV-00002001', { delay: 5 })
    await page.keyboard.press('Enter')
    await eventually(() => invoices(page)).toEqual(['INV-00002001'])

    // The same inside the reprint: Enter never reaches Print Slip.
    await page.getByTestId('sale-row').getByRole('button', { name: 'Reprint' }).click()
    await page.getByRole('button', { name: 'Print Slip' }).focus()
    await page.keyboard.type('8964001', { delay: 5 })
    await page.keyboard.press('Enter')
    await expect.poll(() => page.evaluate(() => (window as Window & { __prints?: number }).__prints ?? 0)).toBe(0)
  })
})
