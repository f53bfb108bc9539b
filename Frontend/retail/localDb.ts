import { deleteDB, openDB, type DBSchema, type IDBPDatabase, type IDBPObjectStore, type IDBPTransaction, type StoreNames, type StoreValue } from 'idb'
import { plainCopy } from '@/common/plainCopy'
import { add, decimal } from '@/common/decimal'
import { amountOf, moneyText } from '@/common/money'
import { formatMilli, parseMilli } from './quantity'
import { setTenantDatabaseDriver } from '@/session/tenantDatabase'
import { demoTenant, demoType, isDemoTenant } from '@/session/demoMode'
import { BUSINESS_STORE_PREFIX } from '@/session/localKeys'
import { getTenantContext } from './tenant'
import type { offline_sale, outbox_entry, product, variation_ref } from './types'
import { variationsAfterSale } from './variationRef'

/**
 * The business's local database: catalogue cache, offline sales and the
 * outbox, one IndexedDB database per business. One connection is open at a
 * time, always for the active tenant. A demo has a database of its own
 * ("QIVO_Store_Biz_demo_single"), deleted when the demo ends, so that its
 * catalogue never lands in a real business's database nor in the one a
 * session without a business id opens.
 */

const LOG = '[QIVO LocalDB]'
export const DATABASE_PREFIX = BUSINESS_STORE_PREFIX
export const DEFAULT_TENANT = 'default'

type row = Record<string, unknown>

export interface qivo_db extends DBSchema {
  products: { key: number | string; value: product; indexes: { name: string; sku: string; category_id: IDBValidKey; brand_id: IDBValidKey } }
  categories: { key: number | string; value: row }
  brands: { key: number | string; value: row }
  customers: { key: number | string; value: row; indexes: { name: string; phone: string } }
  sales: { key: string; value: row; indexes: { status: string; created_at: string; invoice_number: string } }
  khata_payments: { key: string; value: row; indexes: { customer_id: IDBValidKey; status: string } }
  expenses: { key: string; value: row; indexes: { status: string } }
  outbox: { key: string; value: outbox_entry; indexes: { status: string; type: string } }
  images: { key: string; value: row }
}

export type store_name = StoreNames<qivo_db>

/**
 * The nine stores, in the order they are created, with their key paths and
 * (non-unique) indexes. A database of an earlier layout gains what it lacks
 * by one version step on open (see openDatabase): the sales' invoice_number
 * index came that way, so a commit checks a drawn number by one lookup.
 */
export const STORE_LAYOUT: readonly { name: store_name; keyPath: string; indexes: readonly string[] }[] = [
  { name: 'products', keyPath: 'id', indexes: ['name', 'sku', 'category_id', 'brand_id'] },
  { name: 'categories', keyPath: 'id', indexes: [] },
  { name: 'brands', keyPath: 'id', indexes: [] },
  { name: 'customers', keyPath: 'id', indexes: ['name', 'phone'] },
  { name: 'sales', keyPath: 'idempotency_key', indexes: ['status', 'created_at', 'invoice_number'] },
  { name: 'khata_payments', keyPath: 'idempotency_key', indexes: ['customer_id', 'status'] },
  { name: 'expenses', keyPath: 'idempotency_key', indexes: ['status'] },
  { name: 'outbox', keyPath: 'idempotency_key', indexes: ['status', 'type'] },
  { name: 'images', keyPath: 'key', indexes: [] },
]

type db = IDBPDatabase<qivo_db>
type business_id = string | number | null | undefined

let activeTenant: string | null = null
let connection: db | null = null
/** the open under way, always for the active tenant */
let opening: { tenant: string; promise: Promise<db> } | null = null

function tenantOf(businessId: business_id): string {
  return businessId === null || businessId === undefined || businessId === '' ? getActiveBusinessId() : String(businessId)
}

/**
 * While a demo runs, the demo's own; else the active tenant (never a demo's
 * once the demo is over), else the tenant context's business, else "default".
 */
export function getActiveBusinessId(): string {
  const demo = demoType()
  if (demo) return demoTenant(demo)
  if (activeTenant !== null && !isDemoTenant(activeTenant)) return activeTenant
  const { businessId } = getTenantContext()
  return businessId === null ? DEFAULT_TENANT : String(businessId)
}

export function getDatabaseName(businessId?: business_id): string {
  return DATABASE_PREFIX + tenantOf(businessId)
}

