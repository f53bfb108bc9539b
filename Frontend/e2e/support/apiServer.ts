import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest'
import { apiClient } from '@/session/apiClient'
import { startFakeServer, type FakeServer } from '../fake-server/server'
import type { FakeUser } from '../fake-server/types'
import { seedDb } from '../fake-server/seed'

/**
 * The fake REST server for unit tests of stores and services: the shared
 * client is pointed at it, and `signIn` stores a session it accepts, as a
 * login would.
 */
export interface ApiServer {
  server: FakeServer
  signIn(user?: Partial<FakeUser>): FakeUser
  close(): Promise<void>
}

let nextUserId = 1

export async function startApiServer(): Promise<ApiServer> {
  const server = await startFakeServer()
  const previousBase = apiClient.defaults.baseURL
  apiClient.defaults.baseURL = server.apiUrl
  return {
    server,
    signIn(fields = {}) {
      const user: FakeUser = {
        id: nextUserId++,
        name: 'Test Cashier',
        email: `cashier${nextUserId}@example.test`,
        password: 'not-used',
        business_id: 1,
        branch_id: 1,
        ...fields,
      }
      server.db.users.push(user)
      const { password: _password, ...stored } = user
      localStorage.setItem('qivo_token', server.issueToken(user.id))
      localStorage.setItem('qivo_user', JSON.stringify(stored))
      if (user.business_id !== null) localStorage.setItem('qivo_business_id', String(user.business_id))
      return user
    },
    async close() {
      apiClient.defaults.baseURL = previousBase
      await server.close()
    },
  }
}

/**
 * The fake server for one test file: started before its tests, with the
 * storage cleared and `user` signed in before each test (none when `user` is
 * null), and overrides and the request log cleared and the data seeded
 * afresh after each.
 */
export function setUpApiServer(user: Partial<FakeUser> | null = {}): ApiServer {
  const handle = {} as ApiServer
  beforeAll(async () => {
    Object.assign(handle, await startApiServer())
  })
  afterAll(() => handle.close())
  beforeEach(() => {
    localStorage.clear()
    if (user) handle.signIn(user)
  })
  afterEach(() => {
    handle.server.clearOverrides()
    handle.server.requests.length = 0
    Object.assign(handle.server.db, seedDb())
  })
  return handle
}
