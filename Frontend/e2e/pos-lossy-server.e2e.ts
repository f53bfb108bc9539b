import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { syncReceipts } from './fake-server/routes/sync'
import { card, confirmOrder, eventually, openCounter, posted, shopProduct, toastWith } from './support/counterPage'

/**
 * The counter against a server that loses replies, fails and dawdles: a sale
 * it committed but could not confirm is retried under the same key and booked
 * once, with the server's invoice number on the receipt; a sale that falls back
 * to the offline queue keeps the number it was posted with, and its replay is
 * acknowledged, not booked again; a refusal that demands an update says what
 * to do; a slow answer is waited for with the button held down.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const TEA = shopProduct(2, 'Tapal Danedar 950g', 1450)

type SaleRow = { invoice_number: string; idempotency_key: string; payment_method: string }
const serverSales = (db: Record<string, unknown>) => (db.sales ?? []) as SaleRow[]
const receiptNumber = (page: import('playwright-core').Page) => page.locator('[data-fact="invoice"]').textContent()

describe('a sale the server committed but could not confirm', () => {
  it('is retried under the same key, with another payment choice too, and booked once with the server\'s number', async () => {
    const { server, page } = await openCounter(suite, [TEA])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    // Committed, then the page sees an error: its reply was lost and its own resend was refused.
    server.fault('POST', '/sales', { kind: 'commit-then-fail' })
    await confirmOrder(page)
    await toastWith(page, 'Server Error').waitFor()
    await expect.poll(() => page.getByTestId('success-overlay').count()).toBe(0)
    await expect.poll(() => page.getByTestId('cart-item-count').textContent()).toBe('(1)')

    // The cashier tries again, this time taking the money online.
    await page.locator('.pay-button', { hasText: 'Online' }).click()
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()

    const [first, second] = posted(server, '/sales')
    expect(second.idempotency_key).toBe(first.idempotency_key)
    expect(second.invoice_number).toBe(first.invoice_number)
    expect(serverSales(server.db)).toHaveLength(1)
    await expect.poll(() => receiptNumber(page)).toBe(serverSales(server.db)[0].invoice_number)
  })
})

describe('a sale whose post got no reply at all', () => {
  it('is queued under the number it was posted with, and its replay is acknowledged, not booked again', async () => {
    const { server, page } = await openCounter(suite, [TEA])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    // The original and the browser's own resends (it may make some) all reach the server; no reply ever comes back.
    server.fault('POST', '/sales', { kind: 'commit-then-drop' }, Infinity)
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    server.clearOverrides()

    const [held] = serverSales(server.db)
    expect(serverSales(server.db)).toHaveLength(1)
    await expect.poll(() => receiptNumber(page)).toBe(held.invoice_number)
    expect(held.invoice_number).not.toMatch(/OFFLINE/)
    await expect(page.getByTestId('receipt-offline').textContent()).resolves.toContain('OFFLINE RECEIPT')
    await page.getByRole('button', { name: 'Start New Sale' }).click()

    // The queue is replayed by hand from the badge: the server already holds the sale.
    await page.getByTestId('sync-badge').click()
    await page.getByRole('button', { name: 'Sync Now' }).click()
    await eventually(() => Promise.resolve(server.requestsTo('POST', '/sync/bulk-transactions').length)).toBe(1)
    const [upload] = server.requestsTo('POST', '/sync/bulk-transactions')
    expect(upload.body.sales.map((s: SaleRow) => [s.idempotency_key, s.invoice_number])).toEqual([[held.idempotency_key, held.invoice_number]])
    expect(syncReceipts(server.db).get(held.idempotency_key)).toBe(1)
    expect(serverSales(server.db)).toHaveLength(1)
    await eventually(() => page.getByTestId('sync-badge').textContent()).toContain('Online')
  })
})

describe('a refused sale', () => {
  it('demanding a newer version says so in a sentence, never as a code, and keeps the cart', async () => {
    const { server, page } = await openCounter(suite, [TEA])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    server.fault('POST', '/sales', { kind: 'fail-before', status: 426, body: { error: 'UPDATE_REQUIRED' } })
    await confirmOrder(page)
    const shown = toastWith(page, 'must be updated')
    await shown.waitFor()
    await expect.poll(() => shown.textContent()).not.toContain('UPDATE_REQUIRED')
    await expect.poll(() => page.getByTestId('cart-item-count').textContent()).toBe('(1)')
    expect(serverSales(server.db)).toHaveLength(0)
  })
})

describe('a slow server', () => {
  it('holds the button down while the sale is out, so clicks and Enter send it once', async () => {
    const { server, page } = await openCounter(suite, [TEA])
    await card(page, 'Tapal Danedar').getByRole('button', { name: 'Add to Cart' }).click()
    server.fault('POST', '/sales', { kind: 'delay', ms: 2000 })
    const confirm = page.getByTestId('confirm-order')
    await confirm.click()
    await eventually(() => confirm.textContent()).toContain('Processing...')
    await expect.poll(() => confirm.isDisabled()).toBe(true)
    await confirm.click({ force: true })
    await page.keyboard.press('Enter')
    await page.getByTestId('success-overlay').waitFor()
    expect(server.requestsTo('POST', '/sales')).toHaveLength(1)
    expect(serverSales(server.db)).toHaveLength(1)
  })
})
