// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { AxiosAdapter } from 'axios'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { setSandboxTransport } from '@/session/apiClient'
import { bumpSessionGeneration } from '@/session/sessionGeneration'
import type { FakeReply } from '@/e2e/fake-server/types'
import { putStoreItem, getStoreItems, migrateLegacyPendingRows } from './localDb'
import { dropLocalDatabase, outboxByKey, outboxEntry, queue } from './outboxFixtures.testkit'
import { LOCK_TIMEOUT_MS, MESSAGES, PENDING_COUNT_KEY, SYNC_LOCK_KEY, SyncCoordinator, type sync_environment, type sync_state } from './syncCoordinator'
import { SharedLocks, windowStorages } from './windows.testkit'

// Requests reach a real local server: on a loaded machine a reply can take longer than vitest's 1 s default.
const eventually = <T>(check: () => T | Promise<T>) => vi.waitFor(check, { timeout: 15_000, interval: 20 })

const api = setUpApiServer({ id: 1, business_id: 1, branch_id: 1 })
const coordinators: SyncCoordinator[] = []

function window_(environment: Partial<sync_environment> = {}): SyncCoordinator {
  const coordinator = new SyncCoordinator(environment)
  coordinators.push(coordinator)
  return coordinator
}

beforeEach(() => {
  // A refused session must not navigate the test page away.
  window.history.replaceState(null, '', '/login')
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
  vi.spyOn(console, 'info').mockImplementation(() => undefined)
})
afterEach(async () => {
  for (const c of coordinators.splice(0)) c.dispose()
  vi.useRealTimers()
  vi.restoreAllMocks()
  await dropLocalDatabase()
})

const uploads = () => api.server.requestsTo('POST', '/sync/bulk-transactions')
const probes = () => api.server.requestsTo('GET', '/sync/status')
const keysOf = (list: { idempotency_key: string }[]) => list.map((e) => e.idempotency_key)
const replyToUploads = (reply: FakeReply) => api.server.override('POST', '/sync/bulk-transactions', () => reply)

