import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { card, cutOff, netSales, pkr, storedDocument, visitReports } from './support/insightsPage'
import { localDayText } from '../common/localDay'
import { monthRange } from '../common/localPeriod'

// The dashboard by branch and the eight reports in the multi-branch demo,
// started from the welcome screen with every network request cut off.

const suite = browserSuite()

describe('the multi-branch demo', () => {
  it('shows the chain\'s dashboard and the eight reports', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    const reached = await cutOff(page)
    await page.goto(suite.server.url + '/welcome')
    await page.getByRole('button', { name: 'Try Demo' }).click()
    await page.getByRole('button', { name: 'Launch Multi-Store Demo →' }).click()
    await page.getByTestId('dashboard-cards').waitFor()
    const doc = await storedDocument(page, 'multi')
    const today = localDayText()
    const month = { from: monthRange(today).from, to: today }
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, month)))
    await expect.poll(() => page.getByTestId('dashboard-scope').innerText()).toBe('• All Branches')
    await expect.poll(() => page.getByTestId('branch-comparison').locator('tbody tr').count()).toBe(3)

    // One branch: its own figures under its own name, the other branches' nowhere.
    await page.getByLabel('Dashboard Branch').selectOption({ label: 'Tarsel Express' })
    await expect.poll(() => page.getByTestId('dashboard-scope').innerText()).toBe('• Tarsel Express')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, month, 2)))
    await expect.poll(() => page.getByTestId('branch-comparison').locator('tbody tr td').first().innerText()).toBe('Tarsel Express')
    await page.getByLabel('Dashboard Period').selectOption('last_month')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, monthRange(today, -1), 2)))
    await page.getByLabel('Dashboard Branch').selectOption('all')

    await visitReports(page)
    await page.getByRole('tab', { name: 'Branch Comparison' }).click()
    await page.getByTestId('branch-cards').locator('h3').first().waitFor()
    await expect.poll(() => page.getByTestId('branch-cards').locator('h3').allInnerTexts()).toEqual(doc.branches.map((b) => b.name))
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  })
})
