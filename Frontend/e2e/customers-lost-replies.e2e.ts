import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { customerRoutes, type FakeCustomer, type FakeCustomerPayment } from './fake-server/routes/customers'
import type { FakeReply } from './fake-server/types'
import { figure, seedCustomers, typeKhataPayment } from './support/customerPages'
import { CHECK_FAILED, KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'

/**
 * Khata payments and their reversal against a server that loses replies:
 * a payment saved whose reply was cut is found in the customer's ledger and
 * shown as recorded; one the server never got is said so and sent again
 * under the same key; a retried reversal refused as already done is read,
 * not believed. Each against a server that honours the key and one that
 * ignores it.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701
const PAY = '/customers/7/payments'
const LEDGER = '/customers/:id/ledger'

const payments = () => suite.server.db.customer_payments as FakeCustomerPayment[]
const zainab = () => (suite.server.db.customers as FakeCustomer[]).find((c) => c.id === 7)!
const realLedger = customerRoutes.find((r) => r.method === 'GET' && r.path === LEDGER)!.handler

async function openZainab(honours: boolean): Promise<Page> {
  suite.server.honoursIdempotencyKeys = honours
  seedCustomers(suite.server)
  const page = await suite.freshPage()
  await openSignedIn(page, suite.server, OWNER_ID, '/customer?tab=customers')
  await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).click()
  await page.getByRole('button', { name: 'Reverse' }).waitFor()
  return page
}

describe.each(KEY_MODES)('khata payments against a server %s the key', (_mode, honours) => {
  it('shows a payment whose reply was cut after it was saved as recorded, found in the ledger, once', async () => {
    const page = await openZainab(honours)
    const dialog = await typeKhataPayment(page)
    suite.server.fault('POST', PAY, { kind: 'commit-then-cut' })
    await dialog.getByTestId('record-payment-form-submit').dblclick()
    await dialog.waitFor({ state: 'detached' })

    await page.locator('.Toastify__toast-body', { hasText: 'Payment of PKR 111 recorded successfully!' }).waitFor()
    expect(suite.server.requestsTo('POST', PAY)).toHaveLength(1)
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(1)
    expect(zainab().current_balance).toBe(1639.5)
    expect(await figure(page, 'figure-balance')).toBe('PKR 1,639.5')
  })

  it('sends nothing again while the ledger cannot be read, then finds the payment', async () => {
    const page = await openZainab(honours)
    const dialog = await typeKhataPayment(page)
    suite.server.fault('POST', PAY, { kind: 'commit-then-cut' })
    suite.server.fault('GET', LEDGER, { kind: 'fail-before', status: 503 })
    await dialog.getByTestId('record-payment-form-submit').click()
    await outcomeNotice(dialog).filter({ hasText: CHECK_FAILED }).waitFor()
    expect(await dialog.locator('#payment-amount').inputValue()).toBe('111')

    // Pressed again: the ledger answers now and holds the payment.
    await dialog.getByTestId('record-payment-form-submit').click()
    await dialog.waitFor({ state: 'detached' })
    await page.locator('.Toastify__toast-body', { hasText: 'Payment of PKR 111 recorded successfully!' }).waitFor()
    expect(suite.server.requestsTo('POST', PAY)).toHaveLength(1)
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(1)
  })
})

describe('khata payments sent again', () => {
  it('says a payment the server never got was not recorded, keeps it as typed, and sends it again under the same key', async () => {
    const page = await openZainab(true)
    const dialog = await typeKhataPayment(page)
    suite.server.fault('POST', PAY, { kind: 'fail-before', status: 504, body: { message: 'Gateway Timeout' } })
    await dialog.getByTestId('record-payment-form-submit').click()
    await outcomeNotice(dialog).filter({ hasText: NOT_RECORDED }).waitFor()
    expect(await dialog.locator('#payment-amount').inputValue()).toBe('111')
    expect(await dialog.locator('#payment-notes').inputValue()).toBe('Counter slip 7')
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(0)

    await dialog.getByTestId('record-payment-form-submit').click()
    await dialog.waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', PAY)
    expect(second).toBe(first)
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(1)
  })

  it('records a payment once when a server fault before saving is followed by a retry', async () => {
    const page = await openZainab(true)
    const dialog = await typeKhataPayment(page)
    suite.server.fault('POST', PAY, { kind: 'fail-before', status: 500 })
    await dialog.getByTestId('record-payment-form-submit').click()
    await dialog.getByText('Server Error').waitFor()
    await dialog.getByTestId('record-payment-form-submit').click()
    await dialog.waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', PAY)
    expect(second).toBe(first)
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(1)
  })

  it('keeps everything typed and records nothing when the payment is refused', async () => {
    const page = await openZainab(true)
    const dialog = await typeKhataPayment(page)
    suite.server.fault('POST', PAY, { kind: 'fail-before', status: 422, body: { message: 'The date is not a valid date.', errors: { date: ['The date is not a valid date.'] } } })
    await dialog.getByTestId('record-payment-form-submit').click()
    await dialog.getByText('The date is not a valid date.').waitFor()
    expect(await dialog.locator('#payment-amount').inputValue()).toBe('111')
    expect(await dialog.locator('#payment-notes').inputValue()).toBe('Counter slip 7')
    expect(await outcomeNotice(dialog).count()).toBe(0)
    expect(payments().filter((p) => p.amount === 111)).toHaveLength(0)
  })
})

/** The ledger as it was before payment 41 was reversed: a server whose read lags its write. */
function beforeReversal(reply: FakeReply): FakeReply {
  const body = JSON.parse(JSON.stringify(reply.body)) as { ledger: Record<string, unknown>[] }
  for (const entry of body.ledger) {
    if (entry.payment_id === 41) Object.assign(entry, { status: 'posted', type: 'Payment Received', credit: 500 })
  }
  return { ...reply, body }
}

describe.each(KEY_MODES)('khata reversals against a server %s the key', (_mode, honours) => {
  async function startReversal(page: Page) {
    await page.getByRole('row', { name: /Payment received \(Cash\)/ }).getByRole('button', { name: 'Reverse' }).click()
    const dialog = page.locator('#reversePaymentModal')
    await dialog.locator('#reversal-reason').fill('Cheque bounced')
    return dialog
  }

  it('shows a reversal whose reply was cut as done, with the ledger read again', async () => {
    const page = await openZainab(honours)
    const dialog = await startReversal(page)
    suite.server.fault('POST', '/customer-payments/41/reverse', { kind: 'commit-then-cut' })
    await dialog.getByRole('button', { name: 'Confirm Reversal' }).click()
    await dialog.waitFor({ state: 'detached' })
    await page.locator('.Toastify__toast-body', { hasText: 'Payment reversed successfully and customer balance restored!' }).waitFor()
    expect(await figure(page, 'figure-balance')).toBe('PKR 2,250.5')
    expect(zainab().current_balance).toBe(2250.5)
    expect(suite.server.requestsTo('POST', '/customer-payments/41/reverse')).toHaveLength(1)
  })

  it('reads a retry refused as already reversed, and shows the reversal done', async () => {
    const page = await openZainab(honours)
    const dialog = await startReversal(page)
    suite.server.fault('POST', '/customer-payments/41/reverse', { kind: 'commit-then-cut' })
    // The first two reads of the ledger still show the payment standing.
    let reads = 0
    suite.server.override('GET', LEDGER, async (req, db) => {
      const reply = await realLedger(req, db)
      reads += 1
      return reads <= 2 ? beforeReversal(reply) : reply
    })
    await dialog.getByRole('button', { name: 'Confirm Reversal' }).click()
    await outcomeNotice(dialog).filter({ hasText: NOT_RECORDED }).waitFor()
    await dialog.getByRole('button', { name: 'Confirm Reversal' }).click()
    await dialog.waitFor({ state: 'detached' })

    await page.locator('.Toastify__toast-body', { hasText: 'Payment reversed successfully and customer balance restored!' }).waitFor()
    expect(zainab().current_balance).toBe(2250.5)
    const [first, second] = keysSent(suite.server, 'POST', '/customer-payments/41/reverse')
    expect(second).toBe(first)
    // Ignored, the key leaves the retry to be refused; honoured, it gets the first reply. Either way: reversed once.
    expect(suite.server.requestsTo('POST', '/customer-payments/41/reverse').map((r) => r.status)).toEqual(honours ? [0, 200] : [0, 422])
  })
})
