import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { parse } from 'csv-parse/sync'
import { browserSuite } from './support/browserSuite'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { buildPage } from './support/pageBuild'
import { startFakeServer, type FakeServer } from './fake-server/server'
import type { sandbox_state_probe } from './pages/sandbox-state/main'
import { addDays, localDayText } from '../common/localDay'
import { ledgerCut } from './support/ledgerLayout'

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

// A test-only page that reads a sandbox document as the sandbox does (document and journal of later changes).
const PROBE_DIR = fileURLToPath(new URL('./pages/sandbox-state', import.meta.url))
let probeServer: FakeServer
let probeDir: string
beforeAll(async () => {
  probeDir = await mkdtemp(join(tmpdir(), 'qivo-sandbox-probe-'))
  probeServer = await startFakeServer({ distDir: await buildPage(PROBE_DIR, probeDir) })
})
afterAll(async () => {
  await probeServer?.close()
  await rm(probeDir, { recursive: true, force: true })
})

/** The page's sandbox document as it stands now. */
async function sandboxState(page: Page, mode: 'single' | 'multi'): Promise<sandbox_state_probe> {
  const stored = await page.evaluate(() => ({ ...localStorage }))
  const probe = await page.context().newPage()
  try {
    await probe.goto(probeServer.url + '/index.html')
    await probe.waitForFunction(() => !!window.__sandboxState)
    return await probe.evaluate(([entries, which]) => window.__sandboxState!(entries, which), [stored, mode] as const)
  } finally {
    await probe.close()
  }
}

const drawerCash = async (page: Page, mode: 'single' | 'multi') => (await sandboxState(page, mode)).drawer_cash

async function record(page: Page, fields: { description: string; amount: string; category: string; method: string; branch?: string; date?: string }): Promise<void> {
  await page.getByRole('button', { name: 'Record Expense' }).click()
  const dialog = page.locator('#expense-form-dialog')
  await dialog.getByLabel('Expense Description').fill(fields.description)
  await dialog.getByLabel('Amount (PKR)').fill(fields.amount)
  await dialog.getByLabel('Category').selectOption(fields.category)
  await dialog.getByLabel('Payment Method').selectOption(fields.method)
  if (fields.branch) await dialog.getByLabel('Branch Allocation').selectOption(fields.branch)
  if (fields.date) await dialog.getByLabel('Expense Date').fill(fields.date)
  await page.getByTestId('expense-save').click()
  await page.locator('.flash-banner', { hasText: 'Expense recorded successfully!' }).waitFor()
}

const row = (page: Page, text: string) => page.locator('[data-testid="ledger-row"]', { hasText: text })

