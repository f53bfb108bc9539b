import { expect } from 'vitest'
import type { Page } from 'playwright-core'
import type { BrowserSuite } from './browserSuite'
import { collectDialogs } from './purchasingShop'
import { cutElements, pageScroll } from './wholeInView'

/**
 * The supplier and purchase flows in a demo started from the welcome screen
 * with every API request cut off: the sandbox keeps purchases and supplier
 * changes, and pays and reverses supplier payments.
 */

const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 10_000 })

export async function demoPage(suite: BrowserSuite, start: (page: Page, origin: string) => Promise<void>, width = 1366, height = 768) {
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  const errors: string[] = []
  page.on('pageerror', (error) => errors.push(error.message))
  const said = collectDialogs(page)
  await start(page, suite.server.url)
  return { page, said, reached: () => reached.filter((path) => !path.startsWith('/api/v1/health')), errors }
}

/** Goes to a screen through the sidebar, as a user would (a reload would start the demo's page afresh). */
export async function openFromMenu(page: Page, name: string): Promise<void> {
  await page.locator('aside.main-sidebar').getByRole('link', { name, exact: true }).first().click()
}

const row = (page: Page, name: string) => page.getByTestId('supplier-row').filter({ hasText: name })

export async function payAndReverseInDemo(page: Page, said: string[]): Promise<void> {
  await openFromMenu(page, 'Suppliers')
  await row(page, 'Granmoor Agriculture Trading Co.').waitFor()
  // The sandbox keeps what is owed as `current_balance`: the hub shows it.
  await eventually(() => row(page, 'Granmoor Agriculture Trading Co.').innerText()).toContain('PKR 45,000')
  await eventually(() => page.getByText('Total Payables', { exact: true }).locator('..').innerText()).toContain('PKR 105,000')

  await row(page, 'Granmoor Agriculture Trading Co.').getByRole('button', { name: 'Pay' }).click()
  const dialog = page.locator('#supplier-payment-dialog')
  const drawer = await dialog.locator('#payment-account option').nth(1).innerText()
  expect(drawer).toMatch(/^Main Cash Drawer \(Bal: PKR [\d,.-]+\)$/)
  await dialog.locator('#payment-amount').fill('10000')
  await dialog.getByRole('button', { name: 'Post Payment' }).click()
  await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
  await eventually(() => row(page, 'Granmoor Agriculture Trading Co.').innerText()).toContain('PKR 35,000')

  await row(page, 'Granmoor Agriculture Trading Co.').getByRole('button', { name: 'View Profile' }).click()
  await page.getByRole('tab', { name: /^Payment History & Settlements/ }).click()
  const latest = page.getByTestId('supplier-payments').locator('tbody tr').first()
  await eventually(() => latest.innerText()).toMatch(/PKR 10,000\s+CASH\s+Main Cash\s+Wholesale restock payment\s+Settled\s+Reverse/)
  await latest.getByRole('button', { name: 'Reverse' }).click()
  await page.locator('#reversal-dialog').getByRole('button', { name: 'Confirm Reversal' }).click()
  await page.getByText('Success! Payment reversed successfully.').waitFor()
  await eventually(() => latest.innerText()).toMatch(/Reversed\s+Void$/)
  await eventually(() => page.getByText('Outstanding Balance (Payable)').locator('..').innerText()).toContain('PKR 45,000')

  // The sandbox keeps supplier changes; a supplier with payments on record is not deleted, and the reason is given.
  await page.getByRole('button', { name: 'Edit' }).click()
  await page.locator('#supplier-name').fill('Granmoor Agri Traders')
  await page.getByRole('button', { name: 'Save Changes' }).click()
  await page.getByText('Success! Supplier updated successfully!').waitFor()
  await page.getByRole('heading', { name: 'Granmoor Agri Traders' }).waitFor()
  await page.getByRole('button', { name: 'Delete' }).click()
  await eventually(() => said.slice(-2)).toEqual(['Are you sure you want to remove this supplier?', 'This supplier has payments on record and cannot be deleted.'])

  // An invoice entered in the hub: received, wholly owed, and paid from its own row.
  await page.getByRole('button', { name: 'New Purchase' }).first().click()
  const form = page.getByTestId('invoice-form')
  const line = form.getByTestId('invoice-lines').locator('tbody tr').first()
  await line.getByLabel('Product').selectOption({ index: 1 })
  await line.getByLabel('Qty').fill('4')
  await line.getByLabel('Unit Cost (PKR)').fill('250')
  await form.getByRole('button', { name: 'Save & Receive Purchase' }).click()
  await page.getByText('Success! Purchase invoice created and stock received successfully!').waitFor()
  await eventually(() => page.getByText('Outstanding Balance (Payable)').locator('..').innerText()).toContain('PKR 46,000')
  await page.getByRole('tab', { name: /^Purchases & Invoices/ }).click()
  const invoice = page.getByTestId('supplier-purchases').locator('tbody tr').first()
  await eventually(() => invoice.innerText()).toMatch(/PKR 1,000\s+PKR 0\s+PKR 1,000\s+Outstanding\s+Pay Due$/)
  await invoice.getByRole('button', { name: 'Pay Due' }).click()
  await expect.poll(() => page.locator('#payment-amount').inputValue()).toBe('1000')
  await page.getByRole('button', { name: 'Post Payment' }).click()
  await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
  await eventually(() => invoice.innerText()).toMatch(/PKR 1,000\s+PKR 1,000\s+PKR 0\s+Paid\s+Settled$/)
  expect(said).toEqual(['Are you sure you want to remove this supplier?', 'This supplier has payments on record and cannot be deleted.'])
}