function forgetConnection(): void {
  if (connection) {
    try {
      connection.close()
    } catch (error) {
      console.error(`${LOG} Error closing database instance:`, error)
    }
  }
  connection = null
  // An open still under way finds itself superseded and closes its own connection.
  opening = null
}

/** Closes the open connection, if any, and clears the active tenant. */
export function closeTenantDatabase(): void {
  forgetConnection()
  activeTenant = null
}

/** Opens (or reuses) the business's database and makes it the active tenant. */
export function openTenantDatabase(businessId?: business_id): Promise<db> {
  return openLocalDb(businessId)
}

export function openLocalDb(businessId?: business_id): Promise<db> {
  const tenant = tenantOf(businessId)
  if (connection && activeTenant === tenant) return Promise.resolve(connection)
  if (opening && opening.tenant === tenant) return opening.promise
  forgetConnection()
  activeTenant = tenant
  const promise: Promise<db> = openDatabase(DATABASE_PREFIX + tenant).then(
    (opened) => {
      if (opening?.promise !== promise) {
        opened.close()
        throw new Error(`${LOG} The local database was switched to another business while it was opening.`)
      }
      opening = null
      connection = opened
      return opened
    },
    (error: unknown) => {
      if (opening?.promise === promise) opening = null
      console.error(`${LOG} IndexedDB error:`, error)
      throw error
    },
  )
  opening = { tenant, promise }
  return promise
}

function createMissing(database: db, transaction: IDBPTransaction<qivo_db, store_name[], 'versionchange'>): void {
  for (const layout of STORE_LAYOUT) {
    const store = database.objectStoreNames.contains(layout.name)
      ? transaction.objectStore(layout.name)
      : database.createObjectStore(layout.name, { keyPath: layout.keyPath })
    for (const index of layout.indexes) {
      if (!store.indexNames.contains(index as never)) store.createIndex(index as never, index, { unique: false })
    }
  }
}

function lacksLayout(database: db): boolean {
  const names = STORE_LAYOUT.map((s) => s.name)
  if (names.some((name) => !database.objectStoreNames.contains(name))) return true
  const tx = database.transaction(names, 'readonly')
  return STORE_LAYOUT.some((layout) => {
    const indexNames = tx.objectStore(layout.name).indexNames
    return layout.indexes.some((index) => !indexNames.contains(index as never))
  })
}

function connect(name: string, version?: number): Promise<db> {
  return openDB<qivo_db>(name, version, {
    upgrade: (database, _from, _to, transaction) => createMissing(database, transaction),
    blocked: () => console.warn(`${LOG} Waiting for another window to close ${name}.`),
    // Another window repairs this database: let it, and reopen on the next operation.
    blocking: () => {
      if (connection?.name === name) forgetConnection()
    },
    terminated: () => {
      if (connection?.name === name) connection = null
    },
  })
}

/**
 * Opens at the database's current version (a new one is created at version 1).
 * A version-1 database of an earlier layout that lacks stores or indexes is
 * repaired by one version step that only adds what is missing, so nothing
 * queued in it is lost.
 */
async function openDatabase(name: string): Promise<db> {
  const opened = await connect(name)
  if (!lacksLayout(opened)) return opened
  const next = opened.version + 1
  opened.close()
  console.warn(`${LOG} Repairing ${name}: adding missing stores (version ${next}).`)
  return connect(name, next)
}

/** All records of a store, in key order. */
export async function getStoreItems<S extends store_name>(store: S, businessId?: business_id): Promise<StoreValue<qivo_db, S>[]> {
  const database = await openLocalDb(businessId)
  return database.getAll(store)
}

/** Writes one record (insert or replace) and yields its key. */
export async function putStoreItem<S extends store_name>(store: S, record: StoreValue<qivo_db, S>, businessId?: business_id): Promise<IDBValidKey> {
  const database = await openLocalDb(businessId)
  return database.put(store, plainCopy(record))
}

type write_tx = IDBPTransaction<qivo_db, store_name[], 'readwrite'>

/** Aborts unless already finished; the original failure is what the caller reports. */
function abortQuietly(tx: write_tx): void {
  try {
    tx.abort()
  } catch {
    /* already committed or aborted */
  }
}

const ignore = (): void => {}

