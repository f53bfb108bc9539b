import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedUsers } from './fake-server/routes/auth'
import { defaultExpenseCategories, type FakeExpense, type FakeRecurringExpense } from './fake-server/routes/expenses'
import { KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'

/**
 * Expenses and the payment of a recurring expense against a server that
 * loses replies: one saved whose reply was cut is found among the expenses
 * and shown as recorded, once, whether the server honours the key or not;
 * one the server never got is said so and sent again under its key; a
 * refusal keeps what was typed.
 */

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const suite = browserSuite((server) =>
  Object.assign(server.db, { expenses: [], expense_categories: defaultExpenseCategories(), recurring_expenses: [] }),
)

const expenses = () => suite.server.db.expenses as FakeExpense[]
const schedules = () => suite.server.db.recurring_expenses as FakeRecurringExpense[]
const banner = (page: Page, text: string) => page.locator('.flash-banner', { hasText: text }).waitFor()

async function openExpenses(honours = true): Promise<Page> {
  suite.server.honoursIdempotencyKeys = honours
  schedules().push({ id: 4, business_id: 7, name: 'Shop rent, Tariq Road', category: 'Shop Rent', amount: 85000, method: 'Bank', branch: 'Main Store', frequency: 'Monthly', nextDueDate: '2026-01-31', status: 'Active' })
  const page = await suite.freshPage()
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(suite.server.url + '/expenses')
  await page.getByRole('heading', { name: 'Expense Ledger' }).waitFor()
  return page
}

async function typeExpense(page: Page) {
  await page.getByRole('button', { name: 'Record Expense' }).click()
  const dialog = page.locator('#expense-form-dialog')
  await dialog.getByLabel('Expense Description').fill('Generator fuel')
  await dialog.getByLabel('Amount (PKR)').fill('4200')
  await dialog.getByLabel('Category').selectOption('Utilities')
  return dialog
}

async function payRent(page: Page) {
  await page.getByRole('button', { name: /Recurring/ }).click()
  const dialog = page.locator('#recurring-dialog')
  await dialog.getByText('Next due 2026-01-31').waitFor()
  await dialog.getByRole('button', { name: 'Mark Paid Shop rent, Tariq Road' }).click()
  return dialog
}

describe.each(KEY_MODES)('against a server %s the key, a write whose reply was cut after it was saved', (_mode, honours) => {
  it('is an expense found among the expenses: recorded once, shown as recorded', async () => {
    const page = await openExpenses(honours)
    const dialog = await typeExpense(page)
    suite.server.fault('POST', '/expenses', { kind: 'commit-then-cut' })
    await page.getByTestId('expense-save').dblclick()
    await banner(page, 'Expense recorded successfully!')
    await dialog.waitFor({ state: 'detached' })
    expect(expenses().map((e) => [e.description, e.amount])).toEqual([['Generator fuel', 4200]])
    expect(suite.server.requestsTo('POST', '/expenses')).toHaveLength(1)
  })

  it('is a recurring expense\'s payment found among the expenses: posted once, the due date moved', async () => {
    const page = await openExpenses(honours)
    suite.server.fault('POST', '/expenses', { kind: 'commit-then-cut' })
    const dialog = await payRent(page)
    await banner(page, 'Expense marked as paid and next due date updated.')
    await dialog.getByText('Next due 2026-02-28').waitFor()
    expect(expenses().map((e) => [e.description, e.amount])).toEqual([['Shop rent, Tariq Road', 85000]])
    expect(schedules()[0].nextDueDate).toBe('2026-02-28')
  })
})

describe('an expense sent again', () => {
  it('is kept as typed when refused; a server fault and its retry record it once under one key', async () => {
    const page = await openExpenses()
    const dialog = await typeExpense(page)
    suite.server.fault('POST', '/expenses', { kind: 'fail-before', status: 422, body: { message: 'The selected method is invalid.' } })
    await page.getByTestId('expense-save').click()
    await page.getByTestId('expense-form-error').filter({ hasText: 'The selected method is invalid.' }).waitFor()
    expect(await dialog.getByLabel('Expense Description').inputValue()).toBe('Generator fuel')
    expect(await dialog.getByLabel('Amount (PKR)').inputValue()).toBe('4200')
    suite.server.fault('POST', '/expenses', { kind: 'fail-before', status: 500 })
    await page.getByTestId('expense-save').click()
    await page.getByTestId('expense-form-error').filter({ hasText: 'Server Error' }).waitFor()
    await page.getByTestId('expense-save').click()
    await banner(page, 'Expense recorded successfully!')
    const [refused, failed, retried] = keysSent(suite.server, 'POST', '/expenses')
    expect([retried === failed, failed === refused]).toEqual([true, false])
    expect(expenses()).toHaveLength(1)
  })

  it('is a recurring payment the server never got: said so in its row, then paid once under the same key', async () => {
    const page = await openExpenses()
    suite.server.fault('POST', '/expenses', { kind: 'fail-before', status: 502, body: { message: 'Bad Gateway' } })
    const dialog = await payRent(page)
    const row = dialog.getByTestId('recurring-row').filter({ hasText: 'Shop rent' })
    await outcomeNotice(row).filter({ hasText: NOT_RECORDED }).waitFor()
    expect(expenses()).toEqual([])
    expect(await page.locator('.flash-banner').count()).toBe(0)
    await dialog.getByRole('button', { name: 'Mark Paid Shop rent, Tariq Road' }).click()
    await banner(page, 'Expense marked as paid and next due date updated.')
    const [first, second] = keysSent(suite.server, 'POST', '/expenses')
    expect(second).toBe(first)
    expect(expenses()).toHaveLength(1)
  })
})

describe('an edit or a deletion whose reply was lost', () => {
  const NO_REPLY = 'the server did not reply. Check the connection and try again.'
  function seedFuel(): FakeExpense {
    const record: FakeExpense = {
      id: 9, business_id: 7, description: 'Generator fuel', amount: 4200, category: 'Utilities', date: '2026-11-20', method: 'Cash',
      branch: 'Main Store', reference: 'REC-9', notes: '', created_at: '2026-11-20T06:00:00Z',
    }
    expenses().push(record)
    return record
  }
  const fuelRow = (page: Page) => page.locator('[data-testid="ledger-row"]', { hasText: 'Generator fuel' })

  it('is an edit found made on the server: confirmed as after a success', async () => {
    seedFuel()
    const page = await openExpenses()
    await fuelRow(page).getByRole('button', { name: 'Edit Expense' }).click()
    const dialog = page.locator('#expense-form-dialog')
    await dialog.getByLabel('Amount (PKR)').fill('4350')
    suite.server.fault('PUT', '/expenses/9', { kind: 'commit-then-cut' })
    await page.getByTestId('expense-save').click()
    await banner(page, 'Expense updated successfully!')
    await dialog.waitFor({ state: 'detached' })
    expect(expenses()[0].amount).toBe(4350)
    expect(suite.server.requestsTo('PUT', '/expenses/9')).toHaveLength(1)
  })

  it('is an edit the server never got: said in the words of the other screens, kept as typed, then sent again', async () => {
    seedFuel()
    const page = await openExpenses()
    await fuelRow(page).getByRole('button', { name: 'Edit Expense' }).click()
    const dialog = page.locator('#expense-form-dialog')
    await dialog.getByLabel('Amount (PKR)').fill('4350')
    suite.server.override('PUT', '/expenses/:id', () => ({ drop: true }))
    await page.getByTestId('expense-save').click()
    await page.getByTestId('expense-form-error').filter({ hasText: `Failed to update expense: ${NO_REPLY}` }).waitFor()
    expect(await dialog.getByLabel('Amount (PKR)').inputValue()).toBe('4350')
    expect(expenses()[0].amount).toBe(4200)
    suite.server.clearOverrides()
    await page.getByTestId('expense-save').click()
    await banner(page, 'Expense updated successfully!')
    expect(expenses()[0].amount).toBe(4350)
  })

  it('is a deletion found made on the server: confirmed as after a success, and the row goes', async () => {
    seedFuel()
    const page = await openExpenses()
    page.on('dialog', (question) => void question.accept())
    suite.server.fault('DELETE', '/expenses/9', { kind: 'commit-then-cut' })
    await fuelRow(page).getByRole('button', { name: 'Delete Expense' }).click()
    await banner(page, 'Expense deleted successfully.')
    await fuelRow(page).waitFor({ state: 'detached' })
    expect(expenses()).toEqual([])
    expect(await page.locator('.flash-banner', { hasText: 'Error!' }).count()).toBe(0)
  })
})
