import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { fakeCustomer, type FakeCustomer } from './fake-server/routes/customers'
import { card, seedCustomers, textOf } from './support/customerPages'
import { settled } from './support/settled'

/**
 * The customer list in Chromium against the fake server: adding a customer
 * (a refused duplicate keeps the dialog as typed), the figures, deep links
 * that name a customer, the page at the small window size, and the screen
 * embedded in another, whose dialogs leave the host undimmed and clickable.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

async function openList(path = '/customer', width = 1366, height = 768, shown = 'customer-list'): Promise<Page> {
  const page = await suite.freshPage(width, { height })
  await openSignedIn(page, suite.server, OWNER_ID, path)
  await page.getByTestId(shown).waitFor()
  return page
}

const rowNames = (page: Page) => page.locator('.customer-row .who-name').allTextContents()
const customers = () => suite.server.db.customers as FakeCustomer[]

describe('customer list against the server', () => {
  it('adds a customer; a duplicate phone is refused under its field and keeps everything typed', async () => {
    seedCustomers(suite.server)
    const page = await openList()
    expect(page.url()).toBe(`${suite.server.url}/customer?tab=customers`)
    await expect.poll(() => card(page, 'card-outstanding')).toEqual(['Total Outstanding', 'PKR 1,750.5', 'Across 1 accounts'])

    await page.getByRole('button', { name: 'Add Customer' }).click()
    const dialog = page.locator('#addCustomerModal')
    await dialog.getByLabel('Customer Name *').fill('Sana Iqbal')
    await dialog.getByLabel('Phone *').fill('0300-1234567')
    await dialog.getByLabel('Customer Type').selectOption('business')
    await dialog.getByLabel('Address').fill('Shop 9, Liberty Market')
    await dialog.getByLabel('Credit Limit (PKR)').fill('15000')
    await dialog.getByLabel('Opening Balance (PKR)').fill('1200.5')
    await dialog.getByRole('button', { name: 'Save Customer' }).click()

    await dialog.locator('.invalid-feedback').waitFor()
    await expect.poll(() => dialog.locator('.invalid-feedback').textContent()).toBe('The phone has already been taken.')
    await expect.poll(() => dialog.getByLabel('Customer Name *').inputValue()).toBe('Sana Iqbal')
    await expect.poll(() => dialog.getByLabel('Address').inputValue()).toBe('Shop 9, Liberty Market')
    await expect.poll(() => dialog.getByLabel('Opening Balance (PKR)').inputValue()).toBe('1200.5')
    expect(customers()).toHaveLength(3)

    await dialog.getByLabel('Phone *').fill('0311-2223334')
    await dialog.getByRole('button', { name: 'Save Customer' }).click()
    await dialog.waitFor({ state: 'detached' })
    expect(customers().at(-1)).toMatchObject({ name: 'Sana Iqbal', phone: '0311-2223334', type: 'business', credit_limit: 15000, current_balance: 1200.5 })
    expect((await rowNames(page))[0]).toBe('Sana Iqbal')
    await expect.poll(() => card(page, 'card-total')).toEqual(['Total Customers', '4', '↗ +1 this month'])
    await expect.poll(() => card(page, 'card-outstanding')).toEqual(['Total Outstanding', 'PKR 2,951', 'Across 2 accounts'])

    // Searching by a part of the number finds the new customer; the type filter agrees.
    await page.getByPlaceholder('Search customer by name or phone number...').fill('2223')
    await expect.poll(() => rowNames(page)).toEqual(['Sana Iqbal'])
    await page.getByLabel('Customer Type').selectOption('regular')
    await expect.poll(() => page.locator('.customer-table tbody').textContent()).toContain('No customers found.')
  })

  it('opens the account a deep link names, and shows the list for an id the shop does not have', async () => {
    seedCustomers(suite.server)
    const page = await openList('/customer?customer_id=7', 1366, 768, 'customer-account')
    await expect.poll(() => textOf(page, '.account-number')).toBe('Customer Account #7')
    // The heading can show before the ledger is asked for: wait for it, then check it was asked once.
    await expect.poll(() => suite.server.requestsTo('GET', '/customers/7/ledger')).toHaveLength(1)
    await settled(page, suite.server)
    expect(suite.server.requestsTo('GET', '/customers/7/ledger')).toHaveLength(1)
    await page.getByRole('button', { name: 'Back to All Customers' }).click()
    await page.getByTestId('customer-list').waitFor()
    expect(page.url()).toBe(`${suite.server.url}/customer?tab=customers`)

    suite.server.requests.length = 0
    const other = await openList('/customer?tab=customers&customer_id=..%2F..%2Fauth%2Flogout')
    await expect.poll(() => rowNames(other)).toHaveLength(3)
    await settled(other, suite.server)
    expect(suite.server.requests.filter((r) => r.path.startsWith('/customers')).map((r) => `${r.method} ${r.path}`)).toEqual(['GET /customers'])
  })

  it('fits the window at 1024x600 and a scan does not press the focused delete button', async () => {
    suite.server.db.customers = Array.from({ length: 23 }, (_, i) =>
      fakeCustomer({ id: i + 1, name: `Customer ${i + 1}`, phone: `0300-${1000000 + i}`, current_balance: i % 2 ? 100 * i : 0 }),
    )
    const page = await openList('/customer', 1024, 600)
    await expect.poll(() => page.evaluate(() => document.scrollingElement!.scrollHeight <= innerHeight)).toBe(true)
    for (const target of [
      page.getByRole('button', { name: 'Add Customer' }),
      page.getByRole('button', { name: 'Next' }),
      page.locator('.customer-row').first().getByRole('button', { name: 'Delete Customer' }),
    ]) {
      const box = (await target.boundingBox())!
      expect(box.y + box.height).toBeLessThanOrEqual(600)
      expect(box.x + box.width).toBeLessThanOrEqual(1024)
    }

    await page.getByRole('button', { name: '3', exact: true }).click()
    await expect.poll(() => textOf(page, '.data-pager-summary')).toBe('Showing 21 to 23 of 23 results')

    const questions: string[] = []
    page.on('dialog', (question) => {
      questions.push(question.message())
      void question.dismiss()
    })
    const remove = page.locator('.customer-row').first().getByRole('button', { name: 'Delete Customer' })
    await remove.click()
    expect(questions).toEqual(['Are you sure you want to delete this customer?'])
    // The dismissed question leaves the focus on the button; a scanned code ends with Enter.
    await page.keyboard.type('8964000111222')
    await page.keyboard.press('Enter')
    await settled(page, suite.server)
    expect(questions).toHaveLength(1)
    expect(customers()).toHaveLength(23)
  })
})

/**
 * Shows the customers screen inside another: a page of the frame whose
 * screen is the customers screen embedded for a payment, as a host screen
 * would place it.
 */
