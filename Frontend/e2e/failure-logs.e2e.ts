import { describe, expect, it } from 'vitest'
import type { ConsoleMessage, Page } from 'playwright-core'
import { layoutSuite, openSignedIn, queueOfflineSales, releaseSync, remountLayout } from './support/layoutPage'
import { seedDb } from './fake-server/seed'

/**
 * What the console shows of failed requests: the failure (method, path,
 * status, the server's message), never the request's headers, so never the
 * session's bearer token, however far into a logged value one looks. Each
 * screen whose failures are logged fails once here: the transfer form's
 * products, the offline sync's upload, and the onboarding wizard's status
 * and step.
 */

const suite = layoutSuite((server) => Object.assign(server.db, seedDb()))

const OWNER = 701

/** True when `token` is in any text reachable from the value (own properties, enumerable or not, and entries). */
function holds(value: unknown, token: string): boolean {
  const seen = new Set<unknown>()
  const stack = [value]
  while (stack.length > 0 && seen.size < 50_000) {
    const item = stack.pop()
    if (typeof item === 'string') {
      if (item.includes(token)) return true
      continue
    }
    if (item === null || (typeof item !== 'object' && typeof item !== 'function') || seen.has(item)) continue
    seen.add(item)
    if (item instanceof Node || item instanceof Window) continue
    if (item instanceof Map || item instanceof Set) stack.push(...item.entries())
    for (const key of Reflect.ownKeys(item)) {
      try {
        stack.push((item as Record<PropertyKey, unknown>)[key])
      } catch {
        // a getter that refuses this object
      }
    }
  }
  return false
}

/** Every console line of the page, and whether any of its values holds the token. */
function watchConsole(page: Page, token: () => string) {
  const lines: string[] = []
  const checks: Promise<boolean>[] = []
  page.on('console', (message: ConsoleMessage) => {
    lines.push(message.text())
    checks.push(...message.args().map((arg) => arg.evaluate(holds, token()).catch(() => false)))
  })
  return {
    lines,
    async anyHoldsToken(): Promise<boolean> {
      return (await Promise.all(checks)).some(Boolean) || lines.some((line) => line.includes(token()))
    },
  }
}

/** Console lines are watched from the first load on; the token is known once the session is written. */
async function signedIn(path: string, options: { holdSync?: boolean } = {}) {
  const page = await suite.freshPage()
  let token = ''
  const log = watchConsole(page, () => token)
  token = await openSignedIn(page, suite.server, OWNER, path, options)
  return { page, log }
}

describe('a failed request in the console', () => {
  it('names the failure and never holds the bearer token', async () => {
    const { page, log } = await signedIn('/transfers', { holdSync: true })
    page.setDefaultTimeout(15_000)

    // The transfer form's product list.
    suite.server.fault('GET', '/products', { kind: 'fail-before', status: 500, body: { message: 'Catalogue offline.' } })
    await page.getByRole('button', { name: 'New Transfer' }).click()
    await expect.poll(() => log.lines.find((line) => line.startsWith('Could not load products:'))).toBe(
      'Could not load products: GET /products 500 Catalogue offline.',
    )

    // An offline sale's upload.
    await queueOfflineSales(page, 1)
    suite.server.override('POST', '/sync/bulk-transactions', () => ({ status: 503, body: { message: 'Maintenance.' } }))
    await releaseSync(page)
    await remountLayout(page)
    await expect.poll(() => log.lines.find((line) => line.startsWith('[SyncCoordinator] Sync cycle failed:'))).toBe(
      '[SyncCoordinator] Sync cycle failed: POST /sync/bulk-transactions 503 Maintenance.',
    )
    suite.server.clearOverrides()

    // The onboarding wizard: its status, then its first step.
    suite.server.fault('GET', '/onboarding/status', { kind: 'fail-before', status: 500, body: { message: 'Status unavailable.' } })
    suite.server.fault('POST', '/onboarding/step', { kind: 'fail-before', status: 500, body: { message: 'Step not saved.' } })
    await page.goto(suite.server.url + '/businesssetup1')
    await expect.poll(() => log.lines.find((line) => line.startsWith('Failed to load onboarding status'))).toBe(
      'Failed to load onboarding status GET /onboarding/status 500 Status unavailable.',
    )
    await page.getByLabel('Business Name').fill('Marlune Mart')
    await page.getByRole('button', { name: 'Continue to Store Setup' }).click()
    await expect.poll(() => log.lines.find((line) => line.includes('POST /onboarding/step'))).toMatch(/ POST \/onboarding\/step 500 Step not saved\.$/)

    expect(await log.anyHoldsToken()).toBe(false)
  })
})
