import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import type { FakeBranch, FakeConsolidation } from './fake-server/routes/branches'
import type { FakeBranchStock } from './fake-server/routes/transfers'
import { CHECK_FAILED, KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'

/**
 * Branch changes against a server that loses replies. A consolidation
 * moves the branch's stock and staff to the main store: saved with its
 * reply cut, it is found closed in the branch list and reported done, once;
 * one the server never got is said so and sent again under its key; a
 * server error keeps the key, a refusal keeps the dialog. A new branch
 * saved with its reply cut is found in the branch list, reported and shown,
 * and never provisioned twice.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const SHOTS = process.env.ADMIN_SCREENSHOTS

const branch = (id: number, name: string, fields: Partial<FakeBranch> = {}): FakeBranch => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, code: `BR-0${id}`, is_primary: false, status: 'active', address: `${id} Main Boulevard`, city: 'Lahore', phone: '042-35761234', ...fields,
})

const CONSOLIDATE = '/branches/2/consolidate-and-decommission'
const card = (page: Page, name: string) => page.locator('.branch-card', { hasText: name })
const outcome = (page: Page) => page.locator('.flash-banner')
const consolidateDialog = (page: Page) => page.locator('#consolidateDialog')
const confirmConsolidation = (page: Page) => consolidateDialog(page).getByRole('button', { name: 'Confirm 1-Click Consolidation' })

/** The main store and the Gulberg outlet, which holds 12 units of two products and one salesperson. */
async function openBranches(honours: boolean, width = 1366, height = 768): Promise<Page> {
  const server = suite.server
  server.honoursIdempotencyKeys = honours
  server.db.branches = [branch(1, 'Main Store', { is_primary: true }), branch(2, 'Gulberg Outlet')]
  server.db.branch_stock = [
    { business_id: MARLUNE_BUSINESS_ID, branch_id: 2, product_id: 11, quantity: 5 },
    { business_id: MARLUNE_BUSINESS_ID, branch_id: 2, product_id: 12, quantity: 7 },
  ] satisfies FakeBranchStock[]
  server.db.branch_consolidations = []
  server.db.users.find((u) => u.role === 'Salesperson')!.branch_id = 2
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), server, OWNER)
  // Through the sidebar: the section is offered once the business is known to have several branches.
  // The directory's own reads (branches among them) are answered first: a fault armed later is met by this page's change alone.
  await page.goto(`${server.url}/settings?tab=users`)
  await page.getByTestId('staff-row').first().waitFor()
  await page.getByRole('link', { name: 'Branches', exact: true }).click()
  await card(page, 'Gulberg Outlet').waitFor()
  return page
}

async function openConsolidation(page: Page): Promise<void> {
  await card(page, 'Gulberg Outlet').getByRole('button', { name: 'Consolidate & Close' }).click()
  await consolidateDialog(page).getByText('2 products (12 units)').waitFor()
}

/** What the server holds: consolidations made, the outlet's status, stock at the main store, staff still at the outlet. */
function books() {
  const db = suite.server.db
  return {
    consolidations: ((db.branch_consolidations ?? []) as FakeConsolidation[]).length,
    status: (db.branches as FakeBranch[]).find((b) => b.id === 2)!.status,
    mainStock: (db.branch_stock as FakeBranchStock[]).filter((r) => r.branch_id === 1).reduce((total, r) => total + r.quantity, 0),
    staffAtOutlet: db.users.filter((u) => u.branch_id === 2).length,
  }
}
const CLOSED = { consolidations: 1, status: 'inactive', mainStock: 12, staffAtOutlet: 0 }
const UNTOUCHED = { consolidations: 0, status: 'active', mainStock: 0, staffAtOutlet: 1 }
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
const DONE_TEXT = "Branch 'Gulberg Outlet' successfully consolidated and closed! Returned to Single Store mode."

