import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedDb } from './fake-server/seed'
import type { FakeSaleReturn } from './fake-server/routes/saleReturns'
import type { FakeFinancialAccount } from './fake-server/routes/register'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import { KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'
import { seedPurchasingShop } from './support/purchasingShop'

/**
 * A sale return and its refund against a server that loses replies and
 * lists no returns of its own (only the sales, with what was returned of
 * each line): a return saved whose reply was cut is found on the sale's
 * lines, the goods shown back once with the returned quantities read back;
 * its refund cannot be named without the reply, and the dialog says what
 * that means for the drawer. A payout whose reply was cut is judged by the
 * drawer's balance, read just before it was sent and again after: lower by
 * exactly the refund it is recorded, unchanged it is sent again under its
 * key when the user asks, moved by another payment it cannot be told. It is
 * never paid twice. A return the server never got is said so and sent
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
  Object.assign(drawer(), { balance: 50000, current_balance: 50000 })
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
  // The page's own read of the accounts is answered before any test arms a fault on the route.
  await eventually(async () => server.requestsTo('GET', '/financial-accounts').length).toBe(1)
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
/** The refund account the picker shows chosen. */
const pickedAccount = (page: Page) => dialogOf(page).getByLabel('Refund account').locator('option:checked')
const footButtons = (page: Page) => dialogOf(page).locator('.app-dialog-foot').getByRole('button').allTextContents()
const settles = () => suite.server.requestsTo('POST', '/sale-returns/1/settle-refund')
/** Reads the server was asked for that it does not have. */
const unknownReads = () => suite.server.requests.filter((r) => r.method === 'GET' && r.path.endsWith('/returns'))

describe.each(KEY_MODES)('a return against a server %s the key', (_mode, honours) => {
  it('finds a return whose reply was cut after it was saved on the sale\'s lines, shows the goods back once as read, says what its unpayable refund means for the drawer, and sends nothing more', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    await confirmReturn(page).dblclick()
    const pending = dialogOf(page).getByTestId('refund-pending')
    await pending.getByText('Return recorded: the goods are back, but the refund payout of Rs. 85 is not recorded yet.').waitFor()
    await pending.getByText('so this app cannot record its refund of Rs. 85: none has been recorded, and none can be. Do not return these goods again.').waitFor()
    await pending
      .getByText("The refund is in no drawer's or account's figures: paid out in cash, it leaves the day close Rs. 85 short, and the close's Discrepancy Reason should say it was the refund of invoice INV-00003001.")
      .waitFor()
    expect(await pending.textContent()).not.toContain('administrator')
    // The table shows the sale's lines as read back: the bottle this return took is returned.
    const line = dialogOf(page).getByTestId('return-line')
    expect(await line.locator('td').allInnerTexts()).toEqual([expect.stringContaining('Nestle Water 1.5L'), '3', '1', expect.anything(), expect.anything(), 'Rs. 85'])
    expect(await dialogOf(page).getByLabel('Return quantity of Nestle Water 1.5L').inputValue()).toBe('1')
    await eventually(() => saleStatus(page).textContent()).toBe('Partially Returned')
    // Nothing to press again: neither the return nor a payout it cannot name.
    expect(await dialogOf(page).locator('.app-dialog-foot').getByRole('button').allTextContents()).toEqual(['Close'])
    expect(await dialogOf(page).getByLabel('Refund account').count()).toBe(0)
    expect(await dialogOf(page).getByTestId('khata-absorbed').count()).toBe(0)
    expect(alerts).toEqual([])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 50000, refunded: [0] })
    expect(suite.server.requests.filter((r) => r.method === 'POST').map((r) => r.path)).toEqual(['/sales/1/returns'])
    // No balance is read for a payout that cannot be sent: only the page's own read.
    expect(suite.server.requestsTo('GET', '/financial-accounts')).toHaveLength(1)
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
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 50000, refunded: [0] })
    expect(suite.server.requestsTo('POST', '/sales/1/returns')).toHaveLength(1)
    expect(unknownReads()).toEqual([])
  })

  it('finds a payout whose reply was cut by the drawer lower by exactly the refund: says so, offers only Close, and shows the new balance', async () => {
    const { page, alerts } = await openReturn(honours)
    await eventually(() => pickedAccount(page).textContent()).toContain('Main Cash Drawer (CASH) — Balance: Rs. 50,000')
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'commit-then-cut' })
    await confirmReturn(page).click()
    const found = dialogOf(page).getByTestId('refund-found')
    await found.getByText('Return recorded: the goods are back, and the refund payout of Rs. 85 is recorded.').waitFor()
    await found.getByText('No reply came to the refund of Rs. 85, but the balance of Main Cash Drawer went from Rs. 50,000 to Rs. 49,915, lower by exactly the refund.').waitFor()
    expect(await footButtons(page)).toEqual(['Close'])
    expect(await pickedAccount(page).textContent()).toContain('Main Cash Drawer (CASH) — Balance: Rs. 49,915')
    expect(await dialogOf(page).getByLabel('Refund account').isDisabled()).toBe(true)
    expect([await dialogOf(page).getByTestId('refund-pending').count(), await outcomeNotice(dialogOf(page)).count()]).toEqual([0, 0])
    await eventually(() => saleStatus(page).textContent()).toBe('Partially Returned')
    // Read just before the payout and once after its reply was lost; sent once.
    expect(suite.server.requestsTo('GET', '/financial-accounts')).toHaveLength(3)
    expect(settles()).toHaveLength(1)
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
    // Recorded: the dialog closes without asking.
    await dialogOf(page).locator('.app-dialog-foot').getByRole('button', { name: 'Close' }).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    expect(alerts).toEqual([])
    expect(unknownReads()).toEqual([])
  })

  it('says a payout that never reached the server is not recorded, as the drawer has not moved, and sends it again only when asked, under its key', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'fail-before', status: 503, body: { message: 'Service Unavailable' } })
    await confirmReturn(page).click()
    await outcomeNotice(dialogOf(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    await dialogOf(page).getByTestId('refund-pending').getByText('the refund payout of Rs. 85 is not recorded yet.').waitFor()
    expect(await pickedAccount(page).textContent()).toContain('Balance: Rs. 50,000')
    expect(await footButtons(page)).toEqual(['Close', 'Retry Refund'])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 50000, refunded: [0] })
    await dialogOf(page).getByRole('button', { name: 'Retry Refund' }).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    const [first, second] = keysSent(suite.server, 'POST', '/sale-returns/1/settle-refund')
    expect(second).toBe(first)
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
  })

  it('reads the drawer again after a retry is refused: a list of accounts lagging behind the payout first showed it unmoved', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'commit-then-cut' })
    // The next three reads of the accounts (before the payout, after its lost reply, before the retry) answer the balances as they were.
    const stale = structuredClone(suite.server.db.financial_accounts)
    let reads = 0
    suite.server.override('GET', '/financial-accounts', (_req, db) => ({ body: reads++ < 3 ? stale : db.financial_accounts }))
    await confirmReturn(page).click()
    await outcomeNotice(dialogOf(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    await dialogOf(page).getByRole('button', { name: 'Retry Refund' }).click()
    if (honours) {
      // The server answers the repeated key with the payout it made.
      await dialogOf(page).waitFor({ state: 'detached' })
      await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    } else {
      // Refused, as nothing is left to pay; the drawer read again shows the refund recorded.
      await dialogOf(page).getByTestId('refund-found').getByText('went from Rs. 50,000 to Rs. 49,915, lower by exactly the refund.').waitFor()
      expect(settles().map((r) => [r.status, r.body])).toEqual([[0, expect.anything()], [422, expect.anything()]])
      expect(await footButtons(page)).toEqual(['Close'])
      expect(await pickedAccount(page).textContent()).toContain('Balance: Rs. 49,915')
      expect(await dialogOf(page).getByTestId('refund-pending').count()).toBe(0)
      expect(alerts).toEqual([])
    }
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
    const [first, second] = keysSent(suite.server, 'POST', '/sale-returns/1/settle-refund')
    expect(second).toBe(first)
  })

  it('keeps a payout whose gateway gave up on its account: booked by the server later, the retry goes from the same account under the same key and is judged by the drawer', async () => {
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'fail-before', status: 504, body: { message: 'Gateway Timeout' } })
    await confirmReturn(page).click()
    await outcomeNotice(dialogOf(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    // Not recorded as far as the drawer shows, yet the picker stays on the drawer: another account would be a second payout.
    expect(await pickedAccount(page).textContent()).toContain('Main Cash Drawer (CASH) — Balance: Rs. 50,000')
    expect(await dialogOf(page).getByLabel('Refund account').isDisabled()).toBe(true)
    // The server behind the gateway books the payout now, under its key; the next read of the accounts still shows the drawer as it was.
    const stale = structuredClone(suite.server.db.financial_accounts)
    const [first] = settles()
    const late = await fetch(`${suite.server.apiUrl}/sale-returns/1/settle-refund`, {
      method: 'POST',
      headers: {
        Authorization: `Bearer ${suite.server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json',
        'Idempotency-Key': String(first.headers['idempotency-key']), 'X-Late-Booking': 'behind the gateway',
      },
      body: JSON.stringify(first.body),
    })
    expect(late.status).toBe(200)
    let reads = 0
    suite.server.override('GET', '/financial-accounts', (_req, db) => ({ body: reads++ < 1 ? stale : db.financial_accounts }))
    await dialogOf(page).getByRole('button', { name: 'Retry Refund' }).click()
    if (honours) {
      // The server answers the key with the payout it booked.
      await dialogOf(page).waitFor({ state: 'detached' })
      await eventually(async () => alerts).toEqual(['Return processed successfully!'])
    } else {
      // Refused, as nothing is left to pay; the drawer read after the refusal shows the payout.
      await dialogOf(page)
        .getByTestId('refund-found')
        .getByText('The server refused to pay the refund of Rs. 85 again ("This return has no refund left to pay."), but the balance of Main Cash Drawer went from Rs. 50,000 to Rs. 49,915, lower by exactly the refund.')
        .waitFor()
      expect(await footButtons(page)).toEqual(['Close'])
      expect(alerts).toEqual([])
    }
    const fromPage = settles().filter((r) => !r.headers['x-late-booking'])
    expect(fromPage.map((r) => [r.body.financial_account_id, r.headers['idempotency-key']])).toEqual([[1, first.headers['idempotency-key']], [1, first.headers['idempotency-key']]])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
    expect((suite.server.db.financial_accounts as FakeFinancialAccount[]).find((a) => a.id === 2)!.balance).toBe(0)
  })

  it('cannot tell a payout whose reply was cut when a supplier was paid from the drawer meanwhile: shows both figures and sends nothing more', async () => {
    seedPurchasingShop(suite.server)
    const { page, alerts } = await openReturn(honours)
    suite.server.fault('POST', '/sale-returns/:id/settle-refund', { kind: 'commit-then-cut' })
    // The read before the payout answers at once; the read after its lost reply waits for the other payment.
    let paidElsewhere!: () => void
    suite.server.fault('GET', '/financial-accounts', { kind: 'hold', until: Promise.resolve() })
    suite.server.fault('GET', '/financial-accounts', { kind: 'hold', until: new Promise<void>((resolve) => (paidElsewhere = resolve)) })
    await confirmReturn(page).click()
    await eventually(async () => settles().length).toBe(1)
    const paid = await fetch(`${suite.server.apiUrl}/suppliers/1/payments`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${suite.server.issueToken(OWNER.id)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
      body: JSON.stringify({ amount: 1250, payment_method: 'cash', financial_account_id: 1 }),
    })
    expect(paid.status).toBe(201)
    paidElsewhere()
    const notice = outcomeNotice(dialogOf(page))
    await notice.getByText('the balance of Main Cash Drawer moved by other than the refund: Rs. 50,000 before it was sent, Rs. 48,665 now.').waitFor()
    await notice.getByText('so it cannot be told whether the refund was recorded').waitFor()
    await dialogOf(page).getByTestId('refund-pending').getByText('Whether the refund payout of Rs. 85 was recorded is not known.').waitFor()
    expect(await pickedAccount(page).textContent()).toContain('Balance: Rs. 48,665')
    // Nothing the screen can read will tell: no retry is offered, and no other account can be picked to pay again.
    expect(await footButtons(page)).toEqual(['Close'])
    expect(await dialogOf(page).getByLabel('Refund account').isDisabled()).toBe(true)
    // The goods are back: the table says so.
    expect(await dialogOf(page).getByTestId('return-line').locator('td').nth(2).textContent()).toBe('1')
    expect(suite.server.requestsTo('GET', '/financial-accounts')).toHaveLength(3)
    expect(settles()).toHaveLength(1)
    expect(alerts).toEqual([])
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 48665, refunded: [85] })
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
    expect(books()).toEqual({ returns: 0, stock: 17, drawer: 50000, refunded: [] })

    await confirmReturn(page).click()
    await dialogOf(page).waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', '/sales/1/returns')
    expect(second).toBe(first)
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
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
    expect(books()).toEqual({ returns: 1, stock: 18, drawer: 49915, refunded: [85] })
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
    expect(books()).toEqual({ returns: 2, stock: 19, drawer: 50000, refunded: [0, 0] })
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
    expect(books()).toEqual({ returns: 0, stock: 17, drawer: 50000, refunded: [] })
  })
})
