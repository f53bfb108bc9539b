import { apiClient } from '@/session/apiClient'
import { BUSINESS_ID_KEY, USER_KEY, readKey } from '@/session/localKeys'
import { parseStoredUser, type user } from '@/session/user'

/**
 * The one tenant function: which business, branch and user the local
 * database, an offline sale and the outbox belong to. Everything that writes
 * or counts tenant data asks here, so that a sale queued offline is always
 * found in the same business's database that the sync replays from.
 */

export interface tenant_context {
  /** the stored business id, else the stored user's `business_id`; null when neither is known */
  businessId: number | null
  /** the stored user's `branch_id`, else the branch requests are sent for (a demo has no user); 1 when none is known */
  branchId: number
  /** the stored user's `id`; null when no user is stored */
  userId: number | null
}

/** The user record kept under `qivo_user`; null when missing or unreadable. */
export function readStoredUser(): user | null {
  return parseStoredUser(readKey(USER_KEY))
}

/** An id read as a number; null when absent or not numeric. */
export function numericId(value: unknown): number | null {
  if (value === null || value === undefined) return null
  const text = String(value).trim()
  if (text === '') return null
  const n = typeof value === 'number' ? value : Number(text)
  return Number.isFinite(n) ? n : null
}

export function getTenantContext(): tenant_context {
  const person = readStoredUser()
  return {
    businessId: numericId(readKey(BUSINESS_ID_KEY)) ?? numericId(person?.business_id),
    branchId: numericId(person?.branch_id) ?? numericId((apiClient.defaults.headers.common as Record<string, unknown>)['X-Branch-ID']) ?? 1,
    userId: numericId(person?.id),
  }
}
