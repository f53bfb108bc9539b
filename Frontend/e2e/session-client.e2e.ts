import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { launchBrowser, newPage, startAppServer } from './support/browser'
import type { FakeServer } from './fake-server/server'
import type { FakeReply } from './fake-server/types'
import { writeSessionOnce } from './support/pageSessionOnce'

// The shared client in the built interface against the fake server: a session
// the server no longer accepts ends on the welcome screen, and the server's
// update headers reach the page as window events.

describe('shared client in the browser', () => {
  let browser: Browser
  let server: FakeServer
  let context: BrowserContext
  let page: Page

  beforeAll(async () => {
    server = await startAppServer()
    browser = await launchBrowser()
  })
  afterAll(async () => {
    await browser?.close()
    await server?.close()
  })
  afterEach(async () => {
    server.clearOverrides()
    server.requests.length = 0
    await context?.close()
  })

  /** A page whose local storage holds the owner's session with the given token. */
  async function pageWithSession(token: string): Promise<void> {
    ;({ context, page } = await newPage(browser))
    await page.goto(server.url + '/welcome')
    await writeSessionOnce(page, server, 701, { token, extra: { qivoRememberedEmail: 'owner@marlune.pk' } })
  }

  it('a token the server no longer accepts ends the stored session and restarts on the welcome screen', async () => {
    const token = server.issueToken(701)
    server.db.tokens.delete(token) // ended on the server, e.g. by "log out all devices" elsewhere
    await pageWithSession(token)
    await page.goto(server.url + '/dashboard')
    await page.waitForURL((url) => url.pathname === '/welcome')
    const rejected = server.requests.filter((r) => r.status === 401)
    expect(rejected.length).toBeGreaterThan(0)
    expect(rejected[0].headers.authorization).toBe(`Bearer ${token}`)
    expect(await page.evaluate(() => Object.keys(localStorage).sort())).toEqual(['qivoRememberedEmail'])
  })

  it('an update header on a reply is announced to the page', async () => {
    await pageWithSession(server.issueToken(701))
    await context.addInitScript(() => {
      window.addEventListener('qivo:update-available', (event) => {
        const seen = JSON.parse(sessionStorage.getItem('qivo_test_updates') ?? '[]')
        seen.push((event as CustomEvent).detail)
        sessionStorage.setItem('qivo_test_updates', JSON.stringify(seen))
      })
    })
    const announcing = (body: unknown): FakeReply => ({
      body,
      headers: { 'x-qivo-update-status': 'UPDATE_AVAILABLE', 'x-qivo-latest-version': '1.4.0' },
    })
    server.override('GET', '/branches', () => announcing({ data: [] }))
    server.override('GET', '/notifications', () => announcing({ data: [] }))
    await page.goto(server.url + '/dashboard')
    await page.waitForFunction(() => JSON.parse(sessionStorage.getItem('qivo_test_updates') ?? '[]').length > 0)
    const seen = await page.evaluate(() => JSON.parse(sessionStorage.getItem('qivo_test_updates')!))
    expect(seen[0]).toEqual({ latestVersion: '1.4.0', currentVersion: '1.0.0' })
  })
})
