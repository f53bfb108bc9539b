import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { launchBrowser, newPage, startAppServer } from './support/browser'
import type { FakeServer } from './fake-server/server'
import { writeSessionOnce } from './support/pageSessionOnce'

// A logout in one window of the interface ends the session in every other
// window of the same browser profile: through the broadcast channel, and
// through the storage event when the token disappears.

describe('logout in another window', () => {
  let browser: Browser
  let server: FakeServer
  let context: BrowserContext
  let first: Page
  let second: Page

  beforeAll(async () => {
    server = await startAppServer()
    browser = await launchBrowser()
  })
  afterAll(async () => {
    await browser?.close()
    await server?.close()
  })

  /** Two windows of one profile, both showing the owner's dashboard of a stored session. */
  beforeEach(async () => {
    ;({ context, page: first } = await newPage(browser))
    second = await context.newPage()
    await first.goto(server.url + '/welcome')
    await writeSessionOnce(first, server, 701, {
      extra: { qivo_business_name: 'Marlune Mart', qivoRememberedEmail: 'owner@marlune.test' },
    })
    for (const page of [first, second]) {
      await page.goto(server.url + '/dashboard')
      await page.getByText('Hina Qureshi').first().waitFor()
    }
  })
  afterEach(() => context?.close())

  const storedKeys = (page: Page) => page.evaluate(() => Object.keys(localStorage).sort())

  it('a LOGOUT message on the channel sends the other window to the login screen', async () => {
    await first.evaluate(() => new BroadcastChannel('qivo_auth_channel').postMessage({ type: 'LOGOUT' }))
    await second.waitForURL((url) => url.pathname === '/login')
    // the window that received it ended the session it held, keeping what outlives a session
    // (the device's count of unsent offline sales is the device's, not the session's)
    expect(await storedKeys(second)).toEqual(['qivoRememberedEmail', 'qivo_business_name', 'qivo_pending_sync_count'])
  })

  it('the token vanishing from storage does the same', async () => {
    await first.evaluate(() => localStorage.removeItem('qivo_token'))
    await second.waitForURL((url) => url.pathname === '/login')
    expect(await storedKeys(second)).toEqual(['qivoRememberedEmail', 'qivo_business_name', 'qivo_pending_sync_count'])
  })

  it('another stored key changing leaves the other window signed in', async () => {
    await first.evaluate(() => localStorage.setItem('qivo_business_name', 'Marlune Mart Karachi'))
    await second.waitForTimeout(500)
    expect(new URL(second.url()).pathname).toBe('/dashboard')
    expect(await storedKeys(second)).toContain('qivo_token')
  })
})