/** Writes every record in one transaction; all land or none. */
export async function bulkPutStoreItems<S extends store_name>(store: S, records: StoreValue<qivo_db, S>[], businessId?: business_id): Promise<true> {
  const database = await openLocalDb(businessId)
  const tx = database.transaction([store], 'readwrite') as unknown as write_tx
  try {
    const target = tx.objectStore(store)
    for (const record of records) target.put(plainCopy(record) as never).catch(ignore)
  } catch (error) {
    abortQuietly(tx)
    await tx.done.catch(ignore)
    throw error
  }
  await tx.done
  return true
}

export interface pending_count_query {
  businessId?: business_id
  userId?: string | number | null
}

export interface outbox_counts {
  /** entries still waiting for the server: "PENDING" and "FAILED" */
  waiting: number
  /** of those, the entries the server refused ("FAILED") */
  failed: number
}

/** The outbox entries still waiting for the server, of one user when given, and how many of them were refused. */
export async function getOutboxCounts(query: pending_count_query = {}): Promise<outbox_counts> {
  const { businessId, userId: user } = query
  const database = await openLocalDb(businessId)
  const tx = database.transaction('outbox', 'readonly')
  const byStatus = tx.store.index('status')
  const [pending, failed] = await Promise.all([byStatus.getAll('PENDING'), byStatus.getAll('FAILED')])
  const hasUser = user !== null && user !== undefined && user !== ''
  const mine = (entry: outbox_entry) => {
    if (!hasUser) return true
    const owner = entry.user_id
    return owner === null || owner === undefined || owner === '' || String(owner) === String(user)
  }
  const refused = failed.filter(mine).length
  return { waiting: pending.filter(mine).length + refused, failed: refused }
}

/** Outbox entries still waiting for the server ("PENDING" or "FAILED"), of one user when given. */
export async function getOutboxPendingCount(query?: pending_count_query | business_id, userId?: string | number | null): Promise<number> {
  const resolved = query !== null && typeof query === 'object' ? query : { businessId: query, userId }
  try {
    return (await getOutboxCounts(resolved)).waiting
  } catch (error) {
    console.error(`${LOG} Error getting outbox pending count:`, error)
    return 0
  }
}

/** Lays the changes over the entry with that key; null when there is none. */
export async function updateOutboxItem(key: string, changes: Partial<outbox_entry> = {}, businessId?: business_id): Promise<outbox_entry | null> {
  const database = await openLocalDb(businessId)
  const tx = database.transaction('outbox', 'readwrite')
  const current = await tx.store.get(key)
  if (!current) {
    await tx.done
    return null
  }
  const updated = plainCopy({ ...current, ...changes }) as outbox_entry
  try {
    tx.store.put(updated).catch(ignore)
  } catch (error) {
    abortQuietly(tx as unknown as write_tx)
    await tx.done.catch(ignore)
    throw error
  }
  await tx.done
  return updated
}

const LEGACY_SOURCES: readonly { store: 'sales' | 'khata_payments' | 'expenses'; type: string }[] = [
  { store: 'sales', type: 'sale' },
  { store: 'khata_payments', type: 'khata_payment' },
  { store: 'expenses', type: 'expense' },
]

function isPendingRow(row: row): boolean {
  const status = row.sync_status
  return status === 'PENDING' || status === '' || status === null || status === undefined
}

function filled(value: unknown): boolean {
  return value !== null && value !== undefined && value !== ''
}

/** Queues pending rows of the earlier layout that have no outbox entry yet; returns how many. */
export async function migrateLegacyPendingRows(businessId?: business_id): Promise<number> {
  let written = 0
  try {
    const database = await openLocalDb(businessId)
    const known = new Set((await database.getAllKeys('outbox')).map(String))
    const tenantBusiness = filled(businessId) ? businessId : getTenantContext().businessId
    for (const source of LEGACY_SOURCES) {
      for (const row of await database.getAll(source.store)) {
        const key = row.idempotency_key
        if (!isPendingRow(row) || !filled(key) || known.has(String(key))) continue
        const createdAt = filled(row.created_at) ? String(row.created_at) : new Date().toISOString()
        const entry: outbox_entry = {
          idempotency_key: String(key),
          type: source.type,
          payload: row,
          business_id: (filled(row.business_id) ? row.business_id : tenantBusiness ?? null) as outbox_entry['business_id'],
          branch_id: (filled(row.branch_id) ? row.branch_id : null) as outbox_entry['branch_id'],
          user_id: (filled(row.user_id) ? row.user_id : null) as outbox_entry['user_id'],
          status: 'PENDING',
          created_at: createdAt,
          occurred_at: createdAt,
          retry_count: 0,
          last_error: null,
          synced_at: null,
        }
        await database.put('outbox', plainCopy(entry))
        known.add(String(key))
        written += 1
      }
    }
    return written
  } catch (error) {
    // Entries already written stay; the next run skips them by their keys.
    console.error(`${LOG} Legacy pending migration error:`, error, `(${written} written)`)
    return 0
  }
}

