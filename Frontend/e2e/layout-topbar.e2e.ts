import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { defaultBranches, type FakeBranch } from './fake-server/routes/branches'
import { seedNotifications, type FakeNotification } from './fake-server/routes/notifications'
import { branchOf, layoutSuite, makeMultiBranch, openSignedIn, remountLayout } from './support/layoutPage'
import { settled } from './support/settled'

// The top bar in Chromium against the fake server: the branch selector and
// the branch header it sets, the notifications drop-down, the pending
// action-notes pill and logout.

const OWNER = 701
const MANAGER = 702

const suite = layoutSuite((server) => {
  server.db.branches = defaultBranches()
  server.db.notifications = seedNotifications()
})
const freshPage = (width?: number) => suite.freshPage(width)

const branchButton = (page: Page) => page.getByTitle('Switch Active Store')
const branchRequests = () => suite.server.requestsTo('GET', '/branches')

/** Mounts the layout again and gives the branch header of the branch list it asks for (the topbar shows before it asks). */
async function branchHeaderAfterRemount(page: Page) {
  const before = branchRequests().length
  await remountLayout(page)
  await expect.poll(() => branchRequests().length).toBeGreaterThan(before)
  return branchRequests().at(-1)!.headers['x-branch-id']
}

describe('branch selector', () => {
  it('lists the active outlets, and the branch header always follows what it shows', async () => {
    makeMultiBranch(suite.server)
    ;(suite.server.db.branches as FakeBranch[]).push(branchOf(4, 'Closed Kiosk', { status: 'inactive' }))
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await expect.poll(() => branchButton(page).innerText()).toContain('All Stores')

    await branchButton(page).click()
    const list = page.getByRole('listbox', { name: 'Select Store / Branch' })
    await expect.poll(() => list.getByText('3 Outlets').isVisible()).toBe(true)
    // A name and its code are items of one line: read as words.
    const names = async () => (await list.locator('.entry-name').allInnerTexts()).map((text) => text.replace(/\s+/g, ' '))
    await expect.poll(names).toEqual(['All Stores Chain', 'Main Store MAIN', 'Clifton Outlet CLF', 'Gulshan Branch'])
    await expect.poll(() => list.locator('.entry-line').allInnerTexts()).toEqual(['Aggregate Chain Scope', 'Shop 4, Tariq Road', 'Block 5, Clifton', 'Karachi'])
    await expect.poll(() => list.locator('[aria-selected=true] .entry-name').innerText()).toContain('All Stores')

    await list.getByRole('option', { name: /Clifton Outlet/ }).click()
    await expect.poll(() => list.count()).toBe(0)
    await expect.poll(() => branchButton(page).innerText()).toContain('Clifton Outlet')
    expect(await branchHeaderAfterRemount(page)).toBe('2')
    await expect.poll(() => branchButton(page).innerText()).toContain('Clifton Outlet')
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('qivo_user')))!).branch_id).toBe(2)

    await branchButton(page).click()
    await list.getByRole('option', { name: /All Stores/ }).click()
    await expect.poll(() => branchButton(page).innerText()).toContain('All Stores')
    expect(await branchHeaderAfterRemount(page)).toBeUndefined()
    // The user's own branch stays the last one chosen.
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('qivo_user')))!).branch_id).toBe(2)

    await branchButton(page).click()
    await list.getByRole('link', { name: 'Store & Branch Settings' }).click()
    await page.waitForURL((url) => url.pathname === '/settings' && url.search === '?tab=users')
    await expect.poll(() => list.count()).toBe(0)
  })

  it.each([
    ['an owner of a single store', OWNER, false],
    ['a branch manager of a chain', MANAGER, true],
  ])('is not offered to %s', async (_who, userId, multi) => {
    if (multi) makeMultiBranch(suite.server)
    const page = await freshPage()
    await openSignedIn(page, suite.server, userId, '/sales')
    await expect.poll(() => suite.server.requestsTo('GET', '/branches').length).toBe(1)
    await settled(page, suite.server)
    await expect.poll(() => branchButton(page).count()).toBe(0)
  })
})

