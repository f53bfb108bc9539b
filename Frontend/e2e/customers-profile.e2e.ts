import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn, routeTo } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { cutOffServer, startMultiBranchDemo, startSingleStoreDemo } from './support/demoStart'
import { seedCustomers, squeeze, textOf } from './support/customerPages'

/**
 * The customer profile page against the fake server and in both demos: the
 * customer the address names, with the figures and the ledger of the shop's
 * own books, newest entry first; "Record Payment" lands on the customers page
 * with the payment dialog open for that customer.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

/** The profile's ledger rows as their cells' texts, and the totals row. */
async function profileLedger(page: Page): Promise<{ rows: string[][]; totals: string[] }> {
  const table = page.locator('.profile-ledger table')
  const rows = await table.locator('tbody tr').evaluateAll((trs) =>
    trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td.textContent ?? '').replace(/\s+/g, ' ').trim())),
  )
  const totals = await table.locator('tfoot th').allTextContents()
  return { rows, totals: totals.map(squeeze) }
}

/** A figure card's figure and the line under it ("Dr" while the customer owes). */
/** "187,940.5" in paisa, so that sums compare exactly. */
const paisa = (shown: string) => Math.round(Number(shown.replace(/,/g, '')) * 100)

const cardValue = async (page: Page, label: string) => {
  const card = page.locator('.profile-figures .stat-card', { has: page.locator('.stat-card-label', { hasText: label }) })
  return squeeze(await card.locator('.stat-card-value, .stat-card-sub').allTextContents().then((parts) => parts.join(' ')))
}

async function recordPaymentFromProfile(page: Page): Promise<string> {
  await page.locator('.profile-actions').getByRole('link', { name: 'Record Payment' }).click()
  const dialog = page.locator('#recordPaymentModal')
  await dialog.waitFor()
  return dialog.locator('#payment-amount').inputValue()
}

describe('customer profile against the server', () => {
  it('shows the named customer from the shop\'s books and leads to the payment dialog for them', async () => {
    seedCustomers(suite.server)
    const page = await suite.freshPage(1366, { height: 768 })
    await openSignedIn(page, suite.server, OWNER_ID, '/profilecustomer?id=7')
    await page.locator('.profile-ledger tfoot').waitFor()

    await expect.poll(() => textOf(page, '.profile-name')).toBe('Zainab Bibi')
    await expect.poll(() => textOf(page, '.breadcrumb-item.active')).toBe('Zainab Bibi')
    await expect.poll(() => textOf(page, '.profile-box.danger strong')).toBe('Rs 1,750.5')
    await expect.poll(() => cardValue(page, 'Total Purchases')).toBe('Rs 48,500')
    await expect.poll(() => cardValue(page, 'Total Paid')).toBe('Rs 500')
    await expect.poll(() => cardValue(page, 'Current Balance')).toBe('Rs 1,750.5 Dr')
    const ledger = await profileLedger(page)
    expect(ledger.rows.map((cells) => cells.slice(2))).toEqual([
      ['-', '500', '1,750.5'],
      ['2,250.5', '-', '2,250.5'],
    ])
    expect(ledger.rows[0][1]).toContain('Payment Received')
    expect(ledger.totals).toEqual(['Totals (Period):', '2,250.5', '500', '1,750.5'])
    expect(suite.server.requestsTo('GET', '/customers/7/ledger')).toHaveLength(1)

    expect(await recordPaymentFromProfile(page)).toBe('1750.5')
    await expect.poll(() => page.locator('#payment-customer').inputValue()).toBe('7')
  })

  it('keeps its buttons in view at 1024x600 and asks nothing for a customer the shop does not have', async () => {
    seedCustomers(suite.server)
    const page = await suite.freshPage(1024, { height: 600 })
    await openSignedIn(page, suite.server, OWNER_ID, '/profilecustomer?id=7')
    await page.locator('.profile-ledger tfoot').waitFor()
    for (const name of ['Edit Customer', 'New Sale', 'Record Payment']) {
      const box = (await page.locator('.profile-actions').getByRole('link', { name }).boundingBox())!
      expect(box.y + box.height).toBeLessThanOrEqual(600)
      expect(box.x + box.width).toBeLessThanOrEqual(1024)
    }

    suite.server.requests.length = 0
    await routeTo(page, '/customer?tab=customers')
    await page.getByTestId('customer-list').waitFor()
    await routeTo(page, '/profilecustomer?id=..%2F7')
    await page.getByText('No customer chosen').waitFor()
    expect(suite.server.requests.filter((r) => r.path.startsWith('/customers/')).map((r) => `${r.method} ${r.path}`)).toEqual([])
  })
})

describe.each(['single', 'multi'] as const)('customer profile in the %s demo', (mode) => {
  it('shows the sandbox customer and its khata, and leads to the payment dialog', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    const reached = await cutOffServer(page)
    await (mode === 'single' ? startSingleStoreDemo : startMultiBranchDemo)(page, suite.server.url)
    await routeTo(page, '/profilecustomer?id=1')
    await page.locator('.profile-ledger tfoot').waitFor()

    await expect.poll(() => textOf(page, '.profile-name')).toBe('Imran Siddiqui')
    await expect.poll(() => cardValue(page, 'Current Balance')).toBe('Rs 3,500 Dr')
    const ledger = await profileLedger(page)
    expect(ledger.rows.at(-1)!.slice(2)).toEqual(['3,500', '-', '3,500'])
    // Newest first down to the opening balance; the sandbox's generated khata sales and instalments sum exactly to the last balance.
    expect(ledger.rows.at(-1)!.slice(1)).toEqual(['Opening BalancePre-existing customer account opening balance', '3,500', '-', '3,500'])
    expect(ledger.rows[0][4]).toBe(ledger.totals[3])
    const [debit, credit, balance] = ledger.totals.slice(1).map(paisa)
    expect(debit - credit).toBe(balance)
    expect(await recordPaymentFromProfile(page)).toBe('3500')
    // Only the connection check leaves the sandbox (and finds no server).
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  })
})
