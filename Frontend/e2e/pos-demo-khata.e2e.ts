import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openDemoCounter } from './support/demoStart'
import { card, confirmOrder, eventually } from './support/counterPage'

/**
 * In the single-store demo with no server: a customer added at the counter
 * exists in the sandbox, is picked, and carries the khata sale that follows.
 */

const suite = browserSuite()

describe('a customer added at the demo counter', () => {
  it('is picked and carries the khata sale that follows', async () => {
    const page = await openDemoCounter(suite, 'Single', 1366, 768)
    await card(page, 'Granmoor Super Basmati Rice 1 kg').getByRole('button', { name: 'Add to Cart' }).click()
    await page.locator('#customer-type-select').selectOption('regular')
    await page.locator('#btn-customer-new').click()
    const dialog = page.locator('#quick-add-customer-dialog')
    await dialog.locator('#quick-add-name').fill('Rukhsana Bibi')
    await dialog.locator('#quick-add-phone').fill('03451239876')
    await dialog.getByRole('button', { name: 'Save & Select Customer' }).click()
    await dialog.waitFor({ state: 'detached' })
    await eventually(() => page.locator('#customer-selected').textContent()).toContain('Rukhsana Bibi')

    await page.locator('.pay-button', { hasText: 'Khata' }).click()
    await confirmOrder(page)
    await page.getByTestId('success-overlay').waitFor()
    await expect.poll(() => page.locator('[data-fact="customer"]').textContent()).toBe('Rukhsana Bibi')
    const total = (await page.locator('[data-fact="total"]').textContent())!.replace('PKR ', '')
    await page.getByRole('button', { name: 'Start New Sale' }).click()

    // The sandbox charged the new account: it now owes the sale's total (the counter reads the list when it opens).
    await page.reload()
    await page.locator('.product-card').first().waitFor()
    await page.locator('#customer-type-select').selectOption('regular')
    await page.locator('#customer-search-input').fill('Rukhsana')
    const row = page.locator('#customer-search-list [role="option"]', { hasText: 'Rukhsana Bibi' })
    await eventually(() => row.count()).toBe(1)
    await eventually(() => row.textContent()).toContain(`Khata: Rs ${total}`)
  })
})
