import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { parse } from 'csv-parse/sync'
import { readFile } from 'node:fs/promises'
import { browserSuite } from './support/browserSuite'
import { MemoryStorage, testSandbox } from '../demo/sandbox.testkit'
import { localDayText } from '../common/localDay'

// The expense page in both demos started from the welcome screen, with every
// request to the network cut off: the sandbox in the page answers.

const suite = browserSuite()

async function startDemo(page: Page, kind: 'Single-Store' | 'Multi-Store'): Promise<void> {
  await page.route('**/api/v1/**', (route) => route.abort('connectionrefused'))
  await page.goto(suite.server.url + '/welcome')
  await page.getByRole('button', { name: 'Try Demo' }).click()
  await page.getByRole('button', { name: `Launch ${kind} Demo →` }).click()
  await page.waitForURL((url) => url.pathname === '/dashboard')
  await page.getByRole('link', { name: 'Expenses' }).first().click()
  await page.getByRole('heading', { name: 'Expense Ledger' }).waitFor()
}

/** The drawer cash the page's sandbox holds: its stored document with the journal of later changes replayed. */
async function drawerCash(page: Page, mode: 'single' | 'multi'): Promise<number> {
  const stored = await page.evaluate(() => ({ ...localStorage }))
  const storage = new MemoryStorage()
  for (const [key, value] of Object.entries(stored)) storage.setItem(key, value)
  return testSandbox(mode, new Date(), storage).state().drawer_cash
}

async function record(page: Page, fields: { description: string; amount: string; category: string; method: string; branch?: string }): Promise<void> {
  await page.getByRole('button', { name: 'Record Expense' }).click()
  const dialog = page.locator('#expense-form-dialog')
  await dialog.getByLabel('Expense Description').fill(fields.description)
  await dialog.getByLabel('Amount (PKR)').fill(fields.amount)
  await dialog.getByLabel('Category').selectOption(fields.category)
  await dialog.getByLabel('Payment Method').selectOption(fields.method)
  if (fields.branch) await dialog.getByLabel('Branch Allocation').selectOption(fields.branch)
  await page.getByTestId('expense-save').click()
  await page.locator('.flash-banner', { hasText: 'Expense recorded successfully!' }).waitFor()
}

const row = (page: Page, text: string) => page.locator('[data-testid="ledger-row"]', { hasText: text })

describe('expenses in the demo', () => {
  it('single store: a cash expense takes its amount from the drawer, edits and deletions are refused, the export holds the ledger', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Single-Store')
    expect(await page.getByRole('columnheader', { name: 'Branch' }).count()).toBe(0)

    const before = await drawerCash(page, 'single')
    await record(page, { description: 'Generator diesel', amount: '2750', category: 'General Expense', method: 'Cash' })
    expect(await drawerCash(page, 'single')).toBe(before - 2750)
    await record(page, { description: 'Card machine rent', amount: '900', category: 'Shop Maintenance', method: 'Card' })
    expect(await drawerCash(page, 'single')).toBe(before - 2750)
    await row(page, 'Generator diesel').filter({ hasText: localDayText() }).waitFor()
    await row(page, 'Card machine rent').filter({ hasText: 'CARD' }).waitFor()

    await row(page, 'Generator diesel').getByRole('button', { name: 'Edit Expense' }).click()
    await page.locator('#expense-form-dialog').getByLabel('Amount (PKR)').fill('3000')
    await page.getByRole('button', { name: 'Update Expense' }).click()
    await page.getByTestId('expense-form-error').filter({ hasText: 'This action is not available in Demo mode.' }).waitFor()
    expect(await page.locator('#expense-form-dialog').getByLabel('Amount (PKR)').inputValue()).toBe('3000')
    await page.getByRole('button', { name: 'Cancel' }).click()

    page.once('dialog', (prompt) => void prompt.accept())
    await row(page, 'Generator diesel').getByRole('button', { name: 'Delete Expense' }).click()
    await page.locator('.flash-banner', { hasText: 'This action is not available in Demo mode.' }).waitFor()
    await row(page, 'Generator diesel').waitFor()

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export Report' }).click()])
    const rows = parse(await readFile((await download.path())!, 'utf8')) as string[][]
    expect(rows[0]).toEqual(['Date', 'Ref', 'Category', 'Description', 'Amount', 'Method'])
    expect(rows[1]).toEqual([localDayText(), expect.stringMatching(/^EXP-demo_exp_\d+$/), 'Shop Maintenance', 'Card machine rent', '900', 'Card'])
    const total = await page.getByTestId('ledger-total').textContent()
    expect(`(${rows.length - 1})`).toBe(total!.slice(total!.indexOf('(')))

    await page.getByRole('button', { name: /Recurring/ }).click()
    await page.locator('#recurring-dialog').getByText('No recurring expenses scheduled.').waitFor()
  })

  it('multi-branch: the expense is booked to the chosen branch and the ledger shows branches', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Multi-Store')
    await page.getByRole('columnheader', { name: 'Branch' }).waitFor()
    const before = await drawerCash(page, 'multi')
    await record(page, { description: 'Tarsel shutter repair', amount: '4200.50', category: 'Shop Maintenance', method: 'Cash', branch: 'Tarsel Express' })
    await row(page, 'Tarsel shutter repair').filter({ hasText: 'Tarsel Express' }).waitFor()
    expect(Math.round((before - (await drawerCash(page, 'multi'))) * 100)).toBe(420050)
    await page.getByPlaceholder('Search description or reference...').fill('shutter')
    expect(await page.getByTestId('ledger-total').textContent()).toBe('PKR 4,200.50 (1)')
  })
})
