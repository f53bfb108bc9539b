// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { SEED_EMAILS, SEED_PASSWORD } from '@/e2e/fake-server/routes/auth'
import { useNotificationsStore } from '@/retail/notifications'
import { apiClient } from './apiClient'
import { useAuthStore } from './auth'
import { loadPage } from './pageNavigation'
import { defaultLandingPath } from './permissions'
import { useSessionModeStore } from './sessionMode'

// The session's stores against the fake REST server: real requests, tokens and replies.

vi.mock('./pageNavigation', () => ({ currentPath: vi.fn(() => '/login'), loadPage: vi.fn() }))

const api = setUpApiServer(null)
beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.restoreAllMocks()
})

async function signIn(role: keyof typeof SEED_EMAILS) {
  const auth = useAuthStore()
  await auth.login({ email: SEED_EMAILS[role], password: SEED_PASSWORD })
  return auth
}

describe('signing in as each role of Marlune Mart', () => {
  it.each([
    ['Business Owner', '/'],
    ['Branch Manager', '/'],
    ['Salesperson', '/POS'],
    ['Accountant', '/reports'],
    ['Inventory Manager', '/inventry'],
  ] as const)('%s lands on %s', async (role, landing) => {
    const auth = await signIn(role)
    expect(auth.user?.role).toBe(role)
    expect(auth.user && 'password' in auth.user).toBe(false)
    expect(localStorage.getItem('qivo_business_id')).toBe('7')
    expect(defaultLandingPath(auth.user)).toBe(landing)
    // the stored token is one the server accepts
    await expect(apiClient.get('/notifications')).resolves.toMatchObject({ status: 200 })
  })

  it('a wrong password is refused with the server\'s message and stores nothing', async () => {
    const auth = useAuthStore()
    const refusal = auth.login({ email: SEED_EMAILS.Accountant, password: 'guess' })
    await expect(refusal).rejects.toMatchObject({ response: { status: 401, data: { message: 'Invalid credentials.' } } })
    expect(localStorage.getItem('qivo_token')).toBeNull()
    expect(loadPage).not.toHaveBeenCalled()
  })

  it('registration creates a business and signs its owner in', async () => {
    const auth = useAuthStore()
    await auth.register({ business_name: 'Tarsel Traders', name: 'Omar', email: 'omar@tarsel.test', phone: '', password: 'Secret#123', password_confirmation: 'Secret#123' })
    expect(auth.user).toMatchObject({ name: 'Omar', role: 'Business Owner', business_name: 'Tarsel Traders' })
    expect(Number(localStorage.getItem('qivo_business_id'))).toBeGreaterThan(7)
    const again = auth.register({ business_name: 'X', name: 'Y', email: 'omar@tarsel.test', password: 'a', password_confirmation: 'b' })
    await expect(again).rejects.toMatchObject({ response: { status: 422, data: { errors: { email: ['The email has already been taken.'] } } } })
  })
})

describe('ending sessions', () => {
  it('logout ends the token on the server too', async () => {
    const auth = await signIn('Salesperson')
    const token = auth.token!
    await auth.logout()
    expect(api.server.db.tokens.has(token)).toBe(false)
    localStorage.setItem('qivo_token', token)
    await expect(apiClient.get('/notifications')).rejects.toMatchObject({ response: { status: 401 } })
  })

  it('logout of all devices ends the other sessions and keeps this one', async () => {
    const elsewhere = api.server.issueToken(701)
    const auth = await signIn('Business Owner')
    await auth.logoutAllDevices()
    expect(api.server.db.tokens.has(elsewhere)).toBe(false)
    await expect(apiClient.get('/notifications')).resolves.toMatchObject({ status: 200 })
  })
})

describe('notifications of the signed-in user', () => {
  it('are fetched, marked read, dismissed and all marked read on the server', async () => {
    await signIn('Business Owner')
    const store = useNotificationsStore()
    await store.fetchNotifications()
    expect(store.formattedNotifications.map((n) => n.title)).toEqual(['Supplier payment due', 'Low stock: Basmati Rice 5kg', 'Day closed'])
    expect([store.unreadCount, store.alertCount]).toEqual([2, 2])

    await store.markAsRead(1)
    await store.dismissNotification(3)
    await store.fetchNotifications()
    expect(store.notifications.map((n) => [n.id, n.read_at === null])).toEqual([[2, true], [1, false]])

    await store.markAllAsRead()
    await store.fetchNotifications()
    expect(store.unreadCount).toBe(0)
  })

  it('another user of the business does not see the owner\'s own records', async () => {
    await signIn('Salesperson')
    const store = useNotificationsStore()
    await store.fetchNotifications()
    expect(store.notifications.map((n) => n.id)).toEqual([2, 1])
    await store.dismissNotification(3)
    expect(api.server.requestsTo('DELETE', '/notifications/3')[0].status).toBe(404)
  })
})

describe('health probe', () => {
  it('reports the fake server reachable and a dead one offline', async () => {
    // the probe asks the client's base address: here the fake server
    const session = useSessionModeStore()
    await session.checkSystemConnectivity()
    expect(session.systemStatus).toBe('connected')
    api.server.override('GET', '/health', () => ({ status: 503, body: { status: 'down' } }), true)
    await session.checkSystemConnectivity()
    expect(session.systemStatus).toBe('offline')
    api.server.clearOverrides()
  })
})
