import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { startSingleStoreDemo } from './support/demoStart'
import { seedDb } from './fake-server/seed'

/**
 * The reorder page in Chromium: against the fake server it lists what to
 * reorder over the chosen window, filters by branch and opens a new purchase
 * from "+ Order"; in the demo, which has no stock intelligence, it shows
 * zeros and empty tables.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = 701

function reorderRow(id: number, name: string, branch: string, onHand: number, out: boolean) {
  return {
    inventory_id: id, product_name: name, sku: `MM-${String(id).padStart(4, '0')}`, unit: 'pcs', branch_name: branch,
    quantity_on_hand: onHand, threshold: 10, deficit: 20 - onHand, formula_explanation: `(10 × 2) − ${onHand} = ${20 - onHand}`,
    estimated_reorder_cost: (20 - onHand) * 1180, is_out_of_stock: out,
  }
}

function intelligence(days: number) {
  const items = [
    reorderRow(1, 'Super Basmati Rice 5 kg', 'Clifton Outlet', 0, true),
    reorderRow(2, 'Gold Danedar Tea 900g', 'Tariq Road', 4, false),
    reorderRow(3, 'Lemon Dishwash Liquid 500ml', 'Gulshan Branch', 3, false),
  ]
  return {
    reorder_analytics: { total_requiring_reorder: 3, critical_count: 1, total_deficit_units: 53, estimated_reorder_value: 62540, items },
    sales_velocity: { days, products_count: 1, rankings: [{ product_id: 2, rank: 1, product_name: 'Gold Danedar Tea 900g', sku: 'MM-0002', unit: 'pcs', total_sold_quantity: 42, daily_velocity: 1.4, transactions_count: 30, total_revenue: 58380 }] },
    dead_stock: { days, dead_stock_count: 0, total_dead_quantity: 0, total_locked_capital: 0, items: [] },
  }
}

const words = (text: string) => text.replace(/\s+/g, ' ').trim()

describe('the reorder page', () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('at %ix%i lists the deficits, filters by branch and orders from a row', async (width, height) => {
    suite.server.db.stock_intelligence = { 7: { 30: intelligence(30), 60: intelligence(60) } }
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER, '/reorder')
    await page.getByRole('heading', { name: 'Smart Reorder' }).waitFor()
    await page.locator('tbody tr').nth(2).waitFor()
    await page.screenshot({ path: `/tmp/inventory-reorder-${width}.png` })

    expect(suite.server.requestsTo('GET', '/inventory').map((r) => r.query)).toEqual(['?intelligence=1&days=30'])
    await page.getByRole('button', { name: '60 Days' }).click()
    await expect.poll(() => suite.server.requestsTo('GET', '/inventory').length).toBe(2)
    // After the click no button of the page keeps the focus for a scanner's Enter (the window's buttons
    // stay on the page, enabled, where Chromium would leave it).
    await expect.poll(() => page.evaluate(() => document.activeElement?.tagName)).not.toBe('BUTTON')

    await page.getByPlaceholder('Search by Product Name, SKU, or Branch...').fill('gulshan')
    expect((await page.locator('tbody tr').allInnerTexts()).map(words)).toEqual([
      expect.stringContaining('Lemon Dishwash Liquid 500ml'),
    ])
    // The row's action stays in view without scrolling the page.
    const order = page.locator('tbody tr').first().getByRole('button', { name: '+ Order' })
    const box = (await order.boundingBox())!
    expect(box.y + box.height).toBeLessThanOrEqual(height)
    expect(box.x + box.width).toBeLessThanOrEqual(width)
    await order.click()
    await page.waitForURL((url) => url.pathname === '/purchase' && url.search === '?new=true')
  })

  it('in the single-store demo shows zeros and empty tables, without any server', async () => {
    const page = await suite.freshPage()
    await page.route('**/api/v1/**', (route) => route.abort('connectionrefused'))
    await startSingleStoreDemo(page, suite.server.url)
    await page.evaluate(() => {
      history.pushState({}, '', '/reorder')
      dispatchEvent(new PopStateEvent('popstate'))
    })
    await page.getByText('No products requiring reorder in this view.').waitFor()
    expect((await page.locator('.section-button').allInnerTexts()).map(words)).toEqual([
      'Smart Reorder & Deficits (0)', 'Sales Velocity Rankings (0)', 'Dead Stock & Frozen Capital (0)',
    ])
    expect((await page.locator('.stat-card-value').allInnerTexts()).map(words)).toEqual(['0', '0', '0', 'PKR 0.00', 'PKR 0.00'])
  })
})