/** The purchase page's new purchase, reached from the supplier hub. */
export async function openNewPurchase(page: Page): Promise<void> {
  await openFromMenu(page, 'Suppliers')
  await page.getByTestId('supplier-row').first().waitFor()
  await page.evaluate(() => {
    window.history.pushState({}, '', '/purchase?new=true')
    window.dispatchEvent(new PopStateEvent('popstate'))
  })
  await page.getByRole('heading', { name: 'New Purchase' }).waitFor()
}

/** On the new purchase: Pelaro as the supplier, and a line of 1 kg white sugar. */
export async function addSugarFromPelaro(page: Page): Promise<void> {
  await page.locator('#purchase-supplier').click()
  await page.getByRole('listbox', { name: 'Suppliers' }).getByText('Pelaro Tea & Commodity Importers').click()
  const search = page.getByPlaceholder('Search products...')
  await search.click()
  await search.fill('GM-RWS-01KG')
  await page.getByRole('listbox', { name: 'Products' }).locator('button').first().click()
}

export async function purchaseInDemo(page: Page, said: string[]): Promise<void> {
  await openNewPurchase(page)
  await addSugarFromPelaro(page)
  await eventually(() => page.getByTestId('last-price').textContent()).toContain('New supplier price')
  const line = page.getByTestId('purchase-line').first()
  await line.getByLabel('Quantity').fill('10')
  await line.getByLabel('Unit Price').fill('140')
  await page.locator('#purchase-shipping').fill('100')
  await page.getByRole('button', { name: 'Credit' }).click()
  // Under the demo's banner too, the payment part's buttons show whole with the page at its top (typing in a line may have scrolled it).
  await page.getByText('Freight Allocation:').waitFor()
  await page.evaluate(() => window.scrollTo({ top: 0 }))
  await expect.poll(async () => (await pageScroll(page)).scrolled).toBe(0)
  expect(await cutElements(page, '.form-side button')).toEqual([])
  expect(await page.locator('.form-side button').allInnerTexts()).toEqual(['Paid in Full', 'Partial', 'Credit', 'Cancel', 'Confirm Purchase'])
  await page.getByTestId('confirm-purchase').click()
  await eventually(() => said.at(-1)).toBe('Purchase completed successfully.')

  // On the list: the purchase, owed in full, and Pelaro's payable up by its total.
  const first = page.getByTestId('purchase-table').locator('tbody tr').first()
  await eventually(() => first.innerText()).toMatch(/Pelaro Tea & Commodity Importers\s+1\s+1,500\.00\s+0\.00\s+1,500\.00\s+Unpaid/)
  await eventually(() => page.getByText('Supplier Payables').locator('..').innerText()).toContain('PKR 106,500')

  // The next purchase of sugar from Pelaro shows the price paid last time.
  await page.getByRole('button', { name: '+ New Purchase' }).click()
  await addSugarFromPelaro(page)
  await eventually(() => page.getByTestId('last-price').textContent()).toContain('● Last: PKR 140.00')
}
