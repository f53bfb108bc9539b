import { openLocalDb } from './localDb'
import type { tenant_context } from './tenant'
import type { outbox_entry, outbox_error } from './types'

/**
 * The replay's view of the outbox: entries are read through the `status`
 * index (never a full scan per entry) and a batch is marked in one
 * transaction, together with the local sale rows it carried.
 */

/** Upload order: customers before the sales that name them, sales before payments, expenses last. */
const TYPE_RANK: Record<string, number> = { customer: 0, sale: 1, khata_payment: 2, customer_payment: 3, expense: 4 }
const OTHER_RANK = 99

/** Refusals that a retry cannot cure: they stay "FAILED" until someone looks at them. */
export const NON_RETRYABLE_CATEGORIES: readonly string[] = ['STOCK_CONFLICT', 'PRICE_CONFLICT', 'VALIDATION', 'UPDATE_REQUIRED']
/** Assumed for a failed entry whose refusal was recorded without a category. */
export const DEFAULT_FAILURE_CATEGORY = 'SERVER_RETRYABLE'

type owner = Pick<tenant_context, 'businessId' | 'userId'>

const empty = (value: unknown) => value === null || value === undefined || value === ''

function sameId(value: unknown, id: number | null): boolean {
  return empty(value) || (id !== null && Number(value) === id)
}

/** An entry belongs to the user when its business and user are unset or theirs. */
export function belongsTo(entry: outbox_entry, tenant: owner): boolean {
  return sameId(entry.business_id, tenant.businessId) && sameId(entry.user_id, tenant.userId)
}

function rank(entry: outbox_entry): number {
  return TYPE_RANK[entry.type] ?? OTHER_RANK
}

function createdTime(entry: outbox_entry): number {
  const time = Date.parse(entry.created_at)
  return Number.isNaN(time) ? Number.POSITIVE_INFINITY : time
}

export function byReplayOrder(a: outbox_entry, b: outbox_entry): number {
  return rank(a) - rank(b) || createdTime(a) - createdTime(b)
}

async function entriesWithStatus(status: outbox_entry['status']): Promise<outbox_entry[]> {
  const database = await openLocalDb()
  return database.getAllFromIndex('outbox', 'status', status)
}

/** Every "PENDING" entry of the active business's outbox, whoever queued it. */
export function readPendingEntries(): Promise<outbox_entry[]> {
  return entriesWithStatus('PENDING')
}

/** The user's "PENDING" entries in upload order. */
export async function readReplayQueue(tenant: owner): Promise<outbox_entry[]> {
  return (await readPendingEntries()).filter((entry) => belongsTo(entry, tenant)).sort(byReplayOrder)
}

const ignore = (): void => {}

/**
 * Marks the entries "SYNCED" and their local sale rows synced, all in one
 * transaction, so that a sale is never queued again by the migration of
 * pending rows. Entries that are no longer "PENDING" are left as they are.
 * All reads go out at once and the writes are not waited for one by one: a
 * failed write aborts the transaction, and `done` reports it. Relaxed
 * durability is safe here: marks lost to a crash only mean the same keys are
 * uploaded again, which the server takes as the same transactions.
 */
export async function markEntriesSynced(keys: readonly string[], syncedAt: string): Promise<number> {
  const database = await openLocalDb()
  const tx = database.transaction(['outbox', 'sales'], 'readwrite', { durability: 'relaxed' })
  const outbox = tx.objectStore('outbox')
  const sales = tx.objectStore('sales')
  const [entries, rows] = await Promise.all([
    Promise.all(keys.map((key) => outbox.get(key))),
    Promise.all(keys.map((key) => sales.get(key))),
  ])
  let marked = 0
  entries.forEach((entry, i) => {
    if (!entry || entry.status !== 'PENDING') return
    outbox.put({ ...entry, status: 'SYNCED', synced_at: syncedAt, last_error: null }).catch(ignore)
    marked += 1
    const row = rows[i]
    if (entry.type === 'sale' && row) sales.put({ ...row, sync_status: 'SYNCED', synced_at: syncedAt }).catch(ignore)
  })
  await tx.done
  return marked
}

/** Records the server's refusal of one entry; null when no entry has that key. */
export async function markEntryFailed(key: string, error: Omit<outbox_error, 'timestamp'>, at: string): Promise<outbox_entry | null> {
  const database = await openLocalDb()
  const tx = database.transaction('outbox', 'readwrite')
  const entry = await tx.store.get(key)
  let updated: outbox_entry | null = null
  if (entry) {
    updated = {
      ...entry,
      status: 'FAILED',
      retry_count: (Number(entry.retry_count) || 0) + 1,
      last_error: { category: error.category, message: error.message, timestamp: at },
    }
    await tx.store.put(updated)
  }
  await tx.done
  return updated
}

export function failureCategory(entry: outbox_entry): string {
  return entry.last_error?.category || DEFAULT_FAILURE_CATEGORY
}

/** Puts the user's failed entries of retryable categories back in the queue; returns how many. */
export async function requeueRetryableEntries(tenant: owner): Promise<number> {
  const database = await openLocalDb()
  const tx = database.transaction('outbox', 'readwrite')
  const failed = await tx.store.index('status').getAll('FAILED')
  const retryable = failed.filter(
    (entry) => belongsTo(entry, tenant) && !NON_RETRYABLE_CATEGORIES.includes(failureCategory(entry)),
  )
  await Promise.all(retryable.map((entry) => tx.store.put({ ...entry, status: 'PENDING' })))
  await tx.done
  return retryable.length
}

/**
 * How many of this device's outbox entries made at the branch have not yet
 * reached the server ("PENDING" or "FAILED"): a branch with unsent sales must
 * not be closed.
 */
export async function unsentEntriesOfBranch(branchId: number | string): Promise<number> {
  const [pending, failed] = await Promise.all([entriesWithStatus('PENDING'), entriesWithStatus('FAILED')])
  const branch = String(branchId)
  return [...pending, ...failed].filter((entry) => {
    const own = empty(entry.branch_id) ? entry.payload?.branch_id : entry.branch_id
    return !empty(own) && String(own) === branch
  }).length
}
