// First: routes the client's network transport to the fake.
import { answer, network, sentRequest, serverReplies, serverUnreachable } from './fakeNetwork.testkit'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { apiClient } from './apiClient'
import { AUTH_CHANNEL_NAME, useAuthStore } from './auth'
import { currentPath, loadPage } from './pageNavigation'
import { sessionGeneration } from './sessionGeneration'
import { registerBranchChangeListener, registerDataStoreReset } from './storeRegistry'
import { setTenantDatabaseDriver } from './tenantDatabase'
import type { user } from './user'
import { channelSettled, SETTLED } from '@/common/channelSettled.testkit'

vi.mock('./pageNavigation', () => ({ currentPath: vi.fn(() => '/'), loadPage: vi.fn() }))

const owner: user = { id: 1, name: 'Hina', role: 'Business Owner', business_id: 7, branch_id: 2 }
const SECRET = 'Hunter#2024'

/** Records what happens to the local database and the store resets, in order. */
const journal: string[] = []
setTenantDatabaseDriver({
  open: async (businessId) => void journal.push(`open ${businessId}`),
  close: () => void journal.push('close'),
  discard: async (tenants) => void journal.push(`discard ${tenants.join(' ')}`),
})
registerDataStoreReset('retail', () => void journal.push('reset retail'))
registerDataStoreReset('customers', async () => {
  journal.push('reset customers')
  throw new Error('customers store broke')
})
registerDataStoreReset('notifications', () => void journal.push('reset notifications'))
const cartEmptied = vi.fn()
registerBranchChangeListener('retail', cartEmptied)

const SIX_HEADERS = ['Authorization', 'X-Business-ID', 'X-Business-Id', 'X-Branch-ID', 'X-View-As-Role', 'X-View-As-Active']
const common = () => apiClient.defaults.headers.common as Record<string, unknown>

function storedSession() {
  return ['qivo_token', 'qivo_user', 'qivo_business_id'].map((key) => localStorage.getItem(key))
}

beforeEach(() => {
  localStorage.clear()
  network.mockReset()
  journal.length = 0
  cartEmptied.mockReset()
  vi.mocked(loadPage).mockClear()
  vi.mocked(currentPath).mockReturnValue('/dashboard')
  for (const name of SIX_HEADERS) delete common()[name]
  setActivePinia(createPinia())
})
afterEach(() => vi.restoreAllMocks())

describe('state from local storage', () => {
  it.each([
    ['a full session', { qivo_token: 't', qivo_user: JSON.stringify(owner), qivo_business_id: '7' }, owner, 't', '7'],
    ['a user that is not JSON', { qivo_token: 't', qivo_user: '{oops' }, null, 't', null],
    ['empty keys', { qivo_token: '', qivo_business_id: '' }, null, null, null],
  ])('%s', (_name, stored: Record<string, string>, expectedUser, token, business) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value)
    const auth = useAuthStore()
    expect([auth.user, auth.token, auth.activeBusinessId, auth.isAuthenticated]).toEqual([expectedUser, token, business, !!token])
  })
})

describe('setAuthData', () => {
  it.each([
    ['a given business wins over the user\'s', owner, 9, '9', ['open 9']],
    ['the user\'s business otherwise', owner, undefined, '7', ['open 7']],
    ['no business at all removes the earlier one', { ...owner, business_id: null }, null, null, ['close']],
  ])('%s', async (_name, person, businessId, stored, database) => {
    localStorage.setItem('qivo_business_id', '3')
    const auth = useAuthStore()
    const before = sessionGeneration()
    await auth.setAuthData(person, 'tok-9', businessId)
    expect(auth.activeBusinessId === null ? null : String(auth.activeBusinessId)).toBe(stored)
    expect(storedSession()).toEqual(['tok-9', JSON.stringify(person), stored])
    expect(journal).toEqual(database)
    expect(sessionGeneration()).toBeGreaterThan(before)
  })
})

