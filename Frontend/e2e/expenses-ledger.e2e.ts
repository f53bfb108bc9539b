import { readFile } from 'node:fs/promises'
import { describe, expect, it } from 'vitest'
import { parse } from 'csv-parse/sync'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import { makeMultiBranch } from './support/layoutPage'
import { ledgerCut } from './support/ledgerLayout'
import { defaultBranches } from './fake-server/routes/branches'
import { storeSession } from './support/pageSession'
import { seedUsers } from './fake-server/routes/auth'
import { defaultExpenseCategories, type FakeExpense } from './fake-server/routes/expenses'
import { localDayText } from '../common/localDay'

// The expense page against the fake REST server: recording, editing and
// deleting an expense, and the CSV export read back with a CSV parser.

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const suite = browserSuite((server) =>
  Object.assign(server.db, { expenses: [], expense_categories: defaultExpenseCategories(), recurring_expenses: [], branches: defaultBranches() }),
)

const expenses = () => suite.server.db.expenses as FakeExpense[]

function seed(fields: Partial<FakeExpense>): FakeExpense {
  const record: FakeExpense = {
    id: expenses().length + 1, business_id: 7, description: 'Staff tea', amount: 650.5, category: 'Tea & Refreshment', date: '2026-11-20',
    method: 'Cash', branch: 'Main Store', reference: '', notes: '', created_at: '2026-11-20T06:00:00Z', ...fields,
  }
  expenses().push(record)
  return record
}

async function openExpenses(): Promise<Page> {
  const page = await suite.freshPage()
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(suite.server.url + '/expenses')
  await page.getByRole('heading', { name: 'Expense Ledger' }).waitFor()
  return page
}

const banner = (page: Page, text: string) => page.locator('.flash-banner', { hasText: text }).waitFor()
const row = (page: Page, text: string) => page.locator('[data-testid="ledger-row"]', { hasText: text })

/** What a barcode scanner sends: digits typed fast, then Enter, wherever the focus is. */
async function scan(page: Page): Promise<void> {
  await page.keyboard.type('8964001234567', { delay: 5 })
  await page.keyboard.press('Enter')
}

