import { expect } from 'vitest'
import type { Page } from 'playwright-core'
import type { BrowserSuite } from './browserSuite'

/**
 * The sales history in a demo started from the welcome screen, with every
 * request to a server cut off: it lists the sandbox's generated sales,
 * reprints one, and a return is refused with the sandbox's message while the
 * dialog keeps what was entered.
 */

const eventually = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000 })

type demo_start = (page: Page, origin: string) => Promise<void>

async function openDemoHistory(suite: BrowserSuite, start: demo_start, width: number, height: number): Promise<{ page: Page; reached: string[] }> {
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  await start(page, suite.server.url)
  await page.getByRole('link', { name: 'Sales History' }).first().click()
  await page.waitForURL((url) => url.pathname === '/sales')
  await page.getByTestId('sale-row').first().waitFor()
  return { page, reached }
}

export async function demoHistoryRefusesReturns(suite: BrowserSuite, start: demo_start, width: number, height: number): Promise<void> {
  const { page, reached } = await openDemoHistory(suite, start, width, height)
  // Below the demo's banner the screen still ends at the window's bottom: the pager is in view without scrolling the page.
  await eventually(() => page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)
  const count = Number((await page.getByTestId('sales-count').textContent())!.replace(/\D/g, ''))
  expect(count).toBeGreaterThan(500)
  expect((await page.locator('.data-pager-summary').textContent())!.trim()).toBe(`Showing 1 to 50 of ${count} sales`)
  const first = await page.locator('[data-testid="sale-row"] .invoice').first().textContent()
  expect(first).toMatch(/^INV-\d{6}-\d{4}$/)

  // Today's sales in the sandbox are today's in the shop's calendar.
  await page.getByLabel('Period').selectOption('today')
  const today = await page.evaluate(() => new Date().toLocaleDateString('en-PK', { year: 'numeric', month: 'short', day: 'numeric' }))
  const days = await page.locator('[data-testid="sale-row"] td:nth-child(2)').allTextContents()
  expect(new Set(days)).toEqual(new Set(days.length ? [today] : []))
  await page.getByLabel('Period').selectOption('all')

  await page.getByPlaceholder('Search Invoice #, barcode, or customer...').fill(first!)
  await eventually(() => page.locator('[data-testid="sale-row"] .invoice').allTextContents()).toEqual([first])
  const row = page.getByTestId('sale-row')
  await row.getByRole('button', { name: 'Reprint' }).click()
  const slip = page.locator('#reprintDialog #reprintSlipArea')
  await expect.poll(() => slip.textContent()).toContain(`Inv: ${first}`)
  // The demo's shop keeps no address or phone: its name alone heads the slip.
  await expect.poll(() => slip.locator('.slip-head > div').allTextContents()).toEqual([expect.stringMatching(/^SARVENDI /)])
  await expect.poll(() => slip.textContent()).toContain('Exchange within 3 days with original invoice.')
  await page.locator('#reprintDialog').getByRole('button', { name: 'Close', exact: true }).last().click()

  await row.getByRole('button', { name: 'Return' }).click()
  const dialog = page.locator('#returnDialog')
  await dialog.getByTestId('return-line').first().getByRole('button', { name: /^More / }).click()
  await dialog.getByLabel('Return Reason').fill('Customer changed mind')
  const alerts: string[] = []
  page.on('dialog', (d) => {
    alerts.push(d.message())
    void d.accept()
  })
  await dialog.getByRole('button', { name: 'Confirm Return' }).click()
  await eventually(async () => alerts).toEqual(['This action is not available in Demo mode.'])
  await expect.poll(() => dialog.getByLabel('Return Reason').inputValue()).toBe('Customer changed mind')
  await expect.poll(() => dialog.getByRole('button', { name: 'Confirm Return' }).isEnabled()).toBe(true)
  await expect.poll(() => dialog.getByTestId('refund-pending').count()).toBe(0)

  // Nothing left the page but the welcome screen's health probe.
  expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
}
