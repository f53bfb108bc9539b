import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startDemoOffline } from './support/demoStart'
import { paisa, sellRice } from './support/demoSale'
import { cashByBranch, chooseBranch } from './support/branchDemo'

/**
 * In the multi-branch demo with no server: a cash sale made at one branch
 * puts its cash in that branch's drawer, as the dashboard's branch comparison
 * shows it, and in no other branch's; the register opened there and a
 * supplier paid from there count and take that drawer's cash, and closing
 * the branch previews what its own drawer holds; the financial accounts
 * report books a khata payment and a supplier payment taken at a branch on
 * that branch's drawer, whose balance moves by what came in less what went out.
 */

const suite = browserSuite()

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

/** Each cash drawer's balance, inflows and outflows of the day on the financial accounts report, in paisa, by branch. */
async function drawerFlows(page: Page): Promise<Record<string, number[]>> {
  await page.getByRole('link', { name: 'Reports' }).first().click()
  await page.getByRole('tab', { name: 'Financial Accounts' }).click()
  await page.getByLabel('Report Branch').selectOption('all')
  await page.getByLabel('Report Period').selectOption('today')
  const table = page.locator('section.dash-card[aria-label*="Financial Accounts Cash Flow Ledger"]')
  await expect.poll(() => table.locator('tbody tr').count()).toBe(4)
  const headers = await table.locator('thead th').allTextContents()
  const column = (label: string) => headers.findIndex((h) => h.trim() === label)
  const cells = await table.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td.textContent ?? '').trim())))
  return Object.fromEntries(
    cells
      .filter((row) => row[column('Type')] === 'Cash on Hand')
      .map((row) => [row[column('Branch')], ['Current Balance', 'Period Inflows', 'Period Outflows'].map((label) => paisa(row[column(label)]))]),
  )
}

describe('the financial accounts report of the multi-branch demo', () => {
  it('books a khata payment and a supplier payment taken at Tarsel Express on Tarsel Express\'s drawer', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await startDemoOffline(page, suite.server.url, 'Multi')
    await chooseBranch(page, 'Tarsel Express')
    const before = await drawerFlows(page)
    expect(Object.keys(before)).toEqual(['Velmora Main Store', 'Tarsel Express', 'Quennet Outlet'])

    await page.locator('aside.main-sidebar').getByRole('link', { name: 'Customers & Khata', exact: true }).first().click()
    await page.locator('.customer-row').first().click()
    await page.locator('.details-actions').getByRole('button', { name: 'Record Payment' }).click()
    const khata = page.locator('#recordPaymentModal')
    await khata.locator('#payment-amount').fill('1000')
    await khata.getByRole('button', { name: 'Record Payment' }).click()
    await khata.waitFor({ state: 'detached' })

    await page.locator('aside.main-sidebar').getByRole('link', { name: 'Suppliers', exact: true }).first().click()
    await page.getByTestId('supplier-row').filter({ hasText: 'Granmoor Agriculture Trading Co.' }).getByRole('button', { name: 'Pay' }).click()
    const dialog = page.locator('#supplier-payment-dialog')
    await dialog.locator('#payment-amount').fill('100')
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()

    const after = await drawerFlows(page)
    const moved = Object.fromEntries(Object.entries(after).map(([name, figures]) => [name, figures.map((figure, i) => figure - before[name][i])]))
    // [balance, in, out]: Tarsel's drawer gained 900, came in 1,000, went out 100; the others did not move.
    expect(moved).toEqual({ 'Velmora Main Store': [0, 0, 0], 'Tarsel Express': [paisa('900'), paisa('1000'), paisa('100')], 'Quennet Outlet': [0, 0, 0] })
  }, 90_000)
})
