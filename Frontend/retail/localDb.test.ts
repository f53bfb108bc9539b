import { IDBFactory } from 'fake-indexeddb'
import { openDB } from 'idb'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import {
  STORE_LAYOUT,
  bulkPutStoreItems,
  closeTenantDatabase,
  discardTenantDatabases,
  executeAtomicOfflineSaleCommit,
  getActiveBusinessId,
  getDatabaseName,
  getOutboxPendingCount,
  getStoreItems,
  migrateLegacyPendingRows,
  openLocalDb,
  openTenantDatabase,
  putStoreItem,
  updateOutboxItem,
} from './localDb'
import { buildOfflineSale, outboxEntryFor } from './offlineSale'
import type { offline_sale, outbox_entry, product } from './types'

beforeEach(() => {
  closeTenantDatabase()
  globalThis.indexedDB = new IDBFactory()
  localStorage.clear()
  localStorage.setItem('qivo_business_id', '4')
})
afterEach(() => {
  closeTenantDatabase()
  vi.restoreAllMocks()
})

function sale(key: string, fields: Partial<Parameters<typeof buildOfflineSale>[0]> = {}): offline_sale {
  return buildOfflineSale({
    idempotencyKey: key,
    deviceId: 'device-1',
    now: new Date('2026-03-02T10:00:00Z'),
    businessId: 4,
    branchId: 2,
    userId: 3,
    customerId: null,
    items: [{ product_id: 1, quantity: 2, unit_price: 50 }],
    ...fields,
  })
}

function cachedProduct(id: number | string, stock: number | string): product {
  return { id, name: `P${id}`, stock } as product
}

async function contents() {
  return {
    outbox: await getStoreItems('outbox'),
    sales: await getStoreItems('sales'),
    products: await getStoreItems('products'),
    customers: await getStoreItems('customers'),
  }
}

