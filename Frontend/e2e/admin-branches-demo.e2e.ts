import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo } from './support/demoStart'

/**
 * The branch life cycle in the multi-branch demo, started from the welcome
 * screen with every request to a server cut off: the sandbox provisions,
 * audits, activates and deactivates branches, guards a branch with a
 * transfer under way, and refuses a view-as preview with its demo message.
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
    await page.getByTestId('deactivation-refusal').getByText('There are 1 in-transit transfers for this branch. Receive them first.').waitFor()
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
})
