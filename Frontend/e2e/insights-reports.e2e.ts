import { describe, expect, it } from 'vitest'
import { readFile } from 'node:fs/promises'
import type { Page } from 'playwright-core'
import { defaultBranches } from './fake-server/routes/branches'
import { layoutSuite, makeMultiBranch, openSignedIn } from './support/layoutPage'
import { settled } from './support/settled'

// The reports in Chromium against the fake server: every kind by its tab,
// with branch columns in a multi-branch business, and the CSV export sent
// through the shared client with the session's headers.

const OWNER = 701

const suite = layoutSuite((server) => {
  server.db.branches = defaultBranches()
})

const KINDS: [string, string, string][] = [
  ['Sales Report', '/reports/sales', 'Completed Sales Transactions'],
  ['Inventory Report', '/reports/inventory', 'Branch Inventory Stock Ledger'],
  ['Customer Khata', '/reports/customers', 'Registered Customer Account Ledger'],
  ['Supplier Payables', '/reports/suppliers', 'Supplier Procurement & Payable Ledger'],
  ['Expense Audit', '/reports/expenses', 'Posted Expenses Audit'],
  ['Financial Accounts', '/reports/financial-accounts', 'Financial Accounts Cash Flow Ledger'],
  ['Branch Comparison', '/reports/branches', 'Side-by-Side Multi-Branch Performance Matrix'],
  ['Net Profit Statement', '/reports/profitability', 'Consolidated Operational Profit & Loss Breakdown'],
]

const section = (page: Page, title: string) => page.locator(`section.dash-card[aria-label^="${title}"]`)

describe('the reports', () => {
  it('show each kind from its tab, with the chosen branch and period', async () => {
    makeMultiBranch(suite.server)
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/reports?tab=reports')
    await section(page, 'Completed Sales Transactions').waitFor()
    await expect.poll(() => page.getByLabel('Report Branch').locator('option').allInnerTexts()).toEqual(['All Branches (Consolidated)', 'Tariq Road', 'Clifton Outlet', 'Gulshan Branch'])
    await expect.poll(() => section(page, 'Completed Sales Transactions').locator('th').allInnerTexts()).toContain('BRANCH')

    await page.getByLabel('Report Period').selectOption('this_week')
    await page.getByLabel('Report Branch').selectOption({ label: 'Clifton Outlet' })
    await expect.poll(() => suite.server.requestsTo('GET', '/reports/sales').at(-1)!.query).toBe('?preset=this_week&branch_id=2')
    const sales = section(page, 'Completed Sales Transactions')
    await expect.poll(async () => new Set(await sales.locator('tbody tr td:nth-child(3)').allInnerTexts())).toEqual(new Set(['Clifton Outlet']))
    await expect.poll(() => sales.locator('.dash-card-title .badge').innerText()).toBe('7 Transactions')

    for (const [label, path, title] of KINDS) {
      const asked = suite.server.requestsTo('GET', path).length
      await page.getByRole('tab', { name: label }).click()
      await section(page, title).waitFor()
      await expect.poll(() => suite.server.requestsTo('GET', path).length).toBe(asked + 1)
      expect(suite.server.requestsTo('GET', path).at(-1)!.query).toBe('?preset=this_week&branch_id=2')
      expect(new URL(page.url()).search).toBe(`?tab=${['sales', 'inventory', 'customers', 'suppliers', 'expenses', 'accounts', 'branches', 'profitability'][KINDS.findIndex((k) => k[0] === label)]}`)
      await expect.poll(() => page.getByRole('alert').count()).toBe(0)
    }
    // The statement's last line is the server's net profit of the week at Clifton.
    const net = await page.getByTestId('profit-statement').locator('tr', { hasText: 'Operational Net Profit' }).locator('td').last().innerText()
    expect(net).toMatch(/^PKR -?[\d,]+\.\d\d$/)
    await page.getByRole('tab', { name: 'Branch Comparison' }).click()
    await page.getByTestId('branch-cards').locator('article').first().waitFor()
    await expect.poll(() => page.getByTestId('branch-cards').locator('h3').allInnerTexts()).toEqual(['Clifton Outlet'])
  })

  it('exports the report as the server\'s CSV file, asked with the session\'s headers; a scan presses no tab', async () => {
    const page = await suite.freshPage(1024)
    await openSignedIn(page, suite.server, OWNER, '/reports?tab=expenses')
    await section(page, 'Posted Expenses Audit').waitFor()
    await expect.poll(() => page.getByLabel('Report Branch').count()).toBe(0)
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export CSV' }).click()])
    expect(download.suggestedFilename()).toBe('expenses-this_month.csv')
    const text = await readFile((await download.path())!, 'utf8')
    expect(text.split('\n')[0]).toBe('id,date,category,description,branch_name,account_name,amount,status')
    const exported = suite.server.requestsTo('GET', '/reports/expenses').at(-1)!
    expect(exported.query).toBe('?export=csv&preset=this_month')
    expect(exported.headers.authorization).toMatch(/^Bearer tok_701_/)
    expect(exported.headers['x-business-id']).toBe('7')
    expect(exported.status).toBe(200)
    // No address the page opened carries a token.
    expect(page.context().pages().map((p) => p.url()).join(' ')).not.toContain('tok_')

    // A scan typed while a tab has the keyboard's focus does not press it; a person's Enter does.
    const asked = () => suite.server.requestsTo('GET', '/reports/expenses').length
    const before = asked()
    await page.getByRole('tab', { name: 'Expense Audit' }).focus()
    await page.keyboard.type('8964000100004', { delay: 5 })
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    expect(asked()).toBe(before)
    await page.keyboard.press('Enter')
    await expect.poll(asked).toBe(before + 1)
  })
})
