// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakePurchase, FakeSupplier } from '@/e2e/fake-server/routes/purchasing'
import { bumpSessionGeneration } from '@/session/sessionGeneration'
import { resetDataStores } from '@/session/storeRegistry'
import { usePurchasesStore } from './purchasesStore'
import { useSuppliersStore } from './suppliersStore'

const api = setUpApiServer({ business_id: 1 })

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => vi.restoreAllMocks())

const supplierBody = (name: string, phone = '03001234567') => ({ code: '', name, phone, email: '', address: '' })

async function withSuppliers(...names: string[]) {
  const store = useSuppliersStore()
  for (const name of names) expect((await store.addSupplier(supplierBody(name))).success).toBe(true)
  await store.fetchSuppliers()
  return store
}

describe('suppliers store', () => {
  it('keeps the suppliers already loaded when a later fetch fails', async () => {
    const store = await withSuppliers('Granmoor', 'Pelaro')
    api.server.override('GET', '/suppliers', () => ({ status: 500, body: { message: 'down' } }))
    expect(await store.fetchSuppliers()).toEqual({ success: false, message: 'down' })
    expect(store.suppliers.map((s) => s.name)).toEqual(['Granmoor', 'Pelaro'])
    expect(console.error).toHaveBeenCalledWith('Error fetching suppliers:', expect.stringContaining('500'))
  })

  it('puts a created supplier first, and reports the server\'s field message when refused', async () => {
    const store = await withSuppliers('Granmoor')
    const created = await store.addSupplier(supplierBody('Pelaro'))
    expect([created.success, store.suppliers.map((s) => s.name)]).toEqual([true, ['Pelaro', 'Granmoor']])
    expect(await store.addSupplier(supplierBody('', ''))).toEqual({ success: false, message: 'The name field is required.', error: expect.anything() })
    api.server.override('POST', '/suppliers', () => ({ status: 500 }))
    expect(await store.addSupplier(supplierBody('Ovanti'))).toEqual({ success: false, message: 'Failed to add supplier', error: expect.anything() })
  })

  it('replaces the updated entry by id, of the same type only', async () => {
    const store = await withSuppliers('Granmoor', 'Pelaro')
    const [first] = store.suppliers
    expect((await store.updateSupplier(first.id, supplierBody('Granmoor Trading Co.'))).success).toBe(true)
    expect(store.suppliers.map((s) => s.name)).toEqual(['Granmoor Trading Co.', 'Pelaro'])
    expect((await store.updateSupplier(String(first.id), supplierBody('Renamed Again'))).success).toBe(true)
    expect(store.suppliers[0].name).toBe('Granmoor Trading Co.')
    expect(await store.updateSupplier(first.id, supplierBody('Granmoor', ''))).toEqual({ success: false, message: 'The phone field is required.' })
  })

  it('gives the server\'s reason for a refused delete, "Failed to delete supplier" without one, and removes on success', async () => {
    const store = await withSuppliers('Granmoor', 'Pelaro')
    const suppliers = api.server.db.suppliers as FakeSupplier[]
    ;(api.server.db.purchases as FakePurchase[]).push({ id: 1, business_id: 1, supplier_id: suppliers[0].id } as FakePurchase)
    expect(await store.deleteSupplier(suppliers[0].id)).toEqual({
      success: false,
      message: 'This supplier has purchases or payments on record and cannot be deleted.',
    })
    api.server.override('DELETE', '/suppliers/:id', () => ({ status: 500 }))
    expect(await store.deleteSupplier(suppliers[0].id)).toEqual({ success: false, message: 'Failed to delete supplier' })
    api.server.clearOverrides()
    expect(await store.deleteSupplier(suppliers[1].id)).toEqual({ success: true })
    expect(store.suppliers.map((s) => s.name)).toEqual(['Granmoor'])
  })

  it('sends ids in the path encoded', async () => {
    const store = useSuppliersStore()
    await store.deleteSupplier('7/../../purchases')
    expect(api.server.requests.at(-1)?.path).toBe('/suppliers/7%2F..%2F..%2Fpurchases')
  })

  it('drops a reply that arrives after the session changed hands, and empties at logout', async () => {
    const store = await withSuppliers('Granmoor')
    let release!: () => void
    api.server.override('GET', '/suppliers', async (req, db) => {
      await new Promise<void>((ok) => (release = ok))
      return { body: (db.suppliers as FakeSupplier[]).concat({ id: 99, name: 'Late' } as FakeSupplier) }
    })
    const late = store.fetchSuppliers()
    await vi.waitFor(() => expect(release).toBeTypeOf('function'))
    bumpSessionGeneration()
    release()
    await late
    expect(store.suppliers.map((s) => s.name)).toEqual(['Granmoor'])
    await resetDataStores()
    expect(store.suppliers).toEqual([])
  })
})

describe('purchases store', () => {
  it('reads the bare list, and the demo sandbox\'s { data } reply as a list', async () => {
    const store = usePurchasesStore()
    ;(api.server.db.purchases as FakePurchase[]).push({ id: 1, business_id: 1, po_number: 'PO-1' } as FakePurchase)
    await store.fetchPurchases()
    expect(store.purchases.map((p) => p.po_number)).toEqual(['PO-1'])
    api.server.override('GET', '/purchases', () => ({ body: { data: [], message: 'Demo sandbox query' } }))
    await store.fetchPurchases()
    expect(store.purchases).toEqual([])
  })

  it('keeps its list when the reply is not a list', async () => {
    const store = usePurchasesStore()
    ;(api.server.db.purchases as FakePurchase[]).push({ id: 1, business_id: 1, po_number: 'PO-1' } as FakePurchase)
    await store.fetchPurchases()
    api.server.override('GET', '/purchases', () => ({ body: { message: 'maintenance' } }))
    expect(await store.fetchPurchases()).toEqual({ success: false, message: 'Failed to load purchases' })
    expect(store.purchases).toHaveLength(1)
    expect(console.error).toHaveBeenCalledWith('Error fetching purchases:', expect.any(String))
  })

  it.each([
    ['the server\'s message', { status: 422, body: { message: 'The selected supplier id is invalid.' } }, 'The selected supplier id is invalid.'],
    ['the fallback', { status: 503 }, 'Failed to add purchase'],
  ])('reports a refused purchase with %s', async (_, reply, message) => {
    api.server.override('POST', '/purchases', () => reply)
    expect(await usePurchasesStore().addPurchase({ supplier_id: 1 })).toEqual({ success: false, message, error: expect.anything() })
    expect(console.error).toHaveBeenCalledWith('Error adding purchase:', expect.any(String))
  })

  it('puts the created purchase first and says "Failed to delete purchase" on a refusal without a reason', async () => {
    const store = usePurchasesStore()
    api.server.override('POST', '/purchases', () => ({ status: 201, body: { data: { id: 5, po_number: 'PO-5' }, message: 'Created' } }))
    expect((await store.addPurchase({}, 'po-5-key')).success).toBe(true)
    expect(api.server.requestsTo('POST', '/purchases')[0].headers['idempotency-key']).toBe('po-5-key')
    expect(store.purchases).toEqual([{ id: 5, po_number: 'PO-5' }])
    api.server.override('DELETE', '/purchases/:id', () => ({ status: 500 }))
    expect(await store.deletePurchase(5)).toEqual({ success: false, message: 'Failed to delete purchase' })
    expect(store.purchases).toHaveLength(1)
  })
})
