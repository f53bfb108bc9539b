import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { accountsOf, ownerPage, purchasesOf, seedPurchasingShop, suppliersOf } from './support/purchasingShop'
import type { FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'
import { holdReply } from './support/heldReply'
import { settled } from './support/settled'

/**
 * Paying suppliers in the supplier hub, in Chromium against the fake REST
 * server: a payment from the bank against an invoice lowers what is owed,
 * the invoice's due amount and the account, and its reversal puts all three
 * back, once.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SHOTS = process.env.PURCHASING_SCREENSHOTS
const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 10_000 })
const figure = (page: Page, label: string) => page.getByText(label, { exact: true }).locator('..').innerText()

async function openHub(path: string): Promise<{ page: Page; said: string[]; server: FakeServer }> {
  const { server } = suite
  seedPurchasingShop(server)
  const page = await suite.freshPage(1366)
  page.setDefaultTimeout(15_000)
  const said = await ownerPage(page, server)
  await page.goto(server.url + path)
  return { page, said, server }
}

describe('supplier payments', () => {
  it('pays an invoice from the bank and reverses the payment, once', async () => {
    const { page, server } = await openHub('/supplierpayable?supplier_id=1')
    const profile = page.getByTestId('supplier-profile')
    await profile.getByRole('heading', { name: 'Granmoor Trading Co.' }).waitFor()
    await page.waitForURL((url) => url.searchParams.get('id') === '1' && url.searchParams.get('supplier_id') === '1')
    await eventually(() => figure(page, 'Outstanding Balance (Payable)')).toContain('PKR 20,000')

    await page.getByTestId('supplier-purchases').getByRole('button', { name: 'Pay Due' }).click()
    const dialog = page.locator('#supplier-payment-dialog')
    await expect.poll(() => dialog.locator('#payment-amount').inputValue()).toBe('20000')
    await dialog.getByText('Paying purchase #1').waitFor()
    await dialog.locator('#payment-account').selectOption({ label: 'Business Bank Account (Bal: PKR 250,000)' })
    await dialog.locator('#payment-method').selectOption('bank_transfer')
    await dialog.locator('#payment-amount').fill('7500')
    await dialog.locator('#payment-notes').fill('Cheque #4421')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/hub-payment.png` })
    await dialog.getByRole('button', { name: 'Post Payment' }).click()

    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
    await dialog.waitFor({ state: 'detached' })
    const [body] = server.requestsTo('POST', '/suppliers/1/payments').map((r) => r.body)
    expect(Object.keys(body)).toEqual(['amount', 'payment_method', 'purchase_id', 'financial_account_id', 'notes'])
    expect(body).toEqual({ amount: 7500, payment_method: 'bank_transfer', purchase_id: 1, financial_account_id: 2, notes: 'Cheque #4421' })
    expect([suppliersOf(server)[0].balance, purchasesOf(server)[0].due_amount, accountsOf(server)[1].balance]).toEqual([12500, 12500, 242500])

    // The profile shows the reloaded supplier, its purchase and its payment.
    await eventually(() => figure(page, 'Outstanding Balance (Payable)')).toContain('PKR 12,500')
    await eventually(() => figure(page, 'Total Settled / Paid')).toContain('PKR 7,500')
    await eventually(() => page.getByTestId('supplier-purchases').locator('tbody tr').innerText()).toMatch(/#1\s+2026-02-14\s+1 item\s+PKR 20,000\s+PKR 7,500\s+PKR 12,500\s+Outstanding\s+Pay Due/)
    await page.getByRole('tab', { name: 'Payment History & Settlements (1)' }).click()
    const row = page.getByTestId('supplier-payments').locator('tbody tr')
    await eventually(() => row.innerText()).toMatch(/#SP-00001\s+\d{4}-\d{2}-\d{2}\s+PKR 7,500\s+BANK_TRANSFER\s+Business Bank Account\s+Cheque #4421\s+Settled\s+Reverse/)

    await row.getByRole('button', { name: 'Reverse' }).click()
    const reversal = page.locator('#reversal-dialog')
    await reversal.getByText('Are you sure you want to reverse payment #SP-00001 of PKR 7,500?').waitFor()
    await reversal.getByRole('button', { name: 'Confirm Reversal' }).dblclick()
    await page.getByText('Success! Payment reversed successfully.').waitFor()
    await eventually(() => row.innerText()).toMatch(/Reversed\s+Void$/)
    await expect.poll(() => row.getByRole('button', { name: 'Reverse' }).count()).toBe(0)
    expect(server.requestsTo('POST', '/supplier-payments/1/reverse')).toHaveLength(1)
    expect([suppliersOf(server)[0].balance, purchasesOf(server)[0].due_amount, accountsOf(server)[1].balance]).toEqual([20000, 20000, 250000])
    await eventually(() => figure(page, 'Outstanding Balance (Payable)')).toContain('PKR 20,000')
    // A reversed payment paid nothing.
    await eventually(() => figure(page, 'Total Settled / Paid')).toContain('PKR 0')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/hub-reversed.png` })

    // The banner clears itself.
    await page.getByText('Payment reversed successfully.').waitFor({ state: 'detached' })
  })

  it('takes a success without a body as a recorded payment, posts once, and keeps the dialog on a refusal', async () => {
    const { page, said, server } = await openHub('/supplierpayable')
    const ovanti = page.getByTestId('supplier-row').filter({ hasText: 'Ovanti FMCG Distributors' })
    await ovanti.getByRole('button', { name: 'Pay' }).click()
    const dialog = page.locator('#supplier-payment-dialog')
    await expect.poll(() => dialog.locator('#payment-supplier').inputValue()).toBe('3')
    await dialog.locator('#payment-amount').fill('9000')
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await eventually(() => said.at(-1)).toBe('The amount is more than the PKR 5000 owed to this supplier.')
    await expect.poll(() => dialog.locator('#payment-amount').inputValue()).toBe('9000')

    const reply = holdReply()
    server.override('POST', '/suppliers/:id/payments', async () => {
      await reply.held
      return { status: 204 }
    })
    await dialog.locator('#payment-amount').fill('5000')
    // Both clicks land while the first payment is still out.
    await dialog.getByRole('button', { name: 'Post Payment' }).dblclick()
    reply.release()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
    await dialog.waitFor({ state: 'detached' })
    await settled(page, server)
    expect(server.requestsTo('POST', '/suppliers/3/payments').map((r) => r.status)).toEqual([422, 204])
  })

  it('shows as settled the sum of the payments the history lists, payments on account too', async () => {
    const { page, server } = await openHub('/supplierpayable?supplier_id=3')
    await page.getByTestId('supplier-profile').getByRole('heading', { name: 'Ovanti FMCG Distributors' }).waitFor()
    // Ovanti is owed an opening balance of 5,000 and billed nothing: two payments on account clear all but 0.50 of it.
    for (const amount of ['3000', '1999.5']) {
      await page.getByTestId('supplier-profile').getByRole('button', { name: 'Record Payment' }).first().click()
      const dialog = page.locator('#supplier-payment-dialog')
      await dialog.locator('#payment-amount').fill(amount)
      await dialog.getByRole('button', { name: 'Post Payment' }).click()
      await dialog.waitFor({ state: 'detached' })
    }
    await page.getByRole('tab', { name: 'Payment History & Settlements (2)' }).click()
    const amounts = page.getByTestId('supplier-payments').locator('tbody tr td:nth-child(3)')
    await eventually(async () => (await amounts.allInnerTexts()).sort()).toEqual(['PKR 1,999.5', 'PKR 3,000'])
    await eventually(() => figure(page, 'Total Settled / Paid')).toContain('PKR 4,999.5')
    expect(suppliersOf(server)[2].balance).toBe(0.5)
  })
})
