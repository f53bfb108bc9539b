import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startSingleStoreDemo } from './support/demoStart'

/**
 * The receipt template in the single-store demo, started from the welcome
 * screen with every request to a server cut off: the sandbox keeps the saved
 * template, so the demo counter's next receipt is headed by it and the page
 * shows it again after a reload.
 */

const SHOTS = process.env.ADMIN_SCREENSHOTS

describe('receipt template in the single-store demo', () => {
  const suite = browserSuite()

  it('keeps a saved template for the counter receipt and the next visit', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    page.setDefaultTimeout(15_000)
    const reached = await cutOffServer(page)
    await startSingleStoreDemo(page, suite.server.url)
    await page.goto(`${suite.server.url}/settings?tab=receipts`)
    await page.getByLabel('Store / Company Name').waitFor()
    await page.getByLabel('Store Address (Appears on header)').fill('Block 6, PECHS, Karachi')
    await page.getByLabel('Store Phone Number').fill('0321 5550000')
    await page.getByLabel('Receipt Footer Note').fill('Visit again!')
    await page.getByRole('button', { name: 'Save Settings' }).click()
    await page.getByText('Receipt & Invoice template settings saved successfully!').waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/receipts-demo-1024.png` })

    await page.goto(`${suite.server.url}/POS`)
    await page.locator('.product-card:not(:has(button:disabled))').first().click()
    await page.locator('[data-testid="cart-lines"] > li').first().waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()
    await expect.poll(() => page.locator('.receipt-head > div').allTextContents()).toEqual(['SARVENDI GENERAL STORE', 'Block 6, PECHS, Karachi', 'Tel: 0321 5550000'])
    // The sandbox's own policy is still the one receipts read first.
    await expect.poll(() => page.locator('.receipt-policy').textContent()).toBe('Exchange within 3 days with original invoice.')

    await page.goto(`${suite.server.url}/settings?tab=receipts`)
    await page.getByLabel('Store / Company Name').waitFor()
    await expect.poll(() => page.getByLabel('Store Address (Appears on header)').inputValue()).toBe('Block 6, PECHS, Karachi')
    await expect.poll(() => page.getByLabel('Receipt Footer Note').inputValue()).toBe('Visit again!')
    await expect.poll(() => page.getByLabel('Return / Exchange Policy Text').inputValue()).toBe('Exchange within 3 days with original invoice.')
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  }, 90_000)
})
