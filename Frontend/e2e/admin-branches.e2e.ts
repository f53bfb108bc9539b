import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedDb } from './fake-server/seed'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import type { FakeBranch } from './fake-server/routes/branches'

/**
 * The branch life cycle in Chromium against the fake REST server: a branch
 * is provisioned, audited and activated; a branch whose sale still waits in
 * this device's outbox cannot be deactivated until the sale has reached the
 * server; a branch is previewed as its manager, the preview posts nothing,
 * and the preview ends.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SHOTS = process.env.ADMIN_SCREENSHOTS
// The owner sells from the Gulberg branch on this device.
const OWNER = { ...seedUsers().find((u) => u.role === 'Business Owner')!, branch_id: 2, branch_name: 'Gulberg Outlet' }

const branch = (id: number, name: string, fields: Partial<FakeBranch> = {}): FakeBranch => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, code: `BR-0${id}`, is_primary: false, status: 'active', address: `${id} Main Boulevard`, city: 'Lahore', phone: '042-35761234', ...fields,
})

/** Through the sidebar, as a user does: the section is offered once the business is known to have several branches. */
async function openBranches(page: Page): Promise<void> {
  await page.goto(`${suite.server.url}/settings?tab=users`)
  await page.getByRole('link', { name: 'Branches', exact: true }).click()
  await page.getByRole('heading', { name: 'Branch & Store Governance' }).waitFor()
  await page.locator('.branch-card').first().waitFor()
}

const card = (page: Page, name: string) => page.locator('.branch-card', { hasText: name })
const outcome = (page: Page) => page.locator('.flash-banner')

