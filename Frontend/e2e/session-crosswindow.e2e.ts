import { beforeEach, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storedSessionKeys } from './support/storedKeys'
import { openOrigin, writeSessionOnce } from './support/pageSessionOnce'
import { settled } from './support/settled'

// A logout in one window of the interface ends the session in every other
// window of the same browser profile: through the broadcast channel, and
// through the storage event when the token disappears.

describe('logout in another window', () => {
  const suite = browserSuite()
  let first: Page
  let second: Page

  /** Two windows of one profile, both showing the owner's dashboard of a stored session. */
  beforeEach(async () => {
    first = await suite.freshPage()
    second = await first.context().newPage()
    await openOrigin(first, suite.server)
    await writeSessionOnce(first, suite.server, 701, {
      extra: { qivo_business_name: 'Marlune Mart', qivoRememberedEmail: 'owner@marlune.test' },
    })
    for (const page of [first, second]) {
      await page.goto(suite.server.url + '/dashboard')
      await page.getByText('Hina Qureshi').first().waitFor()
    }
  })

  it('a LOGOUT message on the channel sends the other window to the login screen', async () => {
    await first.evaluate(() => new BroadcastChannel('qivo_auth_channel').postMessage({ type: 'LOGOUT' }))
    await second.waitForURL((url) => url.pathname === '/login')
    // the window that received it ended the session it held, keeping what outlives a session
    await expect.poll(() => storedSessionKeys(second)).toEqual(['qivoRememberedEmail', 'qivo_business_name'])
  })

  it('the token vanishing from storage does the same', async () => {
    await first.evaluate(() => localStorage.removeItem('qivo_token'))
    await second.waitForURL((url) => url.pathname === '/login')
    await expect.poll(() => storedSessionKeys(second)).toEqual(['qivoRememberedEmail', 'qivo_business_name'])
  })

  it('another stored key changing leaves the other window signed in', async () => {
    // The other window's own listener runs after the interface's, which it registered first.
    await second.evaluate(() => {
      const seen = new Promise<void>((resolve) =>
        addEventListener('storage', (event) => event.key === 'qivo_business_name' && resolve()),
      )
      ;(window as unknown as { businessNameSeen: Promise<void> }).businessNameSeen = seen
    })
    await first.evaluate(() => localStorage.setItem('qivo_business_name', 'Marlune Mart Karachi'))
    await second.evaluate(() => (window as unknown as { businessNameSeen: Promise<void> }).businessNameSeen)
    await settled(second, suite.server)
    expect(new URL(second.url()).pathname).toBe('/dashboard')
    await expect.poll(() => storedSessionKeys(second)).toContain('qivo_token')
  })
})