describe('replay batches', () => {
  it('sends 30 pending sales as 25 and then 5 at once, and marks them all synced', async () => {
    await queue(...Array.from({ length: 30 }, (_, i) => outboxEntry(i)))
    const coordinator = window_()
    await coordinator.triggerSync()
    expect(uploads().map((u) => u.body.sales.length)).toEqual([25, 5])
    expect(keysOf(uploads()[0].body.sales)).toEqual(Array.from({ length: 25 }, (_, i) => outboxEntry(i).idempotency_key))
    const stored = [...(await outboxByKey()).values()]
    expect(stored.every((e) => e.status === 'SYNCED' && e.synced_at && e.last_error === null)).toBe(true)
    expect(coordinator.getState()).toMatchObject({ status: 'synced', pendingCount: 0, lastError: null, isSyncing: false })
    expect(localStorage.getItem(PENDING_COUNT_KEY)).toBe('0')
    expect(localStorage.getItem(SYNC_LOCK_KEY)).toBeNull()
  })

  it('one replay cycle uploads at most 25 entries', async () => {
    await queue(...Array.from({ length: 30 }, (_, i) => outboxEntry(i)))
    await window_().runReplayCycle()
    expect(uploads().map((u) => u.body.sales.length)).toEqual([25])
  })

  it('orders by type before time: sales first, payments next, expenses last', async () => {
    const expenses = Array.from({ length: 23 }, (_, i) => outboxEntry(i, { type: 'expense' }))
    const payment = outboxEntry(30, { type: 'customer_payment' })
    const legacyPayment = outboxEntry(31, { type: 'khata_payment' })
    const sales = [outboxEntry(41), outboxEntry(40)]
    await queue(...expenses, legacyPayment, payment, ...sales)
    await window_().runReplayCycle()
    const [body] = uploads().map((u) => u.body)
    expect(Object.keys(body)).toEqual(['business_id', 'branch_id', 'sales', 'payments', 'expenses'])
    expect(keysOf(body.sales)).toEqual(['key-0040', 'key-0041'])
    expect(keysOf(body.payments)).toEqual(['key-0031', 'key-0030']) // the earlier layout's payments rank first
    expect(body.expenses).toHaveLength(21)
  })

  it('builds each element from the key, the time and the payload, with the device header', async () => {
    await queue(
      outboxEntry(1, { occurred_at: '' }, { note: 'x' }),
      outboxEntry(2, {}, { occurred_at: '2026-01-01T00:00:00.000Z' }),
    )
    await window_().runReplayCycle()
    const [upload] = uploads()
    expect(upload.body).toMatchObject({ business_id: 1, branch_id: 1 })
    expect(Object.keys(upload.body.sales[0]).slice(0, 3)).toEqual(['idempotency_key', 'occurred_at', 'invoice_number'])
    expect(upload.body.sales[0]).toMatchObject({ occurred_at: outboxEntry(1).created_at, note: 'x' })
    expect(upload.body.sales[1].occurred_at).toBe('2026-01-01T00:00:00.000Z')
    expect(upload.headers['x-qivo-device-id']).toBe(localStorage.getItem('qivo_device_id'))
  })

  it('neither sends nor counts entries of another user, and treats entries without a user as everyone\'s', async () => {
    await queue(
      outboxEntry(1),
      outboxEntry(2, { user_id: 2 }),
      outboxEntry(3, { user_id: null }),
      outboxEntry(4, { business_id: 9 }),
      outboxEntry(5, { business_id: null, user_id: '1' }),
    )
    const coordinator = window_()
    await coordinator.refreshPendingCount()
    expect(coordinator.getState().pendingCount).toBe(4)
    await coordinator.triggerSync()
    expect(keysOf(uploads()[0].body.sales)).toEqual(['key-0001', 'key-0003', 'key-0005'])
    expect(coordinator.getState().pendingCount).toBe(1) // the other business's entry stays in this database
    expect((await outboxByKey()).get('key-0002')!.status).toBe('PENDING')
  })

  it('stops between batches when the session changes hands', async () => {
    await queue(...Array.from({ length: 60 }, (_, i) => outboxEntry(i)))
    api.server.override('POST', '/sync/bulk-transactions', () => {
      bumpSessionGeneration() // a logout while the first batch was out
      return { body: { status: 'success' } }
    })
    await window_().triggerSync()
    expect(uploads()).toHaveLength(1)
    expect([...(await outboxByKey()).values()].filter((e) => e.status === 'SYNCED')).toHaveLength(25)
  })

  it('keeps entries of types the upload has no list for, rather than marking them synced unsent', async () => {
    await queue(outboxEntry(1, { type: 'customer' }), outboxEntry(2))
    await window_().triggerSync()
    expect(keysOf(uploads()[0].body.sales)).toEqual(['key-0002'])
    expect((await outboxByKey()).get('key-0001')!.status).toBe('PENDING')
  })

  it('marks the local sale row synced with its entry, so the migration never queues it again', async () => {
    const entry = outboxEntry(1)
    await queue(entry)
    await putStoreItem('sales', { ...entry.payload, sync_status: 'PENDING', created_at: entry.created_at })
    await window_().triggerSync()
    const [row] = await getStoreItems('sales')
    expect(row).toMatchObject({ sync_status: 'SYNCED', synced_at: expect.any(String) })
    expect(await migrateLegacyPendingRows()).toBe(0)
  })

  it('does nothing without pending entries', async () => {
    await queue(outboxEntry(1, { status: 'SYNCED' }))
    const coordinator = window_()
    await coordinator.triggerSync()
    expect(uploads()).toEqual([])
    expect(coordinator.getState()).toMatchObject({ status: 'synced', lastSyncTime: expect.any(String) })
  })
})