describe('login and registration', () => {
  it.each([
    ['access_token and business', { user: owner, access_token: 'a1', business: { id: 12 } }, 'a1', '12'],
    ['token instead of access_token', { user: owner, token: 't2' }, 't2', '7'],
    ['no business but the user\'s business_id', { user: { ...owner, business_id: 7 }, access_token: 'a3' }, 'a3', '7'],
    ['neither business nor business_id', { user: { id: 4, role: 'Salesperson' }, access_token: 'a4' }, 'a4', null],
  ])('login with %s', async (_name, reply, token, business) => {
    localStorage.setItem('qivo_demo_mode', 'multi')
    localStorage.setItem('qivo_business_id', '3')
    let flagDuringRequest: string | null = 'unset'
    network.mockImplementation((config) => {
      flagDuringRequest = localStorage.getItem('qivo_demo_mode')
      return answer(config, 200, reply)
    })
    const auth = useAuthStore()
    await expect(auth.login({ email: 'owner@marlune.pk', password: SECRET })).resolves.toBe(true)
    expect(flagDuringRequest).toBeNull()
    expect(sentRequest().url).toBe('/auth/login')
    expect(JSON.parse(sentRequest().data)).toEqual({ email: 'owner@marlune.pk', password: SECRET })
    expect([auth.token, localStorage.getItem('qivo_token'), localStorage.getItem('qivo_business_id')]).toEqual([token, token, business])
    expect(auth.isAuthenticated).toBe(true)
  })

  it.each([
    ['a refusal', () => serverReplies(422, { message: 'Invalid credentials.' }), 'POST /auth/login 422 Invalid credentials.'],
    ['no reply', serverUnreachable, 'POST /auth/login no reply Network Error'],
    ['a reply without token', () => serverReplies(200, { user: owner }), 'The server replied without a session.'],
  ])('a failed login (%s) stores nothing, logs without secrets and passes the error on', async (_name, arrange, logged) => {
    arrange()
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const auth = useAuthStore()
    await expect(auth.login({ email: 'owner@marlune.pk', password: SECRET })).rejects.toBeTruthy()
    expect(storedSession()).toEqual([null, null, null])
    expect(auth.token).toBeNull()
    expect(log.mock.calls).toEqual([['Login failed:', logged]])
  })

  it.each([
    ['login', (auth: ReturnType<typeof useAuthStore>) => auth.login({ email: 'owner@marlune.pk', password: SECRET })],
    ['registration', (auth: ReturnType<typeof useAuthStore>) => auth.register({ name: 'Hina' })],
  ])('a %s empties the stores of whatever was shown before (a demo, another user) before the new session opens', async (_name, start) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    serverReplies(200, { user: owner, access_token: 'a1', business: { id: 12 } })
    await start(useAuthStore())
    // A sign-in ends a demo: the demo's databases go before the stores are emptied.
    expect(journal).toEqual(['discard demo_single demo_multi', 'reset customers', 'reset notifications', 'reset retail', 'open 12'])
  })

  it('registration sends a multipart form of every field that has a value, in order', async () => {
    serverReplies(201, { user: owner, access_token: 'r1', business: { id: 7 } })
    const auth = useAuthStore()
    await auth.register({ business_name: 'Marlune Mart', name: 'Hina', email: 'h@m.pk', phone: '', password: SECRET, password_confirmation: SECRET, referral: null, coupon: undefined })
    const request = sentRequest()
    expect(request.url).toBe('/auth/register')
    expect(request.data).toBeInstanceOf(FormData)
    expect([...(request.data as FormData).entries()]).toEqual([
      ['business_name', 'Marlune Mart'], ['name', 'Hina'], ['email', 'h@m.pk'], ['phone', ''],
      ['password', SECRET], ['password_confirmation', SECRET],
    ])
    expect(String(request.headers.get('Content-Type'))).toContain('multipart/form-data')
    expect([auth.token, localStorage.getItem('qivo_business_id')]).toEqual(['r1', '7'])
  })
})

