import { createPinia, setActivePinia } from 'pinia'
import { stats } from '../../support/timing'
import { deleteDB } from 'idb'
import { bulkPutStoreItems, closeTenantDatabase, executeAtomicOfflineSaleCommit, getDatabaseName, openLocalDb } from '@/retail/localDb'
import { buildOfflineSale, offlineInvoiceNumber, outboxEntryFor, stockDecrementsOf } from '@/retail/offlineSale'
import { productsFromWire } from '@/retail/productMapping'
import { useRetailStore } from '@/retail/retailStore'
import type { offline_sale, product, product_wire } from '@/retail/types'

/**
 * Bench-only page: times the offline sale commit against a bare IndexedDB
 * transaction writing the same records, in a database holding 20,000
 * products and 5,000 queued sales, and the catalogue's work at that size.
 */

export interface bench_options {
  products: number
  queuedSales: number
  warmup: number
  rounds: number
}

const BUSINESS = 'bench'

function wireProducts(count: number): product_wire[] {
  return Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    name: `Product ${i + 1}`,
    sku: `SKU-${i + 1}`,
    barcode: String(8900000000000 + i),
    category: { id: (i % 40) + 1, name: `Category ${(i % 40) + 1}` },
    brand: `Brand ${i % 90}`,
    selling_price: String(50 + (i % 500) + 0.25),
    cost_price: 30 + (i % 300),
    stock: 1_000_000,
    unit: 'pcs',
    alternate_barcodes: i % 10 === 0 ? [{ barcode: `ALT-${i}`, barcode_type: 'ALTERNATE', multiplier: 12, label: 'Carton (12)' }] : [],
  }))
}

let serial = 0
function saleOf(productCount: number, now = new Date()): offline_sale {
  serial += 1
  const items = Array.from({ length: 5 }, (_, line) => ({
    product_id: ((serial * 5 + line) % productCount) + 1,
    quantity: line + 1,
    unit_price: 99.99,
  }))
  return buildOfflineSale({
    idempotencyKey: crypto.randomUUID(),
    deviceId: 'bench-device',
    now,
    businessId: 1,
    branchId: 1,
    userId: 1,
    customerId: null,
    items,
    tax: 150,
    paymentMethod: 'Cash',
  })
}

async function seed(options: bench_options, products: product[]): Promise<void> {
  closeTenantDatabase()
  await deleteDB(getDatabaseName(BUSINESS))
  await openLocalDb(BUSINESS)
  await bulkPutStoreItems('products', products, BUSINESS)
  // Sales queued over the past days, one every two minutes, as a counter offline for a while leaves them.
  const startOfQueue = Date.now() - options.queuedSales * 120_000
  const queued = Array.from({ length: options.queuedSales }, (_, i) => saleOf(products.length, new Date(startOfQueue + i * 120_000)))
  await bulkPutStoreItems('sales', queued as never, BUSINESS)
  await bulkPutStoreItems('outbox', queued.map(outboxEntryFor), BUSINESS)
}

async function commitOnceOf(productCount: number): Promise<number> {
  const t0 = performance.now()
  const sale = saleOf(productCount)
  await executeAtomicOfflineSaleCommit({
    outboxEntry: outboxEntryFor(sale),
    saleRecord: sale,
    stockDecrements: stockDecrementsOf(sale),
    businessId: BUSINESS,
    nextInvoiceNumber: offlineInvoiceNumber,
  })
  return performance.now() - t0
}

/** Fills the database and leaves it, for a later start of the engine over the same data. */
async function seedOnly(options: bench_options): Promise<true> {
  await seed(options, productsFromWire(wireProducts(options.products)))
  closeTenantDatabase()
  return true
}

/** After a start over a seeded database: the session's open, then the first sales, as a counter makes them. */
async function firstAfterStart(options: bench_options) {
  const started = performance.now()
  await openLocalDb(BUSINESS)
  const openMs = performance.now() - started
  const firstCommitMs = await commitOnceOf(options.products)
  const nextCommitsMs = [await commitOnceOf(options.products), await commitOnceOf(options.products)]
  closeTenantDatabase()
  return { openMs, firstCommitMs, nextCommitsMs }
}