describe('notifications drop-down', () => {
  const bell = (page: Page) => page.getByRole('button', { name: 'Notifications' })
  const panel = (page: Page) => page.getByRole('dialog', { name: 'Notifications & Alerts' })
  // The title and its Alert badge, read as one line (the title may take two).
  const titles = async (page: Page) => (await panel(page).locator('.notification-title').allInnerTexts()).map((text) => text.replace(/\s+/g, ' ').trim())

  function note(id: number, fields: Partial<FakeNotification> = {}): FakeNotification {
    return { id, business_id: 7, user_id: null, title: `Note ${id}`, type: 'Common / Activity', read_at: null, created_at: `2026-03-01T${String(id).padStart(2, '0')}:00:00Z`, ...fields }
  }

  it('counts unread notifications and alerts, filters them, and marks one read when it is chosen', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('unread-count').getByText('2').waitFor()
    await bell(page).click()
    await expect.poll(() => panel(page).getByText('2 New').isVisible()).toBe(true)
    await expect.poll(() => panel(page).getByRole('tab').allInnerTexts()).toEqual(['All (3)', 'Alerts (2)', 'Activity'])
    await expect.poll(() => titles(page)).toEqual(['Supplier payment due Alert', 'Low stock: Basmati Rice 5kg', 'Day closed'])
    await expect.poll(() => panel(page).locator('.notification.unread').count()).toBe(2)
    await expect.poll(() => panel(page).getByText('Reorder →').isVisible()).toBe(true)

    await panel(page).getByRole('tab', { name: 'Alerts (2)' }).click()
    await expect.poll(() => titles(page)).toEqual(['Supplier payment due Alert', 'Low stock: Basmati Rice 5kg'])
    await panel(page).getByRole('tab', { name: 'Activity' }).click()
    await expect.poll(() => titles(page)).toEqual(['Day closed'])

    // Outside clicks close it; its own button opens it again.
    await page.locator('.page').click()
    await expect.poll(() => panel(page).count()).toBe(0)
    await bell(page).click()
    await panel(page).getByRole('tab', { name: 'All (3)' }).click()
    await panel(page).getByTestId('notification-1').click()
    await page.waitForURL((url) => url.pathname === '/reorder')
    await expect.poll(() => panel(page).count()).toBe(0)
    await expect.poll(() => suite.server.requestsTo('PUT', '/notifications/1/mark-read').length).toBe(1)
    await page.getByTestId('unread-count').getByText('1').waitFor()

    // A read one is not marked again; one without an action address opens the notifications page.
    await bell(page).click()
    await panel(page).getByTestId('notification-3').click()
    await page.waitForURL((url) => url.pathname === '/notifications')
    await settled(page, suite.server)
    expect(suite.server.requests.filter((r) => r.method === 'PUT')).toHaveLength(1)
  })

  it.each([
    ['another origin without scheme', '//evil.example/collect'],
    ['a full address', 'https://evil.example/'],
    ['a script address', 'javascript:alert(document.cookie)'],
    ['a path without its slash', 'reorder'],
  ])('an action address that is %s opens the notifications page instead', async (_case, payload) => {
    suite.server.db.notifications = [note(1, { action_type: 'navigate', action_payload: payload, action_label: 'Open' })]
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await bell(page).click()
    await panel(page).getByTestId('notification-1').click()
    await page.waitForURL((url) => url.pathname === '/notifications')
    expect(new URL(page.url()).origin).toBe(suite.server.url)
  })

  it('shows the first eight of twelve, marks all read, and leads to every notification', async () => {
    suite.server.db.notifications = Array.from({ length: 12 }, (_, i) => note(i + 1))
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('unread-count').getByText('12').waitFor()
    await bell(page).click()
    await expect.poll(() => panel(page).getByRole('tab').allInnerTexts()).toEqual(['All (12)', 'Alerts (0)', 'Activity'])
    await expect.poll(() => titles(page)).toEqual(['Note 12', 'Note 11', 'Note 10', 'Note 9', 'Note 8', 'Note 7', 'Note 6', 'Note 5'])
    await panel(page).getByRole('tab', { name: 'Alerts (0)' }).click()
    await panel(page).getByText('No active alerts requiring attention.').waitFor()

    await panel(page).getByRole('button', { name: 'Mark all read' }).click()
    await panel(page).getByText('0 New').waitFor()
    await expect.poll(() => suite.server.requestsTo('PUT', '/notifications/mark-all-read')).toHaveLength(1)
    await expect.poll(() => page.getByTestId('unread-count').count()).toBe(0)

    await panel(page).getByRole('link', { name: 'View All Notifications →' }).click()
    await page.waitForURL((url) => url.pathname === '/notifications')
    await expect.poll(() => panel(page).count()).toBe(0)
  })

  it('without notifications says so', async () => {
    suite.server.db.notifications = []
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await bell(page).click()
    await panel(page).getByText('No new notifications or alerts.').waitFor()
    await panel(page).getByRole('tab', { name: 'Activity' }).click()
    await panel(page).getByText('No recent activity logs.').waitFor()
  })
})

