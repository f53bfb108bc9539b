// @vitest-environment node
// First: routes the client's network transport to the fake.
import { answer, network, sentRequest, serverReplies, serverUnreachable } from '@/session/fakeNetwork.testkit'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import type { AxiosResponse, InternalAxiosRequestConfig } from 'axios'
import { setSandboxTransport } from '@/session/apiClient'
import { useAuthStore } from '@/session/auth'
import { useSessionModeStore } from '@/session/sessionMode'
import { displayForm, useNotificationsStore, type notification } from './notifications'

const unreadAlertInData: notification = { id: 1, read_at: null, created_at: '2026-03-01T10:00:00Z', data: { title: 'Low stock', type: 'Important/Soon' } }
const readAlert: notification = { id: 2, read_at: '2026-03-01T11:00:00Z', type: 'Emergency/Critical', title: 'Till short' }
const unreadPlain: notification = { id: 3, read_at: null, title: 'Sale synced', type: 'Common/General' }
const unreadTopLevelAlert: notification = { id: 'demo-4', read_at: null, type: 'Alerts & Attention', data: { type: '' } }

/** A reply the test releases when it wants, to play with the order of events. */
function heldReply(): { release: (status: number, data?: unknown) => Promise<void> } {
  let settle!: (send: (status: number, data?: unknown) => void) => void
  const sent = new Promise<(status: number, data?: unknown) => void>((ready) => (settle = ready))
  network.mockImplementationOnce(
    (config: InternalAxiosRequestConfig) =>
      new Promise<AxiosResponse>((ok, fail) => settle((status, data) => void answer(config, status, data).then(ok, fail))),
  )
  return { release: async (status, data) => (await sent)(status, data) }
}

