import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { defaultBranches } from './fake-server/routes/branches'
import { seedActionNotes } from './fake-server/routes/actionNotes'
import type { FakeServer } from './fake-server/server'
import { layoutSuite, makeMultiBranch, openSignedIn } from './support/layoutPage'
import { card, pkr } from './support/insightsPage'
import { settled } from './support/settled'

// The dashboard in Chromium against the fake server: the owner's figures by
// period and branch, exactly as the server computes them, and action notes
// delegated, acknowledged and resolved with the top bar's pending count
// following.

const OWNER = 701
const MANAGER = 702

const suite = layoutSuite((server) => {
  server.db.branches = defaultBranches()
  server.db.action_notes = seedActionNotes()
  const manager = server.db.users.find((u) => u.id === MANAGER)!
  manager.branch_id = 1
})

/** What the server answers for a query, asked with the page's own session. */
async function serverFigures(page: Page, server: FakeServer, query: string) {
  const token = await page.evaluate(() => localStorage.getItem('qivo_token'))
  const reply = await page.request.get(`${server.apiUrl}/dashboard?${query}`, { headers: { Authorization: `Bearer ${token}`, 'X-Business-ID': '7' } })
  return reply.json()
}

const lastDashboardQuery = (server: FakeServer) => new URLSearchParams(server.requestsTo('GET', '/dashboard').at(-1)!.query)

describe('the owner\'s dashboard', () => {
  it('shows the server\'s figures for each period and branch chosen', async () => {
    makeMultiBranch(suite.server)
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('dashboard-cards').waitFor()
    expect(Object.fromEntries(lastDashboardQuery(suite.server))).toEqual({ preset: 'this_month', branch_id: 'all' })
    const month = await serverFigures(page, suite.server, 'preset=this_month&branch_id=all')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(month.sales.net_sales))
    await expect.poll(() => page.getByTestId('dashboard-scope').innerText()).toBe('• All Branches')
    await expect.poll(() => page.getByTestId('branch-comparison').locator('tbody tr').count()).toBe(3)

    await page.getByLabel('Dashboard Period').selectOption('last_7_days')
    await expect.poll(() => lastDashboardQuery(suite.server).get('preset')).toBe('last_7_days')
    const week = await serverFigures(page, suite.server, 'preset=last_7_days&branch_id=all')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(week.sales.net_sales))

    await page.getByLabel('Dashboard Branch').selectOption({ label: 'Clifton Outlet' })
    await expect.poll(() => lastDashboardQuery(suite.server).get('branch_id')).toBe('2')
    const clifton = await serverFigures(page, suite.server, 'preset=last_7_days&branch_id=2')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(pkr(clifton.sales.net_sales))
    expect(clifton.sales.net_sales).toBeLessThan(week.sales.net_sales)
    await expect.poll(() => page.getByTestId('dashboard-scope').innerText()).toBe('• Clifton Outlet')
    // The top bar's branch follows, and so does the header of every later request.
    await expect.poll(() => page.getByTestId('branch-label').innerText()).toBe('Clifton Outlet')
    await expect.poll(() => page.getByTestId('branch-comparison').locator('tbody tr td').first().innerText()).toBe('Clifton Outlet')

    await page.getByLabel('Dashboard Period').selectOption('custom')
    await page.getByLabel('From Date').fill('2026-01-01')
    await page.getByText('Choose both dates to see the figures of a custom range.').waitFor()
    const before = suite.server.requestsTo('GET', '/dashboard').length
    await page.getByLabel('To Date').fill('2026-01-31')
    await expect.poll(() => suite.server.requestsTo('GET', '/dashboard').length).toBe(before + 1)
    expect(Object.fromEntries(lastDashboardQuery(suite.server))).toEqual({ preset: 'custom', from: '2026-01-01', to: '2026-01-31', branch_id: '2' })
  })

  it('says so when the server fails, and marks the figures still shown as the earlier ones; a scan presses no button', async () => {
    makeMultiBranch(suite.server)
    const page = await suite.freshPage(1024)
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('dashboard-cards').waitFor()
    const shown = await card(page, 'Net Sales').innerText()
    suite.server.override('GET', '/dashboard', () => ({ status: 500, body: { message: 'Figures are being recomputed.' } }))
    await page.getByLabel('Dashboard Period').selectOption('yesterday')
    const alert = page.getByRole('alert')
    await alert.getByText('Figures are being recomputed.').waitFor()
    await expect.poll(() => alert.innerText()).toContain('The figures below are from the last successful load.')
    await expect.poll(() => card(page, 'Net Sales').innerText()).toBe(shown)
    suite.server.clearOverrides()
    await alert.getByRole('button', { name: 'Retry' }).click()
    await expect.poll(() => page.getByRole('alert').count()).toBe(0)

    // A scan typed while a button has the keyboard's focus does not press it; a person's Enter does.
    const delegate = page.getByRole('button', { name: 'Delegate Task' })
    const dialog = page.getByRole('dialog', { name: 'Delegate Operational Task' })
    await delegate.focus()
    await page.keyboard.type('8964000100004', { delay: 5 })
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    await expect.poll(() => dialog.count()).toBe(0)
    await page.keyboard.press('Enter')
    await dialog.waitFor()
  })
})

