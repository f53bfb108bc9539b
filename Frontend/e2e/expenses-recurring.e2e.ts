import { describe, expect, it } from 'vitest'
import type { Dialog, Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedUsers } from './fake-server/routes/auth'
import { defaultExpenseCategories, type FakeExpense, type FakeRecurringExpense } from './fake-server/routes/expenses'
import { localDayText } from '../common/localDay'
import { settled } from './support/settled'

// Recurring expenses and expense categories against the fake REST server.

const ACCOUNTANT = seedUsers().find((u) => u.role === 'Accountant')!
const suite = browserSuite((server) =>
  Object.assign(server.db, { expenses: [], expense_categories: defaultExpenseCategories(), recurring_expenses: [] }),
)

const expenses = () => suite.server.db.expenses as FakeExpense[]
const schedules = () => suite.server.db.recurring_expenses as FakeRecurringExpense[]

async function openExpenses(query = ''): Promise<Page> {
  const page = await suite.freshPage()
  await storeSession(page.context(), suite.server, ACCOUNTANT)
  await page.goto(suite.server.url + '/expenses' + query)
  return page
}

const banner = (page: Page, text: string) => page.locator('.flash-banner', { hasText: text }).waitFor()

/** What a barcode scanner sends: digits typed fast, then Enter, wherever the focus is. */
async function scan(page: Page): Promise<void> {
  await page.keyboard.type('8964001234567', { delay: 5 })
  await page.keyboard.press('Enter')
}

describe('recurring expenses', () => {
  it('are paid as today’s expense and move to their next due date, only once the server took it', async () => {
    schedules().push(
      { id: 4, business_id: 7, name: 'Shop rent, Tariq Road', category: 'Shop Rent', amount: 85000, method: 'Bank', branch: 'Main Store', frequency: 'Monthly', nextDueDate: '2026-01-31', status: 'Active' },
      { id: 5, business_id: 7, name: 'Security guard', category: 'Staff Salaries', amount: 9000, method: 'Cash', branch: 'Main Store', frequency: 'Weekly', nextDueDate: '2026-03-02', status: 'Active' },
    )
    const page = await openExpenses()
    await page.getByRole('button', { name: /Recurring/ }).click()
    const dialog = page.locator('#recurring-dialog')
    await dialog.getByText('Next due 2026-01-31').waitFor()

    await dialog.getByRole('button', { name: 'Mark Paid Shop rent, Tariq Road' }).click()
    await banner(page, 'Expense marked as paid and next due date updated.')
    await dialog.getByText('Next due 2026-02-28').waitFor()
    expect(schedules()[0].nextDueDate).toBe('2026-02-28')
    expect(expenses()).toEqual([
      expect.objectContaining({ description: 'Shop rent, Tariq Road', amount: 85000, date: localDayText(), method: 'Bank', reference: 'Auto-Generated (Recurring)' }),
    ])
    // A scan after the payment does not press "Mark Paid" again.
    await scan(page)
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/expenses')).toHaveLength(1)

    // The schedule cannot be moved: the expense stands posted, the old date stays, and a second payment asks first.
    suite.server.override('PUT', '/recurring-expenses/:id', () => ({ status: 503, body: { message: 'Service unavailable' } }))
    await dialog.getByRole('button', { name: 'Mark Paid Security guard' }).click()
    await banner(page, 'The expense was posted, but the next due date could not be moved: it still shows 2026-03-02.')
    await dialog.getByText('Posted; the due date did not move').waitFor()
    await dialog.getByText('Next due 2026-03-02').waitFor()
    expect(expenses()).toHaveLength(2)

    suite.server.clearOverrides()
    const asked: string[] = []
    const answerNo = (question: Dialog) => {
      asked.push(question.message())
      void question.dismiss()
    }
    page.on('dialog', answerNo)
    await dialog.getByRole('button', { name: 'Mark Paid Security guard' }).click()
    await expect.poll(() => asked).toEqual([expect.stringContaining('was already posted')])
    // Answered no, nothing is posted and the button is not disabled meanwhile (as it is while a payment
    // runs, which is all that lets go of its focus in Chromium): a scan then does not press it again.
    await scan(page)
    await settled(page, suite.server)
    page.off('dialog', answerNo)
    expect(asked).toHaveLength(1)
    expect(expenses()).toHaveLength(2)
    page.once('dialog', (prompt) => void prompt.accept())
    await dialog.getByRole('button', { name: 'Mark Paid Security guard' }).click()
    await dialog.getByText('Next due 2026-03-09').waitFor()
    expect(expenses()).toHaveLength(3)
    await expect.poll(() => dialog.getByText('Posted; the due date did not move').count()).toBe(0)
  })
})

describe('expense categories', () => {
  it('are added and, while no expense uses them, deleted; the ledger and form offer them at once', async () => {
    expenses().push({
      id: 1, business_id: 7, description: 'Rent', amount: 85000, category: 'Shop Rent', date: '2026-11-01', method: 'Bank', branch: 'Main Store',
      reference: '', notes: '', created_at: '2026-11-01T06:00:00Z',
    })
    const page = await openExpenses('?tab=categories')
    await page.getByText('Expense Categories & Budget Limits').waitFor()
    await page.getByTestId('category-count').filter({ hasText: '4 Active Categories' }).waitFor()
    await expect.poll(() => page.getByRole('button', { name: 'Delete Category Shop Rent' }).isDisabled()).toBe(true)

    await page.getByLabel('Category Name').fill('  Generator Fuel ')
    await page.getByRole('button', { name: 'Add Category' }).click()
    await banner(page, 'Category added successfully!')
    await expect.poll(() => page.getByLabel('Category Name').inputValue()).toBe('')
    await page.getByLabel('Category Name').fill('generator fuel')
    await page.getByRole('button', { name: 'Add Category' }).click()
    await banner(page, 'The name has already been taken.')

    const asked: string[] = []
    page.once('dialog', (prompt) => {
      asked.push(prompt.message())
      void prompt.accept()
    })
    await page.getByRole('button', { name: 'Delete Category Utilities' }).click()
    await banner(page, 'Category deleted successfully.')
    expect(asked).toEqual(['Are you sure you want to delete the category "Utilities"?'])
    await page.getByTestId('category-count').filter({ hasText: '4 Active Categories' }).waitFor()

    await page.getByRole('button', { name: 'Back to Expenses & Reports' }).click()
    await page.waitForURL((url) => url.pathname === '/expenses' && !url.search.includes('tab='))
    const options = await page.getByRole('combobox', { name: 'Category' }).locator('option').allTextContents()
    expect(options).toEqual(['All Categories', 'Shop Rent', 'Staff Salaries', 'Tea & Refreshment', 'Generator Fuel'])
  })
})
