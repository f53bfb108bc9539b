import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'

// The offline sync page against the fake server: a sale made offline at the
// counter is counted and listed here, and "Sync Now" sends it once the
// connection is back.

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const suite = browserSuite()

const pending = (page: Page) => page.getByTestId('sync-page-pending')
const figures = (page: Page) => page.getByTestId('sync-figures').locator('.stat-card-value').allInnerTexts()
const eventually = <T>(read: () => T) => expect.poll(read, { timeout: 30_000 })

describe('the offline sync page', () => {
  it('counts a sale made offline and sends it with Sync Now', async () => {
    Object.assign(suite.server.db, counterCatalogue(MARLUNE_BUSINESS_ID))
    const page = await suite.freshPage()
    const context = page.context()
    await storeSession(context, suite.server, OWNER)
    // Both screens are opened once online, so that their code is loaded before the connection goes.
    await page.goto(suite.server.url + '/settings?tab=sync')
    await page.getByRole('heading', { name: 'Offline & Sync Center' }).waitFor()
    await eventually(() => pending(page).innerText()).toBe('0')
    await page.getByText('Nothing waiting').waitFor()
    await page.getByRole('link', { name: 'Sales & POS' }).first().click()
    await page.locator('.product-card', { hasText: 'Gold Danedar Tea' }).click()

    await context.setOffline(true)
    await page.getByTestId('badge-offline').waitFor()
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()
    await page.getByRole('button', { name: 'Start New Sale' }).click()

    await page.goBack()
    await page.getByRole('heading', { name: 'Offline & Sync Center' }).waitFor()
    await eventually(() => pending(page).innerText()).toBe('1')
    await expect.poll(() => page.getByTestId('sync-page-state').innerText()).toContain('Offline')
    await expect.poll(() => page.getByTestId('sync-page-now').isDisabled()).toBe(true)
    await expect.poll(() => page.getByTestId('sync-progress-line').innerText()).toBe('Waiting for connection... 1 Transactions pending')
    const row = page.getByTestId('sync-row')
    await expect.poll(() => row.count()).toBe(1)
    await expect.poll(() => row.innerText()).toMatch(/Sale\s+PKR 1,529(\.00)?\s+\d{1,2}:\d{2}\s*[AP]M\s+Pending/)
    await expect.poll(() => figures(page)).toEqual(['1', '0', '0', '0'])

    // Back online, the server is briefly unavailable: the automatic replay fails and the sale stays counted.
    suite.server.override('POST', '/sync/bulk-transactions', () => ({ status: 503, body: { message: 'Service temporarily unavailable.' } }))
    await context.setOffline(false)
    await eventually(() => suite.server.requestsTo('POST', '/sync/bulk-transactions').length).toBeGreaterThan(0)
    await eventually(() => page.getByTestId('sync-page-now').isEnabled()).toBe(true)
    await expect.poll(() => pending(page).innerText()).toBe('1')
    expect(suite.server.db.sales ?? []).toEqual([])

    suite.server.clearOverrides()
    await page.getByTestId('sync-page-now').click()
    await eventually(() => pending(page).innerText()).toBe('0')
    expect(suite.server.db.sales).toEqual([expect.objectContaining({ total: 1529, payment_method: 'Cash' })])
    await page.getByText('Nothing waiting').waitFor()
    await eventually(() => figures(page)).toEqual(['0', '1', '0', '0'])
    await expect.poll(() => page.getByTestId('sync-page-state').innerText()).toContain('Online')
  })
})