describe('clearAuthData', () => {
  async function signedIn() {
    localStorage.setItem('qivo_demo_mode', 'single')
    localStorage.setItem('qivoRememberedEmail', 'owner@marlune.pk')
    localStorage.setItem('qivo_business_name', 'Marlune Mart')
    const auth = useAuthStore()
    await auth.setAuthData(owner, 'tok-1', 7)
    for (const name of SIX_HEADERS) common()[name] = 'x'
    journal.length = 0
    return auth
  }

  it('closes the database, runs every reset despite a failing one, forgets the session and keeps the rest', async () => {
    const auth = await signedIn()
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await auth.clearAuthData(false)
    expect(journal).toEqual(['close', 'reset customers', 'reset notifications', 'reset retail'])
    expect(log).toHaveBeenCalledWith('[QIVO Session] Failed resetting customers store:', expect.any(Error))
    expect([auth.user, auth.token, auth.activeBusinessId]).toEqual([null, null, null])
    expect(storedSession()).toEqual([null, null, null])
    expect(SIX_HEADERS.filter((name) => name in common())).toEqual([])
    expect(localStorage.getItem('qivo_demo_mode')).toBe('single')
    expect(localStorage.getItem('qivoRememberedEmail')).toBe('owner@marlune.pk')
    expect(localStorage.getItem('qivo_business_name')).toBe('Marlune Mart')
  })

  it.each([
    [true, [{ type: 'LOGOUT' }]],
    [false, []],
  ])('with broadcast %s tells the other windows accordingly', async (broadcast, messages) => {
    const auth = await signedIn()
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const otherWindow = new BroadcastChannel(AUTH_CHANNEL_NAME)
    const received: unknown[] = []
    otherWindow.onmessage = (event) => received.push(event.data)
    await auth.clearAuthData(broadcast)
    await channelSettled(AUTH_CHANNEL_NAME)
    otherWindow.close()
    expect(received.filter((message) => (message as { type?: string }).type !== SETTLED.type)).toEqual(messages)
  })

  it.each([
    ['the server accepts', () => serverReplies(200, {}), []],
    ['the server fails', () => serverReplies(500, { message: 'Down for maintenance' }), [['Logout failed:', 'POST /auth/logout 500 Down for maintenance']]],
    ['no reply', serverUnreachable, [['Logout failed:', 'POST /auth/logout no reply Network Error']]],
  ])('logout when %s still ends the local session', async (_name, arrange, logged) => {
    const auth = await signedIn()
    arrange()
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await expect(auth.logout()).resolves.toBeUndefined()
    expect(sentRequest().headers.get('Authorization')).toBe('Bearer tok-1')
    expect(storedSession()).toEqual([null, null, null])
    expect(auth.isAuthenticated).toBe(false)
    expect(log.mock.calls.filter(([prefix]) => prefix === 'Logout failed:')).toEqual(logged)
  })

  it.each([
    ['succeeds', () => serverReplies(200, { message: 'Other sessions ended.' }), false],
    ['fails', () => serverReplies(500, { message: 'Nope' }), true],
  ])('logout of all devices that %s keeps this session', async (_name, arrange, rejects) => {
    const auth = await signedIn()
    arrange()
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const outcome = auth.logoutAllDevices()
    if (rejects) await expect(outcome).rejects.toMatchObject({ response: { status: 500 } })
    else await expect(outcome).resolves.toBeUndefined()
    expect(sentRequest().url).toBe('/auth/logout-all-devices')
    expect(storedSession()).toEqual(['tok-1', JSON.stringify(owner), '7'])
    expect(journal).toEqual([])
  })
})

