import { randomUuid } from '@/common/uuid'
import { errorBody } from '@/common/errorMessage'
import { apiClient } from '@/session/apiClient'
import { isDemoMode } from '@/session/demoMode'
import { logFailure } from '@/session/failureLog'
import { captureSession } from '@/session/sessionGeneration'
import { getDeviceId } from './deviceId'
import { getOutboxCounts, migrateLegacyPendingRows } from './localDb'
import {
  markEntriesSynced,
  markEntryFailed,
  readReplayQueue,
  requeueRetryableEntries,
} from './outboxQueue'
import { getTenantContext } from './tenant'
import type { outbox_entry } from './types'

/**
 * Replays the outbox of offline transactions to the server: watches the
 * connection, probes the server, uploads batches under a lock shared by every
 * window of the application, and publishes its state to subscribers.
 *
 * The lock. Where the browser has the Web Locks API, each cycle runs inside
 * an exclusive lock the browser grants to one window at a time: two windows
 * that see the connection come back at the same moment never upload the same
 * entries together. The time-stamped key in local storage is still written
 * inside it, for the badge and for windows of an earlier version, and is the
 * only lock where the API is missing; its read-back is not atomic across
 * windows, which is why it no longer stands alone.
 */

const LOG = '[SyncCoordinator]'
const MIGRATION_LOG = '[QIVO Offline Engine]'

export const SYNC_LOCK_KEY = 'qivo_sync_lock'
export const PENDING_COUNT_KEY = 'qivo_pending_sync_count'
/** A lock older than this (in this window or another) counts as abandoned and is taken over. */
export const LOCK_TIMEOUT_MS = 30_000
export const HEARTBEAT_INTERVAL_MS = 30_000
export const REPLAY_INTERVAL_MS = 20_000
export const PROBE_TIMEOUT_MS = 5_000
/** Shorter than the lock time-out, so that no window takes the lock over while an upload may still land. */
export const UPLOAD_TIMEOUT_MS = 25_000
export const BATCH_SIZE = 25
/** The name of the Web Lock every window's replay cycle runs under. */
export const REPLAY_LOCK_NAME = 'qivo_sync_replay'

export type sync_status = 'synced' | 'syncing' | 'offline' | 'attention' | 'update_required'

export interface sync_error {
  category: string
  message: string
}

export interface sync_state {
  status: sync_status
  pendingCount: number
  /** of the pending entries, those the server refused: they wait for the user, not for the network */
  failedCount: number
  lastSyncTime: string | null
  lastError: sync_error | null
  isOnline: boolean
  isSyncing: boolean
}

export type sync_listener = (state: sync_state) => void

/** Body of the bulk upload, keys in the order the server reads them. */
export interface bulk_sync_body {
  business_id: number | null
  branch_id: number
  sales: Record<string, unknown>[]
  payments: Record<string, unknown>[]
  expenses: Record<string, unknown>[]
}

export const MESSAGES = {
  authRequired: 'Session expired. Please sign in again to sync transactions.',
  uploadUpdateRequired: 'Client version upgrade required by server. Queue safely preserved.',
  probeUpdateRequired: 'Client update required to sync.',
  validation: 'Business validation conflict.',
  network: 'Network error syncing offline queue.',
  unconfirmed: 'The server did not confirm the uploaded transactions.',
} as const

/** The list of the upload body that carries each type of entry; other types are not uploaded. */
const LIST_OF_TYPE: Record<string, keyof Pick<bulk_sync_body, 'sales' | 'payments' | 'expenses'>> = {
  sale: 'sales',
  khata_payment: 'payments',
  customer_payment: 'payments',
  expense: 'expenses',
}

/** A reply with a success status whose body does not say "success": nothing was accepted for sure. */
class UnconfirmedUploadError extends Error {}

/** The element of an upload list: key and time first, then every field of the payload over them. */
function uploadElement(entry: outbox_entry): Record<string, unknown> {
  return { idempotency_key: entry.idempotency_key, occurred_at: entry.occurred_at || entry.created_at, ...entry.payload }
}

