import { clockTime, dayMonthYear, rupees } from '@/common/amountText'
import { amountOf } from '@/common/money'
import { localDayText } from '@/common/localDay'
import { openLocalDb } from '@/retail/localDb'
import { belongsTo, byReplayOrder, failureCategory } from '@/retail/outboxQueue'
import type { tenant_context } from '@/retail/tenant'
import type { outbox_entry } from '@/retail/types'

/**
 * What the offline sync page lists from this device's outbox: the user's
 * entries still waiting for the server, in the order they will be sent, how
 * many the server accepted today (the shop's local day), how many it refused
 * for a stock or price conflict, and when it last accepted one. The counts
 * of waiting and refused entries are the sync coordinator's own.
 */

export interface waiting_row {
  key: string
  id: string
  type: string
  amount: string
  time: string
  status: 'Pending' | 'Failed'
  /** why the server refused it */
  reason: string
}

export interface outbox_overview {
  rows: waiting_row[]
  syncedToday: number
  conflicts: number
  /** the latest `synced_at` of the user's entries, or null */
  lastSyncedAt: string | null
}

/** Refusals that the shop's data must settle (stock or price changed meanwhile). */
export const CONFLICT_CATEGORIES: readonly string[] = ['STOCK_CONFLICT', 'PRICE_CONFLICT']

const TYPE_LABELS: Readonly<Record<string, string>> = {
  sale: 'Sale',
  khata_payment: 'Khata Payment',
  customer_payment: 'Customer Payment',
  expense: 'Expense',
  customer: 'Customer',
}

const text = (value: unknown) => (typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value))

/** "10:45 AM" for a time of the given day, else "12 Aug 2026, 10:45 AM"; the text as received when it is no time. */
export function entryTime(iso: string, today: string): string {
  const moment = new Date(iso)
  if (Number.isNaN(moment.getTime())) return iso
  const time = clockTime(moment)
  return localDayText(moment) === today ? time : `${dayMonthYear(moment)}, ${time}`
}

/** "12 Aug 2026, 10:55 AM"; the text as received when it is no time. */
export function syncMomentText(iso: string): string {
  const moment = new Date(iso)
  if (Number.isNaN(moment.getTime())) return iso
  return `${dayMonthYear(moment)}, ${clockTime(moment)}`
}

export function waitingRow(entry: outbox_entry, today: string): waiting_row {
  const payload = entry.payload ?? {}
  const amount = payload.total ?? payload.amount
  return {
    key: entry.idempotency_key,
    id: text(payload.invoice_number) || entry.idempotency_key.slice(0, 8).toUpperCase(),
    type: TYPE_LABELS[entry.type] ?? entry.type,
    amount: amount === undefined || amount === null ? '-' : `PKR ${rupees(amountOf(amount))}`,
    time: entryTime(entry.occurred_at || entry.created_at, today),
    status: entry.status === 'FAILED' ? 'Failed' : 'Pending',
    reason: entry.status === 'FAILED' ? text(entry.last_error?.message) : '',
  }
}

/** Works the overview out of the entries of the three states. */
export function summariseOutbox(
  entries: { pending: outbox_entry[]; failed: outbox_entry[]; synced: outbox_entry[] },
  tenant: Pick<tenant_context, 'businessId' | 'userId'>,
  today = localDayText(),
): outbox_overview {
  const mine = (entry: outbox_entry) => belongsTo(entry, tenant)
  const failed = entries.failed.filter(mine)
  const waiting = [...entries.pending.filter(mine), ...failed].sort(byReplayOrder)
  let syncedToday = 0
  let lastSyncedAt: string | null = null
  let lastTime = Number.NEGATIVE_INFINITY
  for (const entry of entries.synced) {
    if (!entry.synced_at || !mine(entry)) continue
    const time = Date.parse(entry.synced_at)
    if (Number.isNaN(time)) continue
    if (localDayText(new Date(time)) === today) syncedToday += 1
    if (time > lastTime) {
      lastTime = time
      lastSyncedAt = entry.synced_at
    }
  }
  return {
    rows: waiting.map((entry) => waitingRow(entry, today)),
    syncedToday,
    conflicts: failed.filter((entry) => CONFLICT_CATEGORIES.includes(failureCategory(entry))).length,
    lastSyncedAt,
  }
}

/** Reads the active business's outbox through its status index. */
export async function readOutboxOverview(tenant: Pick<tenant_context, 'businessId' | 'userId'>, today = localDayText()): Promise<outbox_overview> {
  const database = await openLocalDb()
  const tx = database.transaction('outbox', 'readonly')
  const byStatus = tx.store.index('status')
  const [pending, failed, synced] = await Promise.all([byStatus.getAll('PENDING'), byStatus.getAll('FAILED'), byStatus.getAll('SYNCED')])
  return summariseOutbox({ pending, failed, synced }, tenant, today)
}
