import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo } from './support/demoStart'
import { cashByBranch } from './support/branchDemo'
import { paisa } from './support/demoSale'
import { card, storedDocument } from './support/insightsPage'
import { sumMoney } from '../common/money'

/**
 * The branch life cycle in the multi-branch demo, started from the welcome
 * screen with every request to a server cut off: the sandbox provisions,
 * audits, activates and deactivates branches, guards a branch with a
 * transfer under way, and refuses a view-as preview with its demo message;
 * closing a branch previews the stock and cash it holds and moves them to
 * the main store, where the dashboard and the inventory report find them.
 */

describe('branch life cycle in the multi-branch demo', () => {
  const suite = browserSuite()

  it('runs against the sandbox\'s branch handlers', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    const reached = await cutOffServer(page)
    await startMultiBranchDemo(page, suite.server.url)
    await page.goto(`${suite.server.url}/settings?tab=users`)
    await page.getByRole('link', { name: 'Branches', exact: true }).click()
    await page.getByRole('heading', { name: 'Branch & Store Governance' }).waitFor()
    const card = (name: string) => page.locator('.branch-card', { hasText: name })
    const outcome = page.locator('.flash-banner')
    await card('Quennet Outlet').waitFor()

    await page.getByRole('button', { name: 'Add Branch' }).click()
    await page.getByLabel('Branch Name *').fill('Gulberg Kiosk')
    await page.getByLabel('Branch Code').fill('BR-04')
    await page.getByRole('button', { name: 'Provision Branch' }).click()
    await outcome.getByText("Branch 'Gulberg Kiosk' provisioned in staged inactive mode.", { exact: false }).waitFor()
    await card('Gulberg Kiosk').getByRole('button', { name: 'Readiness Audit' }).click()
    const report = page.locator('#readinessDialog')
    await report.getByText('Pending Mandatory Items').waitFor()
    await expect.poll(() => page.getByRole('button', { name: 'Activate Branch Now' }).count()).toBe(0)
    await page.locator('.app-dialog-foot').getByRole('button', { name: 'Close', exact: true }).click()
    // The card's own activation asks no readiness first: the sandbox, like a server, decides.
    await card('Gulberg Kiosk').getByRole('button', { name: 'Activate' }).click()
    await outcome.getByText("Branch 'Gulberg Kiosk' activated successfully.").waitFor()

    // A transfer is under way to Tarsel Express: its deactivation is refused, and consolidation is offered.
    await card('Tarsel Express').getByRole('button', { name: 'Deactivate branch' }).click()
    await page.getByRole('button', { name: 'Confirm Deactivation' }).click()
    await page.getByTestId('deactivation-refusal').getByText('There is 1 in-transit transfer for this branch. Receive it first.').waitFor()
    await page.getByRole('button', { name: 'Cancel' }).click()

    await card('Quennet Outlet').getByRole('button', { name: 'Deactivate branch' }).click()
    await page.getByRole('button', { name: 'Confirm Deactivation' }).click()
    await outcome.getByText("Branch 'Quennet Outlet' safely deactivated. Historical records preserved.").waitFor()
    await card('Quennet Outlet').getByText('INACTIVE').waitFor()

    await card('Velmora Main Store').getByRole('button', { name: 'View-As' }).click()
    await page.getByRole('menuitem', { name: 'Cashier Counter Preview' }).click()
    await outcome.getByText('Could not enter View-As: This action is not available in Demo mode.').waitFor()
    await expect.poll(() => page.getByRole('button', { name: 'Exit Preview' }).count()).toBe(0)
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  }, 90_000)

  /** The units the inventory report counts on the branch's shelves, in thousandths. */
  async function unitsAt(page: Page, branch: string): Promise<number> {
    await page.getByRole('link', { name: 'Reports' }).first().click()
    await page.getByRole('tab', { name: 'Inventory Report' }).click()
    await page.getByLabel('Report Branch').selectOption({ label: branch })
    // The report of that branch is shown once every row listed is on its shelves.
    const table = page.locator('section.dash-card[aria-label*="Branch Inventory Stock Ledger"]')
    await expect
      .poll(async () => {
        const column = (await table.locator('thead th').allTextContents()).findIndex((heading) => heading.trim() === 'Branch')
        return [...new Set(await table.locator('tbody tr').evaluateAll((rows, i) => rows.map((row) => row.querySelectorAll('td')[i]?.textContent?.trim()), column))]
      })
      .toEqual([branch])
    return Math.round(Number((await card(page, 'Total Stock Units').innerText()).replace(/,/g, '')) * 1000)
  }

  it('closes Quennet Outlet into the main store with the stock and cash its preview shows', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    const reached = await cutOffServer(page)
    await startMultiBranchDemo(page, suite.server.url)
    const cashBefore = await cashByBranch(page)
    const [mainUnits, quennetUnits] = [await unitsAt(page, 'Velmora Main Store'), await unitsAt(page, 'Quennet Outlet')]
    // What the stored document says Quennet Outlet holds.
    const held = (await storedDocument(page, 'multi')).branch_inventories.filter((r) => r.branch_id === 3 && r.quantity_on_hand > 0)
    const quantity = sumMoney(held.map((r) => r.quantity_on_hand))
    expect(Math.round(quantity * 1000)).toBe(quennetUnits)

    await page.goto(`${suite.server.url}/settings?tab=users`)
    await page.getByRole('link', { name: 'Branches', exact: true }).click()
    const quennet = page.locator('.branch-card', { hasText: 'Quennet Outlet' })
    await quennet.getByRole('button', { name: 'Consolidate & Close' }).click()
    const preview = page.locator('#consolidateDialog')
    const shown = (label: string) => preview.locator('.consolidation-row', { hasText: label }).locator('span').nth(1).innerText()
    await expect.poll(() => shown('Stock on Hand:')).toBe(`${held.length} products (${quantity} units)`)
    expect(await shown('Cash Drawer Balance:')).toBe('PKR 6,500')
    expect(paisa(await shown('Cash Drawer Balance:'))).toBe(cashBefore['Quennet Outlet'])
    expect(await shown('Cash Register Session:')).toBe('Closed')
    await preview.getByRole('button', { name: 'Confirm 1-Click Consolidation' }).click()
    await page.locator('.flash-banner').getByText('Branch consolidated and decommissioned').waitFor()
    await quennet.getByText('INACTIVE').waitFor()

    // The cash is in the main store's drawer and the stock on its shelves; Quennet Outlet holds none of either.
    expect(await cashByBranch(page)).toEqual({
      'Velmora Main Store': cashBefore['Velmora Main Store'] + cashBefore['Quennet Outlet'],
      'Tarsel Express': cashBefore['Tarsel Express'],
      'Quennet Outlet': 0,
    })
    expect([await unitsAt(page, 'Velmora Main Store'), await unitsAt(page, 'Quennet Outlet')]).toEqual([mainUnits + quennetUnits, 0])
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  }, 90_000)
})