describe('expenses in the demo', () => {
  it('single store: a cash expense takes from the drawer when recorded, and the edit moves it again', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Single-Store')
    await expect.poll(() => page.getByRole('columnheader', { name: 'Branch' }).count()).toBe(0)

    const before = await drawerCash(page, 'single')
    await record(page, { description: 'Card machine rent', amount: '900', category: 'Shop Maintenance', method: 'Card' })
    await record(page, { description: 'Generator diesel', amount: '2750', category: 'General Expense', method: 'Cash' })
    await expect.poll(() => drawerCash(page, 'single')).toBe(before - 2750)
    await row(page, 'Generator diesel').filter({ hasText: localDayText() }).waitFor()
    await row(page, 'Card machine rent').filter({ hasText: 'CARD' }).waitFor()

    await row(page, 'Generator diesel').getByRole('button', { name: 'Edit Expense' }).click()
    await page.locator('#expense-form-dialog').getByLabel('Amount (PKR)').fill('3000')
    await page.getByRole('button', { name: 'Update Expense' }).click()
    await page.locator('.flash-banner', { hasText: 'Expense updated successfully!' }).waitFor()
    await row(page, 'Generator diesel').filter({ hasText: 'PKR 3,000' }).waitFor()
    await expect.poll(() => drawerCash(page, 'single')).toBe(before - 3000)
  }, 120_000)

  it('single store: an expense keeps the day the form gives it', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Single-Store')
    const day = addDays(localDayText(), -3)
    await record(page, { description: 'Signboard paint', amount: '650', category: 'Shop Maintenance', method: 'Online', date: day })
    await row(page, 'Signboard paint').filter({ hasText: day }).waitFor()
    expect((await sandboxState(page, 'single')).expenses[0]).toMatchObject({ description: 'Signboard paint', date: day })
  }, 120_000)

  it('single store: a deleted cash expense gives its cash back; the export holds the whole ledger', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Single-Store')
    const before = await drawerCash(page, 'single')
    await record(page, { description: 'Milk for the staff', amount: '480', category: 'General Expense', method: 'Cash' })

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export Report' }).click()])
    const rows = parse(await readFile((await download.path())!, 'utf8')) as string[][]
    expect(rows[0]).toEqual(['Date', 'Ref', 'Category', 'Description', 'Amount', 'Method'])
    expect(rows[1]).toEqual([localDayText(), expect.stringMatching(/^EXP-\d{5}$/), 'General Expense', 'Milk for the staff', '480', 'Cash'])
    const total = await page.getByTestId('ledger-total').textContent()
    expect(`(${rows.length - 1})`).toBe(total!.slice(total!.indexOf('(')))

    page.once('dialog', (prompt) => void prompt.accept())
    await row(page, 'Milk for the staff').getByRole('button', { name: 'Delete Expense' }).click()
    await page.locator('.flash-banner', { hasText: 'Expense deleted successfully.' }).waitFor()
    await row(page, 'Milk for the staff').waitFor({ state: 'detached' })
    await expect.poll(() => drawerCash(page, 'single')).toBe(before)

    await page.getByRole('button', { name: /Recurring/ }).click()
    await page.locator('#recurring-dialog').getByText('No recurring expenses scheduled.').waitFor()
  }, 120_000)

  it('multi-branch: a cash expense is booked to the chosen branch, shown in the branch column, and takes from that branch\'s drawer', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    await startDemo(page, 'Multi-Store')
    await page.getByRole('columnheader', { name: 'Branch' }).waitFor()
    const before = await sandboxState(page, 'multi')
    await record(page, { description: 'Shutter repair', amount: '4200.50', category: 'Shop Maintenance', method: 'Cash', branch: 'Tarsel Express' })
    await page.getByPlaceholder('Search description or reference...').fill('shutter')
    await expect.poll(() => page.getByTestId('ledger-total').textContent()).toBe('PKR 4,200.50 (1)')
    await row(page, 'Shutter repair').filter({ hasText: 'Tarsel Express' }).waitFor()
    const after = await sandboxState(page, 'multi')
    expect(Math.round((before.drawers[2] - after.drawers[2]) * 100)).toBe(420050)
    expect([after.drawers[1], after.drawers[3]]).toEqual([before.drawers[1], before.drawers[3]])
    expect(after.expenses[0]).toMatchObject({ description: 'Shutter repair', branch_id: 2, payment_method: 'Cash', date: localDayText() })
  }, 120_000)
})

describe.each([
  ['Single-Store', 1366, 768],
  ['Single-Store', 1024, 600],
  ['Multi-Store', 1366, 768],
  ['Multi-Store', 1024, 600],
] as const)('the %s demo\'s ledger at %ix%i', (kind, width, height) => {
  it('shows every heading, amount and row action whole, without scrolling sideways', async () => {
    const page = await suite.freshPage(width, { height })
    await startDemo(page, kind)
    await row(page, 'EXP-1').waitFor()
    expect(await page.locator('[data-testid="ledger-row"] .ledger-amount').count()).toBe(8)
    expect(await ledgerCut(page)).toEqual({ cut: [], unseen: [], sideways: false })
  })
})
