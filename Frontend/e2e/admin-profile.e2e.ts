import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo } from './support/demoStart'
import { seedDb } from './fake-server/seed'
import { SEED_PASSWORD, seedUsers } from './fake-server/routes/auth'

/**
 * The account screen in Chromium: against the fake REST server a user
 * changes the password and signs in with the new one (the old one is
 * refused); in the multi-branch demo, with no server at all, the profile and
 * the password are saved through the sandbox.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const SHOTS = process.env.ADMIN_SCREENSHOTS

async function signIn(page: Page, email: string, password: string): Promise<void> {
  await page.goto(suite.server.url + '/login')
  await page.getByLabel('Email or Phone Number').fill(email)
  await page.getByLabel('Password', { exact: true }).fill(password)
  await page.getByRole('button', { name: 'Sign In' }).click()
}

describe('account security against the server', () => {
  it('changes the password and signs in with the new one', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await signIn(page, OWNER.email, SEED_PASSWORD)
    await page.waitForURL((url) => url.pathname !== '/login')
    await page.goto(`${suite.server.url}/settings?tab=account-security`)
    await page.getByLabel('Current Password', { exact: true }).fill(SEED_PASSWORD)
    await page.getByLabel('New Password', { exact: true }).fill('Clifton2026')
    await page.getByLabel('Confirm New Password', { exact: true }).fill('Clifton2026')
    await expect.poll(() => page.getByTestId('password-strength').textContent()).toBe('Password strength: Strong & Secure')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/security-1366.png` })
    await page.getByRole('button', { name: 'Update Password' }).click()
    await page.getByText('Password changed successfully.').waitFor()
    await expect.poll(() => page.getByLabel('Current Password', { exact: true }).inputValue()).toBe('')

    const next = await suite.freshPage(1024, { height: 600 })
    next.setDefaultTimeout(15_000)
    await signIn(next, OWNER.email, SEED_PASSWORD)
    await next.getByText('Invalid credentials.').waitFor()
    await signIn(next, OWNER.email, 'Clifton2026')
    await next.waitForURL((url) => url.pathname !== '/login')
    await next.goto(`${suite.server.url}/settings?tab=profile`)
    await expect.poll(() => next.getByLabel('Email Address').inputValue()).toBe(OWNER.email)
    if (SHOTS) await next.screenshot({ path: `${SHOTS}/profile-1024.png` })
  }, 60_000)
})

describe('account screen in the multi-branch demo', () => {
  it('saves the profile and a password change through the sandbox', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    page.setDefaultTimeout(15_000)
    const reached = await cutOffServer(page)
    await startMultiBranchDemo(page, suite.server.url)
    await page.goto(`${suite.server.url}/settings?tab=profile`)
    await expect.poll(() => page.getByLabel('Designated Role').inputValue()).toBe('Business Owner (Demo)')
    // The form is taller than the window, yet its buttons are in view without scrolling the page.
    for (const name of ['Save Profile Changes', 'Cancel']) {
      const button = (await page.getByRole('button', { name, exact: true }).boundingBox())!
      expect(button.y + button.height, name).toBeLessThanOrEqual(600)
    }
    // The demo keeps no e-mail for its administrator, and none is made up.
    await expect.poll(() => page.getByLabel('Email Address').inputValue()).toBe('')
    await page.getByLabel('Email Address').fill('owner@sarvendi.pk')
    await page.getByLabel('Phone Number').fill('0333-4445556')
    await page.getByRole('button', { name: 'Save Profile Changes' }).click()
    await page.getByText('Profile updated successfully in demo sandbox.').waitFor()
    await page.getByRole('button', { name: 'Security & Password' }).first().click()
    await page.waitForURL((url) => url.searchParams.get('tab') === 'account-security')
    await page.getByLabel('Current Password', { exact: true }).fill('anything1')
    await page.getByLabel('New Password', { exact: true }).fill('abcdefg1')
    await page.getByLabel('Confirm New Password', { exact: true }).fill('abcdefg1')
    await expect.poll(() => page.getByTestId('password-strength').textContent()).toBe('Password strength: Good')
    await page.getByRole('button', { name: 'Update Password' }).click()
    await page.getByText('Password updated successfully in demo sandbox.').waitFor()
    expect(reached.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
  }, 90_000)
})
