import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { cutElements } from './support/wholeInView'
import { seedNotifications, type FakeNotification } from './fake-server/routes/notifications'

// The notifications page against the fake server: one notification of each
// action kind, acted on as the owner would.

const OWNER = 701

function reminder(id: number, fields: Partial<FakeNotification>): FakeNotification {
  return {
    id, business_id: 7, user_id: null, message: `Reminder ${id}`, type: 'Important/Soon', severity: 'warning', read_at: null,
    created_at: `2026-03-0${id}T05:00:00Z`, icon: 'bi-alarm', ...fields,
  }
}

const REMINDERS: FakeNotification[] = [
  reminder(1, { title: 'Khata follow-up', action_type: 'navigate', action_payload: '/khata', action_label: 'Open Khata' }),
  reminder(2, { title: 'Restock sugar', type: 'Alerts & Attention', action_type: 'REORDER_STOCK', action_label: 'Restock' }),
  reminder(3, {
    title: 'Electricity bill due', message: 'K-Electric bill of Rs 18,500 is due on Friday.', action_type: 'PAY_EXPENSE',
    action_payload: JSON.stringify({ amount: 18500, category: 'Utilities', note: 'K-Electric March' }), action_label: 'Pay Bill',
  }),
  reminder(4, { title: 'Salaries due', type: 'Alerts & Attention', action_type: 'PAY_SALARY', action_payload: '{"amount":"64000.50","category":"Staff Salaries"}', action_label: 'Pay Salaries' }),
  reminder(5, { title: 'Unknown task', type: 'Common / Activity', action_type: 'SEND_FAX', action_label: 'Do It' }),
]