export function buildBulkBody(batch: readonly outbox_entry[], tenant = getTenantContext()): bulk_sync_body {
  const body: bulk_sync_body = { business_id: tenant.businessId, branch_id: tenant.branchId, sales: [], payments: [], expenses: [] }
  for (const entry of batch) body[LIST_OF_TYPE[entry.type]].push(uploadElement(entry))
  return body
}

function replyStatus(error: unknown): number | undefined {
  return (error as { response?: { status?: number } } | null)?.response?.status
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

function browserReportsOnline(): boolean {
  return typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean' ? true : navigator.onLine
}

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null
  } catch {
    return null
  }
}

/** The browser's Web Locks, where it has them. */
function pageLocks(): LockManager | null {
  const locks = (globalThis.navigator as Navigator | undefined)?.locks
  return locks && typeof locks.request === 'function' ? locks : null
}

/** What the coordinator takes from its window (tests give each "window" its own). */
export interface sync_environment {
  storage: () => Storage | null
  locks: () => LockManager | null
}

/** A clock that never jumps: the age of this window's own lock must not depend on the wall clock. */
function monotonicNow(): number {
  return typeof performance !== 'undefined' ? performance.now() : Date.now()
}

interface stored_lock {
  stamp: number
  owner: string
}

/** "<ms since the epoch>|<owner>"; a bare number (no owner) is a lock of unknown owner. */
function parseLock(raw: string): stored_lock {
  const bar = raw.indexOf('|')
  return bar < 0 ? { stamp: Number(raw), owner: '' } : { stamp: Number(raw.slice(0, bar)), owner: raw.slice(bar + 1) }
}

/** Younger than the time-out; a stamp in the future (a clock set back) or unreadable counts as stale. */
function isFresh(stamp: number, now: number): boolean {
  const age = now - stamp
  return Number.isFinite(age) && age >= 0 && age < LOCK_TIMEOUT_MS
}

interface cycle_outcome {
  /** entries uploaded and accepted */
  sent: number
  /** a whole batch went through: more may be waiting */
  full: boolean
}

export class SyncCoordinator {
  /** identifies this window's lock in local storage */
  readonly ownerId = randomUuid()
  private state: sync_state
  private readonly listeners = new Set<sync_listener>()
  private replayTimer: ReturnType<typeof setInterval> | null = null
  private heartbeatTimer: ReturnType<typeof setInterval> | null = null
  /** monotonic time this window last took or renewed the lock */
  private lockTakenAt = 0
  /** keys of the batch under way, the only ones a refusal may mark "FAILED" */
  private batchKeys = new Set<string>()
  /** counts of the outbox asked for so far; only the latest may set the figures */
  private countsAsked = 0
  private readonly onOnline = () => void this.handleNetworkChange(true)
  private readonly onOffline = () => void this.handleNetworkChange(false)
  private readonly environment: sync_environment

  constructor(environment: Partial<sync_environment> = {}) {
    this.environment = { storage: pageStorage, locks: pageLocks, ...environment }
    this.state = {
      status: 'synced',
      pendingCount: 0,
      failedCount: 0,
      lastSyncTime: null,
      lastError: null,
      isOnline: browserReportsOnline(),
      isSyncing: false,
    }
  }

  private storage(): Storage | null {
    try {
      return this.environment.storage()
    } catch {
      return null
    }
  }

  getState(): sync_state {
    return { ...this.state, lastError: this.state.lastError ? { ...this.state.lastError } : null }
  }

  subscribe(listener: sync_listener): () => void {
    this.listeners.add(listener)
    this.callListener(listener, this.getState())
    return () => {
      this.listeners.delete(listener)
    }
  }

  notifyListeners(): void {
    const state = this.getState()
    for (const listener of [...this.listeners]) this.callListener(listener, state)
  }

  private callListener(listener: sync_listener, state: sync_state): void {
    try {
      listener(state)
    } catch (error) {
      console.error(`${LOG} Listener error:`, error)
    }
  }

