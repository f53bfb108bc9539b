import { readPendingEntries } from './outboxQueue'
import type { outbox_entry } from './types'

/**
 * Whether cash taken on this device still waits in the outbox. The server's
 * expected drawer cash does not include it yet, so the register must not
 * close until it has been uploaded.
 */

type leg = { payment_method?: unknown; method?: unknown; amount?: unknown }

const isCash = (method: unknown) => String(method ?? '').toLowerCase() === 'cash'
const isSet = (value: unknown) => value !== undefined && value !== null && value !== ''

function saleTakesCash(payload: Record<string, unknown>): boolean {
  const method = String(payload.payment_method ?? '').toLowerCase()
  if (method === 'cash') return true
  if (method !== 'split') return false
  // Earlier stored rows keep their legs as `split_tenders` with the method in `method`.
  const legs = (Array.isArray(payload.payments) ? payload.payments : Array.isArray(payload.split_tenders) ? payload.split_tenders : []) as leg[]
  return legs.some((l) => isCash(l?.payment_method ?? l?.method) && Number(l?.amount) > 0)
}

function isQueuedCash(entry: outbox_entry): boolean {
  const payload = entry.payload ?? {}
  switch (entry.type) {
    case 'sale':
      return saleTakesCash(payload)
    case 'khata_payment':
    case 'customer_payment':
      return !isSet(payload.payment_method) || isCash(payload.payment_method)
    case 'expense':
      return true
    default:
      return false
  }
}

/** True when a pending cash transaction of the branch (or of no stated branch) is queued. Also true when the outbox cannot be read. */
export async function hasPendingCashOutbox(branchId: number | string | null = null): Promise<boolean> {
  let pending: outbox_entry[]
  try {
    pending = await readPendingEntries()
  } catch (error) {
    console.error('[RetailStore] Could not read the outbox before closing the register:', error)
    return true
  }
  return pending
    .filter((entry) => !isSet(branchId) || !isSet(entry.payload?.branch_id) || String(entry.payload.branch_id) === String(branchId))
    .some(isQueuedCash)
}
