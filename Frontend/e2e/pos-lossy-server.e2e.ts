import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { syncReceipts } from './fake-server/routes/sync'
import { SEED_EMAILS, SEED_PASSWORD } from './fake-server/routes/auth'
import { card, cartLine, confirmOrder, eventually, openCounter, outboxEntries, posted, shopProduct, toastWith } from './support/counterPage'
import { cutOffServer } from './support/demoStart'

/**
 * The counter against a server that loses replies, fails and dawdles: a sale
 * it committed but could not confirm is retried under the same key and booked
 * once, with the server's invoice number on the receipt; a sale that falls back
 * to the offline queue keeps the number it was posted with, and its replay is
 * acknowledged, not booked again; a refusal that demands an update says what
 * to do; a slow answer is waited for with the button held down; a price a
 * manager approved for a salesperson is never sold without that approval,
 * neither after a lost reply nor by going offline.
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

describe("a salesperson's price approved by a manager", () => {
  const OIL = shopProduct(1, 'Cooking Oil 1L', 550)

  async function approve(page: import('playwright-core').Page, price: string): Promise<void> {
    await cartLine(page, 'Cooking Oil 1L').locator('.price-button').click()
    const dialog = page.locator('#price-override-dialog')
    await dialog.locator('#override-new-price').fill(price)
    await dialog.locator('#override-approver-email').fill(SEED_EMAILS['Branch Manager'])
    await dialog.locator('#override-approver-password').fill(SEED_PASSWORD)
    await dialog.getByRole('button', { name: 'Apply Price Override' }).click()
    await dialog.waitFor({ state: 'detached' })
  }

  it.each([
    ['its reply is lost after the server recorded it', 'lost'],
    ['the server stops answering', 'stopped'],
  ] as const)('is never sold without the approval when %s; approved again, or at the catalogue price, it sells once', async (_case, fault) => {
    const { server, page } = await openCounter(suite, [OIL])
    await card(page, 'Cooking Oil 1L').getByRole('button', { name: 'Add to Cart' }).click()
    await approve(page, '500')
    const line = cartLine(page, 'Cooking Oil 1L')
    await eventually(() => line.textContent()).toMatch(/Rs 500[\s\S]*Overridden/)
    // The browser's own resends of the lost post (it may make some) meet the same fault.
    if (fault === 'lost') server.fault('POST', '/sales', { kind: 'commit-then-drop' }, Infinity)
    else await cutOffServer(page)

    await confirmOrder(page)
    // What the cashier can do now, with the server down: not "check the sales history", which needs it.
    await toastWith(page, 'This sale got no reply from the server: it may have been recorded there, and nothing was saved on this device. Hold the cart for now.').waitFor()
    await line.getByTestId('line-approval').waitFor()
    const sent = posted(server, '/sales').length
    expect(sent > 0).toBe(fault === 'lost')

    // Confirm again: refused on the device, nothing sent, nothing queued, the cart as it was.
    await confirmOrder(page)
    const refused = toastWith(page, 'Not sold: "Cooking Oil 1L" at Rs 500 needs a manager\'s approval again.')
    await refused.waitFor()
    await expect.poll(() => refused.textContent()).toContain('An earlier attempt got no reply')
    // The toast is closed as a cashier would, with a click, to reach the line below it.
    await refused.click()
    await refused.waitFor({ state: 'detached' })
    expect(posted(server, '/sales')).toHaveLength(sent)
    expect(await outboxEntries(page)).toEqual([])
    await expect.poll(() => page.getByTestId('success-overlay').count()).toBe(0)
    await expect.poll(() => line.textContent()).toMatch(/Rs 500[\s\S]*Overridden/)

    if (fault === 'lost') {
      // The server answers again: approved once more, the sale goes under the key it was first posted with.
      server.clearOverrides()
      await approve(page, '500')
      await expect.poll(() => line.getByTestId('line-approval').count()).toBe(0)
      await confirmOrder(page)
      await page.getByTestId('success-overlay').waitFor()
      const posts = posted(server, '/sales')
      expect(new Set(posts.map((body) => body.idempotency_key)).size).toBe(1)
      expect(posts.at(-1)).toMatchObject({ items: [{ unit_price: 500 }], override_authorization: { approver_email: SEED_EMAILS['Branch Manager'] } })
      expect(serverSales(server.db)).toHaveLength(1)
      expect(await outboxEntries(page)).toEqual([])
    } else {
      // Still no server: at its catalogue price the line needs no approval and the sale is queued on the device.
      await line.getByRole('button', { name: 'Catalogue price (Rs 550)' }).click()
      await expect.poll(() => line.textContent()).not.toContain('Overridden')
      await confirmOrder(page)
      await page.getByTestId('receipt-offline').waitFor()
      const [queued] = await outboxEntries(page)
      expect(queued.payload.items).toMatchObject([{ product_id: 1, unit_price: 550 }])
      expect(queued.payload).not.toHaveProperty('override_authorization')
      expect(posted(server, '/sales')).toEqual([])
    }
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