  /** Starts (or restarts) the coordinator: migration, recount, connection events, timers, a first cycle. */
  async init(): Promise<void> {
    if (isDemoMode()) {
      // The sandbox is not the server: nothing queued here may ever be uploaded to it.
      this.stop()
      this.state.status = 'synced'
      this.state.pendingCount = 0
      this.state.failedCount = 0
      this.notifyListeners()
      return
    }
    try {
      const migrated = await migrateLegacyPendingRows()
      if (migrated > 0) console.info(`${MIGRATION_LOG} Migrated ${migrated} legacy pending rows into canonical outbox.`)
    } catch (error) {
      console.error(`${MIGRATION_LOG} Legacy migration check failed:`, error)
    }
    await this.refreshPendingCount()
    if (typeof window !== 'undefined') {
      // The same handler objects each time: a later init does not add a second pair.
      window.addEventListener('online', this.onOnline)
      window.addEventListener('offline', this.onOffline)
    }
    this.startHeartbeat()
    this.startBackgroundSync()
    if (this.state.isOnline) await this.triggerSync()
  }

  /** The status a recount leaves, unless a cycle runs or an update is required. */
  private deriveStatus(): void {
    if (this.state.status === 'syncing' || this.state.status === 'update_required') return
    if (!this.state.isOnline) this.state.status = 'offline'
    else if (this.state.lastError?.category) this.state.status = 'attention'
    else if (this.state.pendingCount === 0) this.state.status = 'synced'
  }

  private writePendingCount(): void {
    try {
      this.storage()?.setItem(PENDING_COUNT_KEY, String(this.state.pendingCount))
    } catch {
      // the desktop bridge then falls back to an older figure
    }
  }

  async refreshPendingCount(): Promise<void> {
    const count = ++this.countsAsked
    try {
      const { businessId, userId } = getTenantContext()
      const counts = await getOutboxCounts({ businessId, userId })
      // Counts overlap (a replay's and a new sale's): one taken earlier never replaces a later one.
      if (count !== this.countsAsked) return
      this.state.pendingCount = counts.waiting
      this.state.failedCount = counts.failed
      this.writePendingCount()
      this.deriveStatus()
      this.notifyListeners()
    } catch (error) {
      console.error(`${LOG} Failed to count pending outbox:`, error)
    }
  }

  async handleNetworkChange(online: boolean): Promise<void> {
    this.state.isOnline = online
    if (online && (await this.checkServerReachability())) {
      await this.triggerSync()
      return
    }
    this.state.status = 'offline'
    this.notifyListeners()
  }

  startHeartbeat(): void {
    if (this.heartbeatTimer !== null) clearInterval(this.heartbeatTimer)
    this.heartbeatTimer = setInterval(() => void this.heartbeat(), HEARTBEAT_INTERVAL_MS)
  }

  startBackgroundSync(): void {
    if (this.replayTimer !== null) clearInterval(this.replayTimer)
    this.replayTimer = setInterval(() => {
      if (this.state.isOnline && !this.state.isSyncing && this.state.status !== 'update_required') void this.triggerSync()
    }, REPLAY_INTERVAL_MS)
  }

  stop(): void {
    if (this.heartbeatTimer !== null) clearInterval(this.heartbeatTimer)
    if (this.replayTimer !== null) clearInterval(this.replayTimer)
    this.heartbeatTimer = null
    this.replayTimer = null
  }

  /** Stops the timers and stops listening to connection events (a page or test that ends). */
  dispose(): void {
    this.stop()
    if (typeof window === 'undefined') return
    window.removeEventListener('online', this.onOnline)
    window.removeEventListener('offline', this.onOffline)
  }

  /** Whether the timers run (they stop only on a refused session or a required update). */
  get isRunning(): boolean {
    return this.heartbeatTimer !== null || this.replayTimer !== null
  }

  /**
   * Probes while the server counts as reachable, and also after a failed probe
   * while the browser still reports a connection, so that replay resumes once
   * the server answers again without waiting for an "online" event.
   */
  private async heartbeat(): Promise<void> {
    if (isDemoMode()) return
    if (!this.state.isOnline && !browserReportsOnline()) return
    const wasOnline = this.state.isOnline
    await this.checkServerReachability()
    if (this.state.isOnline === wasOnline) return
    this.deriveStatus()
    this.notifyListeners()
    if (this.state.isOnline) await this.triggerSync()
  }