describe('the expense ledger against the server', () => {
  it('records, edits and deletes an expense; a refusal keeps what was typed', async () => {
    seed({ description: 'Generator fuel', reference: 'REC-77' })
    const page = await openExpenses()
    const today = await page.evaluate(() => new Date().toLocaleDateString('en-CA'))
    expect(today).toBe(localDayText())

    await page.getByRole('button', { name: 'Record Expense' }).click()
    const dialog = page.locator('#expense-form-dialog')
    await dialog.getByLabel('Expense Description').fill('K-Electric bill, December')
    await dialog.getByLabel('Amount (PKR)').fill('18500.75')
    await dialog.getByLabel('Category').selectOption('Utilities')
    await dialog.getByLabel('Payment Method').selectOption('Bank')
    await expect.poll(() => dialog.getByLabel('Expense Date').inputValue()).toBe(today)
    await expect.poll(() => page.getByTestId('preview-total').textContent()).toBe('PKR 18,500.75')

    // The server refuses first: the dialog stays with everything typed.
    suite.server.override('POST', '/expenses', () => ({ status: 422, body: { message: 'The reference has already been taken.', errors: { reference: ['The reference has already been taken.'] } } }))
    await page.getByTestId('expense-save').click()
    await page.getByTestId('expense-form-error').filter({ hasText: 'The reference has already been taken.' }).waitFor()
    await expect.poll(() => dialog.getByLabel('Expense Description').inputValue()).toBe('K-Electric bill, December')
    suite.server.clearOverrides()

    await page.getByTestId('expense-save').click()
    await banner(page, 'Expense recorded successfully!')
    await row(page, 'K-Electric bill, December').waitFor()
    const recorded = expenses().find((e) => e.description === 'K-Electric bill, December')!
    expect(recorded).toMatchObject({ amount: 18500.75, category: 'Utilities', method: 'Bank', date: today, branch: 'Main Store' })
    expect(recorded.reference).toMatch(/^EXP-\d{1,5}$/)
    await expect.poll(() => page.getByTestId('ledger-total').textContent()).toBe('PKR 19,151.25 (2)')

    // A scan after the dialog closed opens nothing and posts nothing.
    await scan(page)
    await settled(page, suite.server)
    await expect.poll(() => page.locator('#expense-form-dialog').count()).toBe(0)
    expect(suite.server.requestsTo('POST', '/expenses')).toHaveLength(2)

    await row(page, 'K-Electric bill, December').getByRole('button', { name: 'Edit Expense' }).click()
    await dialog.getByText('Edit Expense Record').waitFor()
    await dialog.getByLabel('Amount (PKR)').fill('18650')
    await dialog.getByLabel('Additional Notes').fill('Late fee added')
    await page.getByRole('button', { name: 'Update Expense' }).click()
    await banner(page, 'Expense updated successfully!')
    const put = suite.server.requestsTo('PUT', `/expenses/${recorded.id}`)[0]
    expect(Object.keys(put.body).sort()).toEqual(['amount', 'category', 'date', 'description', 'method', 'notes', 'reference'])
    expect(recorded).toMatchObject({ amount: 18650, notes: 'Late fee added' })
    await row(page, 'Late fee added').waitFor()

    page.once('dialog', (prompt) => void prompt.dismiss())
    await row(page, 'K-Electric').getByRole('button', { name: 'Delete Expense' }).click()
    await settled(page, suite.server)
    expect(suite.server.requests.filter((r) => r.method === 'DELETE')).toEqual([])
    const asked: string[] = []
    page.once('dialog', (prompt) => {
      asked.push(prompt.message())
      void prompt.accept()
    })
    await row(page, 'K-Electric').getByRole('button', { name: 'Delete Expense' }).click()
    await banner(page, 'Expense deleted successfully.')
    expect(asked).toEqual(['Are you sure you want to delete this expense record?'])
    await row(page, 'K-Electric').waitFor({ state: 'detached' })
    expect(expenses().map((e) => e.description)).toEqual(['Generator fuel'])
    await scan(page)
    await settled(page, suite.server)
    expect(suite.server.requests.filter((r) => r.method === 'DELETE')).toHaveLength(1)
  })

  it('exports every expense, whatever the ledger shows, as a file a spreadsheet reads as text', async () => {
    seed({ description: 'Tea, biscuits & "special" #2', reference: 'REC-1', amount: 1250.5 })
    seed({ description: 'Line one\nline two', reference: '', amount: 340.75, method: 'Bank', category: 'Utilities' })
    seed({ description: '=HYPERLINK("http://x","click")', reference: '+92-300', amount: 99, method: 'Online' })
    for (let i = 0; i < 9; i++) seed({ description: `Daily milk ${i}`, amount: 120 })
    const page = await openExpenses()
    await page.getByPlaceholder('Search description or reference...').fill('milk 3')
    await expect.poll(() => page.locator('[data-testid="ledger-row"]').count()).toBe(1)

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export Report' }).click()])
    expect(download.suggestedFilename()).toBe(`QIVO_Expenses_${localDayText()}.csv`)
    const text = await readFile((await download.path())!, 'utf8')
    expect(text.startsWith('Date,Ref,Category,Description,Amount,Method\n')).toBe(true)
    expect(text.endsWith('\n')).toBe(false)
    const rows = parse(text) as string[][]
    expect(rows).toHaveLength(13)
    // The server lists the newest first.
    expect(rows.slice(10)).toEqual([
      ['2026-11-20', "'+92-300", 'Tea & Refreshment', `'=HYPERLINK("http://x","click")`, '99', 'Online'],
      ['2026-11-20', 'EXP-2', 'Utilities', 'Line one\nline two', '340.75', 'Bank'],
      ['2026-11-20', 'REC-1', 'Tea & Refreshment', 'Tea, biscuits & "special" #2', '1250.5', 'Cash'],
    ])
  })
})

describe.each([
  [1366, 768],
  [1024, 600],
])('the ledger of a business with branches at %ix%i', (width, height) => {
  it('shows every heading, amount and row action whole, without scrolling sideways', async () => {
    makeMultiBranch(suite.server)
    const amounts = [99999999.99, 1234567.89, 10500.5, 99]
    amounts.forEach((amount, i) =>
      seed({ description: `Quarterly generator servicing and fuel, invoice ${i + 1}`, amount, branch: 'Gulshan Branch', reference: `REC-88210${i}`, notes: 'Paid at the counter' }),
    )
    const page = await suite.freshPage(width, { height })
    await storeSession(page.context(), suite.server, OWNER)
    await page.goto(suite.server.url + '/expenses')
    await page.getByRole('columnheader', { name: 'Branch' }).waitFor()
    // The server lists the newest first.
    await expect.poll(() => page.locator('[data-testid="ledger-row"] .ledger-amount').allInnerTexts()).toEqual([
      'PKR 99', 'PKR 10,500.50', 'PKR 1,234,567.89', 'PKR 99,999,999.99',
    ])
    expect(await ledgerCut(page)).toEqual({ cut: [], unseen: [], sideways: false })
  })
})