describe('pending action notes', () => {
  it('shows the business\'s pending count and leads to the notes on the dashboard', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales')
    const pill = page.getByTitle('Pending Operational Action Notes')
    await pill.waitFor()
    await expect.poll(() => pill.innerText()).toBe('2')
    await pill.click()
    await page.waitForURL((url) => url.pathname === '/' && url.search === '?tab=action-notes')
  })

  it('is not shown when nothing is pending', async () => {
    suite.server.override('GET', '/action-notes/pending-count', () => ({ body: { count: 0 } }))
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await expect.poll(() => suite.server.requestsTo('GET', '/action-notes/pending-count').length).toBe(1)
    await settled(page, suite.server)
    await expect.poll(() => page.getByTitle('Pending Operational Action Notes').count()).toBe(0)
  })
})

describe('user menu', () => {
  it('shows who is signed in and the account and setup pages', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, MANAGER, '/sales')
    await page.getByTitle('User Account Menu').click()
    const menu = page.getByRole('menu', { name: 'User Account Menu' })
    await expect.poll(() => menu.locator('.user-facts').innerText()).toBe('Bilal Ahmed\nmanager@marlune.test\nBranch Manager')
    await expect.poll(() => menu.locator('.link-title').allInnerTexts()).toEqual([
      'Profile & Account', 'Security & Password', 'Help & Support',
      'Business Setup Wizard', 'Main Store Setup', 'Branches & Outlets', 'Setup Summary & Review',
    ])
    await menu.getByRole('menuitem', { name: /Main Store Setup/ }).click()
    await page.waitForURL((url) => url.pathname === '/mainstoresetup')
    await expect.poll(() => menu.count()).toBe(0)
    // The menu offers the same links to everyone; the guard decides what opens.
    await page.getByTitle('User Account Menu').click()
    await menu.getByRole('menuitem', { name: /Business Setup Wizard/ }).click()
    await page.waitForURL((url) => url.pathname === '/')
  })

  it.each([
    ['refuses it', { status: 500, body: { message: 'Server Error' } }],
    ['cuts the connection', { drop: true }],
  ])('logout ends on the login screen without a session when the server %s', async (_case, reply) => {
    suite.server.override('POST', '/auth/logout', () => reply)
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await page.getByTitle('User Account Menu').click()
    await page.getByRole('button', { name: 'Log Out' }).click()
    await page.waitForURL((url) => url.pathname === '/login')
    // (the browser itself may send a request again on a cut connection)
    await expect.poll(() => suite.server.requestsTo('POST', '/auth/logout').length).toBeGreaterThan(0)
    await expect.poll(() => page.evaluate(() => [localStorage.getItem('qivo_token'), localStorage.getItem('qivo_user')])).toEqual([null, null])
  })
})
