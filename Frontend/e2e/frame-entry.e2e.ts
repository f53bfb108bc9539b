import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { SEED_EMAILS, SEED_PASSWORD, publicUser } from './fake-server/routes/auth'
import { settled } from './support/settled'

// Start-up, the guard's first navigation and the entry screens, in Chromium
// against the built interface and the fake server on one origin.

describe('start-up and entry screens', () => {
  const suite = browserSuite()
  const freshPage = (width?: number) => suite.freshPage(width)

  /** Writes local storage on the app's origin without starting the interface (a plain file of the origin). */
  async function storeOnOrigin(page: Page, entries: Record<string, string>): Promise<void> {
    await page.goto(suite.server.url + '/favicon.ico')
    await page.evaluate((values) => {
      for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value)
    }, entries)
  }

  function storedSession(role: keyof typeof SEED_EMAILS): Record<string, string> {
    const person = suite.server.db.users.find((u) => u.email === SEED_EMAILS[role])!
    return {
      qivo_token: suite.server.issueToken(person.id),
      qivo_user: JSON.stringify(publicUser(person)),
      qivo_business_id: String(person.business_id),
    }
  }

  const path = (page: Page) => new URL(page.url()).pathname
  const loginRequests = () => suite.server.requestsTo('POST', '/auth/login')

  async function openLogin(page: Page): Promise<void> {
    await page.goto(suite.server.url + '/login')
    await page.getByRole('heading', { name: 'Welcome back' }).waitFor()
  }

  async function signIn(page: Page, email: string, password: string): Promise<void> {
    await page.getByLabel('Email or Phone Number').fill(email)
    await page.getByLabel('Password', { exact: true }).fill(password)
    await page.getByRole('button', { name: 'Sign In' }).click()
  }

  it('opened at /index.html without a session, shows the welcome screen and ends a leftover demo', async () => {
    const page = await freshPage()
    await storeOnOrigin(page, { qivo_demo_mode: 'multi' })
    const fetched: string[] = []
    page.on('request', (request) => fetched.push(request.url()))
    await page.goto(suite.server.url + '/index.html')
    await page.getByRole('heading', { name: 'Welcome to Your Marlune' }).waitFor()
    expect(path(page)).toBe('/welcome')
    await expect.poll(() => page.evaluate(() => localStorage.getItem('qivo_demo_mode'))).toBeNull()
    await page.getByText('System Connected').waitFor()
    // styles, icons and the font are shipped with the interface: nothing comes from another origin
    expect(fetched.filter((url) => !url.startsWith(suite.server.url + '/'))).toEqual([])
    expect(fetched.some((url) => url.endsWith('.woff2'))).toBe(true)
  })

  it('opened at /index.html with a stored salesperson session, lands on the counter', async () => {
    const page = await freshPage()
    await storeOnOrigin(page, storedSession('Salesperson'))
    await page.goto(suite.server.url + '/index.html')
    await page.waitForURL((url) => url.pathname === '/POS')
    // The counter greets its cashier from the stored session.
    await page.locator('[data-screen=PosSaleView] .cashier', { hasText: 'Sana Iqbal' }).waitFor()
  })

  it('signs a salesperson in and lands on the counter', async () => {
    const page = await freshPage()
    await openLogin(page)
    await signIn(page, SEED_EMAILS.Salesperson, SEED_PASSWORD)
    await page.getByText('Sign in successful.').waitFor()
    await page.waitForURL((url) => url.pathname === '/POS')
    await expect.poll(() => page.evaluate(() => localStorage.getItem('qivo_business_id'))).toBe('7')
    const menu = await page.getByTestId('main-menu').innerText()
    expect(menu).toContain('Sales & POS')
    expect(menu).not.toContain('Main Dashboard')
  })

  it('shows the server message for a wrong password and stays', async () => {
    const page = await freshPage()
    await openLogin(page)
    await signIn(page, SEED_EMAILS.Salesperson, 'not the password')
    await page.getByText('Invalid credentials.').waitFor()
    expect(path(page)).toBe('/login')
    await expect.poll(() => page.getByLabel('Email or Phone Number').inputValue()).toBe(SEED_EMAILS.Salesperson)
  })

  it('asks for both fields of an empty form without sending anything', async () => {
    const page = await freshPage()
    await openLogin(page)
    await page.getByRole('button', { name: 'Sign In' }).click()
    await page.getByText('Please enter your email.').waitFor()
    await page.getByText('Please enter your password.').waitFor()
    expect(loginRequests()).toHaveLength(0)
  })

  it('remembers the e-mail for the next sign-in when "Remember me" is ticked', async () => {
    const page = await freshPage()
    await openLogin(page)
    await page.getByLabel('Remember me').check()
    await signIn(page, SEED_EMAILS['Business Owner'], SEED_PASSWORD)
    await page.waitForURL((url) => url.pathname === '/')
    await page.getByTitle('User Account Menu').click()
    await page.getByRole('button', { name: 'Log Out' }).click()
    await page.waitForURL((url) => url.pathname === '/login')
    await page.reload()
    await page.getByRole('heading', { name: 'Welcome back' }).waitFor()
    await expect.poll(() => page.getByLabel('Email or Phone Number').inputValue()).toBe(SEED_EMAILS['Business Owner'])
    await expect.poll(() => page.getByLabel('Remember me').isChecked()).toBe(true)
  })

  it('a logout in one window sends the other window to the login screen', async () => {
    const first = await freshPage()
    await storeOnOrigin(first, storedSession('Business Owner'))
    const second = await first.context().newPage()
    for (const page of [first, second]) {
      await page.goto(suite.server.url + '/sales')
      await page.getByText('Hina Qureshi').waitFor()
    }
    await first.getByTitle('User Account Menu').click()
    await first.getByRole('button', { name: 'Log Out' }).click()
    await first.waitForURL((url) => url.pathname === '/login')
    await second.waitForURL((url) => url.pathname === '/login')
    await expect.poll(() => suite.server.requestsTo('POST', '/auth/logout')).toHaveLength(1)
  })

  it('launches the multi-store demo from the welcome screen', async () => {
    const page = await freshPage()
    await page.goto(suite.server.url + '/welcome')
    await page.getByRole('button', { name: 'Try Demo' }).click()
    await page.getByRole('dialog').getByText('Choose Demonstration Experience').waitFor()
    await page.getByRole('button', { name: 'Launch Multi-Store Demo →' }).click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByText('Demo Administrator').waitFor()
    await expect.poll(() => page.evaluate(() => localStorage.getItem('qivo_demo_mode'))).toBe('multi')
    await page.getByTestId('main-menu').getByText('Main Dashboard').waitFor()
    // demo requests stay in the page: the real server hears nothing of them
    await settled(page, suite.server)
    expect(suite.server.requests.filter((r) => !r.path.startsWith('/health'))).toEqual([])
  })
})