  async checkServerReachability(): Promise<boolean> {
    try {
      const reply = await apiClient.get('/sync/status', {
        timeout: PROBE_TIMEOUT_MS,
        headers: { 'X-QIVO-Device-ID': getDeviceId() },
      })
      const status = (reply.data as { status?: unknown } | null)?.status
      if (status !== 'online' && status !== 'ok') return false
      this.state.isOnline = true
      return true
    } catch (error) {
      if (replyStatus(error) === 426) {
        this.state.status = 'update_required'
        this.state.lastError = { category: 'UPDATE_REQUIRED', message: MESSAGES.probeUpdateRequired }
        this.notifyListeners()
      } else {
        this.state.isOnline = false
      }
      return false
    }
  }

  private readLock(): stored_lock | null {
    try {
      const raw = this.storage()?.getItem(SYNC_LOCK_KEY)
      return raw ? parseLock(raw) : null
    } catch {
      return null
    }
  }

  /** Writes this window's stamp; false when another window's fresh lock is there (or won the race). */
  private writeLock(now: number): boolean {
    try {
      const store = this.storage()
      if (!store) return true
      const held = this.readLock()
      if (held && held.owner !== this.ownerId && isFresh(held.stamp, now)) return false
      const mine = `${now}|${this.ownerId}`
      store.setItem(SYNC_LOCK_KEY, mine)
      // Read back: of two windows writing at once, only the later one proceeds.
      return store.getItem(SYNC_LOCK_KEY) === mine
    } catch {
      return true
    }
  }

  acquireLock(): boolean {
    if (this.state.isSyncing && monotonicNow() - this.lockTakenAt < LOCK_TIMEOUT_MS) return false
    if (!this.writeLock(Date.now())) return false
    this.state.isSyncing = true
    this.lockTakenAt = monotonicNow()
    return true
  }

  /** Renews the stamp before each upload of a cycle; false when another window has taken the lock over. */
  private renewLock(): boolean {
    const held = this.readLock()
    if (held && held.owner !== this.ownerId) return false
    if (!this.writeLock(Date.now())) return false
    this.lockTakenAt = monotonicNow()
    return true
  }

  /** Ends this window's hold; a lock another window has taken over is left to that window. */
  releaseLock(): void {
    this.state.isSyncing = false
    try {
      if (this.readLock()?.owner === this.ownerId) this.storage()?.removeItem(SYNC_LOCK_KEY)
    } catch {
      // nothing to remove
    }
  }

  /** One replay cycle, under the browser's exclusive lock where there is one; a window that finds it held skips its cycle. */
  async triggerSync(): Promise<void> {
    if (isDemoMode() || this.state.status === 'update_required') return
    const locks = this.environment.locks()
    if (!locks) return this.runCycle()
    let entered = false
    try {
      await locks.request(REPLAY_LOCK_NAME, { ifAvailable: true }, async (lock) => {
        entered = true
        if (lock) await this.runCycle()
      })
    } catch (error) {
      // A lock manager that refuses this page (an opaque origin) leaves the stamp alone to decide.
      if (entered) throw error
      console.warn(`${LOG} Web lock unavailable, replaying under the stored lock alone:`, error)
      await this.runCycle()
    }
  }