describe('action notes', () => {
  it('an owner delegates a task, the branch manager works it, and the pending count follows', async () => {
    makeMultiBranch(suite.server)
    const owner = await suite.freshPage()
    await openSignedIn(owner, suite.server, OWNER, '/')
    const notes = owner.getByTestId('action-notes')
    await notes.getByText('Recount the rice shelf').waitFor()
    const pill = owner.getByTitle('Pending Operational Action Notes')
    await expect.poll(() => pill.innerText()).toBe('2')

    await notes.getByRole('button', { name: 'Delegate Task' }).click()
    const dialog = owner.getByRole('dialog', { name: 'Delegate Operational Task' })
    await expect.poll(() => dialog.getByLabel('Target Branch *').inputValue()).toBe('1')
    await dialog.getByLabel('Target Branch *').selectOption({ label: 'Clifton Outlet' })
    await dialog.getByLabel('Task Title *').fill('Audit the closing float')
    await dialog.getByLabel('Description / Instructions').fill('Count twice and sign the sheet.')
    await dialog.getByLabel('Priority').selectOption('urgent')
    await dialog.getByRole('button', { name: 'Delegate Task' }).click()
    await expect.poll(() => dialog.count()).toBe(0)
    const row = notes.locator('tr', { hasText: 'Audit the closing float' })
    expect((await row.locator('td').allInnerTexts()).slice(0, 5)).toEqual(['Audit the closing float\nCount twice and sign the sheet.', 'Clifton Outlet', 'Unassigned', 'URGENT', 'open'])
    await expect.poll(() => row.getByRole('button').allInnerTexts()).toEqual(['Acknowledge', 'Resolve'])
    await expect.poll(() => pill.innerText()).toBe('3')
    expect(suite.server.requestsTo('POST', '/action-notes')[0].body).toEqual({ branch_id: 2, title: 'Audit the closing float', description: 'Count twice and sign the sheet.', priority: 'urgent' })

    // The manager of that branch acknowledges it, then resolves it with his evidence.
    suite.server.db.users.find((u) => u.id === MANAGER)!.branch_id = 2
    const manager = await suite.freshPage()
    await openSignedIn(manager, suite.server, MANAGER, '/')
    const mine = manager.getByTestId('action-notes').locator('tr', { hasText: 'Audit the closing float' })
    await mine.waitFor()
    await expect.poll(() => mine.getByRole('button').allInnerTexts()).toEqual(['Acknowledge'])
    await mine.getByRole('button', { name: 'Acknowledge' }).click()
    await mine.getByText('in_progress').waitFor()
    const asked: string[][] = []
    manager.once('dialog', (prompt) => {
      asked.push([prompt.message(), prompt.defaultValue()])
      void prompt.accept('Counted twice: 40 rupees short, signed.')
    })
    await mine.getByRole('button', { name: 'Resolve' }).click()
    await mine.getByText('resolved').waitFor()
    expect(asked).toEqual([['Enter resolution notes / evidence:', 'Task verified and operational issue resolved.']])
    await expect.poll(() => mine.getByRole('button').count()).toBe(0)
    const patches = suite.server.requestsTo('PATCH', '/action-notes/4/status').map((r) => r.body)
    expect(patches).toEqual([{ status: 'in_progress', resolution_notes: '' }, { status: 'resolved', resolution_notes: 'Counted twice: 40 rupees short, signed.' }])
    await expect.poll(() => manager.getByTitle('Pending Operational Action Notes').innerText()).toBe('2')

    // The owner's cancelled prompt sends nothing.
    owner.once('dialog', (prompt) => void prompt.dismiss())
    const patchesBefore = suite.server.requests.filter((r) => r.method === 'PATCH').length
    await notes.locator('tr', { hasText: 'Recount the rice shelf' }).getByRole('button', { name: 'Resolve' }).click()
    await settled(owner, suite.server)
    expect(suite.server.requests.filter((r) => r.method === 'PATCH').length).toBe(patchesBefore)
  })
})
