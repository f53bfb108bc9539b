import type { Page } from 'playwright-core'
import { expect } from 'vitest'
import { card, confirmOrder, startNewSale } from './counterPage'

/** An amount as a screen shows it ("PKR 8,451", "Rs 197,954.5") in paisa, so that sums compare exactly. */
export const paisa = (shown: string | null | undefined) => Math.round(Number((shown ?? '').replace(/[^\d.]/g, '')) * 100)

/**
 * Sells one bag of rice at the open counter for the tender given (the
 * customer, when the sale needs one, is chosen before), starts a new sale,
 * and gives the sale's total in paisa.
 */
export async function sellRice(page: Page, tender: 'Cash' | 'Khata', chooseCustomer: () => Promise<void> = async () => undefined): Promise<number> {
  await card(page, 'Granmoor Super Basmati Rice 1 kg').getByRole('button', { name: 'Add to Cart' }).click()
  await chooseCustomer()
  await page.locator('.pay-button', { hasText: tender }).click()
  await confirmOrder(page)
  await page.getByTestId('success-overlay').waitFor()
  const total = paisa(await page.locator('[data-fact="total"]').textContent())
  expect(total).toBeGreaterThan(0)
  await startNewSale(page)
  return total
}
