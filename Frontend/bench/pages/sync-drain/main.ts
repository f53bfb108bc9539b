import { deleteDB } from 'idb'
import { bulkPutStoreItems, closeTenantDatabase, getDatabaseName, getOutboxPendingCount, getStoreItems, openLocalDb } from '@/retail/localDb'
import { buildOfflineSale, outboxEntryFor } from '@/retail/offlineSale'
import { syncCoordinator, type sync_state } from '@/retail/syncCoordinator'
import { getTenantContext } from '@/retail/tenant'

/**
 * Bench-only page: queues offline sales of five lines each in the signed-in
 * business's outbox, then times one replay of the whole queue to the server.
 */

export interface drain_options {
  sales: number
}

export interface drain_result {
  queued: number
  drainMs: number
  pendingAfter: number
  entriesSynced: number
  saleRowsSynced: number
  state: sync_state
}

async function seed(count: number): Promise<void> {
  closeTenantDatabase()
  await deleteDB(getDatabaseName())
  await openLocalDb()
  const { businessId, branchId, userId } = getTenantContext()
  const start = Date.now() - count * 1000
  const sales = Array.from({ length: count }, (_, i) =>
    buildOfflineSale({
      idempotencyKey: crypto.randomUUID(),
      deviceId: 'bench-device',
      now: new Date(start + i * 1000),
      businessId: businessId ?? 1,
      branchId,
      userId: userId ?? 1,
      customerId: null,
      items: Array.from({ length: 5 }, (_, line) => ({ product_id: line + 1, quantity: line + 1, unit_price: 99.99 })),
      tax: 150,
      paymentMethod: 'Cash',
    }),
  )
  await bulkPutStoreItems('sales', sales as never)
  await bulkPutStoreItems('outbox', sales.map(outboxEntryFor))
}

async function run(options: drain_options): Promise<drain_result> {
  await seed(options.sales)
  const started = performance.now()
  await syncCoordinator.triggerSync()
  const drainMs = performance.now() - started
  const { businessId, userId } = getTenantContext()
  const entries = await getStoreItems('outbox')
  const rows = await getStoreItems('sales')
  return {
    queued: options.sales,
    drainMs,
    pendingAfter: await getOutboxPendingCount({ businessId, userId }),
    entriesSynced: entries.filter((e) => e.status === 'SYNCED').length,
    saleRowsSynced: rows.filter((r) => r.sync_status === 'SYNCED').length,
    state: syncCoordinator.getState(),
  }
}

declare global {
  interface Window {
    __syncBench?: { run: (options: drain_options) => Promise<drain_result> }
  }
}

window.__syncBench = { run }
