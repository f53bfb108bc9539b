import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { layoutSuite, makeMultiBranch, openSignedIn, remountLayout } from './support/layoutPage'
import { transitionEnd } from './support/motion'
import { settled } from './support/settled'

// The frame around the screens in Chromium: each role's menus, groups and
// their default children, the menu search, the sidebar at wide and narrow
// windows, and what the layout starts when it mounts.

const OWNER = 701
const MANAGER = 702
const SALESPERSON = 703
const ACCOUNTANT = 704
const STOCK_KEEPER = 705

const suite = layoutSuite()
const freshPage = (width?: number) => suite.freshPage(width)
/** A page that does not ask for reduced motion, for the tests of the motion itself. */
const movingPage = (width: number) => suite.freshPage(width, { reducedMotion: 'no-preference' })

const labels = (page: Page, menu: 'main-menu' | 'lower-menu') =>
  page.getByTestId(menu).locator('.menu-item .menu-label').allInnerTexts()
const activeChild = (page: Page) => page.locator('.menu-child.active').innerText()
const box = async (page: Page, selector: string) => (await page.locator(selector).boundingBox())!

describe('sidebar menus', () => {
  it.each([
    [OWNER, ['Main Dashboard', 'Sales & POS', 'Sales History', 'Inventory', 'Customers & Khata', 'Suppliers', 'Expenses', 'Reports'], ['Settings', 'Help / Support']],
    [MANAGER, ['Main Dashboard', 'Sales & POS', 'Sales History', 'Customers & Khata', 'Inventory', 'Suppliers', 'Expenses', 'Store Setup', 'Stock Transfers', 'Reports'], ['Help / Support']],
    [SALESPERSON, ['Sales & POS', 'Sales History', 'Customers & Khata'], ['Help / Support']],
    [ACCOUNTANT, ['Reports', 'Expenses', 'Sales History', 'Customers & Khata', 'Inventory', 'Suppliers'], ['Help / Support']],
    [STOCK_KEEPER, ['Inventory', 'Suppliers'], ['Help / Support']],
  ])('user %i sees their role\'s menus', async (userId, main, lower) => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, userId, '/support')
    await expect.poll(() => labels(page, 'main-menu')).toEqual(main)
    await expect.poll(() => labels(page, 'lower-menu')).toEqual(lower)
  })

  it('a multi-branch owner also gets Stock Transfers and the Branches settings entry', async () => {
    const original = suite.server.db.branches
    makeMultiBranch(suite.server)
    try {
      const page = await freshPage()
      await openSignedIn(page, suite.server, OWNER, '/settings?tab=branches')
      await page.getByTestId('main-menu').getByText('Stock Transfers').waitFor()
      await expect.poll(() => activeChild(page)).toBe('Branches')
    } finally {
      suite.server.db.branches = original
    }
  })

  it('the branches section opened by its address shows once the branches are known, and the sidebar entry always opens it', async () => {
    const original = suite.server.db.branches
    makeMultiBranch(suite.server)
    let answerBranches!: () => void
    suite.server.fault('GET', '/branches', { kind: 'hold', until: new Promise<void>((resolve) => (answerBranches = resolve)) })
    try {
      const page = await freshPage()
      const shownTab = () => page.locator('[data-screen="SettingsView"]').getAttribute('data-tab')
      const governance = page.getByText('Branch & Store Governance')
      await openSignedIn(page, suite.server, OWNER, '/settings?tab=branches')
      // Until the branch list comes, the business is not known to have several branches.
      await expect.poll(shownTab).toBe('users')
      answerBranches()
      await governance.waitFor()
      expect(await shownTab()).toBe('branches')
      expect(new URL(page.url()).search).toBe('?tab=branches')

      await page.locator('.menu-child', { hasText: 'User Management' }).click()
      await expect.poll(shownTab).toBe('users')
      await page.locator('.menu-child', { hasText: 'Branches' }).click()
      await governance.waitFor()
      await expect.poll(() => activeChild(page)).toBe('Branches')
    } finally {
      suite.server.db.branches = original
    }
  })

  it('groups open on their pages and highlight their default child when no tab is named', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/inventry')
    await expect.poll(() => page.locator('.menu-group.open .menu-child').allInnerTexts()).toEqual(['All Products & Stock', 'Categories', 'Brands'])
    await expect.poll(() => activeChild(page)).toBe('All Products & Stock')

    await page.locator('.menu-child', { hasText: 'Brands' }).click()
    await page.waitForURL((url) => url.search === '?tab=brands')
    await expect.poll(() => activeChild(page)).toBe('Brands')

    await page.goto(suite.server.url + '/settings')
    await page.locator('.topbar').waitFor()
    await expect.poll(() => activeChild(page)).toBe('User Management')
  })

  it('choosing a group from the dashboard opens it on its first child; choosing it again closes it', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('lower-menu').getByRole('button', { name: 'Settings' }).click()
    await page.waitForURL((url) => url.pathname === '/settings' && url.search === '?tab=profile')
    await expect.poll(() => activeChild(page)).toBe('My Profile')
    await page.getByTestId('lower-menu').getByRole('button', { name: 'Settings' }).click()
    await expect.poll(() => page.locator('.menu-child').count()).toBe(0)
    expect(new URL(page.url()).search).toBe('?tab=profile')
  })
})