/** Units of one product sold, as three-decimal text, and the variation they were sold from, if any. */
export interface stock_decrement {
  productId: number | string
  quantity: string
  variation?: variation_ref
}

/** What a credit sale adds to the customer's local balance. */
export interface customer_charge {
  customerId: number | string
  amount: number
}

export interface offline_sale_commit {
  outboxEntry: outbox_entry
  saleRecord: offline_sale
  stockDecrements?: stock_decrement[]
  customerCharge?: customer_charge | null
  businessId?: business_id
  /** makes another invoice number when the sale's is already held on this device */
  nextInvoiceNumber?: () => string
}

export interface offline_commit_result {
  /** the invoice number the sale was stored under */
  invoiceNumber: string
  /** products whose cached stock was lowered, as stored */
  products: product[]
  /** the customer whose balance was raised, as stored, or null */
  customer: row | null
}

/** The same key as a number and as text: records are matched by id compared as text. */
function keyForms(id: number | string): (number | string)[] {
  const asNumber = typeof id === 'number' ? id : Number(id)
  return Number.isFinite(asNumber) && String(asNumber) === String(id) ? [asNumber, String(id)] : [String(id)]
}

/** Records by id compared as text: one round of reads, and a second only for ids stored in the other form. */
async function getByIdsAsText<S extends 'products' | 'customers'>(
  store: IDBPObjectStore<qivo_db, store_name[], S, 'readwrite'>,
  ids: readonly (number | string)[],
): Promise<(StoreValue<qivo_db, S> | undefined)[]> {
  const forms = ids.map(keyForms)
  const found = await Promise.all(forms.map(([key]) => store.get(key as never)))
  const misses = found.flatMap((record, i) => (record === undefined && forms[i].length > 1 ? [i] : []))
  const second = await Promise.all(misses.map((i) => store.get(forms[i][1] as never)))
  misses.forEach((i, n) => (found[i] = second[n]))
  return found
}

/**
 * The sale's number, or the first drawn one no sale held on this device
 * carries. Checked by the invoice_number index inside the commit's
 * transaction: read-write transactions over sales run one after another,
 * also across windows, so no other write can take the number before this
 * sale is stored. A number held as a number and as text counts as held.
 */
async function freeInvoiceNumber(
  sales: IDBPObjectStore<qivo_db, store_name[], 'sales', 'readwrite'>,
  proposed: string,
  draw: () => string,
): Promise<string> {
  const byNumber = sales.index('invoice_number')
  const held = async (candidate: string) => (await Promise.all(keyForms(candidate).map((key) => byNumber.count(key as never)))).some((n) => n > 0)
  let candidate = proposed
  for (let tries = 0; await held(candidate); tries += 1) {
    if (tries >= 1000) throw new Error('No free offline invoice number is left on this device.')
    candidate = draw()
  }
  return candidate
}

/**
 * A sale the server would refuse for ever is never queued: every line needs a
 * finite unit price of 0 or more and a quantity of at least 0.001, and the
 * totals must be numbers. Throws before anything is written.
 */
function refuseUnsellableLines(sale: offline_sale): void {
  for (const line of sale.items ?? []) {
    const price = typeof line.unit_price === 'number' ? line.unit_price : Number.NaN
    if (!Number.isFinite(price) || price < 0) {
      throw new Error(`Offline sale refused: product ${String(line.product_id)} has no valid unit price (${String(line.unit_price)}).`)
    }
    parseMilli(line.quantity)
    if (!Number.isFinite(Number(line.total))) throw new Error(`Offline sale refused: product ${String(line.product_id)} has no valid line total.`)
  }
  for (const figure of [sale.subtotal, sale.total, sale.paid_amount]) {
    if (!Number.isFinite(Number(figure))) throw new Error('Offline sale refused: its totals are not numbers.')
  }
}

/**
 * Writes an offline sale, its outbox entry, the stock decrements and the
 * customer's balance change in one read-write transaction. Stock and balance
 * are read inside it, so no other write can slip between read and write. Any
 * failure (a request error, a record that cannot be stored, a missing key)
 * aborts the whole transaction: nothing partial is ever stored.
 */