async function run(options: bench_options) {
  const wire = wireProducts(options.products)
  let started = performance.now()
  const products = productsFromWire(wire)
  const mapMs = performance.now() - started

  setActivePinia(createPinia())
  const store = useRetailStore()
  store.products = products
  started = performance.now()
  store.findProductByBarcode('8900000000000')
  store.findProductBySku('SKU-1')
  store.findProductById(1)
  const indexMs = performance.now() - started
  started = performance.now()
  let found = 0
  for (let i = 0; i < 10_000; i += 1) {
    if (store.findProductByBarcode(String(8900000000000 + ((i * 7) % options.products)))) found += 1
    if (store.findProductBySku(`SKU-${(i % options.products) + 1}`)) found += 1
    if (store.findProductById((i % options.products) + 1)) found += 1
  }
  const lookupMs = performance.now() - started

  await seed(options, products)
  // Reopen as a session would after a start: the first commit meets a cold connection.
  closeTenantDatabase()
  const db = await openLocalDb(BUSINESS)
  const commitSamples: number[] = []
  const bareSamples: number[] = []

  const commitOnce = () => commitOnceOf(options.products)
  const bareOnce = async (durability: IDBTransactionDurability = 'default') => {
    // The same records, prepared beforehand: the bare transaction only writes.
    const sale = saleOf(options.products)
    const entry = outboxEntryFor(sale)
    const lowered = sale.items.map((line) => ({ ...products[Number(line.product_id) - 1], stock: '999990.000' }))
    const t0 = performance.now()
    const tx = db.transaction(['outbox', 'sales', 'products'], 'readwrite', { durability })
    void tx.objectStore('outbox').put(entry)
    void tx.objectStore('sales').put(sale as never)
    for (const record of lowered) void tx.objectStore('products').put(record)
    await tx.done
    return performance.now() - t0
  }

  // The first commit right after opening: the numbers held are checked through the index, none read beforehand.
  const firstCommitMs = await commitOnce()
  for (let i = 0; i < options.warmup; i += 1) {
    await commitOnce()
    await bareOnce()
  }
  for (let i = 0; i < options.rounds; i += 1) {
    // Alternate which runs first so that neither always meets a warmer database.
    if (i % 2 === 0) {
      commitSamples.push(await commitOnce())
      bareSamples.push(await bareOnce())
    } else {
      bareSamples.push(await bareOnce())
      commitSamples.push(await commitOnce())
    }
  }
  // The same bare write asking for relaxed and for strict durability, turn about.
  const relaxedSamples: number[] = []
  const strictSamples: number[] = []
  for (let i = 0; i < options.rounds / 2; i += 1) {
    relaxedSamples.push(await bareOnce('relaxed'))
    strictSamples.push(await bareOnce('strict'))
  }
  closeTenantDatabase()
  await deleteDB(getDatabaseName(BUSINESS))
  const commit = stats(commitSamples)
  const bare = stats(bareSamples)
  return {
    userAgent: navigator.userAgent,
    catalogue: { products: options.products, mapMs, indexMs, lookups: 30_000, lookupMs, found },
    firstCommitMs,
    commit,
    bare,
    durability: { relaxed: stats(relaxedSamples), strict: stats(strictSamples) },
    ratio: { median: commit.median / bare.median, p95: commit.p95 / bare.p95 },
  }
}

export type bench_result = Awaited<ReturnType<typeof run>>
export type after_start_result = Awaited<ReturnType<typeof firstAfterStart>>

declare global {
  interface Window {
    __bench?: {
      run: (options: bench_options) => Promise<bench_result>
      seedOnly: (options: bench_options) => Promise<true>
      firstAfterStart: (options: bench_options) => Promise<after_start_result>
    }
  }
}

window.__bench = { run, seedOnly, firstAfterStart }
