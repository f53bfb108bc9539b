import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openDemoCounter } from './support/demoStart'
import { eventually } from './support/counterPage'
import { paisa, sellRice } from './support/demoSale'
import { figure, openedWindows, recordOpenedWindows, squeeze } from './support/customerPages'
import { routeTo } from './support/layoutPage'

/**
 * In the single-store demo with no server: a khata sale to a customer raises
 * what the customer has bought, and the customer list, the account, the
 * statement sent on WhatsApp, the profile and the customers report all say
 * the same figure; the list's last transaction is the sale's day.
 */

const suite = browserSuite()

async function openCustomers(page: Page): Promise<void> {
  await page.getByTestId('main-menu').getByText('Customers & Khata').click()
  await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).waitFor()
}

const listedPurchases = async (page: Page) => paisa(await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).locator('td.amount').first().textContent())

describe('a khata sale to a customer in the demo', () => {
  it('raises the customer\'s purchases alike on the list, the account, the statement, the profile and the customers report', async () => {
    const page = await openDemoCounter(suite, 'Single', 1366, 768)
    await openCustomers(page)
    const before = await listedPurchases(page)

    // The day as the web view writes a date, before and after the sale (a sale at midnight may fall on either).
    const localDay = () => page.evaluate(() => new Date().toLocaleDateString())
    const dayBefore = await localDay()
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    const total = await sellRice(page, 'Khata', async () => {
      await page.locator('#customer-type-select').selectOption('regular')
      await page.locator('#customer-search-input').fill('Imran')
      await page.locator('#customer-search-list [role="option"]', { hasText: 'Imran Siddiqui' }).click()
      await eventually(() => page.locator('#customer-selected').textContent()).toContain('Imran Siddiqui')
    })

    await openCustomers(page)
    const bought = before + total
    await expect.poll(() => listedPurchases(page)).toBe(bought)
    const lastTransaction = await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).locator('.when').textContent()
    expect([dayBefore, await localDay()]).toContain(lastTransaction)

    await page.locator('.customer-row', { hasText: 'Imran Siddiqui' }).click()
    await page.locator('.ledger-table tbody tr', { hasText: 'Opening Balance' }).waitFor()
    await expect.poll(async () => paisa(await figure(page, 'figure-purchases'))).toBe(bought)
    await recordOpenedWindows(page)
    await page.getByRole('button', { name: 'WhatsApp' }).click()
    await expect.poll(async () => (await openedWindows(page)).length).toBe(1)
    const statement = new URL((await openedWindows(page))[0].url).searchParams.get('text')!.split('\n')
    expect(paisa(statement.find((line) => line.startsWith('Total Purchases: '))!)).toBe(bought)

    await routeTo(page, '/profilecustomer?id=1')
    await page.locator('.profile-ledger tfoot').waitFor()
    const profileCard = page.locator('.profile-figures .stat-card', { has: page.locator('.stat-card-label', { hasText: 'Total Purchases' }) })
    await expect.poll(async () => paisa(await profileCard.locator('.stat-card-value').textContent())).toBe(bought)

    await page.getByRole('link', { name: 'Reports' }).first().click()
    await page.getByRole('tab', { name: 'Customer Khata' }).click()
    const table = page.locator('section.dash-card[aria-label*="Registered Customer Account Ledger"]')
    const row = table.locator('tbody tr', { hasText: 'Imran Siddiqui' })
    const salesVolume = async () => {
      const headings = (await table.locator('thead th').allTextContents()).map(squeeze)
      const cells = (await row.locator('td').allTextContents()).map(squeeze)
      return paisa(cells[headings.indexOf('Sales Volume')])
    }
    await expect.poll(salesVolume).toBe(bought)
  })
})
