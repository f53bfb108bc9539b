import type { Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { publicUser } from '../fake-server/routes/auth'

/**
 * Writes a session of a seeded user into the local storage of the page's
 * profile once (unlike `storeSession`, a later navigation does not write it
 * again, so a logout stays a logout). The page must already show the
 * interface's origin (see `openOrigin`). `token` defaults to one the fake
 * server accepts.
 */
export async function writeSessionOnce(
  page: Page,
  server: FakeServer,
  userId: number,
  options: { token?: string; extra?: Record<string, string> } = {},
): Promise<string> {
  const user = server.db.users.find((u) => u.id === userId)
  if (!user) throw new Error(`no user ${userId} on the fake server`)
  const token = options.token ?? server.issueToken(userId)
  const entries: Record<string, string> = {
    qivo_token: token,
    qivo_user: JSON.stringify(publicUser(user)),
    ...(user.business_id === null ? {} : { qivo_business_id: String(user.business_id) }),
    ...options.extra,
  }
  await page.evaluate((stored) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value)
  }, entries)
  return token
}

/**
 * Shows a document of the interface's origin without starting the interface
 * (its icon), so that its storage can be written before the interface first
 * loads: one load of the interface per test instead of two.
 */
export async function openOrigin(page: Page, server: FakeServer): Promise<void> {
  await page.goto(server.url + '/favicon.ico')
}
