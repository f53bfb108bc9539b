import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storedSessionKeys } from './support/storedKeys'
import type { FakeReply } from './fake-server/types'
import { openOrigin, writeSessionOnce } from './support/pageSessionOnce'

// The shared client in the built interface against the fake server: a session
// the server no longer accepts ends on the welcome screen, and the server's
// update headers reach the page as window events.

describe('shared client in the browser', () => {
  const suite = browserSuite()
  let page: Page

  /** A page whose local storage holds the owner's session with the given token. */
  async function pageWithSession(token: string): Promise<void> {
    page = await suite.freshPage()
    await openOrigin(page, suite.server)
    await writeSessionOnce(page, suite.server, 701, { token, extra: { qivoRememberedEmail: 'owner@marlune.pk' } })
  }

  it('a token the server no longer accepts ends the stored session and restarts on the welcome screen', async () => {
    const token = suite.server.issueToken(701)
    suite.server.db.tokens.delete(token) // ended on the server, e.g. by "log out all devices" elsewhere
    await pageWithSession(token)
    await page.goto(suite.server.url + '/dashboard')
    await page.waitForURL((url) => url.pathname === '/welcome')
    const rejected = suite.server.requests.filter((r) => r.status === 401)
    expect(rejected.length).toBeGreaterThan(0)
    expect(rejected[0].headers.authorization).toBe(`Bearer ${token}`)
    await expect.poll(() => storedSessionKeys(page)).toEqual(['qivoRememberedEmail'])
  })

  it('an update header on a reply is announced to the page', async () => {
    await pageWithSession(suite.server.issueToken(701))
    await page.context().addInitScript(() => {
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
    suite.server.override('GET', '/branches', () => announcing({ data: [] }))
    suite.server.override('GET', '/notifications', () => announcing({ data: [] }))
    await page.goto(suite.server.url + '/dashboard')
    await page.waitForFunction(() => JSON.parse(sessionStorage.getItem('qivo_test_updates') ?? '[]').length > 0)
    const seen = await page.evaluate(() => JSON.parse(sessionStorage.getItem('qivo_test_updates')!))
    expect(seen[0]).toEqual({ latestVersion: '1.4.0', currentVersion: '1.0.0' })
  })
})
