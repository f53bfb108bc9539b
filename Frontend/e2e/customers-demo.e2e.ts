import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo, startSingleStoreDemo } from './support/demoStart'
import { figure, holdPrinting, lastLedgerEntry, openedWindows, printedView, recordOpenedWindows, textOf } from './support/customerPages'
import { recordShown, shownTexts } from './support/shownTexts'

/**
 * The customer screens in both demos, started from the welcome screen with
 * every request to a server cut off: a customer is added, and a payment on a
 * seeded account is recorded and reversed against the sandbox's khata, the
 * balance moving by exactly the amount and back.
 */

const suite = browserSuite()

/** Rupees shown as "PKR 12,345.5", in paisa, so that sums compare exactly. */
const paisa = (shown: string) => Math.round(Number(shown.replace(/^PKR /, '').replace(/,/g, '')) * 100)

async function openDemoCustomers(mode: 'single' | 'multi'): Promise<{ page: Page; reached: string[] }> {
  const page = await suite.freshPage(1366, { height: 768 })
  const reached = await cutOffServer(page)
  await (mode === 'single' ? startSingleStoreDemo : startMultiBranchDemo)(page, suite.server.url)
  await page.getByTestId('main-menu').getByText('Customers & Khata').click()
  await page.getByTestId('customer-list').waitFor()
  await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).waitFor()
  return { page, reached }
}

describe.each(['single', 'multi'] as const)('customers in the %s demo', (mode) => {
  it('adds a customer and takes a payment that is reversed, the balance moving exactly', async () => {
    const { page, reached } = await openDemoCustomers(mode)
    await expect.poll(() => page.locator('.customer-row').count()).toBe(4)

    await page.getByRole('button', { name: 'Add Customer' }).click()
    const add = page.locator('#addCustomerModal')
    await add.getByLabel('Customer Name *').fill('Sana Iqbal')
    await add.getByLabel('Phone *').fill('0311-2223334')
    await add.getByLabel('Opening Balance (PKR)').fill('750.5')
    await add.getByRole('button', { name: 'Save Customer' }).click()
    await add.waitFor({ state: 'detached' })
    await expect.poll(() => page.locator('.customer-row .who-name').first().textContent()).toBe('Sana Iqbal')
    await expect.poll(() => textOf(page, '[data-testid="card-total"] .stat-card-value')).toBe('5')

    // The statement says what the list says the customer bought (the sandbox's sale records add it up).
    const purchases = await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).locator('td.amount').first().textContent()
    await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).click()
    await page.getByRole('button', { name: 'All', exact: true }).waitFor()
    await page.locator('.ledger-table tbody tr', { hasText: 'Opening Balance' }).waitFor()
    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 3,500')
    const settledBefore = paisa(await figure(page, 'figure-settled'))
    const lastBefore = await lastLedgerEntry(page)

    await page.locator('.details-actions').getByRole('button', { name: 'Record Payment' }).click()
    const pay = page.locator('#recordPaymentModal')
    await expect.poll(() => pay.locator('#payment-amount').inputValue()).toBe('3500')
    await pay.locator('#payment-amount').fill('500.25')
    await recordShown(page, '.Toastify__toast-body')
    await pay.getByRole('button', { name: 'Record Payment' }).click()
    await pay.waitFor({ state: 'detached' })

    await expect.poll(() => shownTexts(page, '.Toastify__toast-body')).toEqual(['Payment of PKR 500.25 recorded successfully!'])
    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 2,999.75')
    expect(paisa(await figure(page, 'figure-settled')) - settledBefore).toBe(50025)
    const payment = await lastLedgerEntry(page)
    expect(payment.index).toBe(lastBefore.index + 1)
    expect([payment.cells[1], payment.cells[5], payment.cells[7]]).toEqual(['Payment', 'PKR 500.25', 'Reverse'])

    await page.locator(`.ledger-table tbody tr[data-index="${payment.index}"]`).getByRole('button', { name: 'Reverse' }).click()
    const reversal = page.locator('#reversePaymentModal')
    await reversal.locator('#reversal-reason').fill('Wrong customer')
    await reversal.getByRole('button', { name: 'Confirm Reversal' }).click()
    await reversal.waitFor({ state: 'detached' })

    await expect.poll(() => figure(page, 'figure-balance')).toBe('PKR 3,500')
    expect(paisa(await figure(page, 'figure-settled'))).toBe(settledBefore)
    const reversed = await lastLedgerEntry(page)
    expect(reversed.index).toBe(payment.index)
    expect([reversed.cells[1], reversed.cells[3], reversed.cells[7]]).toEqual(['Voided', 'VOIDED: Wrong customer Cash', 'Reversed'])

    // The statement and the printed account carry the restored balance.
    await recordOpenedWindows(page)
    await page.getByRole('button', { name: 'WhatsApp' }).click()
    const link = new URL((await openedWindows(page))[0].url)
    expect(link.searchParams.get('phone')).toBe('923214567890')
    expect(link.searchParams.get('text')!.split('\n').slice(5, 9)).toEqual([
      `Total Purchases: ${purchases}`,
      'Khata Balance (Due): PKR 3,500',
      'Credit Limit: PKR 25,000',
      'Status: Payment Outstanding',
    ])
    await holdPrinting(page)
    await page.getByRole('button', { name: 'Print Statement' }).click()
    const printed = await printedView(page)
    expect([printed.prints, printed.appShown, printed.buttonsShown]).toEqual([1, false, 0])
    expect(printed.text).toContain('Imran Siddiqui')
    expect(printed.text).toContain('VOIDED: Wrong customer')

    await page.getByRole('button', { name: 'Back to All Customers' }).click()
    await expect.poll(() => page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).locator('.amount.owed').textContent()).toBe('PKR 3,500')
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  })
})