  private async runCycle(): Promise<void> {
    if (this.state.status === 'update_required') return
    if (!this.acquireLock()) return
    this.state.status = 'syncing'
    this.notifyListeners()
    try {
      // Entries are uploaded only with the session of the user they were read for.
      const sameSession = captureSession()
      const queue = await readReplayQueue(getTenantContext())
      // The stamp is renewed before every upload, so that it is never older than one upload's time-out.
      // Whole batches going through mean more is waiting: the next is sent at once, not at the next tick.
      let outcome: cycle_outcome = { sent: 0, full: true }
      while (outcome.full && queue.length > 0 && sameSession() && this.renewLock()) outcome = await this.replayBatch(queue)
      this.state.lastSyncTime = new Date().toISOString()
      this.state.lastError = null
      await this.refreshPendingCount()
      // Entries may remain (refused ones, or a batch left to the next tick): the badge shows them as pending.
      this.state.status = this.state.pendingCount === 0 || this.state.isOnline ? 'synced' : 'offline'
    } catch (error) {
      logFailure(`${LOG} Sync cycle failed:`, error)
      await this.handleReplayError(error)
    } finally {
      this.releaseLock()
      await this.refreshPendingCount()
    }
  }

  /** One upload of up to 25 of the user's pending entries. */
  async runReplayCycle(): Promise<void> {
    await this.replayBatch(await readReplayQueue(getTenantContext()))
  }

  /** Uploads the head of the queue (taking it off) and marks what the server accepted. */
  private async replayBatch(queue: outbox_entry[]): Promise<cycle_outcome> {
    const batch: outbox_entry[] = []
    // Types without a list in the upload body stay queued rather than be marked synced unsent.
    while (batch.length < BATCH_SIZE && queue.length > 0) {
      const entry = queue.shift()!
      if (entry.type in LIST_OF_TYPE) batch.push(entry)
    }
    if (batch.length === 0) return { sent: 0, full: false }
    this.batchKeys = new Set(batch.map((entry) => entry.idempotency_key))
    const reply = await apiClient.post('/sync/bulk-transactions', buildBulkBody(batch), {
      timeout: UPLOAD_TIMEOUT_MS,
      headers: { 'X-QIVO-Device-ID': getDeviceId() },
    })
    const body = reply.data as { status?: unknown; message?: unknown } | null
    if (body?.status !== 'success') throw new UnconfirmedUploadError(text(body?.message) || MESSAGES.unconfirmed)
    const marked = await markEntriesSynced([...this.batchKeys], new Date().toISOString())
    this.batchKeys = new Set()
    this.state.pendingCount = Math.max(0, this.state.pendingCount - marked)
    this.writePendingCount()
    this.notifyListeners()
    return { sent: batch.length, full: batch.length === BATCH_SIZE }
  }

  async handleReplayError(error: unknown): Promise<void> {
    const status = replyStatus(error)
    const body = errorBody(error) ?? {}
    if (status === 401) {
      this.state.status = 'attention'
      this.state.lastError = { category: 'AUTH_REQUIRED', message: MESSAGES.authRequired }
      this.stop()
    } else if (status === 426) {
      this.state.status = 'update_required'
      this.state.lastError = { category: 'UPDATE_REQUIRED', message: MESSAGES.uploadUpdateRequired }
      this.stop()
    } else if (status === 422) {
      const category = text(body.error_type) || 'VALIDATION'
      const message = text(body.message) || text(body.error) || MESSAGES.validation
      const key = text(body.failed_item_key)
      if (key && this.batchKeys.has(key)) {
        try {
          await markEntryFailed(key, { category, message }, new Date().toISOString())
        } catch (markError) {
          console.error(`${LOG} Failed to mark refused entry:`, markError)
        }
      }
      this.state.status = 'attention'
      this.state.lastError = { category, message }
    } else {
      const own = error instanceof Error ? error.message : ''
      this.state.status = 'attention'
      this.state.lastError = { category: 'NETWORK_RETRYABLE', message: text(body.message) || own || MESSAGES.network }
    }
    this.batchKeys = new Set()
    this.notifyListeners()
  }

  /** Puts retryable failed entries back in the queue and uploads at once, whatever the connection says. */
  async manualRetry(): Promise<void> {
    if (isDemoMode()) return
    try {
      await requeueRetryableEntries(getTenantContext())
    } catch (error) {
      console.error(`${LOG} Failed to requeue failed entries:`, error)
    }
    this.state.lastError = null
    await this.refreshPendingCount()
    await this.triggerSync()
  }
}

/** The one coordinator of this page, constructed at start-up and started by `init`. */
export const syncCoordinator = new SyncCoordinator()
