import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import { cartLine, eventually, openCounter, quantityOf, shopProduct, wedgeScan } from './support/counterPage'
import { storeSession } from './support/pageSession'
import { OWNER, seedPurchasingShop } from './support/purchasingShop'

/**
 * A code that matches nothing must not jam the scanner: it stays in the
 * search field (filtering, showing which code failed) but the next scan
 * replaces it rather than being appended to it, on every screen that takes
 * scans in a search field.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const UNKNOWN = 'WT-MJ-001-1L'

const fieldState = (page: Page, selector: string) =>
  page.locator(selector).evaluate((field: HTMLInputElement) => ({
    value: field.value,
    selected: field.value.slice(field.selectionStart ?? 0, field.selectionEnd ?? 0),
  }))

describe('a scan after a code that matched nothing', () => {
  it('adds the known product at the counter, the unknown code having stayed in the field, selected', async () => {
    const TEA = shopProduct(1, 'Tapal Danedar 950g', 1450)
    const BISCUITS = shopProduct(2, 'Sooper Biscuits', 60)
    const { page } = await openCounter(suite, [TEA, BISCUITS], { width: 1024, height: 600 })
    const search = '[data-testid="pos-search"]'

    await wedgeScan(page, UNKNOWN)
    // The code stays and filters the grid (nothing matches it), ready to be replaced.
    expect(await fieldState(page, search)).toEqual({ value: UNKNOWN, selected: UNKNOWN })
    await page.getByText('No products found.').waitFor()

    await wedgeScan(page, String(BISCUITS.barcode))
    await eventually(() => quantityOf(page, 'Sooper Biscuits')).toBe(1)
    expect(await fieldState(page, search)).toEqual({ value: '', selected: '' })

    // Twice unknown, then known again: still no jam, whatever was typed before.
    await wedgeScan(page, UNKNOWN)
    await wedgeScan(page, `${UNKNOWN}-X`)
    expect(await fieldState(page, search)).toEqual({ value: `${UNKNOWN}-X`, selected: `${UNKNOWN}-X` })
    await wedgeScan(page, String(TEA.barcode))
    await eventually(() => quantityOf(page, 'Tapal Danedar')).toBe(1)
    expect(await cartLine(page, 'Sooper Biscuits').count()).toBe(1)
  })

  it('replaces the code in the sales history search and in the purchase form, after a click elsewhere too', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    server.db.sales = ['INV-00001001', 'INV-00001002'].map((invoice_number, i) => ({
      id: 900 + i, business_id: MARLUNE_BUSINESS_ID, branch_id: 1, invoice_number, status: 'completed', payment_method: 'Cash',
      subtotal: 100, discount: 0, tax: 10, total: 110, paid_amount: 110, customer_id: null, customer_name: 'Walk-in Customer',
      created_at: '2026-03-14T10:00:00Z', date: '2026-03-14', items: [],
    }))
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), server, OWNER)

    await page.goto(`${server.url}/sales`)
    const history = 'input[placeholder^="Search Invoice #"]'
    await page.locator('tbody tr', { hasText: 'INV-00001002' }).waitFor()
    await page.locator(history).click()
    await wedgeScan(page, 'INV-00001001')
    await eventually(() => page.locator('tbody tr', { hasText: 'INV-' }).allTextContents()).toEqual([expect.stringContaining('INV-00001001')])
    // A button clicked in between (the scan guard brings the keys back to the field).
    await page.getByRole('button', { name: 'Refresh' }).click()
    await wedgeScan(page, 'INV-00001002')
    expect(await fieldState(page, history)).toEqual({ value: 'INV-00001002', selected: 'INV-00001002' })
    await eventually(() => page.locator('tbody tr', { hasText: 'INV-' }).allTextContents()).toEqual([expect.stringContaining('INV-00001002')])

    await page.goto(`${server.url}/purchase?new=true`)
    await page.getByRole('heading', { name: 'New Purchase' }).waitFor()
    const products = 'input[placeholder="Search products..."]'
    await page.locator(products).click()
    await wedgeScan(page, UNKNOWN)
    expect(await fieldState(page, products)).toEqual({ value: UNKNOWN, selected: UNKNOWN })
    await wedgeScan(page, '8964000100002')
    expect(await fieldState(page, products)).toEqual({ value: '8964000100002', selected: '8964000100002' })
    await eventually(() => page.getByRole('listbox', { name: 'Products' }).locator('li').allTextContents()).toEqual([expect.stringContaining('MM-0002')])
  })
})
