import { defineStore } from 'pinia'
import { apiClient } from './apiClient'
import { endDemo } from './demoEnd'
import { logFailure } from './failureLog'
import { BUSINESS_ID_KEY, SESSION_KEYS, TOKEN_KEY, USER_KEY, readKey, removeKeys, writeKey } from './localKeys'
import { currentPath, loadPage } from './pageNavigation'
import { bumpSessionGeneration } from './sessionGeneration'
import { notifyBranchChange, resetDataStores } from './storeRegistry'
import { closeTenantDatabase, openTenantDatabase } from './tenantDatabase'
import { parseStoredUser, type login_response, type user } from './user'

/**
 * The signed-in session: user, bearer token and active business. It is kept
 * in local storage so that it survives a restart, and ended in every open
 * window at once.
 */

export const AUTH_CHANNEL_NAME = 'qivo_auth_channel'
export const LOGOUT_MESSAGE = { type: 'LOGOUT' } as const

/** Session headers that may be left on the client's common headers and must go at logout. */
const SESSION_HEADERS = ['Authorization', 'X-Business-ID', 'X-Business-Id', 'X-Branch-ID', 'X-View-As-Role', 'X-View-As-Active']

export type BusinessId = string | number

export interface Credentials {
  email: string
  password: string
}

interface AuthState {
  user: user | null
  token: string | null
  activeBusinessId: BusinessId | null
}

function isPresent(value: unknown): value is string | number {
  return value !== null && value !== undefined && value !== ''
}

function commonHeaders(): Record<string, unknown> {
  return apiClient.defaults.headers.common as Record<string, unknown>
}

/** Form fields as a multipart body: one part per field that has a value, in the fields' order. */
function registrationForm(fields: Record<string, unknown>): FormData {
  const form = new FormData()
  for (const [name, value] of Object.entries(fields)) {
    if (value === null || value === undefined) continue
    form.append(name, value instanceof Blob ? value : String(value))
  }
  return form
}

/** The session a login or registration reply starts; a reply without user or token is a failure. */
function sessionOf(reply: login_response | undefined): { person: user; token: string; businessId: BusinessId | null } {
  const token = reply?.access_token || reply?.token
  if (!reply?.user || typeof reply.user !== 'object' || !token) {
    throw new Error('The server replied without a session.')
  }
  const fromBusiness = reply.business?.id
  const businessId = isPresent(fromBusiness) ? fromBusiness : isPresent(reply.user.business_id) ? reply.user.business_id : null
  return { person: reply.user, token, businessId }
}

interface SessionHolder {
  setAuthData(person: user, token: string, businessId?: BusinessId | null): Promise<void>
}

/** Sign-in and registration: leave demo mode, send, store the session the reply starts. Failures are passed on. */
async function startSession(
  store: SessionHolder,
  failurePrefix: string,
  send: () => Promise<{ data: login_response }>,
): Promise<true> {
  endDemo()
  try {
    const { person, token, businessId } = sessionOf((await send()).data)
    // Whatever the stores still hold (a demo, the account switched away from) is not this session's.
    await resetDataStores()
    await store.setAuthData(person, token, businessId)
    return true
  } catch (error) {
    logFailure(failurePrefix, error)
    throw error
  }
}

let channel: BroadcastChannel | null = null