async function openEmbedded(page: Page): Promise<void> {
  await page.evaluate(async () => {
    const app = (document.querySelector('#app') as unknown as { __vue_app__: any }).__vue_app__
    const router = app.config.globalProperties.$router
    const customers = router.getRoutes().find((r: { path: string }) => r.path === '/customer')
    router.addRoute({ path: '/host-with-payment', component: customers.components.default, props: { isModal: true, modalPage: 'payment' }, meta: customers.meta })
    await router.push('/host-with-payment')
  })
  await page.locator('#recordPaymentModal').waitFor()
}

describe('the customers screen embedded in another', () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('at %ix%i opens its dialog over the host without dimming it, and the host still answers clicks', async (width, height) => {
    seedCustomers(suite.server)
    const page = await openList('/dashboard', width, height, 'dashboard-cards')
    await settled(page, suite.server)
    // A light part of the frame beside the dialog: a backdrop would grey it.
    const bell = (await page.getByRole('button', { name: 'Notifications' }).boundingBox())!
    const before = await page.screenshot({ clip: bell })
    await openEmbedded(page)
    expect(Buffer.compare(await page.screenshot({ clip: bell }), before)).toBe(0)
    // A point of the menu is the menu itself, not a layer over it, and a click there reaches it.
    const link = page.getByRole('link', { name: 'Sales History' }).first()
    const box = (await link.boundingBox())!
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('a')?.textContent?.trim(), [box.x + box.width / 2, box.y + box.height / 2])
    expect(hit).toBe('Sales History')
    expect(await page.locator('.app-dialog-backdrop').count()).toBe(0)
    const dialog = page.locator('#recordPaymentModal')
    expect(await dialog.getByRole('button', { name: 'Record Payment' }).isVisible()).toBe(true)
    await link.click()
    await page.waitForURL((url) => url.pathname === '/sales')
  })
})
