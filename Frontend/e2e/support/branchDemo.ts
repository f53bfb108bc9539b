import type { Page } from 'playwright-core'
import { expect } from 'vitest'
import { paisa } from './demoSale'

/** Helpers of the multi-branch demo's browser tests: the branch a page works at, and each branch's cash as the dashboard shows it. */

/** Each branch's cash position on the dashboard of the whole chain, in paisa, by branch name. */
export async function cashByBranch(page: Page): Promise<Record<string, number>> {
  await page.getByRole('link', { name: 'Main Dashboard' }).first().click()
  await page.getByLabel('Dashboard Branch').selectOption('all')
  const rows = page.getByTestId('branch-comparison').locator('tbody tr')
  await expect.poll(() => rows.count()).toBe(3)
  const cells = await rows.evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td.textContent ?? '').trim())))
  return Object.fromEntries(cells.map((row) => [row[0], paisa(row[row.length - 1])]))
}

/** Makes the branch the one the page works at, through the top bar's store switcher. */
export async function chooseBranch(page: Page, name: string): Promise<void> {
  await page.getByTitle('Switch Active Store').click()
  await page.getByRole('listbox', { name: 'Select Store / Branch' }).getByRole('option', { name: new RegExp(name) }).click()
  await expect.poll(() => page.getByTestId('branch-label').textContent()).toContain(name)
}
