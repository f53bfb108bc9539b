import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startDemoOffline } from './support/demoStart'
import { recordShown, shownTexts } from './support/shownTexts'

/**
 * The help centre in both demos, started from the welcome screen with every
 * request to a server cut off: the search across topics, Expand All, a guide,
 * the contact form (the browser's own required-field check first, then the
 * note that the message waits in the mail application) and a jump into a module.
 */

const SHOTS = process.env.SUPPORT_SCREENSHOTS

const questionIds = (page: Page) => page.locator('.help-question').evaluateAll((items) => items.map((li) => Number(li.getAttribute('data-question'))))

describe.each([
  ['Single', 1366, 768],
  ['Multi', 1024, 600],
] as const)('help centre in the %s demo', (type, width, height) => {
  const suite = browserSuite()

  it('searches, expands, shows a guide, prepares a support e-mail and jumps into a module', async () => {
    const page = await suite.freshPage(width, { height })
    page.setDefaultTimeout(15_000)
    const errors: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().includes('ERR_CONNECTION_REFUSED')) errors.push(message.text())
    })
    await startDemoOffline(page, suite.server.url, type)
    await page.goto(`${suite.server.url}/support`)
    await page.getByRole('heading', { name: 'Help & Support Center' }).waitFor()
    await expect.poll(() => questionIds(page)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/support-${type}-${width}.png` })

    await page.getByRole('searchbox', { name: 'Search questions' }).fill('khata')
    await expect.poll(() => page.getByTestId('help-count').textContent()).toContain('for “khata”')
    const found = await questionIds(page)
    expect(found).toEqual([...found].sort((a, b) => a - b))
    expect(new Set(found.map((id) => Math.ceil(id / 10))).size).toBeGreaterThan(2)
    await page.getByRole('button', { name: 'Expand All' }).click()
    await expect.poll(() => page.locator('.help-answer').count()).toBe(found.length)
    await page.getByRole('button', { name: 'Clear Search', exact: true }).click()
    await page.locator('[data-topic="pos"]').click()
    await expect.poll(() => page.getByTestId('help-toggle-all').textContent()).toContain('Collapse All')
    await expect.poll(() => page.locator('.help-question.open').getAttribute('data-question')).toBe('11')
    // A scan (digits, then Enter) after a click presses none of the page's buttons.
    await page.locator('[data-question="12"] .help-question-head').click()
    await page.keyboard.type('8964000000017', { delay: 5 })
    await page.keyboard.press('Enter')
    await expect.poll(() => page.locator('.help-question.open').evaluateAll((items) => items.map((li) => li.getAttribute('data-question')))).toEqual(['11', '12'])
    await expect.poll(() => page.getByTestId('help-toggle-all').textContent()).toContain('Collapse All')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/support-${type}-${width}-pos.png` })

    await page.getByRole('button', { name: /Hardware Setup Guide/ }).click()
    await page.getByRole('dialog', { name: 'Store Hardware Setup Guide' }).getByText('Barcode Label Printers').waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/support-${type}-${width}-guide.png` })
    await page.getByRole('dialog').getByRole('button', { name: 'Close' }).last().click()

    await page.getByRole('button', { name: 'Contact Support' }).click()
    const contact = page.getByRole('dialog', { name: 'Contact Technical Support' })
    await contact.getByRole('button', { name: 'Submit Ticket' }).click()
    await expect.poll(() => contact.locator('#support-store').evaluate((field: HTMLInputElement) => field.validity.valueMissing)).toBe(true)
    await expect.poll(() => contact.getByText('Message ready to send').count()).toBe(0)
    await contact.getByLabel('Store / Branch Name').fill('Main Market Superstore')
    await contact.getByLabel('Contact Person & Phone').fill('Ahmed – 0300 1234567')
    await contact.getByLabel('Describe what you need help with').fill('The printer cuts the receipt short.')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/support-${type}-${width}-contact.png` })
    // The note shows until the dialog closes by itself, which a loaded machine may see first.
    await recordShown(page, '[role="dialog"]')
    await contact.getByRole('button', { name: 'Submit Ticket' }).click()
    await contact.waitFor({ state: 'detached' })
    await expect.poll(async () => (await shownTexts(page, '[role="dialog"]')).some((text) => text.includes('Message ready to send'))).toBe(true)
    expect(new URL(page.url()).pathname).toBe('/support')

    await page.getByRole('link', { name: 'Sales History' }).last().click()
    await page.waitForURL((url) => url.pathname === '/sales')
    expect(errors).toEqual([])
  }, 90_000)
})
