import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { makeMultiBranch } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'

/**
 * The sales history read at the counter's window sizes against the fake
 * server: every invoice number whole, a screenful of sales at 1024x600 (with
 * the custom range's dates on a line of their own), the
 * reprint headed with the branch the sale was made at and its long item
 * names wrapped on screen and on paper, and a sale discounted to nothing
 * taken back with a refund of 0.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
/** The owner, whose user record is stored with the main branch. */
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const NOON = Date.parse('2026-03-14T12:00:00+05:00')
const BASMATI = 'Granmoor Super Basmati Rice 5 kg Premium Pack'

const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })

/** The invoice number forms a shop meets: a demo sale's, the demo history's, the server's and an offline sale's. */
const INVOICES = ['INV-DEMO-202612-1029', 'INV-202612-2044', 'INV-00001234', 'INV-OFFLINE-482913', 'INV-DEMO-202612-1031']

function listedSale(i: number, fields: Record<string, unknown> = {}): Record<string, unknown> {
  const khata = i % 3 === 0
  return {
    id: 700 + i, business_id: MARLUNE_BUSINESS_ID, branch_id: 1, invoice_number: INVOICES[i % INVOICES.length] + (i >= INVOICES.length ? `-${i}` : ''),
    created_at: new Date(NOON - i * 3_600_000).toISOString(), status: ['completed', 'partially_returned', 'returned'][i % 3],
    payment_method: khata ? 'Khata' : 'Cash', customer: khata ? { id: 3, name: 'Zainab Bibi Traders', phone: '0300-1234567' } : null,
    customer_name: khata ? 'Zainab Bibi Traders' : 'Walk-in Customer', due_amount: khata ? 12500.5 : 0,
    subtotal: 1_250_000, discount: 0, tax: 0, total: 1_250_000,
    items: [{ id: i * 10 + 1, product_name: BASMATI, quantity: 2, unit_price: 2450, total: 4900 }],
    ...fields,
  }
}

async function openHistory(width: number, height: number): Promise<Page> {
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(`${suite.server.url}/sales`)
  await page.getByTestId('sale-row').first().waitFor()
  return page
}

/** Invoice cells whose number does not show whole: cut at the side or below, or not all of it in the cell. */
function clippedInvoices(page: Page): Promise<string[]> {
  return page.locator('[data-testid="sale-row"] .invoice').evaluateAll((cells) =>
    cells
      .filter((cell) => {
        const box = cell.closest('td')!
        return cell.scrollWidth > cell.clientWidth || cell.scrollHeight > cell.clientHeight || box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight
      })
      .map((cell) => cell.textContent ?? ''),
  )
}

/** Rows wholly inside the table's box, below its head. */
function rowsInView(page: Page): Promise<number> {
  return page.evaluate(() => {
    const table = document.querySelector('.sales-table-wrap')!.getBoundingClientRect()
    const head = document.querySelector('.sales-table thead')!.getBoundingClientRect()
    return [...document.querySelectorAll('[data-testid="sale-row"]')].filter((row) => {
      const box = row.getBoundingClientRect()
      return box.top >= head.bottom - 0.5 && box.bottom <= table.bottom + 0.5
    }).length
  })
}

