import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import { defaultBranches } from './fake-server/routes/branches'

// A new shop signs up, walks the set-up wizard to the dashboard and signs in
// again, in Chromium against the fake server.

describe('sign-up and set-up wizard', () => {
  const suite = browserSuite((server) => (server.db.branches = defaultBranches()))
  const path = (page: Page) => new URL(page.url()).pathname
  const shot = (page: Page, name: string) => page.screenshot({ path: `/tmp/onboarding-${name}.png` })

  async function continueTo(page: Page, button: string, nextPath: string): Promise<void> {
    await page.getByRole('button', { name: button }).click()
    await page.waitForURL((url) => url.pathname === nextPath)
  }

  it.each([1366, 1024])('registers a business, sets it up and signs in again (%i wide)', async (width) => {
    // A business just registered has no branch until its set-up names its main store.
    suite.server.db.branches = defaultBranches().map((branch) => ({ ...branch, business_id: MARLUNE_BUSINESS_ID }))
    const page = await suite.freshPage(width, { height: width === 1024 ? 600 : 768 })
    const errors: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text())
    })
    const email = `owner${width}@noor.pk`
    await page.goto(suite.server.url + '/register')
    await page.getByRole('heading', { name: 'Create My Business' }).waitFor()

    await page.getByRole('button', { name: 'Create Account' }).click()
    await page.getByText('You must accept the terms').waitFor()
    expect(suite.server.requestsTo('POST', '/auth/register')).toHaveLength(0)
    await page.getByLabel('Business Name').fill('Noor Kiryana')
    await page.getByLabel('Your Name').fill('Ahmed Raza')
    await page.getByLabel('Email').fill(email)
    await page.getByLabel('Password', { exact: true }).fill('Kiryana#2026')
    await page.getByLabel('Confirm Pass').fill('Kiryana#2026')
    await page.getByLabel(/I agree to the/).check()
    if (width === 1366) await shot(page, 'register')
    await continueTo(page, 'Create Account', '/businesssetup1')

    await expect.poll(() => page.getByLabel('Business Name').inputValue()).toBe('Noor Kiryana')
    await page.getByLabel('Business Type').selectOption('Pharmacy')
    await page.getByLabel('Street Address').fill('Shop 3, Hussain Agahi')
    await page.getByLabel('City').fill('Multan')
    await shot(page, `business-${width}`)
    await continueTo(page, 'Continue to Store Setup', '/mainstoresetup')

    await expect.poll(() => page.getByLabel('Store / Branch Name').inputValue()).toBe('Noor Kiryana Main')
    await page.getByLabel('Branch Code').fill('')
    await page.getByRole('button', { name: 'Continue to Preferences' }).click()
    await page.getByText('Branch code is required').waitFor()
    await page.getByLabel('Branch Code').fill('NK1')
    await shot(page, `store-${width}`)
    await continueTo(page, 'Continue to Preferences', '/preferences')

    await expect.poll(() => page.getByLabel('Receipt Header / Title').inputValue()).toBe('Noor Kiryana')
    await page.getByLabel('Tax / NTN Registration Number').fill('1234567-8')
    await shot(page, `preferences-${width}`)
    await continueTo(page, 'Continue to Review', '/completereview')

    await page.getByText('Shop 3, Hussain Agahi, Multan').waitFor()
    await page.getByText('NK1', { exact: true }).waitFor()
    await shot(page, `review-${width}`)
    const complete = page.getByRole('button', { name: 'Complete Business Setup' })
    await expect.poll(() => complete.isDisabled()).toBe(true)
    await page.getByLabel('I have reviewed all the setup information and confirm it is accurate.').check()
    await complete.click()
    await page.getByText('Business onboarding completed successfully!').waitFor()
    await page.waitForURL((url) => url.pathname === '/' || url.pathname === '/dashboard')

    // Done once, the first page no longer opens.
    await page.goto(suite.server.url + '/businesssetup1')
    await page.waitForURL((url) => url.pathname === '/' || url.pathname === '/dashboard')

    await page.getByTitle('User Account Menu').click()
    await page.getByRole('button', { name: 'Log Out' }).click()
    await page.waitForURL((url) => url.pathname === '/login')
    await page.getByLabel('Email or Phone Number').fill(email)
    await page.getByLabel('Password', { exact: true }).fill('Kiryana#2026')
    await page.getByRole('button', { name: 'Sign In' }).click()
    await page.waitForURL((url) => url.pathname !== '/login')
    const business = suite.server.db.users.find((u) => u.email === email)!.business_id
    await expect.poll(() => page.evaluate(() => localStorage.getItem('qivo_business_id'))).toBe(String(business))
    expect(path(page)).not.toBe('/login')
    expect(errors).toEqual([])
  })
})
