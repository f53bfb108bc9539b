import { deleteDB } from 'idb'
import { bulkPutStoreItems, closeTenantDatabase, getDatabaseName, getStoreItems } from './localDb'
import type { outbox_entry } from './types'

/** Outbox entries for tests, in the shape an offline sale or the migration writes them. */

const BASE_TIME = Date.parse('2026-03-01T09:00:00Z')

export function outboxEntry(n: number, fields: Partial<outbox_entry> = {}, payload: Record<string, unknown> = {}): outbox_entry {
  const key = fields.idempotency_key ?? `key-${String(n).padStart(4, '0')}`
  const at = new Date(BASE_TIME + n * 1000).toISOString()
  const type = fields.type ?? 'sale'
  const base: Record<string, unknown> =
    type === 'sale'
      ? { idempotency_key: key, invoice_number: `INV-OFFLINE-${100000 + n}`, branch_id: 1, total: 100, paid_amount: 100, payment_method: 'Cash', items: [{ product_id: 1, quantity: '1.000', unit_price: 100, discount: 0, total: 100 }] }
      : type === 'expense'
        ? { idempotency_key: key, amount: 40, description: 'Tea', branch_id: 1 }
        : { idempotency_key: key, customer_id: 3, amount: 60, payment_method: 'Cash', branch_id: 1 }
  return {
    idempotency_key: key,
    type,
    payload: { ...base, ...payload },
    business_id: 1,
    branch_id: 1,
    user_id: 1,
    occurred_at: at,
    device_id: 'device-test',
    status: 'PENDING',
    retry_count: 0,
    last_error: null,
    created_at: at,
    ...fields,
  }
}

export async function queue(...entries: outbox_entry[]): Promise<void> {
  await bulkPutStoreItems('outbox', entries)
}

export async function outboxByKey(): Promise<Map<string, outbox_entry>> {
  return new Map((await getStoreItems('outbox')).map((e) => [e.idempotency_key, e]))
}

/** Drops the active business's database so that the next test starts with an empty outbox. */
export async function dropLocalDatabase(): Promise<void> {
  const name = getDatabaseName()
  closeTenantDatabase()
  await deleteDB(name)
}
