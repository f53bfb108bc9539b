import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startDemoOffline } from './support/demoStart'
import { paisa, sellRice } from './support/demoSale'

/**
 * In the multi-branch demo with no server: a cash sale made at one branch
 * puts its cash in that branch's drawer, as the dashboard's branch comparison
 * shows it, and in no other branch's.
 */

const suite = browserSuite()

/** Each branch's cash position on the dashboard of the whole chain, by branch name. */
async function cashByBranch(page: Page): Promise<Record<string, number>> {
  await page.getByRole('link', { name: 'Main Dashboard' }).first().click()
  await page.getByLabel('Dashboard Branch').selectOption('all')
  const rows = page.getByTestId('branch-comparison').locator('tbody tr')
  await expect.poll(() => rows.count()).toBe(3)
  const cells = await rows.evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td.textContent ?? '').trim())))
  return Object.fromEntries(cells.map((row) => [row[0], paisa(row[row.length - 1])]))
}

async function chooseBranch(page: Page, name: string): Promise<void> {
  await page.getByTitle('Switch Active Store').click()
  await page.getByRole('listbox', { name: 'Select Store / Branch' }).getByRole('option', { name: new RegExp(name) }).click()
  await expect.poll(() => page.getByTestId('branch-label').textContent()).toContain(name)
}

describe('a cash sale in the multi-branch demo', () => {
  it('goes into the drawer of the branch that sold, and no other', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await startDemoOffline(page, suite.server.url, 'Multi')
    const before = await cashByBranch(page)
    expect(Object.keys(before)).toEqual(['Velmora Main Store', 'Tarsel Express', 'Quennet Outlet'])

    await chooseBranch(page, 'Tarsel Express')
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    const total = await sellRice(page, 'Cash')

    const after = await cashByBranch(page)
    expect(after).toEqual({ ...before, 'Tarsel Express': before['Tarsel Express'] + total })
  })
})