describe.each(KEY_MODES)('a consolidation against a server %s the key', (_mode, honours) => {
  it('finds a consolidation whose reply was cut after it was made closed in the branch list, and reports it done once', async () => {
    const page = await openBranches(honours)
    await openConsolidation(page)
    suite.server.fault('POST', CONSOLIDATE, { kind: 'commit-then-cut' })
    await confirmConsolidation(page).dblclick()
    await outcome(page).getByText(DONE_TEXT).waitFor()
    await consolidateDialog(page).waitFor({ state: 'detached' })
    await card(page, 'Gulberg Outlet').getByText('INACTIVE').waitFor()
    expect(books()).toEqual(CLOSED)
    expect(suite.server.requestsTo('POST', CONSOLIDATE)).toHaveLength(1)
  })

  it('sends nothing again while the branch list cannot be read, and finds it closed once it can', async () => {
    const page = await openBranches(honours)
    await openConsolidation(page)
    suite.server.fault('POST', CONSOLIDATE, { kind: 'commit-then-cut' })
    suite.server.fault('GET', '/branches', { kind: 'fail-before', status: 500 })
    await confirmConsolidation(page).click()
    await outcomeNotice(consolidateDialog(page)).filter({ hasText: CHECK_FAILED }).waitFor()
    // Nothing was typed for it: nothing is said to be kept.
    expect(await outcomeNotice(consolidateDialog(page)).innerText()).not.toContain('What you entered is kept')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/consolidation-check-failed-1366.png` })
    await confirmConsolidation(page).click()
    await outcome(page).getByText(DONE_TEXT).waitFor()
    expect(books()).toEqual(CLOSED)
    expect(suite.server.requestsTo('POST', CONSOLIDATE)).toHaveLength(1)
  })
})

describe('a consolidation sent again', () => {
  it('says one the server never got was not recorded, and sends it again under the same key', async () => {
    const page = await openBranches(true, 1024, 600)
    await openConsolidation(page)
    suite.server.fault('POST', CONSOLIDATE, { kind: 'fail-before', status: 503, body: { message: 'Service Unavailable' } })
    await confirmConsolidation(page).click()
    await outcomeNotice(consolidateDialog(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/consolidation-not-recorded-1024.png` })
    expect(books()).toEqual(UNTOUCHED)
    await confirmConsolidation(page).click()
    await outcome(page).getByText("Branch 'Gulberg Outlet' consolidated into the main store and closed.").waitFor()
    const [first, second] = keysSent(suite.server, 'POST', CONSOLIDATE)
    expect([first, second]).toEqual([expect.stringMatching(UUID), first])
    expect(books()).toEqual(CLOSED)
  })

  it('keeps the key after a server error, and consolidates once on the retry', async () => {
    const page = await openBranches(false)
    await openConsolidation(page)
    suite.server.fault('POST', CONSOLIDATE, { kind: 'fail-before', status: 500 })
    await confirmConsolidation(page).click()
    await consolidateDialog(page).getByText('Consolidation failed: Server Error').waitFor()
    await confirmConsolidation(page).click()
    await outcome(page).getByText("Branch 'Gulberg Outlet' consolidated into the main store and closed.").waitFor()
    const [first, second] = keysSent(suite.server, 'POST', CONSOLIDATE)
    expect([first, second]).toEqual([expect.stringMatching(UUID), first])
    expect(books()).toEqual(CLOSED)
  })

  it('keeps the dialog and moves nothing when the consolidation is refused; the next press is a new operation', async () => {
    const page = await openBranches(true)
    await openConsolidation(page)
    suite.server.fault('POST', CONSOLIDATE, { kind: 'fail-before', status: 422, body: { message: 'The outlet still has an open register session.' } })
    await confirmConsolidation(page).click()
    await consolidateDialog(page).getByText('Consolidation failed: The outlet still has an open register session.').waitFor()
    expect(await outcomeNotice(consolidateDialog(page)).count()).toBe(0)
    expect(books()).toEqual(UNTOUCHED)
    await confirmConsolidation(page).click()
    await outcome(page).getByText("Branch 'Gulberg Outlet' consolidated into the main store and closed.").waitFor()
    const [first, second] = keysSent(suite.server, 'POST', CONSOLIDATE)
    expect([first, second]).toEqual([expect.stringMatching(UUID), expect.stringMatching(UUID)])
    expect(second).not.toBe(first)
    expect(books()).toEqual(CLOSED)
  })
})