export async function executeAtomicOfflineSaleCommit(commit: offline_sale_commit): Promise<offline_commit_result> {
  const { outboxEntry, saleRecord, stockDecrements = [], customerCharge = null, businessId, nextInvoiceNumber } = commit
  refuseUnsellableLines(saleRecord)
  const database = await openLocalDb(businessId)
  const scope: store_name[] = ['outbox', 'sales']
  if (stockDecrements.length > 0) scope.push('products')
  if (customerCharge) scope.push('customers')

  const tx = database.transaction(scope, 'readwrite')
  try {
    const outbox = plainCopy(outboxEntry)
    const sale = plainCopy(saleRecord)
    const sales = tx.objectStore('sales')
    const productStore = stockDecrements.length > 0 ? tx.objectStore('products') : null
    const customerStore = customerCharge ? tx.objectStore('customers') : null

    // Every read is issued at once: one round trip before the writes.
    const [invoiceNumber, cached, [storedCustomer]] = await Promise.all([
      nextInvoiceNumber ? freeInvoiceNumber(sales, sale.invoice_number, nextInvoiceNumber) : Promise.resolve(sale.invoice_number),
      productStore ? getByIdsAsText(productStore, stockDecrements.map((d) => d.productId)) : Promise.resolve([]),
      customerStore && customerCharge ? getByIdsAsText(customerStore, [customerCharge.customerId]) : Promise.resolve([undefined]),
    ])

    sale.invoice_number = invoiceNumber
    if (outbox.payload && outbox.payload.idempotency_key === sale.idempotency_key) outbox.payload.invoice_number = invoiceNumber

    tx.objectStore('outbox').put(outbox).catch(ignore)
    sales.put(sale as unknown as row).catch(ignore)

    const products: product[] = []
    // By the product's key: each line's read is its own copy, and two lines of one product lower it twice.
    const lowered = new Map<string, product>()
    try {
      stockDecrements.forEach((line, i) => {
        const original = cached[i]
        if (!original) return
        const key = String(original.id)
        const current = lowered.get(key) ?? plainCopy(original)
        const onHand = parseMilli(current.stock ?? 0, { allowNegative: true, minMilli: 0 })
        const sold = parseMilli(line.quantity)
        current.stock = formatMilli(Math.max(0, onHand - sold))
        const variations = variationsAfterSale(current.variations, line.variation, sold)
        if (variations) current.variations = variations
        if (!lowered.has(key)) products.push(current)
        lowered.set(key, current)
      })
    } catch (error) {
      // A cached stock that cannot be read stops the decrements there; the sale still goes on.
      console.error('Failed to calculate local product stock decrements:', error)
    }
    for (const record of products) productStore!.put(record).catch(ignore)

    let customer: row | null = null
    if (customerStore && customerCharge && storedCustomer) {
      try {
        customer = plainCopy(storedCustomer)
        customer.balance = moneyText(add(decimal(amountOf(storedCustomer.balance)), decimal(customerCharge.amount)))
      } catch (error) {
        console.error('Failed to calculate local customer balance update:', error)
        customer = null
      }
      if (customer) customerStore.put(customer).catch(ignore)
    }

    await tx.done
    return { invoiceNumber, products, customer }
  } catch (error) {
    abortQuietly(tx as unknown as write_tx)
    await tx.done.catch(ignore)
    throw commitFailure(tx.error, error)
  }
}

function commitFailure(transactionError: DOMException | null, caught: unknown): Error {
  if (transactionError) return transactionError
  if (caught instanceof Error && caught.name !== 'AbortError') return caught
  if (caught instanceof Error && caught.name === 'AbortError') return new Error('Atomic offline commit aborted')
  return new Error('Atomic offline commit failed')
}

// The session opens and closes the tenant's database through this driver.
/** Deletes the tenants' databases; the open connection is closed first when it is one of them. */
export async function discardTenantDatabases(tenants: readonly string[]): Promise<void> {
  if (activeTenant !== null && tenants.includes(activeTenant)) closeTenantDatabase()
  await Promise.all(
    tenants.map((tenant) =>
      deleteDB(DATABASE_PREFIX + tenant, { blocked: () => console.warn(`${LOG} Waiting for another window to close ${DATABASE_PREFIX + tenant}.`) }),
    ),
  )
}

setTenantDatabaseDriver({ open: (businessId) => openTenantDatabase(businessId), close: closeTenantDatabase, discard: discardTenantDatabases })