export const useAuthStore = defineStore('auth', {
  state: (): AuthState => ({
    user: parseStoredUser(readKey(USER_KEY)),
    token: readKey(TOKEN_KEY),
    activeBusinessId: readKey(BUSINESS_ID_KEY),
  }),

  getters: {
    isAuthenticated: (state): boolean => !!state.token,
  },

  actions: {
    login(credentials: Credentials): Promise<true> {
      return startSession(this, 'Login failed:', () =>
        apiClient.post<login_response>('/auth/login', { email: credentials.email, password: credentials.password }),
      )
    },

    register(fields: Record<string, unknown>): Promise<true> {
      return startSession(this, 'Registration failed:', () =>
        apiClient.post<login_response>('/auth/register', registrationForm(fields), {
          headers: { 'Content-Type': 'multipart/form-data' },
        }),
      )
    },

    /** Ends the session on the server and, whatever the server says, here and in every other window. */
    async logout(): Promise<void> {
      try {
        await apiClient.post('/auth/logout')
      } catch (error) {
        logFailure('Logout failed:', error)
      }
      await this.clearAuthData(true)
    },

    /** Ends the user's sessions on other devices; this one stays signed in. */
    async logoutAllDevices(): Promise<void> {
      try {
        await apiClient.post('/auth/logout-all-devices')
      } catch (error) {
        logFailure('Logout all devices failed:', error)
        throw error
      }
    },

    async setActiveBusinessId(id: BusinessId | null | undefined): Promise<void> {
      this.activeBusinessId = isPresent(id) ? id : null
      if (isPresent(id)) {
        writeKey(BUSINESS_ID_KEY, String(id))
        await openTenantDatabase(id)
      } else {
        removeKeys(BUSINESS_ID_KEY)
        await closeTenantDatabase()
      }
    },

    async setAuthData(person: user, token: string, businessId?: BusinessId | null): Promise<void> {
      bumpSessionGeneration()
      this.user = person
      this.token = token
      const active = isPresent(businessId) ? businessId : isPresent(person.business_id) ? person.business_id : null
      this.activeBusinessId = active
      writeKey(USER_KEY, JSON.stringify(person))
      writeKey(TOKEN_KEY, token)
      if (active !== null) {
        writeKey(BUSINESS_ID_KEY, String(active))
        await openTenantDatabase(active)
      } else {
        // An earlier user's business must not stay the tenant of this one.
        removeKeys(BUSINESS_ID_KEY)
        await closeTenantDatabase()
      }
    },

    /** Makes a branch (or "all") the branch scope of requests; the cart of the old branch is emptied. */
    setActiveBranch(branchId: BusinessId | null): void {
      if (this.user) {
        this.user.branch_id = branchId
        writeKey(USER_KEY, JSON.stringify(this.user))
      }
      if (isPresent(branchId) && branchId !== 'all') commonHeaders()['X-Branch-ID'] = String(branchId)
      else delete commonHeaders()['X-Branch-ID']
      notifyBranchChange(branchId)
    },

    /** The read-only preview headers; switching off keeps the branch header the preview set. */
    setViewAs(active: boolean, role?: string | null, branchId?: BusinessId | null): void {
      const headers = commonHeaders()
      if (active && role) {
        headers['X-View-As-Role'] = role
        headers['X-View-As-Active'] = 'true'
        if (isPresent(branchId)) headers['X-Branch-ID'] = String(branchId)
      } else {
        delete headers['X-View-As-Role']
        delete headers['X-View-As-Active']
      }
    },

    /** Ends the session in this window and, with `broadcast`, in every other window of the interface. */
    async clearAuthData(broadcast = true): Promise<void> {
      bumpSessionGeneration()
      await closeTenantDatabase()
      await resetDataStores()
      this.user = null
      this.token = null
      this.activeBusinessId = null
      removeKeys(...SESSION_KEYS)
      const headers = commonHeaders()
      for (const name of SESSION_HEADERS) delete headers[name]
      if (broadcast && channel) {
        try {
          channel.postMessage(LOGOUT_MESSAGE)
        } catch {
          // the other windows still see the token disappear through the storage event
        }
      }
    },
  },
})

/** Another window ended the session: end it here too and show the login screen. */
async function endSessionFromElsewhere(): Promise<void> {
  let store: ReturnType<typeof useAuthStore>
  try {
    store = useAuthStore()
  } catch {
    return // the interface has not started yet: nothing is held in memory
  }
  if (!store.token && !store.user) return
  await store.clearAuthData(false)
  if (currentPath() !== '/login') loadPage('/login')
}

function listenToOtherWindows(): void {
  if (typeof BroadcastChannel !== 'undefined') {
    try {
      channel = new BroadcastChannel(AUTH_CHANNEL_NAME)
      channel.onmessage = (event: MessageEvent) => {
        if ((event.data as { type?: unknown } | null)?.type === LOGOUT_MESSAGE.type) void endSessionFromElsewhere()
      }
    } catch (error) {
      channel = null
      console.error('[QIVO Auth] BroadcastChannel initialization failed:', error)
    }
  }
  globalThis.window?.addEventListener('storage', (event: StorageEvent) => {
    if ((event.key === TOKEN_KEY || event.key === null) && readKey(TOKEN_KEY) === null) void endSessionFromElsewhere()
  })
}

listenToOtherWindows()