describe('menu search', () => {
  it('"stock" finds the inventory child; choosing it opens the page and empties the field', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    const field = page.locator('#globalSearch')
    await field.fill('stock')
    const results = page.getByTestId('search-results')
    await expect.poll(() => results.locator('.result-label').allInnerTexts()).toEqual(['All Products & Stock'])
    await expect.poll(() => results.locator('.result-subtitle').allInnerTexts()).toEqual(['Inventory → All Products & Stock'])
    await results.locator('.search-result').first().click()
    await page.waitForURL((url) => url.pathname === '/inventry' && url.search === '?tab=products')
    await expect.poll(() => field.inputValue()).toBe('')
    await expect.poll(() => results.count()).toBe(0)
  })

  it('a search without a hit says so with the text as typed; the field is hidden on the customer page', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.locator('#globalSearch').fill('Zebra crossing')
    await page.getByText('No results found for "Zebra crossing"').waitFor()
    await page.locator('.page').click()
    await expect.poll(() => page.getByTestId('search-results').count()).toBe(0)
    await page.getByTestId('main-menu').getByText('Customers & Khata').click()
    await page.waitForURL((url) => url.pathname === '/customer')
    await expect.poll(() => page.locator('#globalSearch').count()).toBe(0)
  })
})

describe('sidebar and window width', () => {
  it('901 px: the fixed sidebar beside the page, no compact header; the menu button collapses it to icons', async () => {
    const page = await freshPage(901)
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await expect.poll(() => page.locator('.mobile-header').isVisible()).toBe(false)
    await expect.poll(() => box(page, '.sidebar')).toMatchObject({ x: 0, width: 235 })
    expect((await box(page, '.main')).x).toBe(235)

    await page.getByRole('button', { name: 'Toggle navigation menu' }).click()
    await expect.poll(async () => (await box(page, '.sidebar')).width).toBe(88)
    await expect.poll(async () => (await box(page, '.main')).x).toBe(88)
    await expect.poll(() => page.getByTestId('main-menu').locator('.menu-label').first().isVisible()).toBe(false)
  })

  it('1024x600: the longest menus stand whole, wide and as icons, with Help inside the window', async () => {
    const original = suite.server.db.branches
    makeMultiBranch(suite.server)
    try {
      for (const user of [OWNER, MANAGER]) {
        const page = await suite.freshPage(1024, { height: 600 })
        await openSignedIn(page, suite.server, user, '/support')
        if (user === OWNER) await page.getByTestId('main-menu').getByText('Stock Transfers').waitFor()
        for (const width of [235, 88]) {
          if (width === 88) await page.getByRole('button', { name: 'Toggle navigation menu' }).click()
          await expect.poll(async () => (await box(page, '.sidebar')).width).toBe(width)
          const sidebar = await page.locator('.sidebar').evaluate((element) => [element.scrollHeight, element.clientHeight])
          const help = (await page.getByTestId('lower-menu').locator('.menu-item').last().boundingBox())!
          expect([user, width, sidebar[0] <= sidebar[1], help.y + help.height <= 600]).toEqual([user, width, true, true])
        }
        await page.close()
      }
    } finally {
      suite.server.db.branches = original
    }
  })

  it('900 px: the compact header, the sidebar off screen until its button opens the drawer, the overlay closes it', async () => {
    const page = await freshPage(900)
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await expect.poll(() => page.locator('.mobile-header').isVisible()).toBe(true)
    await expect.poll(() => page.locator('.mobile-header').innerText()).toContain('QIVO')
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(-235)
    expect((await box(page, '.main')).x).toBe(0)

    await page.getByRole('button', { name: 'Open navigation' }).click()
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(0)
    await page.locator('.sidebar-overlay.show').click({ position: { x: 700, y: 400 } })
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(-235)

    // A link chosen in the drawer closes it.
    await page.getByRole('button', { name: 'Toggle navigation menu' }).click()
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(0)
    await page.getByTestId('main-menu').getByText('Expenses').click()
    await page.waitForURL((url) => url.pathname === '/expenses')
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(-235)
  })

  it('768 px at mount: icons only, and the menu button still opens the drawer', async () => {
    const page = await freshPage(768)
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await expect.poll(async () => (await box(page, '.sidebar')).width).toBe(88)
    await page.getByRole('button', { name: 'Toggle navigation menu' }).click()
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(0)
    expect((await box(page, '.sidebar')).width).toBe(88)
  })
})