describe('database per business', () => {
  it('uses "default" without a business, else the stored one, else the active tenant', async () => {
    localStorage.clear()
    expect(getDatabaseName()).toBe('QIVO_Store_Biz_default')
    localStorage.setItem('qivo_business_id', '12')
    expect(getDatabaseName()).toBe('QIVO_Store_Biz_12')
    await openTenantDatabase(7)
    expect(getDatabaseName()).toBe('QIVO_Store_Biz_7')
    expect(getDatabaseName('')).toBe('QIVO_Store_Biz_7')
    closeTenantDatabase()
    expect(getActiveBusinessId()).toBe('12')
  })

  it('gives a demo its own database, even over a business opened before it, and never after it ends', async () => {
    await openTenantDatabase(4)
    await putStoreItem('products', cachedProduct(1, 5))
    for (const [flag, name] of [['single', 'QIVO_Store_Biz_demo_single'], ['multi', 'QIVO_Store_Biz_demo_multi']]) {
      localStorage.setItem('qivo_demo_mode', flag)
      expect(getDatabaseName()).toBe(name)
      await bulkPutStoreItems('products', [cachedProduct(71, 30), cachedProduct(72, 40)])
      expect((await openLocalDb()).name).toBe(name)
    }
    localStorage.removeItem('qivo_demo_mode')
    // Over: the stored business's database, not the demo's it left open, nor "default".
    expect(getDatabaseName()).toBe('QIVO_Store_Biz_4')
    expect((await getStoreItems('products')).map((p) => p.id)).toEqual([1])
    localStorage.removeItem('qivo_business_id')
    closeTenantDatabase()
    expect((await getStoreItems('products')).map((p) => p.id)).toEqual([])
  })

  it('deletes a demo\'s database when told, closing it when it is open, and leaves a business\'s open and whole', async () => {
    localStorage.setItem('qivo_demo_mode', 'single')
    await bulkPutStoreItems('products', [cachedProduct(71, 30)])
    localStorage.removeItem('qivo_demo_mode')
    await discardTenantDatabases(['demo_single', 'demo_multi'])
    const names = async () => (await indexedDB.databases()).map((d) => d.name).sort()
    expect(await names()).toEqual([])

    const business = await openTenantDatabase(4)
    await putStoreItem('products', cachedProduct(1, 5))
    await discardTenantDatabases(['demo_single', 'demo_multi'])
    expect(await openLocalDb()).toBe(business)
    expect([await names(), (await getStoreItems('products')).length]).toEqual([['QIVO_Store_Biz_4'], 1])
  })

  it('creates the nine stores with their key paths and indexes at native version 1', async () => {
    const db = await openLocalDb('5')
    expect(db.name).toBe('QIVO_Store_Biz_5')
    expect(db.version).toBe(1)
    expect([...db.objectStoreNames].sort()).toEqual(STORE_LAYOUT.map((s) => s.name).sort())
    const tx = db.transaction([...db.objectStoreNames])
    for (const layout of STORE_LAYOUT) {
      const store = tx.objectStore(layout.name)
      expect(store.keyPath).toBe(layout.keyPath)
      expect([...store.indexNames].sort()).toEqual([...layout.indexes].sort())
    }
  })

  it('closes the other business on a switch and reuses an open connection', async () => {
    const twelve = await openLocalDb(12)
    const seven = await openLocalDb(7)
    expect(() => twelve.transaction('outbox')).toThrow()
    expect(await openLocalDb('7')).toBe(seven)
    expect(getActiveBusinessId()).toBe('7')
  })

  it('keeps one open in flight per business, and the tenant and connection agree', async () => {
    const first = openLocalDb(12)
    expect(openLocalDb(12)).toBe(first)
    const second = openLocalDb(7)
    await expect(first).rejects.toThrow(/switched to another business/)
    const seven = await second
    expect(seven.name).toBe('QIVO_Store_Biz_7')
    expect(getActiveBusinessId()).toBe('7')
    expect(await openLocalDb()).toBe(seven)
  })

  it('repairs an earlier version-1 layout that lacks stores, keeping what it holds', async () => {
    const legacy = await openDB('QIVO_Store_Biz_9', 1, {
      upgrade(db) {
        db.createObjectStore('sales', { keyPath: 'idempotency_key' })
        db.createObjectStore('outbox', { keyPath: 'idempotency_key' })
      },
    })
    await legacy.put('sales', { idempotency_key: 'old-sale', sync_status: 'PENDING', created_at: '2026-01-01T00:00:00.000Z' })
    await legacy.put('outbox', { idempotency_key: 'queued', status: 'PENDING', user_id: 3 })
    legacy.close()
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)

    const db = await openLocalDb(9)
    expect([...db.objectStoreNames].sort()).toEqual(STORE_LAYOUT.map((s) => s.name).sort())
    expect(await getOutboxPendingCount(9, 3)).toBe(1)
    expect(await migrateLegacyPendingRows(9)).toBe(1)
    const repairedVersion = db.version
    closeTenantDatabase()
    expect((await openLocalDb(9)).version).toBe(repairedVersion)
  })
})

describe('reads and writes', () => {
  it('writes a bulk list in one transaction: a record without a key stores none of them', async () => {
    await expect(bulkPutStoreItems('products', [cachedProduct(1, 5), { name: 'no id' } as unknown as product])).rejects.toThrow()
    expect(await getStoreItems('products')).toEqual([])
    expect(await bulkPutStoreItems('products', [cachedProduct(2, 5), cachedProduct(1, 3)])).toBe(true)
    expect((await getStoreItems('products')).map((p) => p.id)).toEqual([1, 2])
  })

  it('updates an outbox entry by key and reports an unknown key as null', async () => {
    const entry = outboxEntryFor(sale('k1'))
    await putStoreItem('outbox', entry)
    expect(await updateOutboxItem('nope', { status: 'SYNCED' })).toBeNull()
    const updated = await updateOutboxItem('k1', { status: 'FAILED', retry_count: 1 })
    expect(updated).toMatchObject({ status: 'FAILED', retry_count: 1, type: 'sale' })
    expect(await getStoreItems('outbox')).toEqual([updated])
  })
})

