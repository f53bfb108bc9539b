import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import type { FakeCustomer, FakeCustomerPayment } from './fake-server/routes/customers'
import {
  figure,
  holdPrinting,
  ledgerRows,
  openedWindows,
  printedView,
  recordOpenedWindows,
  seedCustomers,
} from './support/customerPages'
import { holdReply } from './support/heldReply'
import { recordShown, shownTexts } from './support/shownTexts'

/**
 * A customer's credit account in Chromium against the fake server: a payment
 * recorded once and reversed, the ledger and the figures reloaded from the
 * server after each; the statement sent through the click-to-chat link; the
 * account printed alone.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

async function openZainab(width = 1366, height = 768): Promise<Page> {
  seedCustomers(suite.server)
  const page = await suite.freshPage(width, { height })
  await openSignedIn(page, suite.server, OWNER_ID, '/customer?tab=customers')
  await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).click()
  await page.getByText('Customer Account #7').waitFor()
  await page.getByRole('button', { name: 'Reverse' }).waitFor()
  return page
}

const payments = () => suite.server.db.customer_payments as FakeCustomerPayment[]
const zainab = () => (suite.server.db.customers as FakeCustomer[]).find((c) => c.id === 7)!

describe('credit account against the server', () => {
  it('records a payment once and reverses it, the ledger and figures reloaded each time', async () => {
    const page = await openZainab()
    await recordShown(page, '.Toastify__toast-body')
    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 1,750.5')
    await expect.poll(() => figure(page, 'figure-settled')).toBe('PKR 500')

    await page.locator('.details-actions').getByRole('button', { name: 'Record Payment' }).click()
    const dialog = page.locator('#recordPaymentModal')
    await expect.poll(() => dialog.locator('#payment-amount').inputValue()).toBe('1750.5')
    await dialog.locator('#payment-amount').fill('1000.25')
    await dialog.locator('#payment-method').selectOption('Online')
    await dialog.locator('#payment-notes').fill('Raast slip #102')
    // Enter pressed twice in the amount while the first is still out: one payment.
    const reply = holdReply()
    suite.server.fault('POST', '/customers/7/payments', { kind: 'hold', until: reply.held })
    await dialog.locator('#payment-amount').press('Enter')
    await expect.poll(() => suite.server.peakInFlight('POST', '/customers/7/payments')).toBe(1)
    await page.keyboard.press('Enter')
    reply.release()
    await dialog.waitFor({ state: 'detached' })

    const posted = suite.server.requestsTo('POST', '/customers/7/payments')
    expect(posted).toHaveLength(1)
    expect(posted[0].body).toMatchObject({ amount: 1000.25, payment_method: 'Online', notes: 'Raast slip #102 (Online)' })
    await expect.poll(() => shownTexts(page, '.Toastify__toast-body')).toEqual(['Payment of PKR 1,000.25 recorded successfully!'])
    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 750.25')
    await expect.poll(() => figure(page, 'figure-settled')).toBe('PKR 1,500.25')
    const afterPayment = await ledgerRows(page)
    expect(afterPayment.at(-1)!.slice(1)).toEqual(['Payment', '42', 'Raast slip #102 (Online) Online', '—', 'PKR 1,000.25', 'PKR 750.25', 'Reverse'])
    expect(zainab().current_balance).toBe(750.25)

    // The new payment was entered in error.
    await page.getByRole('row', { name: /Raast slip #102/ }).getByRole('button', { name: 'Reverse' }).click()
    const reversal = page.locator('#reversePaymentModal')
    await expect.poll(() => reversal.getByTestId('reversal-amount').textContent()).toBe('PKR 1,000.25')
    await reversal.locator('#reversal-reason').fill('')
    await expect.poll(() => reversal.getByRole('button', { name: 'Confirm Reversal' }).isDisabled()).toBe(true)
    await reversal.locator('#reversal-reason').fill('Duplicate entry')
    await reversal.getByRole('button', { name: 'Confirm Reversal' }).click()
    await reversal.waitFor({ state: 'detached' })

    await expect.poll(() => suite.server.requestsTo('POST', '/customer-payments/42/reverse').map((r) => r.body)).toEqual([{ reason: 'Duplicate entry' }])
    await expect.poll(() => shownTexts(page, '.Toastify__toast-body')).toEqual(['Payment of PKR 1,000.25 recorded successfully!', 'Payment reversed successfully and customer balance restored!'])
    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 1,750.5')
    await expect.poll(() => figure(page, 'figure-settled')).toBe('PKR 500')
    expect((await ledgerRows(page)).at(-1)!.slice(1)).toEqual(['Voided', '42', 'Reversed: Duplicate entry Online', '—', '—', 'PKR 1,750.5', 'Reversed'])
    expect(payments().map((p) => [p.id, p.status])).toEqual([
      [41, 'posted'],
      [42, 'voided'],
    ])

    await page.getByRole('button', { name: 'Reversals' }).click()
    expect((await ledgerRows(page)).map((row) => row[2])).toEqual(['42'])
  })

  it('sends the statement through the click-to-chat link in a window of its own', async () => {
    const page = await openZainab()
    await recordOpenedWindows(page)
    await page.getByRole('button', { name: 'WhatsApp' }).click()
    const [opened] = await openedWindows(page)
    expect([opened.target, opened.features]).toEqual(['_blank', 'noopener,noreferrer'])
    const link = new URL(opened.url)
    expect(link.origin + link.pathname).toBe('https://api.whatsapp.com/send')
    expect([...link.searchParams.keys()]).toEqual(['phone', 'text'])
    expect(link.searchParams.get('phone')).toBe('923001234567')
    const today = new Date().toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'Asia/Karachi' })
    expect(link.searchParams.get('text')!.split('\n')).toEqual([
      '*ACCOUNT STATEMENT - QIVO*',
      'Customer: Zainab Bibi',
      'Phone: 0300-1234567',
      `Date: ${today}`,
      '------------------------',
      'Total Purchases: PKR 48,500',
      'Khata Balance (Due): PKR 1,750.5',
      'Credit Limit: PKR 25,000',
      'Status: Payment Outstanding',
      '------------------------',
      'Thank you for your business!',
    ])
  })

  it.each([
    [1366, 768],
    [1024, 600],
  ])('says so when a statement is too long to send, and opens nothing (%ix%i)', async (width, height) => {
    seedCustomers(suite.server)
    // A name the server holds as typed: its statement link is longer than an address the shell hands over.
    zainab().name = `Zainab Bibi ${'Khanum '.repeat(10_000)}`
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER_ID, '/customer?tab=customers')
    await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).click()
    await page.getByText('Customer Account #7').waitFor()
    await recordOpenedWindows(page)
    await recordShown(page, '.Toastify__toast-body')
    const whatsApp = page.getByRole('button', { name: 'WhatsApp' })
    const box = await whatsApp.boundingBox()
    expect(box && box.y >= 0 && box.y + box.height <= height && box.x + box.width <= width).toBe(true)
    await whatsApp.click()
    await expect
      .poll(() => shownTexts(page, '.Toastify__toast-body'))
      .toEqual(["This statement is too long to send through WhatsApp. Shorten the customer's name or phone number, then send it again."])
    expect(await openedWindows(page)).toEqual([])
    await page.screenshot({ path: `/tmp/shell-links/statement-too-long-${width}.png` })
  })

  it('prints the account alone, without its buttons, with the ledger filter chosen', async () => {
    const page = await openZainab()
    await page.getByRole('button', { name: 'Payments' }).click()
    await holdPrinting(page)
    await page.getByRole('button', { name: 'Print Statement' }).click()
    const printed = await printedView(page)
    expect(printed).toMatchObject({ prints: 1, appShown: false, buttonsShown: 0, rows: 1 })
    expect(printed.text).toContain('Customer Account #7')
    expect(printed.text).toMatch(/Khata Balance \(Loan Owed\) PKR 1,750\.5/i)
    expect(printed.text).toContain('Payment received (Cash)')
    expect(printed.text).not.toContain('Opening balance')
    expect(printed.text).not.toContain('Back to All Customers')
  })

  it('keeps every action of the account in view at 1024x600', async () => {
    const page = await openZainab(1024, 600)
    const offView: string[] = []
    for (const name of ['Back to All Customers', 'Record Payment', 'New Sale', 'WhatsApp', 'Print Statement', 'Edit Customer', 'All', 'Reversals', 'Reverse']) {
      const box = await page.getByRole('button', { name, exact: true }).first().boundingBox()
      if (!box || box.y < 0 || box.y + box.height > 600 || box.x + box.width > 1024) offView.push(name)
    }
    expect(offView).toEqual([])
    await expect.poll(() => page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)

    // A code scanned while a button of the account holds the focus presses nothing.
    await page.getByRole('button', { name: 'Edit Customer' }).click()
    await page.locator('#editCustomerModal').getByRole('button', { name: 'Cancel' }).click()
    await page.getByRole('button', { name: 'Record Payment' }).focus()
    await page.keyboard.type('8964000111222')
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    await expect.poll(() => page.locator('#recordPaymentModal').count()).toBe(0)
  })
})