describe('sidebar motion, for users who do not ask for reduced motion', () => {
  it('901 px: the menu button narrows the sidebar and moves the page along in transitions that end at 88 px', async () => {
    const page = await movingPage(901)
    await openSignedIn(page, suite.server, OWNER, '/sales')
    const narrowed = await transitionEnd(page.locator('.sidebar'), 'width')
    const moved = await transitionEnd(page.locator('.main'), 'margin-left')
    await page.getByRole('button', { name: 'Toggle navigation menu' }).click()
    await narrowed()
    await moved()
    await expect.poll(() => box(page, '.sidebar')).toMatchObject({ x: 0, width: 88 })
    expect((await box(page, '.main')).x).toBe(88)
  })

  it('900 px: the drawer slides in and out', async () => {
    const page = await movingPage(900)
    await openSignedIn(page, suite.server, OWNER, '/sales')
    const sidebar = page.locator('.sidebar')
    await expect.poll(async () => (await box(page, '.sidebar')).x).toBe(-235)
    const opened = await transitionEnd(sidebar, 'transform')
    await page.getByRole('button', { name: 'Open navigation' }).click()
    await opened()
    expect((await box(page, '.sidebar')).x).toBe(0)
    const closed = await transitionEnd(sidebar, 'transform')
    await page.locator('.sidebar-overlay.show').click({ position: { x: 700, y: 400 } })
    await closed()
    expect((await box(page, '.sidebar')).x).toBe(-235)
  })
})

describe('what the layout starts', () => {
  it('mounted three times, it still answers one return of the connection with one probe', async () => {
    const page = await freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales')
    await remountLayout(page)
    await remountLayout(page)
    // Each mount asks for the notifications once (the dashboard it lands on asks for the pending count as well).
    await expect.poll(() => suite.server.requestsTo('GET', '/notifications').length).toBe(3)

    const context = page.context()
    suite.server.requests.length = 0
    await context.setOffline(true)
    await page.getByTestId('sync-badge').getByText('Offline').waitFor()
    await context.setOffline(false)
    await expect.poll(() => suite.server.requestsTo('GET', '/sync/status').length).toBe(1)
    await page.getByTestId('sync-badge').getByText('Online').waitFor()
    await settled(page, suite.server)
    expect(suite.server.requestsTo('GET', '/sync/status')).toHaveLength(1)
  })

  it('the about page without a session shows the owner\'s frame and asks the server nothing', async () => {
    const page = await freshPage()
    await page.goto(suite.server.url + '/about')
    await page.locator('.topbar').waitFor()
    await expect.poll(() => labels(page, 'main-menu')).toContain('Main Dashboard')
    await settled(page, suite.server)
    expect(suite.server.requests).toEqual([])
  })
})
