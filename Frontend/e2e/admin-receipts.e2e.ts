import { describe, expect, it } from 'vitest'
import type { Dialog, Locator, Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { settled } from './support/settled'
import { seedDb } from './fake-server/seed'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'

/**
 * The receipt template and the label sheet in Chromium against the fake REST
 * server: a template saved on the settings page (address, phone, tax
 * number, policy) heads the next counter receipt and the sales history's reprint, and a label sheet prints alone.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const SHOTS = process.env.ADMIN_SCREENSHOTS

async function openReceipts(width = 1366, height = 768): Promise<Page> {
  const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
  suite.server.db.categories = categories
  suite.server.db.products = products
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), suite.server, OWNER)
  await page.addInitScript(() => {
    window.print = () => void ((window as Window & { __prints?: number }).__prints = ((window as Window & { __prints?: number }).__prints ?? 0) + 1)
  })
  await page.goto(`${suite.server.url}/settings?tab=receipts`)
  await page.getByLabel('Store / Company Name').waitFor()
  return page
}

/** The page does not scroll, and each target lies wholly inside the window. */
async function expectInView(page: Page, targets: Locator[], width: number, height: number): Promise<void> {
  await expect.poll(() => page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)
  for (const target of targets) {
    const box = (await target.boundingBox())!
    expect(box.y).toBeGreaterThanOrEqual(0)
    expect(box.y + box.height).toBeLessThanOrEqual(height)
    expect(box.x + box.width).toBeLessThanOrEqual(width)
  }
}

describe('receipt template against the server', () => {
  it('a saved template heads the next counter receipt and the reprint', async () => {
    const page = await openReceipts()
    await page.getByLabel('Store Address (Appears on header)').fill('Shop 9, Saddar, Karachi')
    await page.getByLabel('Store Phone Number').fill('021 3256 7788')
    await page.getByLabel('Tax / NTN Registration #').fill('NTN-7788990')
    await page.getByLabel('Return / Exchange Policy Text').fill('Exchange within 3 days with the receipt.')
    await expect.poll(() => page.locator('[data-preview="slip"]').textContent()).toContain('Tel: 021 3256 7788')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/receipts-1366.png` })
    await page.getByRole('button', { name: 'Save Settings' }).click()
    await page.getByText('Receipt & Invoice template settings saved successfully!').waitFor()
    // A barcode scanned now does not press the save button again.
    await page.keyboard.type('8964000100001', { delay: 5 })
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/settings')).toHaveLength(1)
    const [save] = suite.server.requestsTo('POST', '/settings')
    expect(save.headers.authorization).toMatch(/^Bearer /)
    expect(save.body.settings).toMatchObject({ receipt_footer: 'Exchange within 3 days with the receipt.', show_tax_number: true })

    // "Reset Defaults" asks first. Answered no, it changes nothing and keeps the focus (Chromium lets go
    // of the focus of the save button only because it is disabled while it saves): a barcode scanned then
    // does not press it again to ask once more.
    const asked: string[] = []
    const answerNo = (question: Dialog) => {
      asked.push(question.message())
      void question.dismiss()
    }
    page.on('dialog', answerNo)
    await page.getByRole('button', { name: 'Reset Defaults' }).click()
    await expect.poll(() => asked).toEqual(['Reset receipt settings to default template?'])
    await page.keyboard.type('8964000100001', { delay: 5 })
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    page.off('dialog', answerNo)
    expect(asked).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/settings')).toHaveLength(1)
    await expect(page.getByLabel('Store Phone Number').inputValue()).resolves.toBe('021 3256 7788')

    await page.goto(`${suite.server.url}/POS`)
    await page.locator('.product-card', { hasText: 'Gold Danedar Tea' }).click()
    await page.locator('[data-testid="cart-lines"] > li', { hasText: 'Gold Danedar Tea' }).waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()
    await page.locator('.receipt-policy').waitFor()
    expect((await page.locator('.receipt-head > div').allTextContents()).slice(1)).toEqual(['Shop 9, Saddar, Karachi', 'Tel: 021 3256 7788', 'NTN / Tax ID: NTN-7788990'])
    await expect.poll(() => page.locator('.receipt-policy').textContent()).toBe('Exchange within 3 days with the receipt.')

    await page.goto(`${suite.server.url}/sales`)
    await page.getByTestId('sale-row').first().getByRole('button', { name: 'Reprint' }).click()
    const slip = page.locator('#reprintDialog #reprintSlipArea')
    await slip.waitFor()
    expect((await slip.locator('.slip-head > div').allTextContents()).slice(1)).toEqual(['Shop 9, Saddar, Karachi', 'Tel: 021 3256 7788', 'NTN / Tax ID: NTN-7788990'])
    await expect.poll(() => slip.textContent()).toContain('Exchange within 3 days with the receipt.')
  }, 60_000)

  it.each([
    [1366, 768],
    [1024, 600],
  ])('every button is in view at %ix%i without scrolling the page', async (width, height) => {
    const page = await openReceipts(width, height)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/receipts-template-${width}.png` })
    const header = [page.getByRole('button', { name: 'Reset Defaults' }), page.getByRole('button', { name: 'Save Settings' })]
    const panes = [page.getByRole('tab', { name: 'Receipt Template' }), page.getByRole('tab', { name: 'Label Sheet' })]
    await expectInView(page, [...header, ...panes, page.getByText('Live Thermal Slip Preview')], width, height)
    // The template's last field is reached by scrolling its own column, not the page.
    await page.getByLabel('Return / Exchange Policy Text').focus()
    await expectInView(page, [...header, page.getByLabel('Return / Exchange Policy Text')], width, height)

    await page.getByRole('tab', { name: 'Label Sheet' }).click()
    await page.locator('.sticker').first().waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/receipts-labels-${width}.png` })
    await expect.poll(() => page.getByLabel('Store / Company Name').isVisible()).toBe(false)
    await expectInView(
      page,
      [...header, ...panes, page.getByRole('button', { name: 'Generate Grid' }), page.getByRole('button', { name: 'Print Label Sheet' }), page.getByLabel('Label Quantity')],
      width,
      height,
    )
  }, 60_000)

  it('prints a sheet of 30 labels alone, three to a row', async () => {
    const page = await openReceipts(1024, 600)
    await page.getByRole('tab', { name: 'Label Sheet' }).click()
    await page.getByLabel('Label Quantity').fill('30')
    await expect.poll(() => page.locator('.sticker').count()).toBe(30)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/receipts-1024.png` })
    await page.getByRole('button', { name: 'Print Label Sheet' }).click()
    await expect.poll(() => page.evaluate(() => (window as Window & { __prints?: number }).__prints)).toBe(1)
    await page.emulateMedia({ media: 'print' })
    const printed = await page.evaluate(() => {
      const shown = [...document.body.children].filter((el) => getComputedStyle(el).display !== 'none').map((el) => el.id)
      const stickers = [...document.querySelectorAll('#qivo-print-root .sticker')].map((el) => el.getBoundingClientRect())
      return { shown, count: stickers.length, firstRow: stickers.filter((r) => r.top === stickers[0].top).length, bars: document.querySelectorAll('#qivo-print-root svg rect').length }
    })
    expect(printed).toMatchObject({ shown: ['qivo-print-root'], count: 30, firstRow: 3 })
    expect(printed.bars).toBeGreaterThan(30 * 20)
  }, 60_000)
})
