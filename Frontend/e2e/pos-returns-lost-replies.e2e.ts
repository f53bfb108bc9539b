import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedDb } from './fake-server/seed'
import type { FakeSaleReturn } from './fake-server/routes/saleReturns'
import type { FakeFinancialAccount } from './fake-server/routes/register'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import { KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'

/**
 * A sale return and its refund against a server that loses replies: a
 * return or payout saved whose reply was cut is found among the sale's
 * returns and shown as done, once; one the server never got is said so and
 * sent again under its key; a refusal keeps the dialog as it was.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })

/** Three bottles of water sold for cash at Rs 85 each; one comes back. */
async function openReturn(honours: boolean): Promise<{ page: Page; alerts: string[] }> {
  const server = suite.server
  server.honoursIdempotencyKeys = honours
  server.db.products = [{ id: 1, business_id: MARLUNE_BUSINESS_ID, name: 'Nestle Water 1.5L', sku: 'WATER-15', selling_price: 85, cost_price: 60, stock: 20, unit: 'pcs', is_active: 1 }]
  const sold = await fetch(`${server.apiUrl}/sales`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
    body: JSON.stringify({
      customer_id: null, invoice_number: 'INV-00003001', date: '2026-03-14', subtotal: 255, discount: 0, tax: 0, total: 255, payment_method: 'Cash',
      items: [{ product_id: 1, quantity: 3, pricing_mode: 'retail', unit_price: 85, discount: 0, total: 255 }],
    }),
  })
  expect(sold.status).toBe(201)
  server.requests.length = 0
  const page = await suite.freshPage()
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), server, OWNER)
  const alerts: string[] = []
  page.on('dialog', (d) => {
    alerts.push(d.message())
    void d.accept()
  })
  await page.goto(`${server.url}/sales`)
  await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
  const dialog = page.locator('#returnDialog')
  await dialog.getByLabel('More Nestle Water 1.5L').click()
  await eventually(() => dialog.getByTestId('net-refund').textContent()).toBe('Rs. 85')
  return { page, alerts }
}

const dialogOf = (page: Page) => page.locator('#returnDialog')
const confirmReturn = (page: Page) => dialogOf(page).getByRole('button', { name: 'Confirm Return' })
const returns = () => (suite.server.db.sale_returns ?? []) as FakeSaleReturn[]
const drawer = () => (suite.server.db.financial_accounts as FakeFinancialAccount[]).find((a) => a.id === 1)!
const stock = () => (suite.server.db.products as { stock: number }[])[0].stock

/** What the server holds: returns, bottles back on the shelf, refunds paid out of the drawer. */
const books = () => ({ returns: returns().length, stock: stock(), drawer: drawer().balance, refunded: returns().map((r) => r.refunded_amount) })

describe.each(KEY_MODES)('a return against a server %s the key', (_mode, honours) => {
  it('finds a return whose reply was cut after it was saved, pays its refund, and books both once', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    await confirmReturn(page).dblclick()
    await dialogOf(page).waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: -85, refunded: [85] })
    expect(suite.server.requestsTo('POST', '/sales/1/returns')).toHaveLength(1)
  })

  it('finds a refund whose reply was cut after it was paid, and never pays it twice', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'commit-then-cut' })
    await confirmReturn(page).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: -85, refunded: [85] })
    expect(suite.server.requestsTo('POST', '/sale-returns/1/settle-refund')).toHaveLength(1)
  })
})

describe('a return sent again', () => {
  it('says a return the server never got was not recorded, keeps the lines, and sends it again under the same key', async () => {
    const { page, alerts } = await openReturn(true)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'fail-before', status: 503, body: { message: 'Service Unavailable' } })
    await confirmReturn(page).click()
    await outcomeNotice(dialogOf(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    expect(alerts).toEqual([])
    expect(await dialogOf(page).getByLabel('Return quantity of Nestle Water 1.5L').inputValue()).toBe('1')
    expect(books()).toEqual({ returns: 0, stock: 17, drawer: 0, refunded: [] })

    await confirmReturn(page).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', '/sales/1/returns')
    expect(second).toBe(first)
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: -85, refunded: [85] })
  })

  it('books a return once when a server fault before saving is followed by a retry', async () => {
    const { page, alerts } = await openReturn(true)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'fail-before', status: 500 })
    await confirmReturn(page).click()
    await eventually(async () => alerts).toEqual(['Server Error'])
    await confirmReturn(page).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', '/sales/1/returns')
    expect(second).toBe(first)
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: -85, refunded: [85] })
  })

  it('keeps the dialog as it was and books nothing when the return is refused', async () => {
    const { page, alerts } = await openReturn(true)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'fail-before', status: 422, body: { message: 'Only 0 of Nestle Water 1.5L can still be returned.' } })
    await dialogOf(page).getByLabel('Return Reason').fill('Leaking cap')
    await confirmReturn(page).click()
    await eventually(async () => alerts).toEqual(['Only 0 of Nestle Water 1.5L can still be returned.'])
    expect(await dialogOf(page).getByLabel('Return quantity of Nestle Water 1.5L').inputValue()).toBe('1')
    expect(await dialogOf(page).getByLabel('Return Reason').inputValue()).toBe('Leaking cap')
    expect(await outcomeNotice(dialogOf(page)).count()).toBe(0)
    expect(books()).toEqual({ returns: 0, stock: 17, drawer: 0, refunded: [] })
  })
})