describe('upload replies', () => {
  it.each<[string, FakeReply, { category: string; message: string }]>([
    ['a success status without "success"', { body: { status: 'queued', message: 'Accepted for later.' } }, { category: 'NETWORK_RETRYABLE', message: 'Accepted for later.' }],
    ['a success status with an empty body', { body: {} }, { category: 'NETWORK_RETRYABLE', message: MESSAGES.unconfirmed }],
    ['a server error', { status: 503, body: { message: 'Maintenance.' } }, { category: 'NETWORK_RETRYABLE', message: 'Maintenance.' }],
    ['no reply', { drop: true }, { category: 'NETWORK_RETRYABLE', message: 'Network Error' }],
    ['a 422 naming no entry', { status: 422, body: { error: 'BAD_BATCH' } }, { category: 'VALIDATION', message: 'BAD_BATCH' }],
    ['a bare 422', { status: 422, body: {} }, { category: 'VALIDATION', message: MESSAGES.validation }],
  ])('%s marks nothing and asks for attention', async (_case, reply, lastError) => {
    await queue(outboxEntry(1), outboxEntry(2))
    replyToUploads(reply)
    const coordinator = window_()
    await coordinator.triggerSync()
    expect([...(await outboxByKey()).values()].map((e) => e.status)).toEqual(['PENDING', 'PENDING'])
    expect(coordinator.getState()).toMatchObject({ status: 'attention', lastError, pendingCount: 2, isSyncing: false })
  })

  it('a 422 naming an entry fails that entry only; a manual retry keeps a stock conflict failed', async () => {
    await queue(outboxEntry(1), outboxEntry(2), outboxEntry(3))
    replyToUploads({ status: 422, body: { error_type: 'STOCK_CONFLICT', failed_item_key: 'key-0002', message: 'Only 2 left.' } })
    const coordinator = window_()
    await coordinator.triggerSync()
    let stored = await outboxByKey()
    expect(stored.get('key-0002')).toMatchObject({ status: 'FAILED', retry_count: 1, last_error: { category: 'STOCK_CONFLICT', message: 'Only 2 left.', timestamp: expect.any(String) } })
    expect([stored.get('key-0001')!.status, stored.get('key-0003')!.status]).toEqual(['PENDING', 'PENDING'])
    expect(coordinator.getState()).toMatchObject({ status: 'attention', lastError: { category: 'STOCK_CONFLICT', message: 'Only 2 left.' } })

    api.server.clearOverrides()
    await coordinator.manualRetry()
    stored = await outboxByKey()
    expect(keysOf(uploads()[1].body.sales)).toEqual(['key-0001', 'key-0003'])
    expect(stored.get('key-0002')!.status).toBe('FAILED')
    // The error-free cycle clears the error; the refused entry still counts, waits, and is reported as refused.
    expect(coordinator.getState()).toMatchObject({ lastError: null, pendingCount: 1, failedCount: 1, status: 'synced' })
  })

  it('ignores a failed_item_key that was not in the batch', async () => {
    await queue(outboxEntry(1), outboxEntry(2, { user_id: 2 }))
    replyToUploads({ status: 422, body: { failed_item_key: 'key-0002' } })
    await window_().triggerSync()
    expect((await outboxByKey()).get('key-0002')!.status).toBe('PENDING')
  })

  it.each([
    [401, 'attention', 'AUTH_REQUIRED', MESSAGES.authRequired],
    [426, 'update_required', 'UPDATE_REQUIRED', MESSAGES.uploadUpdateRequired],
  ])('a %i stops both timers', async (status, state, category, message) => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    await queue(outboxEntry(1))
    replyToUploads({ status, body: { message: 'refused' } })
    const coordinator = window_()
    await coordinator.init()
    expect(coordinator.getState()).toMatchObject({ status: state, lastError: { category, message } })
    expect(coordinator.isRunning).toBe(false)
    const sent = api.server.requests.length
    await vi.advanceTimersByTimeAsync(120_000)
    expect(api.server.requests.length).toBe(sent)
    expect((await outboxByKey()).get('key-0001')!.status).toBe('PENDING')
  })

  it('starts no cycle while an update is required, not even on a manual retry', async () => {
    await queue(outboxEntry(1))
    replyToUploads({ status: 426 })
    const coordinator = window_()
    await coordinator.triggerSync()
    await coordinator.manualRetry()
    await coordinator.triggerSync()
    expect(uploads()).toHaveLength(1)
    expect(coordinator.getState().status).toBe('update_required')
  })
})