beforeEach(() => {
  localStorage.clear()
  network.mockReset()
  setSandboxTransport(null)
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => vi.restoreAllMocks())

describe('display form', () => {
  it.each([
    ['title and kind only inside data, nothing else', unreadAlertInData, { title: 'Low stock', type: 'Important/Soon', icon: 'bi-info-circle-fill', colorClass: 'text-primary', bgClass: 'bg-primary-subtle', isRead: false }],
    ['data wins over the top level', { id: 5, read_at: null, title: 'Top', icon: 'bi-bell', data: { title: 'Inner', icon: 'bi-truck' } }, { title: 'Inner', icon: 'bi-truck' }],
    ['an empty text counts as absent', { id: 6, read_at: null, title: '', data: { title: '' }, action_label: '' }, { title: 'Notification', action_label: 'Take Action' }],
    ['no created_at shows "Just now"', { id: 7, read_at: '2026-01-01T00:00:00Z' }, { time: 'Just now', isRead: true, message: '', type: 'Common / Activity', severity: 'info', action_type: undefined }],
    ['a navigate action', { id: 8, read_at: null, action_type: 'navigate', action_payload: '/POS?tab=closing', action_label: 'Close day' }, { action_type: 'navigate', action_payload: '/POS?tab=closing', action_label: 'Close day' }],
  ])('%s', (_name, record, expected) => {
    expect(displayForm(record as notification)).toMatchObject(expected)
  })

  it('shows the creation time in the shop\'s local time', () => {
    // 10:00 UTC is 15:00 in Karachi
    expect(displayForm(unreadAlertInData).time).toMatch(/3:00:00\s?PM|15:00:00/)
  })
})

describe('fetchNotifications', () => {
  it.each([
    ['a bare list', [readAlert, unreadPlain], [2, 3]],
    ['a data envelope', { data: [readAlert, unreadPlain] }, [2, 3]],
    ['an empty object', {}, []],
    ['a data member that is no list', { data: { id: 1 } }, []],
  ])('takes %s', async (_name, body, ids) => {
    serverReplies(200, body)
    const store = useNotificationsStore()
    await store.fetchNotifications()
    expect(store.notifications.map((n) => n.id)).toEqual(ids)
    expect(sentRequest().url).toBe('/notifications')
    expect(sentRequest().params).toEqual({ include_alerts: true })
  })

  it('counts unread records and unread alerts, wherever the kind sits', async () => {
    serverReplies(200, [unreadAlertInData, readAlert, unreadPlain, unreadTopLevelAlert])
    const store = useNotificationsStore()
    await store.fetchNotifications()
    expect([store.unreadCount, store.alertCount]).toEqual([3, 2])
    expect(store.formattedNotifications.map((n) => n.title)).toEqual(['Low stock', 'Till short', 'Sale synced', 'Notification'])
  })

  it('keeps the list on failure and clears the error with the next success', async () => {
    const store = useNotificationsStore()
    serverReplies(200, [unreadPlain])
    await store.fetchNotifications()
    serverUnreachable()
    const failing = store.fetchNotifications()
    expect(store.isLoading).toBe(true)
    await failing
    expect([store.error, store.isLoading, store.notifications.length]).toEqual(['Failed to load notifications', false, 1])
    expect(console.error).toHaveBeenCalledWith('Failed to fetch notifications:', 'GET /notifications no reply Network Error')
    serverReplies(200, [])
    await store.fetchNotifications()
    expect(store.error).toBeNull()
  })

  it('drops a reply that arrives after the store was reset', async () => {
    const store = useNotificationsStore()
    const late = heldReply()
    const fetching = store.fetchNotifications()
    store.reset()
    await late.release(200, [unreadPlain])
    await fetching
    expect([store.notifications, store.isLoading, store.error]).toEqual([[], false, null])
  })

  it('drops a reply that arrives after logout, also a failed one', async () => {
    const auth = useAuthStore()
    await auth.setAuthData({ id: 1, role: 'Business Owner', business_id: 7 }, 'tok', 7)
    const store = useNotificationsStore()
    const late = heldReply()
    const fetching = store.fetchNotifications()
    serverReplies(200, {}) // the logout request
    await auth.logout()
    await late.release(500, { message: 'late' })
    await fetching
    expect([store.notifications, store.error]).toEqual([[], null])
  })
})

describe('read and dismiss', () => {
  async function loaded() {
    serverReplies(200, [unreadAlertInData, readAlert, unreadPlain, { id: 9, title: 'No read_at key' }])
    const store = useNotificationsStore()
    await store.fetchNotifications()
    network.mockReset()
    return store
  }

  it('marks one record read by its exact id', async () => {
    const store = await loaded()
    serverReplies(200, { message: 'ok' })
    await store.markAsRead(3)
    await store.markAsRead('1') // a text id names no integer record
    expect(network.mock.calls.map(([config]) => [config.method, config.url])).toEqual([
      ['put', '/notifications/3/mark-read'],
      ['put', '/notifications/1/mark-read'],
    ])
    expect(store.notifications.find((n) => n.id === 3)?.read_at).toMatch(/^\d{4}-\d\d-\d\dT/)
    expect(store.notifications.find((n) => n.id === 1)?.read_at).toBeNull()
  })

  it('marks all read, keeping earlier read times, and the counts drop to 0', async () => {
    const store = await loaded()
    serverReplies(200, {})
    await store.markAllAsRead()
    expect(sentRequest().url).toBe('/notifications/mark-all-read')
    expect(store.notifications.find((n) => n.id === 2)?.read_at).toBe('2026-03-01T11:00:00Z')
    expect([store.unreadCount, store.alertCount]).toEqual([0, 0])
    expect(store.formattedNotifications.every((n) => n.isRead)).toBe(true)
  })

  it('dismisses a record', async () => {
    const store = await loaded()
    serverReplies(200, { message: 'Deleted' })
    await store.dismissNotification(2)
    expect([sentRequest().method, sentRequest().url]).toEqual(['delete', '/notifications/2'])
    expect(store.notifications.map((n) => n.id)).toEqual([1, 3, 9])
  })

  it.each([
    ['markAsRead', (s: ReturnType<typeof useNotificationsStore>) => s.markAsRead(3), 'Failed to mark notification as read:'],
    ['markAllAsRead', (s: ReturnType<typeof useNotificationsStore>) => s.markAllAsRead(), 'Failed to mark all as read:'],
    ['dismissNotification', (s: ReturnType<typeof useNotificationsStore>) => s.dismissNotification(2), 'Failed to dismiss notification:'],
  ])('a failed %s changes nothing, does not throw and says why', async (_name, act, prefix) => {
    const store = await loaded()
    const before = JSON.stringify(store.notifications)
    serverReplies(500, { message: 'Down' })
    await expect(act(store)).resolves.toEqual({ success: false, message: 'Down' })
    expect(JSON.stringify(store.notifications)).toBe(before)
    expect(console.error).toHaveBeenCalledWith(prefix, expect.stringContaining('500 Down'))
    serverUnreachable()
    await expect(act(store)).resolves.toEqual({ success: false, message: `${prefix.slice(0, -1)}: the server did not reply. Check the connection and try again.` })
    expect(JSON.stringify(store.notifications)).toBe(before)
  })
})

describe('demo mode', () => {
  it('starting a demo fetches from the sandbox; ending it empties the list before any new fetch', async () => {
    const sandbox = vi.fn((config: InternalAxiosRequestConfig) => answer(config, 200, [{ id: 'n-1', read_at: null, title: 'Welcome to the demo' }]))
    setSandboxTransport(sandbox)
    const store = useNotificationsStore()
    const session = useSessionModeStore()
    session.startDemo('single')
    await vi.waitFor(() => expect(store.notifications.map((n) => n.id)).toEqual(['n-1']))
    expect(network).not.toHaveBeenCalled()
    session.exitDemo()
    expect(store.notifications).toEqual([])
  })

  it('a failing fetch at demo start is ignored', async () => {
    setSandboxTransport(null) // the sandbox refuses
    const session = useSessionModeStore()
    expect(() => session.startDemo('multi')).not.toThrow()
    await vi.waitFor(() => expect(useNotificationsStore().error).toBe('Failed to load notifications'))
  })
})