describe('pending outbox count', () => {
  const entry = (key: string, status: outbox_entry['status'], user_id: number | null | undefined): outbox_entry =>
    ({ ...outboxEntryFor(sale(key)), status, user_id }) as outbox_entry

  it.each([
    [3, 3],
    [4, 1],
    [undefined, 3],
    ['3', 3],
  ])('counts PENDING and FAILED entries of user %s (and those without a user): %d', async (user, count) => {
    await bulkPutStoreItems('outbox', [entry('a', 'PENDING', 3), entry('b', 'PENDING', 3), entry('c', 'FAILED', undefined), entry('d', 'SYNCED', 3)])
    expect(await getOutboxPendingCount(undefined, user)).toBe(count)
  })

  it('counts in the business named by a record, and answers 0 when it cannot count', async () => {
    await bulkPutStoreItems('outbox', [entry('a', 'PENDING', 2)], 5)
    await bulkPutStoreItems('outbox', [entry('b', 'PENDING', 2), entry('c', 'PENDING', 2)], 6)
    expect(await getOutboxPendingCount({ businessId: 5, userId: 2 })).toBe(1)
    expect(getActiveBusinessId()).toBe('5')
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(globalThis.indexedDB, 'open').mockImplementation(() => {
      throw new Error('disk gone')
    })
    expect(await getOutboxPendingCount({ businessId: 8 })).toBe(0)
  })
})

describe('migration of pending rows of the earlier layout', () => {
  it('queues each pending row once, in store order, and never again', async () => {
    await bulkPutStoreItems('sales', [
      { idempotency_key: 's1', sync_status: 'PENDING', total: 10, created_at: '2026-01-01T10:00:00.000Z', user_id: 3 },
      { idempotency_key: 's2', sync_status: '' },
      { idempotency_key: 's3', sync_status: 'SYNCED' },
      { idempotency_key: 's4', sync_status: 'PENDING' },
      { idempotency_key: '', sync_status: 'PENDING' },
    ])
    await bulkPutStoreItems('khata_payments', [{ idempotency_key: 'k1', customer_id: 4, business_id: 9 }])
    await bulkPutStoreItems('expenses', [{ idempotency_key: 'e1', sync_status: null, branch_id: 2 }])
    await putStoreItem('outbox', { ...outboxEntryFor(sale('s4')), status: 'SYNCED' })

    expect(await migrateLegacyPendingRows(4)).toBe(4)
    expect(await migrateLegacyPendingRows(4)).toBe(0)
    const byKey = new Map((await getStoreItems('outbox')).map((e) => [e.idempotency_key, e]))
    expect([...byKey.keys()].sort()).toEqual(['e1', 'k1', 's1', 's2', 's4'])
    expect(byKey.get('s4')!.status).toBe('SYNCED')
    expect(byKey.get('s1')).toEqual({
      idempotency_key: 's1',
      type: 'sale',
      payload: { idempotency_key: 's1', sync_status: 'PENDING', total: 10, created_at: '2026-01-01T10:00:00.000Z', user_id: 3 },
      business_id: 4,
      branch_id: null,
      user_id: 3,
      status: 'PENDING',
      created_at: '2026-01-01T10:00:00.000Z',
      occurred_at: '2026-01-01T10:00:00.000Z',
      retry_count: 0,
      last_error: null,
      synced_at: null,
    })
    expect(byKey.get('k1')).toMatchObject({ type: 'khata_payment', business_id: 9 })
    expect(byKey.get('e1')).toMatchObject({ type: 'expense', branch_id: 2 })
  })
})

