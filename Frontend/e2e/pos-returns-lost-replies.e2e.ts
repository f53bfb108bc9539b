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
 * A sale return and its refund against a server that loses replies and
 * lists no returns of its own (only the sales, with what was returned of
 * each line): a return saved whose reply was cut is found on the sale's
 * lines and the goods shown back, once; its refund cannot be named without
 * the reply, and the dialog says so. A payout whose reply was cut is said
 * to be not known and is sent again under its key only when the user asks,
 * and never paid twice. A return the server never got is said so and sent
 * again under its key; a return made elsewhere meanwhile cannot be told
 * apart and nothing more is sent; a refusal keeps the dialog as it was.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })

/** Three bottles of water sold at Rs 85 each, paid in cash (or left on khata); one comes back. */
async function openReturn(honours: boolean, paid = 255): Promise<{ page: Page; alerts: string[] }> {
  const server = suite.server
  server.honoursIdempotencyKeys = honours
  server.db.products = [{ id: 1, business_id: MARLUNE_BUSINESS_ID, name: 'Nestle Water 1.5L', sku: 'WATER-15', selling_price: 85, cost_price: 60, stock: 20, unit: 'pcs', is_active: 1 }]
  const sold = await fetch(`${server.apiUrl}/sales`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
    body: JSON.stringify({
      customer_id: null, invoice_number: 'INV-00003001', date: '2026-03-14', subtotal: 255, discount: 0, tax: 0, total: 255, paid_amount: paid, payment_method: 'Cash',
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
  await eventually(() => dialog.getByTestId('gross-value').textContent()).toBe('Rs. 85')
  return { page, alerts }
}

const dialogOf = (page: Page) => page.locator('#returnDialog')
const confirmReturn = (page: Page) => dialogOf(page).getByRole('button', { name: 'Confirm Return' })
const returns = () => (suite.server.db.sale_returns ?? []) as FakeSaleReturn[]
const drawer = () => (suite.server.db.financial_accounts as FakeFinancialAccount[]).find((a) => a.id === 1)!
const stock = () => (suite.server.db.products as { stock: number }[])[0].stock

/** What the server holds: returns, bottles back on the shelf, refunds paid out of the drawer. */
const books = () => ({ returns: returns().length, stock: stock(), drawer: drawer().balance, refunded: returns().map((r) => r.refunded_amount) })
const saleStatus = (page: Page) => page.getByTestId('sale-row').locator('.status')
/** Reads the server was asked for that it does not have. */
const unknownReads = () => suite.server.requests.filter((r) => r.method === 'GET' && r.path.endsWith('/returns'))

describe.each(KEY_MODES)('a return against a server %s the key', (_mode, honours) => {
  it('finds a return whose reply was cut after it was saved on the sale\'s lines, shows the goods back once, and says its refund cannot be paid from here', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    await confirmReturn(page).dblclick()
    const pending = dialogOf(page).getByTestId('refund-pending')
    await pending.getByText('Return recorded: the goods are back, but the refund payout of Rs. 85 is not recorded yet.').waitFor()
    await pending.getByText('no refund has been recorded. Do not return these goods again').waitFor()
    await eventually(() => saleStatus(page).textContent()).toBe('Partially Returned')
    // Nothing to press again: neither the return nor a payout it cannot name.
    expect(await dialogOf(page).locator('.app-dialog-foot').getByRole('button').allTextContents()).toEqual(['Close'])
    expect(await dialogOf(page).getByLabel('Refund account').count()).toBe(0)
    expect(await dialogOf(page).getByTestId('khata-absorbed').count()).toBe(0)
    expect(alerts).toEqual([])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 0, refunded: [0] })
    expect(suite.server.requestsTo('POST', '/sales/1/returns')).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/sale-returns/1/settle-refund')).toEqual([])
    expect(unknownReads()).toEqual([])
  })

  it('finds a return on khata whose reply was cut, with nothing to pay out, and calls it done once', async () => {
    const { page, alerts } = await openReturn(honours, 0)
    await dialogOf(page).getByTestId('khata-absorbed').waitFor()
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    await confirmReturn(page).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    await eventually(() => saleStatus(page).textContent()).toBe('Partially Returned')
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 0, refunded: [0] })
    expect(suite.server.requestsTo('POST', '/sales/1/returns')).toHaveLength(1)
    expect(unknownReads()).toEqual([])
  })

  it('says a payout whose reply was cut is not known, sends it again only when asked, under its key, and never pays it twice', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'commit-then-cut' })
    await confirmReturn(page).click()
    const pending = dialogOf(page).getByTestId('refund-pending')
    await pending.getByText('Whether the refund payout of Rs. 85 was recorded is not known.').waitFor()
    await outcomeNotice(dialogOf(page)).getByText('it is not known whether it was recorded').waitFor()
    expect(suite.server.requestsTo('POST', '/sale-returns/1/settle-refund')).toHaveLength(1)
    await dialogOf(page).getByRole('button', { name: 'Retry Refund' }).click()
    if (honours) {
      // The server answers the repeated key with the payout it made.
      await dialogOf(page).waitFor({ state: 'detached' })
      await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    } else {
      // The server that ignores the key refuses a second payout: it is shown, and no success is claimed.
      await pending.getByText('This return has no refund left to pay.').waitFor()
      await pending.getByText('Whether the refund payout of Rs. 85 was recorded is not known.').waitFor()
      expect(alerts).toEqual([])
    }
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: -85, refunded: [85] })
    const [first, second] = keysSent(suite.server, 'POST', '/sale-returns/1/settle-refund')
    expect(second).toBe(first)
    expect(unknownReads()).toEqual([])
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

  it('cannot tell a return made elsewhere meanwhile from this one, says so, and sends nothing more', async () => {
    const { page, alerts } = await openReturn(false)
    // Another device takes one bottle back while this dialog is open.
    const elsewhere = await fetch(`${suite.server.apiUrl}/sales/1/returns`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${suite.server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
      body: JSON.stringify({ items: [{ sale_item_id: (suite.server.db.sales as { items: { id: number }[] }[])[0].items[0].id, quantity: 1, is_restockable: true, return_reason: 'At the counter' }], reason: 'At the counter' }),
    })
    expect(elsewhere.status).toBe(201)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    await confirmReturn(page).click()
    const notice = outcomeNotice(dialogOf(page))
    await notice.getByText('Nestle Water 1.5L: 0 returned before, 1 in this return, 2 returned now').waitFor()
    await notice.getByText('it cannot be told whether this return was recorded').waitFor()
    await confirmReturn(page).click()
    await confirmReturn(page).click()
    await notice.getByText('it cannot be told whether this return was recorded').waitFor()
    // Each press read the sales again and reloaded the list behind the dialog; none sent the return.
    await eventually(async () => suite.server.requestsTo('GET', '/sales').length).toBeGreaterThanOrEqual(7)
    // The other device's return carried no key; this page's went once.
    expect(keysSent(suite.server, 'POST', '/sales/1/returns')).toEqual([undefined, expect.any(String)])
    expect(alerts).toEqual([])
    expect(books()).toEqual({ returns: 2, stock: 19, drawer: 0, refunded: [0, 0] })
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
