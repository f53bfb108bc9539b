import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import { cartLine, confirmOrder, eventually, openCounter, posted, shopProduct } from './support/counterPage'

/**
 * The bill against the fake server: a discount below zero is not left looking
 * applied, and the receipt's rows add up (the tax between the discount and the
 * total) under a heading of the shop's own details only.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

const discountField = (page: Page) => page.locator('#pos-discount')
const shownTotals = (page: Page) =>
  Promise.all(['total-subtotal', 'total-tax', 'total-grand'].map((id) => page.getByTestId(id).textContent()))

/** Each receipt total row as [label, amount]. */
const receiptRows = (page: Page) =>
  page.locator('#invoiceArea .receipt-total-row').evaluateAll((rows) =>
    rows.map((row) => [...row.querySelectorAll('span')].map((span) => span.textContent!.trim())),
  )

describe('the bill', () => {
  it('clears a discount below zero with a note, then prints a receipt whose rows add up under the shop\'s own heading', async () => {
    // The template holds a policy but no address or phone: no sample lines stand in for them.
    suite.server.db.settings = { receipt_settings: { return_policy: 'No returns on loose items.' }, receipt_header: '', receipt_footer: '' }
    const { server, page } = await openCounter(suite, [shopProduct(1, 'Basmati Rice 5kg', 11600)])

    const rice = page.locator('.product-card', { hasText: 'Basmati Rice' })
    await rice.getByRole('button', { name: 'Increase quantity' }).click()
    await rice.getByRole('button', { name: 'Add to Cart' }).click()
    await eventually(() => cartLine(page, 'Basmati Rice').count()).toBe(1)
    const before = await shownTotals(page)
    expect(before).toEqual(['Rs 23,200', 'Rs 2,320', 'Rs 25,520'])

    await discountField(page).fill('-100')
    await page.getByTestId('discount-refused').waitFor()
    await expect.poll(() => page.getByTestId('discount-refused').textContent()).toBe('A discount below 0 is not applied.')
    await expect.poll(() => discountField(page).inputValue()).toBe('')
    await expect.poll(() => shownTotals(page)).toEqual(before)

    await discountField(page).fill('100')
    await eventually(() => page.getByTestId('total-grand').textContent()).toBe('Rs 25,420')
    await confirmOrder(page)
    await page.locator('#invoiceArea .receipt-policy').waitFor()

    const [sale] = posted(server, '/sales') as { discount: number; tax: number; total: number }[]
    expect([sale.discount, sale.tax, sale.total]).toEqual([100, 2320, 25420])
    // 23,200 − 100 + 2,320 = 25,420
    await expect.poll(() => receiptRows(page)).toEqual([
      ['Subtotal', '23,200'],
      ['Discount', '100'],
      ['VAT (10%)', '2,320'],
      ['Total (PKR)', '25,420'],
    ])
    const heading = await page.locator('#invoiceArea .receipt-head > div').allTextContents()
    expect(heading).toHaveLength(1)
    await expect.poll(() => page.locator('#invoiceArea').innerText()).not.toMatch(/Tel:|Street|Road/)
  })
})