describe('notifications page against the server', () => {
  const suite = browserSuite((server) => {
    server.db.notifications = seedNotifications()
  })

  async function openPage(page: Page, path = '/notifications'): Promise<void> {
    suite.server.db.notifications = REMINDERS.map((n) => ({ ...n }))
    await openSignedIn(page, suite.server, OWNER, path)
    await page.getByRole('heading', { name: 'Alerts & Notifications' }).waitFor()
  }

  const cardOf = (page: Page, title: string) => page.locator('article', { has: page.getByRole('heading', { name: title }) })
  const dialog = (page: Page) => page.getByRole('dialog', { name: 'Take Action' })
  const remaining = () => (suite.server.db.notifications as FakeNotification[]).map((n) => n.id)

  it.each([[1366, 768], [1024, 600]])('acts on a notification of each kind (%ix%i)', async (width, height) => {
    const page = await suite.freshPage(width, { height })
    const errors: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text())
    })
    await openPage(page)
    await page.getByText('Needs Your Attention (4)').waitFor()
    await page.screenshot({ path: `/tmp/notifications-${width}.png` })

    // An address of the interface: marked read, then followed.
    await cardOf(page, 'Khata follow-up').getByRole('button', { name: 'Open Khata' }).click()
    await page.waitForURL((url) => url.pathname === '/customer')
    expect((suite.server.db.notifications as FakeNotification[]).find((n) => n.id === 1)!.read_at).not.toBeNull()
    await page.goBack()
    await page.getByRole('heading', { name: 'Alerts & Notifications' }).waitFor()

    // A payment: the expense form, prefilled; cancelling keeps the reminder.
    await cardOf(page, 'Electricity bill due').getByRole('button', { name: 'Pay Bill' }).click()
    await dialog(page).getByText('Have you paid this expense?').waitFor()
    await dialog(page).getByLabel('Paid via Bank Transfer').check()
    await dialog(page).getByLabel('Notes / Reference (Optional)').fill('TX-5521')
    if (width === 1366) await page.screenshot({ path: '/tmp/notifications-modal.png' })
    await dialog(page).getByRole('button', { name: 'Confirm Action' }).click()
    await expect.poll(() => page.locator('#expense-amount').inputValue()).toBe('18500')
    await expect.poll(() => page.locator('#expense-category').inputValue()).toBe('Utilities')
    await expect.poll(() => page.locator('#expense-method').inputValue()).toBe('Bank')
    if (width === 1366) await page.screenshot({ path: '/tmp/notifications-expense.png' })
    await page.locator('#expense-form-dialog').getByRole('button', { name: 'Cancel' }).click()
    await page.locator('#expense-form-dialog').waitFor({ state: 'detached' })
    expect(remaining()).toContain(3)

    // Recording it settles the reminder.
    await cardOf(page, 'Electricity bill due').getByRole('button', { name: 'Pay Bill' }).click()
    await dialog(page).getByRole('button', { name: 'Confirm Action' }).click()
    await expect.poll(() => page.locator('#expense-amount').inputValue()).toBe('18500')
    await page.locator('[data-testid=expense-save]').click()
    await cardOf(page, 'Electricity bill due').waitFor({ state: 'detached' })
    expect(remaining()).not.toContain(3)
    expect((suite.server.db.expenses as { amount: number; category: string }[]).at(-1)).toMatchObject({ amount: 18500, category: 'Utilities' })

    // A salary: the same road, with its own question.
    await cardOf(page, 'Salaries due').getByRole('button', { name: 'Pay Salaries' }).click()
    await dialog(page).getByText('Confirm Salary Payment').waitFor()
    await dialog(page).getByRole('button', { name: 'Confirm Action' }).click()
    await expect.poll(() => page.locator('#expense-amount').inputValue()).toBe('64000.50')
    await page.locator('[data-testid=expense-save]').click()
    await cardOf(page, 'Salaries due').waitFor({ state: 'detached' })

    // An unknown kind can only be dismissed.
    await cardOf(page, 'Unknown task').getByRole('button', { name: 'Do It' }).click()
    await dialog(page).getByText('Unknown action type. Cannot proceed.').waitFor()
    await dialog(page).getByRole('button', { name: 'Confirm Action' }).click()
    await cardOf(page, 'Unknown task').waitFor({ state: 'detached' })

    // A restock: dismissed, then the purchases page.
    await cardOf(page, 'Restock sugar').getByRole('button', { name: 'Restock' }).click()
    await dialog(page).getByText('Low Stock Warning').waitFor()
    await dialog(page).getByRole('button', { name: 'Confirm Action' }).click()
    await page.waitForURL((url) => url.pathname === '/purchase')
    expect(remaining()).toEqual([1])
    expect(errors).toEqual([])
  })

  it.each([[1366, 768], [1024, 600]])('keeps a title of 65,000 characters to its card and its place in the drop-down (%ix%i)', async (width, height) => {
    const title = 'W'.repeat(65_000)
    suite.server.db.notifications = [reminder(1, { title, type: 'Alerts & Attention', action_type: 'navigate', action_payload: '/reorder', action_label: 'Reorder' })]
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER, '/notifications')
    const card = page.locator('article[data-notification="1"]')
    await card.getByRole('heading').waitFor()
    const pageWidth = () => page.evaluate(() => document.scrollingElement!.scrollWidth)
    expect(await pageWidth()).toBe(width)
    // The title wraps inside its card, with the whole text as its tooltip; the card's actions stay whole.
    expect(await cutElements(page, 'article[data-notification="1"] h2, article[data-notification="1"] button', 'x')).toEqual([])
    expect(await card.getByRole('heading').getAttribute('title')).toBe(title)

    await page.getByRole('button', { name: 'Notifications', exact: true }).click()
    const item = page.getByTestId('notification-1')
    await item.waitFor()
    expect(await pageWidth()).toBe(width)
    // In the drop-down the title wraps beside its icon, and the Alert badge and the action stay in view.
    expect(await cutElements(page, '[data-testid="notification-1"] .notification-title, [data-testid="notification-1"] .badge, [data-testid="notification-1"] .notification-action', 'x')).toEqual([])
  })

  it('opens on the tab the address names, and the activity address on the activity tab', async () => {
    const page = await suite.freshPage()
    await openPage(page, '/notifications?tab=needs_attention')
    await expect.poll(() => page.getByRole('tab', { selected: true }).innerText()).toContain('Needs Attention / Alerts')
    await expect.poll(() => page.locator('article').count()).toBe(2)
    await page.goto(suite.server.url + '/activity')
    await page.getByRole('heading', { name: 'Alerts & Notifications' }).waitFor()
    await expect.poll(() => page.getByRole('tab', { selected: true }).innerText()).toContain('Activity & System')
    await page.getByRole('button', { name: 'Mark All Read' }).click()
    await page.getByRole('button', { name: 'Mark All Read' }).waitFor({ state: 'detached' })
    expect((suite.server.db.notifications as FakeNotification[]).every((n) => n.read_at !== null)).toBe(true)
  })
})