describe('sales history read at the counter\'s window sizes', () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('at %ix%i every invoice number shows whole, with a screenful of rows and every action in view', async (width, height) => {
    suite.server.db.sales = Array.from({ length: 30 }, (_, i) => listedSale(i))
    const page = await openHistory(width, height)
    const shown = await page.locator('[data-testid="sale-row"] .invoice').allTextContents()
    expect(shown.slice(0, 5)).toEqual(INVOICES)
    expect(await clippedInvoices(page)).toEqual([])
    expect(await rowsInView(page)).toBeGreaterThanOrEqual(8)
    // The pager and the actions of the rows in view, without scrolling the page.
    expect(await page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)
    const next = await page.getByRole('button', { name: 'Next', exact: true }).boundingBox()
    expect(next!.y + next!.height).toBeLessThanOrEqual(height)
    const returnButton = await page.getByTestId('sale-row').first().getByRole('button', { name: 'Return' }).boundingBox()
    expect(returnButton!.x + returnButton!.width).toBeLessThanOrEqual(width)
  })

  it.each([
    [1366, 768],
    [1024, 600],
  ])('at %ix%i the custom range\'s dates take a line below the other filters, which keep their room', async (width, height) => {
    suite.server.db.sales = Array.from({ length: 30 }, (_, i) => listedSale(i))
    const page = await openHistory(width, height)
    await page.getByLabel('Period', { exact: true }).selectOption('custom')
    const from = (await page.getByLabel('From Date').boundingBox())!
    const status = (await page.getByLabel('Status', { exact: true }).boundingBox())!
    const search = (await page.getByPlaceholder('Search Invoice #, barcode, or customer...').boundingBox())!
    expect(from.y).toBeGreaterThanOrEqual(status.y + status.height)
    expect(search.width).toBeGreaterThanOrEqual(180)
    const clear = (await page.getByRole('button', { name: 'Clear Dates' }).boundingBox())!
    expect(clear.x + clear.width).toBeLessThanOrEqual(width)
    expect(await rowsInView(page)).toBeGreaterThanOrEqual(6)
    expect(await page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)
  })

  it('reprints another branch\'s sale under that branch, its long item names whole on screen and on paper', async () => {
    makeMultiBranch(suite.server)
    suite.server.db.sales = [listedSale(1, { branch_id: 2, invoice_number: 'INV-00007001' }), listedSale(2, { branch_id: 1, invoice_number: 'INV-00007002' })]
    const page = await openHistory(1024, 600)
    await page.evaluate(() => (window.print = () => undefined))
    const heading = async (invoice: string) => {
      await page.getByTestId('sale-row').filter({ hasText: invoice }).getByRole('button', { name: 'Reprint' }).click()
      return page.locator('#reprintDialog .slip-store').textContent()
    }
    // The owner's user record names the main store; the sale was made at Clifton.
    expect(await heading('INV-00007001')).toBe('MARLUNE MART (CLIFTON OUTLET)')
    const name = page.locator('#reprintDialog .slip-item-name')
    expect(await name.textContent()).toBe(BASMATI)
    expect(await name.evaluate((cell) => cell.scrollWidth <= cell.clientWidth && (cell as HTMLElement).innerText.replace(/\s+/g, ' ') === cell.textContent)).toBe(true)
    expect(await name.evaluate((cell) => cell.getBoundingClientRect().height > parseFloat(getComputedStyle(cell).lineHeight) * 1.5)).toBe(true)

    await page.getByRole('button', { name: 'Print Slip' }).click()
    await page.emulateMedia({ media: 'print' })
    const printed = await page.locator('#qivo-print-root .slip-item-name').evaluate((cell) => ({
      whole: cell.scrollWidth <= cell.clientWidth && (cell as HTMLElement).innerText.replace(/\s+/g, ' ') === cell.textContent,
      inside: cell.getBoundingClientRect().right <= cell.closest('#reprintSlipArea')!.getBoundingClientRect().right,
    }))
    expect(printed).toEqual({ whole: true, inside: true })
    await page.emulateMedia({ media: 'screen' })

    await page.locator('#reprintDialog').getByRole('button', { name: 'Close', exact: true }).last().click()
    await page.locator('#reprintDialog').waitFor({ state: 'detached' })
    expect(await heading('INV-00007002')).toBe('MARLUNE MART (TARIQ ROAD)')
  })

  it('takes back the goods of a sale discounted to nothing, with a refund of 0', async () => {
    suite.server.db.products = [{ id: 1, business_id: MARLUNE_BUSINESS_ID, name: BASMATI, sku: 'RICE-5', selling_price: 2450, cost_price: 2100, stock: 10, unit: 'pcs', is_active: 1 }]
    suite.server.db.sales = [
      listedSale(1, {
        id: 1, invoice_number: 'INV-00008001', status: 'completed', subtotal: 4900, discount: 4900, total: 0, due_amount: 0,
        items: [{ id: 11, product_id: 1, product_name: BASMATI, quantity: 2, returned_quantity: 0, unit_price: 2450, total: 4900 }],
      }),
    ]
    const page = await openHistory(1366, 768)
    const alerts: string[] = []
    page.on('dialog', (d) => {
      alerts.push(d.message())
      void d.accept()
    })
    await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
    const dialog = page.locator('#returnDialog')
    const confirm = dialog.getByRole('button', { name: 'Confirm Return' })
    expect(await confirm.isDisabled()).toBe(true) // nothing chosen yet
    await dialog.getByLabel(`More ${BASMATI}`).click()
    await dialog.getByLabel(`More ${BASMATI}`).click()
    expect(await dialog.getByTestId('net-refund').textContent()).toBe('Rs. 0')
    expect(await confirm.isEnabled()).toBe(true)
    await confirm.click()
    await dialog.waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])

    expect(suite.server.requests.filter((r) => r.method === 'POST').map((r) => r.path)).toEqual(['/sales/1/returns'])
    expect((suite.server.db.products as { stock: number }[])[0].stock).toBe(12)
    await eventually(() => page.getByTestId('sale-row').locator('.status').textContent()).toBe('Returned')
  })
})
