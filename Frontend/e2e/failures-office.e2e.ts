import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { makeMultiBranch, openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { seedActionNotes } from './fake-server/routes/actionNotes'
import { defaultExpenseCategories, type FakeExpense } from './fake-server/routes/expenses'
import type { FakeNotification } from './fake-server/routes/notifications'
import {
  answerDialogs,
  claimed,
  meetEndedSession,
  meetFailures,
  prefixSays,
  serverSays,
  watchClaims,
  type change,
  type refusal,
} from './support/apiCut'

/**
 * Expense categories, the dashboard's action notes and the notifications
 * with the API cut off in the middle of each change: with no reply, a server
 * error and a refusal the screen says why where the user looks (on the
 * notification's card, inside the action modal), keeps what was typed and
 * claims no success; an ended session returns to the welcome screen, again
 * claiming nothing.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

const CATEGORY_USED: refusal = { field: 'name', message: 'The category "Shop Rent" is used by a recurring expense and cannot be deleted.' }
const NOTE_CLOSED: refusal = { field: 'status', message: 'The note is already resolved.' }
const BRANCH_CLOSED: refusal = { field: 'branch_id', message: 'The branch is closed.' }
const GONE: refusal = { field: 'id', message: 'This notification no longer exists.' }

function notification(id: number, fields: Partial<FakeNotification>): FakeNotification {
  return {
    id, business_id: 7, user_id: null, message: `Reminder ${id}`, type: 'Important/Soon', severity: 'warning', read_at: null,
    created_at: `2026-03-0${id}T05:00:00Z`, icon: 'bi-alarm', ...fields,
  }
}

const categoriesView = (page: Page) => page.locator('.categories-view')
const noteRow = (page: Page, title: string) => page.getByTestId('action-notes').locator('tr', { hasText: title })
const delegateDialog = (page: Page) => page.getByRole('dialog', { name: 'Delegate Operational Task' })
const cardOf = (page: Page, title: string) => page.locator('article', { has: page.getByRole('heading', { name: title }) })
const takeAction = (page: Page) => page.getByRole('dialog', { name: 'Take Action' })

const EXPENSE_CATEGORIES: change[] = [
  {
    name: 'a new expense category',
    start: (page) => categoriesView(page).getByLabel('Category Name').fill('Internet & Phone'),
    submit: (page) => categoriesView(page).getByRole('button', { name: 'Add Category' }).click(),
    kept: (page) => expect(categoriesView(page).getByLabel('Category Name').inputValue()).resolves.toBe('Internet & Phone'),
    says: serverSays('Failed to add category'),
  },
  {
    name: 'an expense category deletion',
    start: async () => undefined,
    submit: (page) => categoriesView(page).getByRole('button', { name: 'Delete Category Shop Rent' }).click(),
    kept: (page) => categoriesView(page).getByRole('button', { name: 'Delete Category Shop Rent' }).waitFor(),
    says: serverSays('Failed to delete category', CATEGORY_USED),
    // The deletion first reads the categories to find the id; the deletion itself is what fails here.
    cut: { methods: ['DELETE'], refused: CATEGORY_USED },
  },
]

const ACTION_NOTES: change[] = [
  {
    name: 'a delegated task',
    async start(page) {
      await page.getByTestId('action-notes').getByRole('button', { name: 'Delegate Task' }).click()
      await delegateDialog(page).getByLabel('Target Branch *').selectOption({ label: 'Clifton Outlet' })
      await delegateDialog(page).getByLabel('Task Title *').fill('Audit the closing float')
      await delegateDialog(page).getByLabel('Description / Instructions').fill('Count twice and sign the sheet.')
    },
    submit: (page) => delegateDialog(page).getByRole('button', { name: 'Delegate Task' }).click(),
    async kept(page) {
      await expect(delegateDialog(page).getByLabel('Task Title *').inputValue()).resolves.toBe('Audit the closing float')
      await expect(delegateDialog(page).getByLabel('Description / Instructions').inputValue()).resolves.toBe('Count twice and sign the sheet.')
    },
    says: prefixSays('Failed to delegate task: ', BRANCH_CLOSED),
    alert: true,
    cut: { refused: BRANCH_CLOSED },
  },
  {
    name: 'an acknowledgement',
    start: async () => undefined,
    submit: (page) => noteRow(page, 'Recount the rice shelf').getByRole('button', { name: 'Acknowledge' }).click(),
    kept: (page) => noteRow(page, 'Recount the rice shelf').getByText('open', { exact: true }).waitFor(),
    says: prefixSays('Failed to update task: ', NOTE_CLOSED),
    alert: true,
    cut: { refused: NOTE_CLOSED },
  },
  {
    name: 'a resolution',
    start: async () => undefined,
    submit: (page) => noteRow(page, 'Recount the rice shelf').getByRole('button', { name: 'Resolve' }).click(),
    kept: (page) => noteRow(page, 'Recount the rice shelf').getByText('open', { exact: true }).waitFor(),
    says: prefixSays('Failed to resolve task: ', NOTE_CLOSED),
    alert: true,
    cut: { refused: NOTE_CLOSED },
  },
]

const NOTIFICATIONS: change[] = [
  {
    name: 'a notification read',
    start: async () => undefined,
    submit: (page) => cardOf(page, 'Khata follow-up').getByRole('button', { name: 'Mark as Read' }).click(),
    kept: (page) => cardOf(page, 'Khata follow-up').getByText('Unread', { exact: true }).waitFor(),
    says: serverSays('Failed to mark notification as read', GONE),
    // Beside the card it belongs to.
    shownIn: (page) => cardOf(page, 'Khata follow-up').getByRole('alert'),
    cut: { refused: GONE },
  },
  {
    name: 'a dismissal',
    start: async () => undefined,
    submit: (page) => cardOf(page, 'Khata follow-up').getByRole('button', { name: 'Dismiss' }).click(),
    kept: (page) => cardOf(page, 'Khata follow-up').waitFor(),
    says: serverSays('Failed to dismiss notification', GONE),
    shownIn: (page) => cardOf(page, 'Khata follow-up').getByRole('alert'),
    cut: { refused: GONE },
  },
  {
    name: 'all marked read',
    start: async () => undefined,
    submit: (page) => page.getByRole('button', { name: 'Mark All Read' }).click(),
    kept: (page) => cardOf(page, 'Restock sugar').getByText('Unread', { exact: true }).waitFor(),
    says: serverSays('Failed to mark all as read', GONE),
    // Above the cards: the refusal's words also stand on a card from its own dismissal.
    shownIn: (page) => page.locator('.notifications-page > [role="alert"]'),
    cut: { refused: GONE },
  },
  {
    name: 'a confirmed action',
    async start(page) {
      // The modal opens once the card is read; the dismissal on confirm is what fails.
      await cardOf(page, 'Restock sugar').getByRole('button', { name: 'Restock' }).click()
      await takeAction(page).waitFor()
    },
    submit: (page) => takeAction(page).getByRole('button', { name: 'Confirm Action' }).click(),
    async kept(page) {
      // The modal stays (nothing was dismissed, nothing to restock yet) and the page stays.
      await takeAction(page).waitFor()
      expect(new URL(page.url()).pathname).toBe('/notifications')
    },
    says: serverSays('Failed to dismiss notification', GONE),
    shownIn: takeAction,
    cut: { refused: GONE },
  },
]

const SUCCESSES = ['Category added successfully!', 'Category deleted successfully.']

// Each test walks several changes through three failures and an ended session: a busy machine gets two minutes.
describe('office changes with the API cut off', { timeout: 120_000 }, () => {
  it.each([
    ['expense categories', '/expenses?tab=categories', EXPENSE_CATEGORIES, (page: Page) => categoriesView(page).getByRole('button', { name: 'Delete Category Shop Rent' })],
    ['action notes', '/', ACTION_NOTES, (page: Page) => noteRow(page, 'Recount the rice shelf')],
    ['notifications', '/notifications', NOTIFICATIONS, (page: Page) => cardOf(page, 'Khata follow-up')],
  ] as const)('%s: every change says why it failed, keeps what was typed and claims no success', async (family, path, changes, listed) => {
    const server = suite.server
    server.db.expense_categories = defaultExpenseCategories()
    server.db.expenses = [
      {
        id: 1, business_id: 7, description: 'K-Electric', amount: 18500, category: 'Utilities', date: '2026-03-02', method: 'Cash',
        branch: 'Main Store', reference: '', notes: '', created_at: '2026-03-02T06:00:00Z',
      } satisfies FakeExpense,
    ]
    server.db.action_notes = seedActionNotes()
    makeMultiBranch(server)
    server.db.notifications = [
      notification(1, { title: 'Khata follow-up', action_type: 'navigate', action_payload: '/khata', action_label: 'Open Khata' }),
      notification(2, { title: 'Restock sugar', type: 'Alerts & Attention', action_type: 'REORDER_STOCK', action_label: 'Restock' }),
    ]
    const page = await suite.freshPage()
    await watchClaims(page, SUCCESSES)
    const said = answerDialogs(page)
    await openSignedIn(page, server, OWNER_ID, path)
    await listed(page).waitFor()
    for (const item of changes) await meetFailures(page, item, said)
    expect(await claimed(page)).toEqual([])
    if (family === 'notifications') {
      // Nothing was read or dismissed on the server, and the modal's confirmation did not lead to the purchases.
      expect((server.db.notifications as FakeNotification[]).map((n) => [n.id, n.read_at !== null])).toEqual([[1, false], [2, true]])
    }
    await meetEndedSession(page, changes[0], said)
  })
})
