import type { BrowserContext } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import type { FakeUser } from '../fake-server/types'

/**
 * Signs `user` in for every page of the context, as a login would have left
 * the session in local storage, with a token the fake server accepts.
 */
export async function storeSession(context: BrowserContext, server: FakeServer, user: FakeUser): Promise<void> {
  if (!server.db.users.some((u) => u.id === user.id)) server.db.users.push(user)
  const { password: _secret, ...stored } = user
  await context.addInitScript(
    ([token, person, business]) => {
      localStorage.setItem('qivo_token', token)
      localStorage.setItem('qivo_user', person)
      if (business) localStorage.setItem('qivo_business_id', business)
    },
    [server.issueToken(user.id), JSON.stringify(stored), user.business_id === null ? '' : String(user.business_id)] as const,
  )
}