describe('branch and preview headers', () => {
  it.each([
    [5, '5'],
    ['12', '12'],
    ['all', undefined],
    ['', undefined],
    [null, undefined],
  ])('the active branch %j sets X-Branch-ID to %j and empties the cart', async (branchId, header) => {
    common()['X-Branch-ID'] = 'old'
    const auth = useAuthStore()
    await auth.setAuthData(owner, 't', 7)
    auth.setActiveBranch(branchId)
    expect(common()['X-Branch-ID']).toBe(header)
    expect(JSON.parse(localStorage.getItem('qivo_user')!).branch_id).toBe(branchId)
    expect(cartEmptied).toHaveBeenCalledWith(branchId)
  })

  it('a failing cart reset does not stop a branch switch', () => {
    cartEmptied.mockImplementation(() => {
      throw new Error('cart broke')
    })
    useAuthStore().setActiveBranch(3)
    expect(common()['X-Branch-ID']).toBe('3')
  })

  it.each([
    ['on with role and branch', [true, 'Salesperson', 4], { role: 'Salesperson', active: 'true', branch: '4' }],
    ['on with role only', [true, 'Accountant'], { role: 'Accountant', active: 'true', branch: 'kept' }],
    ['on without role', [true, null, 4], { role: undefined, active: undefined, branch: 'kept' }],
    ['off', [false, 'Salesperson', 4], { role: undefined, active: undefined, branch: 'kept' }],
  ] as const)('preview %s', (_name, args, expected) => {
    common()['X-Branch-ID'] = 'kept'
    common()['X-View-As-Role'] = 'old'
    common()['X-View-As-Active'] = 'true'
    useAuthStore().setViewAs(...(args as unknown as [boolean, string | null, number?]))
    expect([common()['X-View-As-Role'], common()['X-View-As-Active'], common()['X-Branch-ID']]).toEqual([expected.role, expected.active, expected.branch])
  })

  it.each([
    [4, '4', ['open 4']],
    ['', null, ['close']],
    [null, null, ['close']],
  ])('setActiveBusinessId(%j)', async (id, stored, database) => {
    localStorage.setItem('qivo_business_id', '3')
    await useAuthStore().setActiveBusinessId(id)
    expect(localStorage.getItem('qivo_business_id')).toBe(stored)
    expect(journal).toEqual(database)
  })
})

describe('logout in another window', () => {
  beforeEach(() => void vi.spyOn(console, 'error').mockImplementation(() => undefined))
  async function signedIn(path: string) {
    vi.mocked(currentPath).mockReturnValue(path)
    const auth = useAuthStore()
    await auth.setAuthData(owner, 'tok-1', 7)
    return auth
  }
  // Time for a handler that should do nothing to show that it did something.
  const settle = () => new Promise((done) => setTimeout(done, 50))
  // The session ends in steps (the local database closed, the stores reset,
  // then the page loaded): wait for the last reset, then let the rest run.
  const sessionEnded = async () => {
    await vi.waitFor(() => expect(journal.at(-1)).toBe('reset retail'))
    await new Promise((done) => setTimeout(done, 0))
  }

  it.each([
    ['a LOGOUT message on the channel', '/dashboard', ['/login']],
    ['a LOGOUT message while on the login page', '/login', []],
  ])('%s', async (_name, path, navigations) => {
    const auth = await signedIn(path)
    const otherWindow = new BroadcastChannel(AUTH_CHANNEL_NAME)
    otherWindow.postMessage({ type: 'LOGOUT' })
    await sessionEnded()
    otherWindow.close()
    expect([auth.token, auth.user]).toEqual([null, null])
    expect(vi.mocked(loadPage).mock.calls).toEqual(navigations.map((p) => [p]))
  })

  it.each([
    ['the token removed', 'qivo_token', true, true],
    ['storage cleared', null, true, true],
    ['another key changed', 'qivo_user', true, false],
    ['the token key changed but still set', 'qivo_token', false, false],
  ])('a storage event with %s', async (_name, key, removeToken, ends) => {
    const auth = await signedIn('/POS')
    if (removeToken) localStorage.removeItem('qivo_token')
    window.dispatchEvent(new StorageEvent('storage', { key }))
    await (ends ? sessionEnded() : settle())
    expect(auth.isAuthenticated).toBe(!ends)
    expect(vi.mocked(loadPage).mock.calls).toEqual(ends ? [['/login']] : [])
  })

  it('does nothing in a window that holds no session', async () => {
    const auth = useAuthStore()
    window.dispatchEvent(new StorageEvent('storage', { key: 'qivo_token' }))
    await settle()
    expect(auth.token).toBeNull()
    expect(loadPage).not.toHaveBeenCalled()
    expect(journal).toEqual([])
  })
})