describe('manual retry', () => {
  it.each([
    [null, 'PENDING → SYNCED'],
    [{ category: 'NETWORK_RETRYABLE', message: 'x' }, 'PENDING → SYNCED'],
    [{ category: 'SERVER_RETRYABLE', message: 'x' }, 'PENDING → SYNCED'],
    [{ category: 'PRICE_CONFLICT', message: 'x' }, 'FAILED'],
    [{ category: 'VALIDATION', message: 'x' }, 'FAILED'],
    [{ category: 'UPDATE_REQUIRED', message: 'x' }, 'FAILED'],
  ])('a failed entry with last error %j ends %s', async (lastError, outcome) => {
    await queue(outboxEntry(1, { status: 'FAILED', retry_count: 1, last_error: lastError as never }))
    const coordinator = window_()
    await coordinator.handleNetworkChange(false) // a manual retry does not look at the connection
    await coordinator.manualRetry()
    const stored = (await outboxByKey()).get('key-0001')!
    expect(stored.status === 'SYNCED' ? 'PENDING → SYNCED' : stored.status).toBe(outcome)
    expect(stored.retry_count).toBe(1)
  })

  it('requeues only the current user\'s failed entries', async () => {
    await queue(outboxEntry(1, { status: 'FAILED' }), outboxEntry(2, { status: 'FAILED', user_id: 7 }))
    await window_().manualRetry()
    const stored = await outboxByKey()
    expect([stored.get('key-0001')!.status, stored.get('key-0002')!.status]).toEqual(['SYNCED', 'FAILED'])
  })
})

