import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startDemoOffline } from './support/demoStart'
import { paisa, sellRice } from './support/demoSale'

/**
 * In the multi-branch demo with no server: a cash sale made at one branch
 * puts its cash in that branch's drawer, as the dashboard's branch comparison
 * shows it, and in no other branch's; the register opened there and a
 * supplier paid from there count and take that drawer's cash, and closing
 * the branch previews what its own drawer holds.
 */

const suite = browserSuite()

/** Each branch's cash position on the dashboard of the whole chain, by branch name. */
async function cashByBranch(page: Page): Promise<Record<string, number>> {
  await page.getByRole('link', { name: 'Main Dashboard' }).first().click()
  await page.getByLabel('Dashboard Branch').selectOption('all')
  const rows = page.getByTestId('branch-comparison').locator('tbody tr')
  await expect.poll(() => rows.count()).toBe(3)
  const cells = await rows.evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td.textContent ?? '').trim())))
  return Object.fromEntries(cells.map((row) => [row[0], paisa(row[row.length - 1])]))
}

async function chooseBranch(page: Page, name: string): Promise<void> {
  await page.getByTitle('Switch Active Store').click()
  await page.getByRole('listbox', { name: 'Select Store / Branch' }).getByRole('option', { name: new RegExp(name) }).click()
  await expect.poll(() => page.getByTestId('branch-label').textContent()).toContain(name)
}

describe('a cash sale in the multi-branch demo', () => {
  it('goes into the drawer of the branch that sold, and no other', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await startDemoOffline(page, suite.server.url, 'Multi')
    const before = await cashByBranch(page)
    expect(Object.keys(before)).toEqual(['Velmora Main Store', 'Tarsel Express', 'Quennet Outlet'])

    await chooseBranch(page, 'Tarsel Express')
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    const total = await sellRice(page, 'Cash')

    const after = await cashByBranch(page)
    expect(after).toEqual({ ...before, 'Tarsel Express': before['Tarsel Express'] + total })
  })
})

describe('the register and a supplier payment at a branch of the multi-branch demo', () => {
  it('count and pay out that branch\'s drawer, which the branch\'s closing preview shows', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await startDemoOffline(page, suite.server.url, 'Multi')
    const before = await cashByBranch(page)

    await chooseBranch(page, 'Tarsel Express')
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    await page.locator('#btn-day-open').click()
    await page.locator('#input-day-open-float').fill('3000')
    await page.locator('#btn-confirm-day-open').click()
    await page.locator('#btn-day-close').waitFor()

    await page.locator('aside.main-sidebar').getByRole('link', { name: 'Suppliers', exact: true }).first().click()
    const granmoor = page.getByTestId('supplier-row').filter({ hasText: 'Granmoor Agriculture Trading Co.' })
    await granmoor.getByRole('button', { name: 'Pay' }).click()
    const dialog = page.locator('#supplier-payment-dialog')
    // The cash account the payment comes out of is this branch's drawer.
    await expect.poll(() => dialog.locator('#payment-account option').nth(1).innerText()).toBe('Main Cash Drawer (Bal: PKR 3,000)')
    await dialog.locator('#payment-amount').fill('1000')
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()

    const after = await cashByBranch(page)
    expect(after).toEqual({ ...before, 'Tarsel Express': paisa('2000') })

    // A transfer is under way to Tarsel Express: its deactivation offers the consolidation, whose preview shows its drawer.
    await page.goto(`${suite.server.url}/settings?tab=users`)
    await page.getByRole('link', { name: 'Branches', exact: true }).click()
    const tarsel = page.locator('.branch-card', { hasText: 'Tarsel Express' })
    await tarsel.getByRole('button', { name: 'Deactivate branch' }).click()
    await page.getByRole('button', { name: 'Confirm Deactivation' }).click()
    await page.getByRole('button', { name: '1-Click Consolidate & Return to Single Store' }).click()
    const preview = page.locator('#consolidateDialog')
    const rowOf = (label: string) => preview.locator('.consolidation-row', { hasText: label })
    await expect.poll(() => rowOf('Cash Drawer Balance:').locator('span').nth(1).innerText()).toBe('PKR 2,000')
    expect(await rowOf('Cash Register Session:').locator('span').nth(1).innerText()).toBe('Open Session')
  }, 90_000)
})