describe('atomic offline sale commit', () => {
  it('writes the sale, its entry, the stock decrements and the customer balance together', async () => {
    await bulkPutStoreItems('products', [cachedProduct(1, 10), cachedProduct('2', 2), cachedProduct(3, '5.500')])
    await putStoreItem('customers', { id: 8, name: 'Asma', balance: '120.50' })
    const record = sale('k1', {
      customerId: 8,
      items: [
        { product_id: 1, quantity: 2, unit_price: 50 },
        { product_id: 2, quantity: 3, unit_price: 10 },
        { product_id: 3, quantity: 0.25, unit_price: 80 },
        { product_id: 99, quantity: 1, unit_price: 5 },
      ],
    })
    const result = await executeAtomicOfflineSaleCommit({
      outboxEntry: outboxEntryFor(record),
      saleRecord: record,
      stockDecrements: record.items.map((l) => ({ productId: l.product_id, quantity: String(l.quantity) })),
      customerCharge: { customerId: '8', amount: 500 },
      businessId: 4,
    })
    expect(getActiveBusinessId()).toBe('4')
    const stored = await contents()
    expect(stored.outbox).toEqual([outboxEntryFor(record)])
    expect(stored.sales).toEqual([record])
    expect(stored.products.map((p) => [p.id, p.stock])).toEqual([[1, '8.000'], [3, '5.250'], ['2', '0.000']])
    expect(stored.customers).toEqual([{ id: 8, name: 'Asma', balance: '620.50' }])
    expect(result).toMatchObject({ invoiceNumber: record.invoice_number, customer: { balance: '620.50' } })
    expect(result.products).toHaveLength(3)
  })

  it('lowers a product once by every line that sells it', async () => {
    await bulkPutStoreItems('products', [cachedProduct(1, 10), cachedProduct('2', 4)])
    const record = sale('k1', {
      items: [
        { product_id: 1, quantity: 2, unit_price: 50 },
        { product_id: '2', quantity: 1, unit_price: 10 },
        { product_id: 1, quantity: 3, unit_price: 50 },
      ],
    })
    const result = await executeAtomicOfflineSaleCommit({
      outboxEntry: outboxEntryFor(record),
      saleRecord: record,
      stockDecrements: record.items.map((l) => ({ productId: l.product_id, quantity: String(l.quantity) })),
      businessId: 4,
    })
    expect((await getStoreItems('products')).map((p) => [p.id, p.stock])).toEqual([[1, '5.000'], ['2', '3.000']])
    expect(result.products.map((p) => p.stock)).toEqual(['5.000', '3.000'])
  })

  it('touches only outbox and sales without stock or customer changes', async () => {
    const db = await openLocalDb(4)
    const scopes: string[][] = []
    const original = db.transaction.bind(db)
    vi.spyOn(db, 'transaction').mockImplementation(((names: string | string[], mode?: IDBTransactionMode) => {
      scopes.push([names].flat())
      return original(names as never, mode)
    }) as never)
    const record = sale('k1')
    await executeAtomicOfflineSaleCommit({ outboxEntry: outboxEntryFor(record), saleRecord: record, businessId: 4 })
    expect(scopes).toEqual([['outbox', 'sales']])
  })

  const failures: [string, (record: offline_sale) => Partial<Parameters<typeof executeAtomicOfflineSaleCommit>[0]>][] = [
    ['a sale without its key', (record) => ({ saleRecord: { ...record, idempotency_key: undefined } as unknown as offline_sale })],
    ['a sale that cannot be cloned', (record) => ({ saleRecord: { ...record, notes: Symbol('x') } as unknown as offline_sale })],
    ['a customer record that cannot be written', () => ({ customerCharge: { customerId: 8, amount: 10 } })],
    ['a transaction aborted under it (quota)', () => ({ customerCharge: { customerId: 8, amount: 10 } })],
    ...([-1, Number.NaN, Number.POSITIVE_INFINITY, '12' as unknown as number] as number[]).map(
      (price): (typeof failures)[number] => [`a line priced ${String(price)} (${typeof price})`, (record) => ({ saleRecord: { ...record, items: [{ ...record.items[0], unit_price: price }] } })],
    ),
    ...['-2.000', 'NaN', '0.000'].map((quantity): (typeof failures)[number] => [
      `a line of quantity ${quantity}`,
      (record) => ({ saleRecord: { ...record, items: [{ ...record.items[0], quantity }] } }),
    ]),
    ['a total that is no number', (record) => ({ saleRecord: { ...record, total: Number.NaN } })],
  ]

  it.each(failures)('stores nothing at all when %s fails the commit', async (label, change) => {
    await bulkPutStoreItems('products', [cachedProduct(1, 10)])
    await putStoreItem('customers', { id: 8, balance: '0.00' })
    const before = await contents()
    const record = sale('k1')
    const put = IDBObjectStore.prototype.put
    if (label.startsWith('a customer')) {
      vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, ...args) {
        if (this.name === 'customers') throw new DOMException('refused', 'DataError')
        return put.apply(this, args)
      })
    }
    if (label.startsWith('a transaction aborted')) {
      vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, ...args) {
        const request = put.apply(this, args)
        if (this.name === 'customers') this.transaction.abort()
        return request
      })
    }
    await expect(
      executeAtomicOfflineSaleCommit({
        outboxEntry: outboxEntryFor(record),
        saleRecord: record,
        stockDecrements: [{ productId: 1, quantity: '2.000' }],
        businessId: 4,
        ...change(record),
      }),
    ).rejects.toThrow()
    vi.restoreAllMocks()
    expect(await contents()).toEqual(before)
  })

  it('stops the decrements at a cached stock it cannot read, and still commits the sale', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await bulkPutStoreItems('products', [cachedProduct(1, 10), cachedProduct(2, '1.2345'), cachedProduct(3, 4)])
    const record = sale('k1')
    await executeAtomicOfflineSaleCommit({
      outboxEntry: outboxEntryFor(record),
      saleRecord: record,
      stockDecrements: [1, 2, 3].map((productId) => ({ productId, quantity: '1.000' })),
      businessId: 4,
    })
    expect((await getStoreItems('products')).map((p) => p.stock)).toEqual(['9.000', '1.2345', 4])
    expect(await getStoreItems('sales')).toHaveLength(1)
    expect(error).toHaveBeenCalledWith('Failed to calculate local product stock decrements:', expect.any(Error))
  })

  it('never repeats an offline invoice number already held on this device', async () => {
    await bulkPutStoreItems('sales', [{ idempotency_key: 'old', invoice_number: 'INV-OFFLINE-111111' }])
    const numbers = ['222222', '333333', '444444', '666666'].map((n) => `INV-OFFLINE-${n}`)
    const next = () => numbers.shift()!
    const commit = async (key: string, invoice: string) => {
      const record = { ...sale(key), invoice_number: invoice }
      return (await executeAtomicOfflineSaleCommit({ outboxEntry: outboxEntryFor(record), saleRecord: record, businessId: 4, nextInvoiceNumber: next })).invoiceNumber
    }
    expect(await commit('a', 'INV-OFFLINE-111111')).toBe('INV-OFFLINE-222222')

    // Another window of this device commits a sale into the same database.
    await putStoreItem('sales', { idempotency_key: 'other-window', invoice_number: 'INV-OFFLINE-333333' })
    expect(await commit('b', 'INV-OFFLINE-222222')).toBe('INV-OFFLINE-444444')

    // A new connection reads the numbers held again, including sales written while it was closed.
    closeTenantDatabase()
    await putStoreItem('sales', { idempotency_key: 'while-closed', invoice_number: 'INV-OFFLINE-555555' })
    expect(await commit('c', 'INV-OFFLINE-555555')).toBe('INV-OFFLINE-666666')
    const outbox = new Map((await getStoreItems('outbox')).map((e) => [e.idempotency_key, e.payload.invoice_number]))
    expect(outbox).toEqual(new Map([['a', 'INV-OFFLINE-222222'], ['b', 'INV-OFFLINE-444444'], ['c', 'INV-OFFLINE-666666']]))
  })
})

