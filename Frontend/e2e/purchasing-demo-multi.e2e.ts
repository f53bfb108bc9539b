import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startMultiBranchDemo } from './support/demoStart'
import { addSugarFromPelaro, demoPage, openFromMenu, openNewPurchase, payAndReverseInDemo, purchaseInDemo } from './support/purchasingDemo'

// Suppliers and purchases in the multi-branch demo, with no server to answer.
describe('suppliers and purchases in the multi-branch demo', () => {
  const suite = browserSuite()

  it('pays a supplier and reverses the payment, changes the supplier, and receives an invoice paid from its row', async () => {
    const { page, said, reached, errors } = await demoPage(suite, startMultiBranchDemo)
    await payAndReverseInDemo(page, said)
    expect([reached(), errors]).toEqual([[], []])
  })

  it('records a purchase that raises the payable, and shows its price the next time', async () => {
    const { page, said, reached, errors } = await demoPage(suite, startMultiBranchDemo, 1024, 600)
    await purchaseInDemo(page, said)
    expect([reached(), errors]).toEqual([[], []])
  })

  it.each([
    [1366, 768],
    [1024, 600],
  ])('lists a purchase on the supplier\'s profile by the reference typed for it, as the purchase list does (%ix%i)', async (width, height) => {
    const { page, said, reached, errors } = await demoPage(suite, startMultiBranchDemo, width, height)
    await buyWithReference(page, 'W5-C-PUR-1')
    await expect.poll(() => said.at(-1)).toBe('Purchase completed successfully.')
    await expect.poll(() => page.getByTestId('purchase-table').locator('tbody tr').first().innerText()).toContain('W5-C-PUR-1')

    await openFromMenu(page, 'Suppliers')
    await page.getByTestId('supplier-row').filter({ hasText: 'Pelaro Tea & Commodity Importers' }).getByRole('button', { name: 'View Profile' }).click()
    const purchase = page.getByTestId('supplier-purchases').locator('tbody tr').first()
    await expect.poll(() => purchase.locator('td').first().innerText()).toBe('#W5-C-PUR-1')
    expect([reached(), errors]).toEqual([[], []])
  })
})

/** A purchase of ten kilos of sugar from Pelaro on the purchase page, with the reference typed. */
async function buyWithReference(page: Page, reference: string): Promise<void> {
  await openNewPurchase(page)
  await addSugarFromPelaro(page)
  await page.locator('#purchase-reference').fill(reference)
  const line = page.getByTestId('purchase-line').first()
  await line.getByLabel('Quantity').fill('10')
  await line.getByLabel('Unit Price').fill('140')
  await page.getByRole('button', { name: 'Credit' }).click()
  await page.getByTestId('confirm-purchase').click()
}