describe('the replay lock shared by windows', () => {
  const lockedAgo = (ms: number, owner = 'other-window') => localStorage.setItem(SYNC_LOCK_KEY, `${Date.now() - ms}|${owner}`)

  it.each([
    ['set 10 s ago by another window', () => lockedAgo(10_000), 0],
    ['set 40 s ago (abandoned)', () => lockedAgo(40_000), 1],
    ['stamped in the future (a clock set back)', () => lockedAgo(-3_600_000), 1],
    ['of an earlier layout, 10 s old, without owner', () => localStorage.setItem(SYNC_LOCK_KEY, String(Date.now() - 10_000)), 0],
    ['unreadable', () => localStorage.setItem(SYNC_LOCK_KEY, 'garbage'), 1],
  ])('a lock %s', async (_case, arrange, expectedUploads) => {
    await queue(outboxEntry(1))
    arrange()
    await window_().triggerSync()
    expect(uploads()).toHaveLength(expectedUploads)
  })

  it('keeps a second window out while the first holds the lock, and lets it in at 30 s', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'performance'] })
    vi.setSystemTime(new Date('2026-03-01T10:00:00Z'))
    await queue(outboxEntry(1))
    const first = window_()
    const second = window_()
    expect(first.acquireLock()).toBe(true)
    expect(first.acquireLock()).toBe(false) // nor twice in one window
    await second.triggerSync()
    expect(uploads()).toHaveLength(0)
    vi.advanceTimersByTime(LOCK_TIMEOUT_MS - 1)
    await second.triggerSync()
    expect(uploads()).toHaveLength(0)
    vi.advanceTimersByTime(1)
    await second.triggerSync()
    expect(uploads()).toHaveLength(1)
  })

  it('lets a window release only its own lock', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'performance'] })
    const first = window_()
    const second = window_()
    expect(first.acquireLock()).toBe(true)
    vi.advanceTimersByTime(LOCK_TIMEOUT_MS)
    expect(second.acquireLock()).toBe(true)
    first.releaseLock()
    expect(localStorage.getItem(SYNC_LOCK_KEY)).toContain(second.ownerId)
    expect(first.acquireLock()).toBe(false)
    second.releaseLock()
    expect(localStorage.getItem(SYNC_LOCK_KEY)).toBeNull()
  })

  it('lets one of two windows that come back online together upload, round after round, even where the stamp cannot be read back', async () => {
    const locks = new SharedLocks()
    const read = Storage.prototype.getItem
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      if (key === SYNC_LOCK_KEY) throw new DOMException('The storage is not available.', 'SecurityError')
      return read.call(this, key)
    })
    const windows = [1, 2].map(() => window_({ locks: () => locks as unknown as LockManager }))
    api.server.fault('POST', '/sync/bulk-transactions', { kind: 'delay', ms: 15 }, Infinity)
    for (let round = 0; round < 10; round += 1) {
      await queue(outboxEntry(2 * round), outboxEntry(2 * round + 1))
      await Promise.all(windows.map((w) => w.triggerSync()))
    }
    const sent = uploads().flatMap((u) => keysOf(u.body.sales))
    expect(api.server.peakInFlight('POST', '/sync/bulk-transactions')).toBe(1)
    expect(sent).toHaveLength(20)
    expect(new Set(sent).size).toBe(20)
  })

  it('lets one of two windows that come back online together upload, round after round, even where storage lags between them', async () => {
    const LAG_MS = 60
    const settle = () => new Promise((resolve) => setTimeout(resolve, 3 * LAG_MS))
    const locks = new SharedLocks()
    const views = windowStorages(2, LAG_MS)
    const windows = views.map((storage) => window_({ storage: () => storage, locks: () => locks as unknown as LockManager }))
    // Each window runs in its own process: what it reads at once is its own copy of the storage.
    const inWindow = (i: number) => {
      vi.stubGlobal('localStorage', views[i])
      return windows[i].triggerSync()
    }
    api.server.fault('POST', '/sync/bulk-transactions', { kind: 'delay', ms: 15 }, Infinity)
    try {
      for (let round = 0; round < 10; round += 1) {
        await queue(outboxEntry(2 * round), outboxEntry(2 * round + 1))
        await Promise.all([inWindow(round % 2), inWindow((round + 1) % 2)])
        await settle()
      }
    } finally {
      vi.unstubAllGlobals()
    }
    const sent = uploads().flatMap((u) => keysOf(u.body.sales))
    expect(new Set(sent).size).toBe(20)
    expect(sent).toHaveLength(20)
    expect(api.server.peakInFlight('POST', '/sync/bulk-transactions')).toBe(1)
    // The stamp the badge and older windows read is still written inside the lock, and released.
    expect(views.map((v) => v.getItem(SYNC_LOCK_KEY))).toEqual([null, null])
  })

  it('gives a lock up between batches when another window has taken it over', async () => {
    await queue(...Array.from({ length: 60 }, (_, i) => outboxEntry(i)))
    const first = window_()
    api.server.override('POST', '/sync/bulk-transactions', () => {
      localStorage.setItem(SYNC_LOCK_KEY, `${Date.now()}|other-window`) // taken over while this batch was out
      return { body: { status: 'success' } }
    })
    await first.triggerSync()
    expect(uploads()).toHaveLength(1)
    expect(localStorage.getItem(SYNC_LOCK_KEY)).toContain('other-window')
  })
})

