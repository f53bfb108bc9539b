import { describe, expect, it } from 'vitest'
import { readFile } from 'node:fs/promises'
import { browserSuite } from './support/browserSuite'
import { startSingleStoreDemo } from './support/demoStart'
import { card, cutOff, netSales, pkr, storedDocument, TABS, visitReports } from './support/insightsPage'
import { localDayOf, localDayText } from '../common/localDay'
import { dayInRange, dayRange, monthRange, trailingDays } from '../common/localPeriod'

// The dashboard and the eight reports in the single-store demo, started from
// the welcome screen with every network request cut off: the figures are the
// demo business's own, to the rupee.

const suite = browserSuite()

describe('the single-store demo', () => {
  it('shows the dashboard of the demo business for each period, the eight reports, and the CSV of the report shown', async () => {
    const page = await suite.freshPage()
    const reached = await cutOff(page)
    await startSingleStoreDemo(page, suite.server.url)
    await page.getByTestId('dashboard-cards').waitFor()
    const doc = await storedDocument(page, 'single')
    const today = localDayText()
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, { from: monthRange(today).from, to: today })))

    await page.getByLabel('Dashboard Period').selectOption('last_month')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, monthRange(today, -1))))
    await page.getByLabel('Dashboard Period').selectOption('yesterday')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, dayRange(today, -1))))
    await expect.poll(() => page.getByTestId('dashboard-scope').count()).toBe(0)
    await expect.poll(() => page.getByTestId('recent-activity').locator('tbody tr').count()).toBe(10)

    await visitReports(page)
    await page.getByRole('tab', { name: 'Sales Report' }).click()
    await page.getByLabel('Report Period').selectOption('this_week')
    const week = trailingDays(today, 7)
    const sold = doc.sales.filter((s) => dayInRange(localDayOf(s.created_at), week))
    const sales = page.locator('section.dash-card[aria-label^="Completed Sales Transactions"]')
    await expect.poll(() => sales.locator('.dash-card-title .badge').innerText()).toBe(`${sold.length} Transactions`)
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export CSV' }).click()])
    expect(download.suggestedFilename()).toBe('sales-this_week.csv')
    const lines = (await readFile((await download.path())!, 'utf8')).split('\n')
    expect(lines[0]).toBe('Invoice #,Date,Customer,Paid Amount,Due Amount,Total,Status')
    expect(lines.slice(1).map((line) => line.split(',')[0])).toEqual(sold.map((s) => s.invoice_number))

    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  })

  it.each([
    [1366, 768],
    [1024, 600],
  ])('fits every report\'s table in its card at %ix%i: nothing scrolls sideways', async (width, height) => {
    const page = await suite.freshPage(width, { height })
    await cutOff(page)
    await startSingleStoreDemo(page, suite.server.url)
    await page.getByRole('link', { name: 'Reports' }).first().click()
    const overflowing: string[] = []
    for (const [tab, title] of TABS) {
      await page.getByRole('tab', { name: tab }).click()
      const table = page.locator(`section.dash-card[aria-label*="${title}"]`)
      await table.locator('tbody tr').first().waitFor()
      const [scrolled, shown] = await table.locator('.table-responsive').evaluate((pane) => [pane.scrollWidth, pane.clientWidth])
      if (scrolled > shown) overflowing.push(`${tab}: ${scrolled} px in ${shown} px`)
    }
    expect(overflowing).toEqual([])
    expect(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth)).toBe(true)
  })
})