describe('a new branch whose reply is lost', () => {
  const provisionDialog = (page: Page) => page.locator('#provisionDialog')
  const bahrias = () => (suite.server.db.branches as FakeBranch[]).filter((b) => b.name === 'Bahria Outlet')
  const PROVISIONED = "Branch 'Bahria Outlet' provisioned in staged inactive mode. Run readiness audit to activate."

  async function fillBranch(page: Page, code: string): Promise<void> {
    await page.getByRole('button', { name: 'Add Branch' }).click()
    await provisionDialog(page).getByLabel('Branch Name *').fill('Bahria Outlet')
    await provisionDialog(page).getByLabel('Branch Code').fill(code)
  }

  it.each([
    ['with a code', 'BR-05', 1366, 768],
    // Without a code nothing on the server stops a second one: only the list read keeps it single.
    ['without a code', '', 1024, 600],
  ])('%s is found in the branch list once the server saved it, reported, shown, and never provisioned twice', async (_case, code, width, height) => {
    const page = await openBranches(true, width, height)
    await fillBranch(page, code)
    suite.server.fault('POST', '/branches', { kind: 'commit-then-cut' })
    await provisionDialog(page).getByRole('button', { name: 'Provision Branch' }).dblclick()
    await outcome(page).getByText(PROVISIONED).waitFor()
    await provisionDialog(page).waitFor({ state: 'detached' })
    await card(page, 'Bahria Outlet').getByText('INACTIVE').waitFor()
    expect(bahrias()).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/branches')).toHaveLength(1)
  })

  it('says a branch the server never got was not recorded, keeps the form, and provisions it on the next press', async () => {
    const page = await openBranches(true, 1024, 600)
    await fillBranch(page, 'BR-05')
    suite.server.fault('POST', '/branches', { kind: 'fail-before', status: 503, body: { message: 'Service Unavailable' } })
    await provisionDialog(page).getByRole('button', { name: 'Provision Branch' }).click()
    await outcomeNotice(provisionDialog(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/provision-not-recorded-1024.png` })
    await expect.poll(() => provisionDialog(page).getByLabel('Branch Code').inputValue()).toBe('BR-05')
    expect(bahrias()).toEqual([])
    await provisionDialog(page).getByRole('button', { name: 'Provision Branch' }).click()
    await outcome(page).getByText(PROVISIONED).waitFor()
    await card(page, 'Bahria Outlet').waitFor()
    expect(bahrias()).toHaveLength(1)
  })

  it('with the list unreadable too, says so beside the failure, sends nothing, and finds the branch once the list reads', async () => {
    const page = await openBranches(true)
    await fillBranch(page, '')
    suite.server.fault('POST', '/branches', { kind: 'commit-then-cut' })
    suite.server.fault('GET', '/branches', { kind: 'fail-before', status: 500 })
    await provisionDialog(page).getByRole('button', { name: 'Provision Branch' }).click()
    await provisionDialog(page).getByText('Failed to provision branch: the server did not reply. Check the connection and try again.').waitFor()
    await outcomeNotice(provisionDialog(page)).filter({ hasText: CHECK_FAILED }).waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/provision-check-failed-1366.png` })
    await provisionDialog(page).getByRole('button', { name: 'Provision Branch' }).click()
    await outcome(page).getByText(PROVISIONED).waitFor()
    await card(page, 'Bahria Outlet').waitFor()
    expect(bahrias()).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/branches')).toHaveLength(1)
  })
})