describe('connection and timers', () => {
  it('goes offline at once on the offline event and probes before replaying on the online event', async () => {
    await queue(outboxEntry(1))
    const coordinator = window_()
    await coordinator.init()
    const states: sync_state[] = []
    coordinator.subscribe((s) => states.push(s))
    api.server.requests.length = 0
    await queue(outboxEntry(2))

    window.dispatchEvent(new Event('offline'))
    expect(coordinator.getState()).toMatchObject({ status: 'offline', isOnline: false })

    api.server.override('GET', '/sync/status', () => ({ status: 503 }))
    window.dispatchEvent(new Event('online'))
    await eventually(() => expect(probes()).toHaveLength(1))
    await eventually(() => expect(coordinator.getState().status).toBe('offline'))
    expect(uploads()).toHaveLength(0)

    api.server.clearOverrides()
    window.dispatchEvent(new Event('online'))
    await eventually(() => expect(uploads()).toHaveLength(1))
    await eventually(() => expect(coordinator.getState()).toMatchObject({ status: 'synced', isSyncing: false }))
    expect(api.server.requests.map((r) => r.path)).toEqual(['/sync/status', '/sync/status', '/sync/bulk-transactions'])
    expect(states.map((s) => s.status)).toContain('syncing')
  })

  it('retries a failed heartbeat while the browser reports a connection, and resumes replay', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const coordinator = window_()
    await coordinator.init()
    api.server.override('GET', '/sync/status', () => ({ drop: true }))
    await vi.advanceTimersByTimeAsync(30_000)
    await eventually(() => expect(coordinator.getState()).toMatchObject({ isOnline: false, status: 'offline' }))
    await queue(outboxEntry(1))
    await vi.advanceTimersByTimeAsync(30_000) // still unreachable: probed again, nothing sent
    await eventually(() => expect(probes()).toHaveLength(2))
    expect(uploads()).toHaveLength(0)
    api.server.clearOverrides()
    await vi.advanceTimersByTimeAsync(30_000)
    await eventually(() => expect(uploads()).toHaveLength(1))
    expect(probes()).toHaveLength(3)
    await eventually(() => expect(coordinator.getState()).toMatchObject({ isOnline: true, status: 'synced', pendingCount: 0 }))
  })

  it('replays on the 20 s timer while online, and a probe answered 426 requires an update', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const coordinator = window_()
    await coordinator.init()
    await queue(outboxEntry(1))
    await vi.advanceTimersByTimeAsync(20_000)
    await eventually(() => expect(uploads()).toHaveLength(1))
    await eventually(() => expect(coordinator.getState().isSyncing).toBe(false))
    api.server.override('GET', '/sync/status', () => ({ status: 426, body: {} }))
    await vi.advanceTimersByTimeAsync(10_000)
    // The server records the probe before the coordinator has read its answer.
    await eventually(() => expect(probes()).toHaveLength(1))
    await eventually(() =>
      expect(coordinator.getState()).toMatchObject({ status: 'update_required', lastError: { category: 'UPDATE_REQUIRED', message: MESSAGES.probeUpdateRequired } }),
    )
    await queue(outboxEntry(2))
    await vi.advanceTimersByTimeAsync(40_000)
    expect(uploads()).toHaveLength(1)
  })

  it('in demo mode starts nothing and uploads nothing into the sandbox', async () => {
    await queue(outboxEntry(1))
    const sandbox = vi.fn<AxiosAdapter>()
    setSandboxTransport(sandbox)
    localStorage.setItem('qivo_demo_mode', 'single')
    const coordinator = window_()
    await coordinator.init()
    await coordinator.triggerSync()
    await coordinator.manualRetry()
    setSandboxTransport(null)
    expect(sandbox).not.toHaveBeenCalled()
    // The demo counts its own (empty) database; the business's entry waits in the business's, untouched.
    expect(coordinator.getState()).toMatchObject({ status: 'synced', pendingCount: 0 })
    localStorage.removeItem('qivo_demo_mode')
    expect((await outboxByKey()).get('key-0001')!.status).toBe('PENDING')
    expect(coordinator.isRunning).toBe(false)
  })
})

describe('subscription', () => {
  it('calls a listener at once and on changes, once even if added twice, and survives a failing one', async () => {
    const coordinator = window_()
    const seen: string[] = []
    const listener = (s: sync_state) => seen.push(s.status)
    const failing = vi.fn(() => {
      throw new Error('broken badge')
    })
    coordinator.subscribe(failing)
    const stop = coordinator.subscribe(listener)
    coordinator.subscribe(listener)
    expect(seen).toEqual(['synced', 'synced'])
    await coordinator.handleNetworkChange(false)
    expect(seen).toEqual(['synced', 'synced', 'offline'])
    expect(console.error).toHaveBeenCalledWith('[SyncCoordinator] Listener error:', expect.any(Error))
    stop()
    coordinator.notifyListeners()
    expect(seen).toHaveLength(3)
    expect(coordinator.getState()).not.toBe(coordinator.getState())
  })
})