describe('branch life cycle against the server', () => {
  it('provisions, audits and activates a branch, and deactivates one only after its unsent sale reached the server', async () => {
    suite.server.db.branches = [branch(1, 'Main Store', { is_primary: true }), branch(2, 'Gulberg Outlet')]
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    suite.server.db.categories = categories
    suite.server.db.products = products
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), suite.server, OWNER)

    // A sale made offline at the Gulberg counter, whose replay the server keeps refusing for now.
    suite.server.override('POST', '/sync/bulk-transactions', () => ({ status: 503, body: { message: 'Maintenance.' } }))
    await page.goto(`${suite.server.url}/POS`)
    await page.locator('.product-card', { hasText: 'Gold Danedar Tea' }).click()
    await page.locator('[data-testid="cart-lines"] > li').first().waitFor()
    await page.context().setOffline(true)
    await page.getByTestId('badge-offline').waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('receipt-offline').waitFor()
    await page.getByRole('button', { name: 'Start New Sale' }).click()
    await page.context().setOffline(false)

    await openBranches(page)
    await page.getByRole('button', { name: 'Add Branch' }).click()
    await page.getByLabel('Branch Name *').fill('Bahria Outlet')
    await page.getByLabel('Branch Code').fill('BR-05')
    await page.getByLabel('Address').fill('12 Bahria Town, Lahore')
    await page.getByRole('button', { name: 'Provision Branch' }).click()
    await outcome(page).getByText("Branch 'Bahria Outlet' provisioned in staged inactive mode. Run readiness audit to activate.").waitFor()
    expect(suite.server.requestsTo('POST', '/branches')[0].body.status).toBe('inactive')
    await card(page, 'Bahria Outlet').getByText('INACTIVE').waitFor()
    await card(page, 'Bahria Outlet').getByRole('button', { name: 'Readiness Audit' }).click()
    const report = page.locator('#readinessDialog')
    await report.getByText('Ready for Operational Activation').waitFor()
    await expect.poll(() => report.locator('.check-pill').allTextContents()).toEqual(['Pass', 'Pass', 'Warning'])
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/branches-readiness-1366.png` })
    await page.getByRole('button', { name: 'Activate Branch Now' }).click()
    await outcome(page).getByText("Branch 'Bahria Outlet' activated successfully.").waitFor()
    await card(page, 'Bahria Outlet').getByText('ACTIVE', { exact: true }).waitFor()

    await card(page, 'Gulberg Outlet').getByRole('button', { name: 'Deactivate branch' }).click()
    const dialog = page.locator('#deactivateDialog')
    await page.getByRole('button', { name: 'Confirm Deactivation' }).click()
    await page.getByTestId('deactivation-refusal').getByText('This device still holds 1 unsent transaction of Gulberg Outlet.', { exact: false }).waitFor()
    expect(suite.server.requestsTo('PUT', '/branches/2')).toEqual([])
    await dialog.waitFor()
    // Pressing again could only refuse again: the button waits for the sale to be sent.
    expect(await dialog.getByRole('button', { name: 'Confirm Deactivation' }).isDisabled()).toBe(true)

    // The server takes the sale again; the connection coming back sends it.
    suite.server.clearOverrides()
    await page.context().setOffline(true)
    await page.context().setOffline(false)
    // The probe made on "online" can still find the connection down on a busy machine; the
    // heartbeat probes again every 30 s, so the wait allows for two of them.
    await expect.poll(() => suite.server.requestsTo('POST', '/sync/bulk-transactions').filter((r) => r.status === 200).length, { timeout: 65_000 }).toBe(1)
    await page.getByRole('button', { name: 'Confirm Deactivation' }).click()
    await outcome(page).getByText("Branch 'Gulberg Outlet' safely deactivated. Historical records preserved.").waitFor()
    const [deactivation] = suite.server.requestsTo('PUT', '/branches/2')
    expect([deactivation.body, deactivation.headers['x-unsynced-branch-count']]).toEqual([{ status: 'inactive' }, '0'])
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/branches-1366.png` })
  }, 150_000)

  it('previews a branch as its manager, posts nothing meanwhile, and leaves the preview', async () => {
    suite.server.db.branches = [branch(1, 'Main Store', { is_primary: true }), branch(2, 'Gulberg Outlet'), branch(3, 'DHA Kiosk', { status: 'inactive' })]
    const page = await suite.freshPage(1024, { height: 600 })
    page.setDefaultTimeout(15_000)
    await storeSession(page.context(), suite.server, seedUsers().find((u) => u.role === 'Business Owner')!)
    await openBranches(page)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/branches-1024.png` })
    await card(page, 'Gulberg Outlet').getByRole('button', { name: 'View-As' }).click()
    await page.getByRole('menuitem', { name: 'Manager Preview' }).click()
    await outcome(page).getByText('Entered read-only View-As preview as Branch Manager for Gulberg Outlet.').waitFor()
    const [entry] = suite.server.requestsTo('POST', '/view-as/enter')
    expect([entry.body, entry.headers['x-view-as-active']]).toEqual([{ branch_id: 2, role: 'Branch Manager' }, undefined])

    // Any posting action is refused on this device while the preview runs.
    await card(page, 'DHA Kiosk').getByRole('button', { name: 'Activate' }).click()
    await outcome(page).getByText('Activation failed: This is a read-only View-As preview. Exit the preview to make changes.').waitFor()
    expect(suite.server.requestsTo('PUT', '/branches/3')).toEqual([])

    await page.getByRole('button', { name: 'Exit Preview' }).click()
    // The banner goes once the exit's reply is in: the button alone is renamed "Exiting..." while the request is on its way.
    await page.getByTestId('view-as-banner').waitFor({ state: 'detached' })
    expect(suite.server.requestsTo('POST', '/view-as/exit')).toHaveLength(1)
    await card(page, 'DHA Kiosk').getByRole('button', { name: 'Activate' }).click()
    await outcome(page).getByText("Branch 'DHA Kiosk' activated successfully.").waitFor()
    expect(suite.server.requestsTo('PUT', '/branches/3')[0].headers['x-view-as-active']).toBeUndefined()
  }, 60_000)
})
