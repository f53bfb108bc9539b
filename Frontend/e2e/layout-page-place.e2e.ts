import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { layoutSuite, openSignedIn } from './support/layoutPage'
import { holdReply } from './support/heldReply'
import { settled } from './support/settled'
import { pageScroll } from './support/wholeInView'
import { defaultExpenseCategories, type FakeExpense } from './fake-server/routes/expenses'
import type { FakeTransfer } from './fake-server/routes/transfers'
import { seedDb } from './fake-server/seed'
import { seedTransferShop } from './support/transferShop'

// Where the window stands after a navigation, at 1024x600 where every one of
// these pages is taller than the window: a page reached by a link or the menu
// opens at its top; back and forward return to where the user was on that
// entry, also when the page shown again is short until its data comes; a
// place the page no longer reaches leaves the window at the page's end.

const OWNER = 701

const suite = layoutSuite((server) => Object.assign(server.db, seedDb(), { expenses: [], expense_categories: defaultExpenseCategories() }))

function seedExpenses(count: number): void {
  const expenses = suite.server.db.expenses as FakeExpense[]
  for (let id = 1; id <= count; id++) {
    expenses.push({
      id, business_id: 7, description: `Generator fuel ${id}`, amount: 1200 + id, category: 'Utilities', date: '2026-11-20',
      method: 'Cash', branch: 'Main Store', reference: `REC-${id}`, notes: '', created_at: '2026-11-20T06:00:00Z',
    })
  }
}

/** Scrolls the window two thirds of the way down the page; returns where it stands, which is below the top. */
async function scrollDown(page: Page): Promise<number> {
  const top = await page.evaluate(() => {
    window.scrollTo({ top: Math.round(((document.scrollingElement!.scrollHeight - innerHeight) * 2) / 3), behavior: 'instant' })
    return scrollY
  })
  expect(top).toBeGreaterThan(0)
  return top
}

const scrolled = async (page: Page) => (await pageScroll(page)).scrolled

describe('the window\'s place after a navigation at 1024x600', () => {
  it('opens a page from the menu at its top; back and forward return to each entry\'s place once its data is in', async () => {
    seedExpenses(8)
    const page = await suite.freshPage(1024, { height: 600 })
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('dashboard-cards').waitFor()
    await settled(page, suite.server)
    const onDashboard = await scrollDown(page)

    await page.getByTestId('main-menu').getByRole('link', { name: 'Expenses' }).click()
    await page.locator('[data-testid="ledger-row"]').first().waitFor()
    await settled(page, suite.server)
    expect(await scrolled(page)).toBe(0)
    expect((await pageScroll(page)).overflow).toBeGreaterThan(0)
    const onExpenses = await scrollDown(page)

    // Back: the dashboard asks for its figures again and is short until they come.
    const figures = holdReply()
    suite.server.clearOverrides()
    suite.server.fault('GET', '/dashboard', { kind: 'hold', until: figures.held })
    await page.goBack()
    await page.waitForURL((url) => url.pathname === '/')
    await expect.poll(() => suite.server.peakInFlight('GET', '/dashboard')).toBe(1)
    figures.release()
    await page.getByTestId('dashboard-cards').waitFor()
    await expect.poll(() => scrolled(page)).toBe(onDashboard)

    await page.goForward()
    await page.waitForURL((url) => url.pathname === '/expenses')
    await expect.poll(() => scrolled(page)).toBe(onExpenses)
  })

  it('back to a place the page no longer reaches: the window stands at the page\'s end once its data is in, and stays there when the page grows later by itself', async () => {
    seedTransferShop(suite.server.db)
    const history = suite.server.db.transfers as FakeTransfer[]
    suite.server.db.transfers = Array.from({ length: 24 }, (_, i) => ({ ...history[i % history.length], id: i + 1, transfer_number: `ST-2026-${String(i + 1).padStart(4, '0')}` }))
    const page = await suite.freshPage(1024, { height: 600 })
    await openSignedIn(page, suite.server, OWNER, '/transfers')
    await expect.poll(() => page.locator('tr[data-transfer]').count()).toBe(24)
    await settled(page, suite.server)
    const onTransfers = await scrollDown(page)

    await page.getByTestId('main-menu').getByRole('link', { name: 'Expenses' }).click()
    await page.locator('.expenses-page').waitFor()
    await settled(page, suite.server)
    // Meanwhile most transfers went: the page shown again is shorter than the place kept for it.
    ;(suite.server.db.transfers as FakeTransfer[]).splice(3)
    await page.goBack()
    await page.waitForURL((url) => url.pathname === '/transfers')
    await expect.poll(() => page.locator('tr[data-transfer]').count()).toBe(3)
    await settled(page, suite.server)
    const end = await pageScroll(page)
    expect(end.scrolled).toBe(end.overflow)
    expect(end.scrolled).toBeLessThan(onTransfers)

    // The page grows with no input from the user (something shown late below the list): the window stays.
    await page.evaluate(() => document.body.append(Object.assign(document.createElement('div'), { style: 'height: 1500px' })))
    await settled(page, suite.server)
    expect((await pageScroll(page)).overflow).toBeGreaterThan(onTransfers)
    expect(await scrolled(page)).toBe(end.scrolled)
  })

  it('leaves the window where it is when a screen rewrites its own address, and opens at the top when a link adds an entry', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTestId('dashboard-cards').waitFor()
    await settled(page, suite.server)
    const at = await scrollDown(page)
    /** Moves the application's own router, as a screen does. */
    const move = (how: 'replace' | 'push', query: Record<string, string>) =>
      page.evaluate(
        ([method, wanted]) => {
          const app = (document.querySelector('#app') as unknown as { __vue_app__: any }).__vue_app__
          return app.config.globalProperties.$router[method]({ query: wanted }).then(() => undefined)
        },
        [how, query] as const,
      )

    await move('replace', { section: 'figures' })
    await page.waitForURL((url) => url.searchParams.get('section') === 'figures')
    await settled(page, suite.server)
    expect(await scrolled(page)).toBe(at)

    await move('push', { section: 'notes' })
    await page.waitForURL((url) => url.searchParams.get('section') === 'notes')
    await settled(page, suite.server)
    expect(await scrolled(page)).toBe(0)
  })

  it('starting a demo from the scrolled welcome screen opens the demo\'s dashboard at its top', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    await page.goto(suite.server.url + '/welcome')
    await page.getByRole('button', { name: 'Try Demo' }).click()
    const launch = page.getByRole('button', { name: 'Launch Single-Store Demo →' })
    await launch.waitFor()
    await scrollDown(page)
    await launch.click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByTestId('dashboard-cards').waitFor()
    await settled(page)
    expect(await scrolled(page)).toBe(0)
  })
})
