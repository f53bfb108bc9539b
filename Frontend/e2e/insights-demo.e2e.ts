import { describe, expect, it } from 'vitest'
import { readFile } from 'node:fs/promises'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startSingleStoreDemo } from './support/demoStart'
import { decodeDocument } from '../demo/documentCodec'
import type { demo_state } from '../demo/records'
import { localDayOf, localDayText } from '../common/localDay'
import { dayInRange, dayRange, monthRange, trailingDays, type DayRange } from '../common/localPeriod'
import { sumMoney } from '../common/money'

// The dashboard and the eight reports in both demos, started from the
// welcome screen with every network request cut off: the figures are the
// demo business's own, to the rupee.

const suite = browserSuite()

async function cutOff(page: Page): Promise<string[]> {
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  return reached
}

async function storedDocument(page: Page, mode: 'single' | 'multi'): Promise<demo_state> {
  const text = await page.evaluate((key) => localStorage.getItem(key), `QIVO_Store_Biz_demo_${mode}`)
  return decodeDocument(text!) as demo_state
}

function netSales(doc: demo_state, days: DayRange, branch?: number): number {
  const sales = doc.sales.filter((s) => dayInRange(localDayOf(s.created_at || s.date), days) && (branch === undefined || s.branch_id === branch))
  return sumMoney(sales.map((s) => s.total_amount))
}

const pkr = (n: number) => `PKR ${n.toLocaleString('en-PK', { maximumFractionDigits: 3 })}`
const card = (page: Page, title: string) => page.locator('.stat-card', { has: page.locator('.stat-card-label', { hasText: new RegExp(`^${title}$`, 'i') }) }).locator('.stat-card-value')

const TABS: [string, string][] = [
  ['Sales Report', 'Completed Sales Transactions'],
  ['Inventory Report', 'Inventory Stock Ledger'],
  ['Customer Khata', 'Registered Customer Account Ledger'],
  ['Supplier Payables', 'Supplier Procurement & Payable Ledger'],
  ['Expense Audit', 'Posted Expenses Audit'],
  ['Financial Accounts', 'Financial Accounts Cash Flow Ledger'],
  ['Branch Comparison', 'Side-by-Side Multi-Branch Performance Matrix'],
  ['Net Profit Statement', 'Consolidated Operational Profit & Loss Breakdown'],
]

async function visitReports(page: Page): Promise<void> {
  await page.getByRole('link', { name: 'Reports' }).first().click()
  await page.getByText('Management & Financial Reports').waitFor()
  for (const [tab, title] of TABS) {
    await page.getByRole('tab', { name: tab }).click()
    await page.locator(`section.dash-card[aria-label^="${title}"]`).waitFor()
    expect(await page.getByRole('alert').count()).toBe(0)
  }
}

describe('the single-store demo', () => {
  it('shows the dashboard of the demo business for each period, the eight reports, and the CSV of the report shown', async () => {
    const page = await suite.freshPage()
    const reached = await cutOff(page)
    await startSingleStoreDemo(page, suite.server.url)
    await page.getByTestId('dashboard-cards').waitFor()
    const doc = await storedDocument(page, 'single')
    const today = localDayText()
    expect(await card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, { from: monthRange(today).from, to: today })))

    await page.getByLabel('Dashboard Period').selectOption('last_month')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, monthRange(today, -1))))
    await page.getByLabel('Dashboard Period').selectOption('yesterday')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, dayRange(today, -1))))
    expect(await page.getByTestId('dashboard-scope').count()).toBe(0)
    expect(await page.getByTestId('recent-activity').locator('tbody tr').count()).toBe(10)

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
})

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
    expect(await card(page, 'Net Sales').innerText()).toBe(pkr(netSales(doc, { from: monthRange(today).from, to: today })))
    await visitReports(page)
    await page.getByRole('tab', { name: 'Branch Comparison' }).click()
    await page.getByTestId('branch-cards').locator('h3').first().waitFor()
    expect(await page.getByTestId('branch-cards').locator('h3').allInnerTexts()).toEqual(doc.branches.map((b) => b.name))
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  })
})
