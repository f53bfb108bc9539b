import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startMultiBranchDemo } from './support/demoStart'
import { callStore } from './support/layoutPage'

/**
 * The multi-branch demo in Chromium with every request cut off: the branch
 * selector switches the counter's stock and held carts, stock moves between
 * branches through a transfer, and the notifications are read from the bell
 * and dismissed. The chosen branch lives in the page, so the test moves with
 * in-page navigation only.
 */

const suite = browserSuite()
const OIL = 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch'

const words = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim()

async function openDemo(): Promise<{ page: Page; errors: string[] }> {
  const page = await suite.freshPage(1366, { height: 768 })
  await page.route('**/api/v1/**', (route) => route.abort('connectionrefused'))
  const errors: string[] = []
  page.on('pageerror', (error) => errors.push(error.message))
  page.on('dialog', (dialog) => void dialog.accept(dialog.type() === 'prompt' ? '' : undefined))
  await startMultiBranchDemo(page, suite.server.url)
  return { page, errors }
}

/** Moves the router as a link would, keeping the page (and the branch chosen in it). */
async function go(page: Page, path: string): Promise<void> {
  await page.evaluate((target) => {
    history.pushState({}, '', target)
    dispatchEvent(new PopStateEvent('popstate'))
  }, path)
  await page.waitForURL((url) => url.pathname.toLowerCase() === path.toLowerCase())
}

async function chooseBranch(page: Page, name: string): Promise<void> {
  await page.getByTitle('Switch Active Store').click()
  await page.getByRole('option', { name: new RegExp(`^${name}`) }).click()
  await expect.poll(async () => words(await page.getByTestId('branch-label').textContent())).toBe(name)
}

const oilLeft = async (page: Page) => {
  await page.getByTestId('pos-search').fill('canola')
  const badge = page.locator('.product-card', { hasText: OIL }).locator('.stock-badge')
  await badge.waitFor()
  return words(await badge.textContent())
}

describe('the multi-branch demo', () => {
  it('switches the counter between branches and moves stock from one branch to another', async () => {
    const { page, errors } = await openDemo()
    expect(words(await page.getByTestId('branch-label').textContent())).toBe('All Stores')
    await go(page, '/POS')
    await page.locator('.product-card').first().waitFor()
    await expect.poll(() => oilLeft(page)).toBe('390 left')

    // The chosen branch's stock and its own held carts.
    await chooseBranch(page, 'Tarsel Express')
    await expect.poll(() => oilLeft(page)).toBe('97.5 left')
    await page.locator('.product-card', { hasText: OIL }).click()
    await page.locator('#btn-hold-cart').click()
    await expect.poll(async () => words(await page.locator('#btn-held-carts').textContent())).toBe('Held (1)')
    await chooseBranch(page, 'Quennet Outlet')
    await expect.poll(() => oilLeft(page)).toBe('58.5 left')
    expect(words(await page.locator('#btn-held-carts').textContent())).toBe('Held (0)')
    await chooseBranch(page, 'Tarsel Express')
    await expect.poll(async () => words(await page.locator('#btn-held-carts').textContent())).toBe('Held (1)')

    // Ten pouches from the main store to Tarsel Express.
    await go(page, '/transfers')
    const template = page.locator('tr[data-transfer="TRF-2026-001"]')
    await template.waitFor()
    expect((await template.locator('td').allInnerTexts()).map(words).slice(2, 5)).toEqual(['Velmora Main Store Tarsel Express', '2 products', 'In-Transit'])
    await page.getByRole('button', { name: 'New Transfer' }).click()
    const form = page.locator('#transfer-form-dialog')
    await expect.poll(() => form.locator('#transfer-source option:checked').innerText()).toBe('Velmora Main Store (BR-01)')
    await form.locator('#transfer-destination').selectOption({ label: 'Tarsel Express (BR-02)' })
    await form.getByLabel('Product of line 1').selectOption({ label: `${OIL} (Cost: 480)` })
    await form.getByLabel('Quantity of line 1').fill('10')
    await form.getByRole('button', { name: 'Create Draft Transfer' }).click()
    const created = page.locator('tr[data-transfer="TRF-2026-002"]')
    await created.waitFor()
    expect(words(await created.locator('.status-badge').textContent())).toBe('In-Transit')
    await created.getByRole('button', { name: 'Receive' }).click()
    await expect.poll(async () => words(await created.locator('.status-badge').textContent())).toBe('Received')
    expect(words(await page.getByTestId('transfer-message').textContent())).toBe('Transfer received successfully! Stock incremented at destination.')
    // Received is final: the demo refuses to receive it twice.
    await expect.poll(() => created.getByRole('button', { name: 'Receive' }).count()).toBe(0)

    await created.getByRole('button', { name: 'Print Challan' }).click()
    const challan = page.locator('#printable-challan')
    await challan.waitFor()
    expect((await challan.locator('.party').allInnerTexts()).map((text) => words(text).split(' Phone')[0])).toEqual([
      'DISPATCHER (SOURCE): Velmora Main Store 18-B Main Boulevard, Velmora Town, Lahore',
      'RECEIVER (DESTINATION): Tarsel Express Shop 5, Tarsel Market, Canal Road, Lahore',
    ])
    await page.screenshot({ path: '/tmp/inventory-demo-challan.png' })
    await page.locator('#challan-dialog').getByRole('button', { name: 'Close' }).click()
    await page.screenshot({ path: '/tmp/inventory-demo-transfers.png' })

    await go(page, '/POS')
    await expect.poll(() => oilLeft(page)).toBe('107.5 left')
    await chooseBranch(page, 'Main Store')
    await expect.poll(() => oilLeft(page)).toBe('224 left')
    expect(errors).toEqual([])
  })

  it('reads notifications from the bell, marks them all read and keeps a dismissal', async () => {
    const { page } = await openDemo()
    await page.getByTestId('unread-count').getByText('4').waitFor()
    await page.getByRole('button', { name: 'Notifications' }).click()
    const panel = page.getByRole('dialog', { name: 'Notifications & Alerts' })
    await expect.poll(() => panel.getByRole('tab').allInnerTexts()).toEqual(['All (5)', 'Alerts (3)', 'Activity'])
    await page.screenshot({ path: '/tmp/inventory-demo-bell.png' })
    await panel.getByTestId('notification-demo_notif_3').click()
    await page.waitForURL((url) => url.pathname === '/transfers')
    await page.getByTestId('unread-count').getByText('3').waitFor()

    await page.getByRole('button', { name: 'Notifications' }).click()
    await panel.getByRole('button', { name: 'Mark all read' }).click()
    await expect.poll(() => page.getByTestId('unread-count').count()).toBe(0)

    // The bell has no dismiss control of its own; the notifications store dismisses, as its page will.
    await callStore(page, 'notifications', 'dismissNotification', 'demo_notif_1')
    await expect.poll(async () => panel.getByRole('tab').first().innerText()).toBe('All (4)')

    // All of it is the demo's own data: a reload finds the same.
    await page.reload()
    await page.locator('.topbar').waitFor()
    await page.getByRole('button', { name: 'Notifications' }).click()
    await expect.poll(async () => panel.getByRole('tab').allInnerTexts()).toEqual(['All (4)', 'Alerts (0)', 'Activity'])
    await expect.poll(() => page.getByTestId('unread-count').count()).toBe(0)
  })
})