describe('offline invoice numbers held on this device', () => {
  const drawFrom = (numbers: string[]) => () => numbers.shift() ?? 'INV-OFFLINE-999999'
  const commitWith = async (commitSale: typeof executeAtomicOfflineSaleCommit, key: string, invoice: string, draw: () => string) => {
    const record = { ...sale(key), invoice_number: invoice }
    return (await commitSale({ outboxEntry: outboxEntryFor(record), saleRecord: record, businessId: 4, nextInvoiceNumber: draw })).invoiceNumber
  }

  it.each([
    ['as text', 'INV-OFFLINE-123456', 'INV-OFFLINE-123456'],
    ['as a number', 123456, '123456'],
  ])('a number a queued sale holds %s is drawn again, also after the page reloads the database', async (_label, held, drawn) => {
    await bulkPutStoreItems('sales', [{ idempotency_key: 'queued', invoice_number: held }])
    await bulkPutStoreItems('outbox', [{ ...outboxEntryFor(sale('queued')), payload: { invoice_number: held } }])
    closeTenantDatabase()
    // A fresh copy of the module: nothing this window remembered can answer, only the database.
    vi.resetModules()
    const reloaded = await import('./localDb')
    try {
      expect(await commitWith(reloaded.executeAtomicOfflineSaleCommit, 'new', drawn, drawFrom(['INV-OFFLINE-200000']))).toBe('INV-OFFLINE-200000')
      const stored = await reloaded.getStoreItems('sales')
      expect(stored.map((s) => [s.idempotency_key, s.invoice_number])).toEqual([['new', 'INV-OFFLINE-200000'], ['queued', held]])
    } finally {
      reloaded.closeTenantDatabase()
    }
  })

  it('gives two commits started together two numbers when both draw the same one first', async () => {
    const [first, second] = await Promise.all([
      commitWith(executeAtomicOfflineSaleCommit, 'a', 'INV-OFFLINE-300000', drawFrom(['INV-OFFLINE-300001'])),
      commitWith(executeAtomicOfflineSaleCommit, 'b', 'INV-OFFLINE-300000', drawFrom(['INV-OFFLINE-300001'])),
    ])
    expect(new Set([first, second])).toEqual(new Set(['INV-OFFLINE-300000', 'INV-OFFLINE-300001']))
    expect((await getStoreItems('outbox')).map((e) => e.payload.invoice_number).sort()).toEqual(['INV-OFFLINE-300000', 'INV-OFFLINE-300001'])
  })

  it('stores nothing when every number drawn is held', async () => {
    await putStoreItem('sales', { idempotency_key: 'queued', invoice_number: 'INV-OFFLINE-400000' })
    await expect(commitWith(executeAtomicOfflineSaleCommit, 'new', 'INV-OFFLINE-400000', () => 'INV-OFFLINE-400000')).rejects.toThrow(
      'No free offline invoice number is left on this device.',
    )
    expect((await getStoreItems('sales')).map((s) => s.idempotency_key)).toEqual(['queued'])
    expect(await getStoreItems('outbox')).toEqual([])
  })

  it('keeps every sale and outbox entry of a database made before the invoice number index, and checks their numbers', async () => {
    const queued = ['q1', 'q2', 'q3'].map((key, i) => ({ ...sale(key), invoice_number: `INV-OFFLINE-50000${i}` }))
    const earlier = await openDB('QIVO_Store_Biz_4', 1, {
      upgrade(db) {
        for (const layout of STORE_LAYOUT) {
          const store = db.createObjectStore(layout.name, { keyPath: layout.keyPath })
          for (const index of layout.indexes.filter((name) => name !== 'invoice_number')) store.createIndex(index, index, { unique: false })
        }
      },
    })
    for (const record of queued) {
      await earlier.put('sales', record)
      await earlier.put('outbox', outboxEntryFor(record))
    }
    earlier.close()
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)

    const db = await openLocalDb(4)
    expect(db.version).toBe(2)
    expect([...db.transaction('sales').store.indexNames]).toContain('invoice_number')
    expect(await getStoreItems('sales')).toEqual(queued)
    expect(await getStoreItems('outbox')).toEqual(queued.map(outboxEntryFor))
    expect(await commitWith(executeAtomicOfflineSaleCommit, 'new', 'INV-OFFLINE-500001', drawFrom(['INV-OFFLINE-500002', 'INV-OFFLINE-500003']))).toBe(
      'INV-OFFLINE-500003',
    )
    closeTenantDatabase()
    expect((await openLocalDb(4)).version).toBe(2)
  })
})
