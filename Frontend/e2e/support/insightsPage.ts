import { expect } from 'vitest'
import type { Page } from 'playwright-core'
import { decodeDocument } from '../../demo/documentCodec'
import type { demo_state } from '../../demo/records'
import { localDayOf } from '../../common/localDay'
import { dayInRange, type DayRange } from '../../common/localPeriod'
import { sumMoney } from '../../common/money'

/** Helpers of the dashboard and report browser tests: figure cards, the reports visited tab by tab, and in the demos the network cut off and the figures the stored document holds. */

export async function cutOff(page: Page): Promise<string[]> {
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  return reached
}

export async function storedDocument(page: Page, mode: 'single' | 'multi'): Promise<demo_state> {
  const text = await page.evaluate((key) => localStorage.getItem(key), `QIVO_Store_Biz_demo_${mode}`)
  return decodeDocument(text!) as demo_state
}

export function netSales(doc: demo_state, days: DayRange, branch?: number): number {
  const sales = doc.sales.filter((s) => dayInRange(localDayOf(s.created_at || s.date), days) && (branch === undefined || s.branch_id === branch))
  return sumMoney(sales.map((s) => s.total_amount))
}

export const pkr = (n: number) => `PKR ${n.toLocaleString('en-PK', { maximumFractionDigits: 3 })}`
export const card = (page: Page, title: string) => page.locator('.stat-card', { has: page.locator('.stat-card-label', { hasText: new RegExp(`^${title}$`, 'i') }) }).locator('.stat-card-value')

export const TABS: [string, string][] = [
  ['Sales Report', 'Completed Sales Transactions'],
  ['Inventory Report', 'Inventory Stock Ledger'],
  ['Customer Khata', 'Registered Customer Account Ledger'],
  ['Supplier Payables', 'Supplier Procurement & Payable Ledger'],
  ['Expense Audit', 'Posted Expenses Audit'],
  ['Financial Accounts', 'Financial Accounts Cash Flow Ledger'],
  ['Branch Comparison', 'Side-by-Side Multi-Branch Performance Matrix'],
  ['Net Profit Statement', 'Consolidated Operational Profit & Loss Breakdown'],
]

export async function visitReports(page: Page): Promise<void> {
  await page.getByRole('link', { name: 'Reports' }).first().click()
  await page.getByText('Management & Financial Reports').waitFor()
  for (const [tab, title] of TABS) {
    await page.getByRole('tab', { name: tab }).click()
    await page.locator(`section.dash-card[aria-label*="${title}"]`).waitFor()
    await expect.poll(() => page.getByRole('alert').count()).toBe(0)
  }
}

