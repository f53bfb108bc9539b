// @vitest-environment jsdom
import { AxiosError, type AxiosResponse } from 'axios'
import { IDBFactory } from 'fake-indexeddb'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { bumpSessionGeneration } from '@/session/sessionGeneration'
import { notifyBranchChange, resetDataStores } from '@/session/storeRegistry'
import { bulkPutStoreItems, closeTenantDatabase, getStoreItems, putStoreItem } from './localDb'
import { togglePricingMode } from '@/pos/cart/cartLineRules'
import { useRetailStore } from './retailStore'
import type { product, sale_body } from './types'

const { postSale, listSales, catalogue } = vi.hoisted(() => ({
  postSale: vi.fn(),
  listSales: vi.fn(),
  catalogue: {
    listProducts: vi.fn(), createProduct: vi.fn(), updateProduct: vi.fn(), deleteProduct: vi.fn(),
    listCategories: vi.fn(), createCategory: vi.fn(), updateCategory: vi.fn(), deleteCategory: vi.fn(),
    listSubcategories: vi.fn(), createSubcategory: vi.fn(), updateSubcategory: vi.fn(), deleteSubcategory: vi.fn(),
    listBrands: vi.fn(), createBrand: vi.fn(), updateBrand: vi.fn(), deleteBrand: vi.fn(),
  },
}))
vi.mock('./salesService', () => ({ salesService: { postSale, listSales } }))
vi.mock('./catalogueService', () => ({ catalogueService: catalogue }))

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

function noReply(): AxiosError {
  return new AxiosError('Network Error', 'ERR_NETWORK', undefined, {})
}
function errorReply(status: number, data: unknown): AxiosError {
  return new AxiosError('failed', 'ERR_BAD_REQUEST', undefined, {}, { status, data } as AxiosResponse)
}

const item = (id: number, price: number, stock: number | string = 50, extra: Partial<product> = {}) =>
  ({ id, name: `Item ${id}`, price, cost: 1, stock, sku: `S${id}`, barcode: `B${id}`, unit: 'pcs', alternateBarcodes: [], ...extra }) as product

function signIn(user: Record<string, unknown> = { id: 3, name: 'Sana', business_id: 4, branch_id: 2 }, business: string | null = '4') {
  localStorage.setItem('qivo_user', JSON.stringify(user))
  if (business) localStorage.setItem('qivo_business_id', business)
}

let store: ReturnType<typeof useRetailStore>

beforeEach(() => {
  closeTenantDatabase()
  globalThis.indexedDB = new IDBFactory()
  localStorage.clear()
  signIn()
  setActivePinia(createPinia())
  store = useRetailStore()
  vi.clearAllMocks()
  // The catalogue reload after an online sale runs in the background; by default it never answers.
  catalogue.listProducts.mockReturnValue(new Promise(() => undefined))
})
afterEach(() => {
  vi.restoreAllMocks()
  closeTenantDatabase()
})

function fill(...lines: [product, number][]) {
  for (const [p, quantity] of lines) expect(store.addToCart(p, undefined, quantity).success).toBe(true)
}

describe('held carts', () => {
  it('holds the cart first in the list of the business and branch and empties the cart', () => {
    fill([item(1, 100), 2], [item(2, 50), 1])
    store.cartDiscount = 20
    const result = store.holdCart('back soon', 8, 'Asma')
    expect(result).toMatchObject({ success: true, held_id: expect.stringMatching(/^HOLD-\d+-\d{1,3}$/) })
    expect(result.record).toMatchObject({
      schema_version: 1, customer_id: 8, customer_name: 'Asma', customer_note: 'back soon', held_by_user_id: 3,
      held_by_user_name: 'Sana', branch_id: 2, business_id: 4, subtotal: 250, discount: 20, total: 230,
    })
    expect(JSON.parse(localStorage.getItem('qivo_held_carts_4_2')!)[0].held_id).toBe(result.held_id)
    expect([store.cart, store.cartDiscount]).toEqual([[], 0])
  })

  it('keeps the cart and reports failure when the device refuses to store it', () => {
    fill([item(1, 100), 2])
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    const result = store.holdCart()
    expect(result.success).toBe(false)
    expect(result.message).toMatch(/cart is kept/)
    expect(store.cart).toHaveLength(1)
    expect(error).toHaveBeenCalledWith('Failed to save held carts to localStorage:', expect.anything())
  })

  it('reports a discard the device refused to store, and the held cart stays', () => {
    fill([item(1, 100), 2])
    const { held_id } = store.holdCart()
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    expect(store.discardCart(held_id as string)).toMatchObject({ success: false, message: expect.stringMatching(/held cart is kept/) })
    setItem.mockRestore()
    expect(store.loadHeldCarts().map((held) => held.held_id)).toEqual([held_id])
  })

  it('refuses a resume the device cannot store, so the held cart is never both resumed and kept', () => {
    fill([item(1, 100), 2])
    const { held_id } = store.holdCart()
    fill([item(5, 10), 1])
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    expect(store.resumeCart(held_id as string)).toMatchObject({ success: false, message: expect.stringMatching(/active cart is unchanged/) })
    setItem.mockRestore()
    expect(store.cart.map((l) => l.productId)).toEqual(['5'])
    expect(store.loadHeldCarts().map((held) => held.held_id)).toEqual([held_id])
  })

  it('resumes by replacing the current cart, and removes the held entry', () => {
    fill([item(1, 100), 2])
    const { held_id } = store.holdCart()
    fill([item(5, 10), 1])
    expect(store.resumeCart(held_id as string)).toMatchObject({ success: true })
    expect(store.cart.map((l) => l.productId)).toEqual(['1'])
    expect(store.loadHeldCarts()).toEqual([])
    expect(store.resumeCart(held_id as string)).toEqual({ success: false, message: 'Held cart not found.' })
  })

  it('parks and brings back every pack and variation of a product as its own line', () => {
    const oil = item(7, 560, 100)
    const shirt = item(9, 1800, 30, { variations: [{ sku: 'POLO-M', attributes: { Size: 'M' }, price: 1800, stock: 6 }] })
    expect(store.addToCart(oil, 'Carton (12)', 12).success).toBe(true)
    expect(store.addToCart(oil, 'Single Pack', 2).success).toBe(true)
    expect(store.addToCart(shirt, 'M', 1, 1800, shirt.variations[0]).success).toBe(true)
    const before = JSON.parse(JSON.stringify(store.cart))
    const { held_id } = store.holdCart()
    expect(store.resumeCart(held_id as string).success).toBe(true)
    expect(store.cart).toEqual(before)
    expect(store.cart.map((l) => [l.cartItemId, l.quantity, l.variation?.sku])).toEqual([
      ['7_Carton_(12)', 12, undefined],
      ['7_Single_Pack', 2, undefined],
      ['9_M', 1, 'POLO-M'],
    ])
  })

  it.each([
    ['not JSON', '{oops'],
    ['not a list', '{"held_id":"x"}'],
  ])('loads a stored list that is %s as empty', (_label, raw) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    localStorage.setItem('qivo_held_carts_4_2', raw)
    expect(store.loadHeldCarts()).toEqual([])
  })

  it('refuses quantities written with more than 3 decimals, on hold and on resume', () => {
    fill([item(1, 100), 1])
    store.cart[0].quantity = '1.2345' as unknown as number
    expect(store.holdCart().message).toBe("Item 'Item 1' quantity exceeds maximum allowed scale of 3 decimal places.")
    localStorage.setItem('qivo_held_carts_4_2', JSON.stringify([{ held_id: 'H1', items: [{ quantity: '0.0001' }], discount: 0 }, { items: [] }]))
    expect(store.resumeCart('H1').message).toBe("Held cart contains item with quantity '0.0001' exceeding maximum allowed scale of 3 decimal places.")
    expect(store.cart[0].quantity).toBe('1.2345')
    expect(store.discardCart('H1')).toEqual({ success: true })
    expect(localStorage.getItem('qivo_held_carts_4_2')).toBe('[]')
  })
})

describe('completing a sale online', () => {
  it('posts exact totals with a fresh key and gives the receipt without waiting for the catalogue', async () => {
    fill([item(1, 989.81), 1], [item(2, 331.59), 1], [item(3, 123.6), 1])
    postSale.mockResolvedValue({ id: 1, invoice_number: 'INV-9', created_at: '2026-03-02T10:00:00Z', payment_method: 'Cash' })
    catalogue.listProducts.mockReturnValue(new Promise(() => undefined))
    const result = await store.completeSale('Cash', '12', 'Bilal')
    const body: sale_body = postSale.mock.calls[0][0]
    expect(body).toMatchObject({ customer_id: 12, subtotal: 1445, discount: 0, tax: 145, total: 1590, payment_method: 'Cash' })
    expect(body.idempotency_key).toMatch(UUID)
    expect(body.items[2]).toEqual({ product_id: 3, quantity: 1, pricing_mode: 'retail', unit_price: 123.6, discount: 0, total: 123.6 })
    expect(result).toMatchObject({ success: true, invoice: { invoiceNumber: 'INV-9', customer: 'Bilal', date: '2026-03-02T10:00:00Z', total: 1590 } })
    expect(result.invoice).not.toHaveProperty('is_offline_pending')
    expect(catalogue.listProducts).toHaveBeenCalledTimes(1)
    expect(store.cart).toEqual([])
  })

  it.each([
    // lines, discount, sent subtotal, tax, total, line totals
    [[[1005, 1]], 100, 1005, 101, 1006, [1005]],
    [[[33.333, 3]], 0, 99.999, 10, 109.999, [100]],
  ])('sends lines %j less %d with subtotal %d, tax %d, total %d', async (lines, discount, subtotal, tax, total, lineTotals) => {
    lines.forEach(([price, quantity], i) => fill([item(i + 1, price), quantity]))
    store.cartDiscount = discount
    postSale.mockResolvedValue({})
    await store.completeSale('Cash')
    const body: sale_body = postSale.mock.calls[0][0]
    expect([body.subtotal, body.tax, body.total, body.items.map((l) => l.total)]).toEqual([subtotal, tax, total, lineTotals])
  })

  it('fails with the server\'s field messages and keeps the cart', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    fill([item(1, 100), 2])
    postSale.mockRejectedValue(errorReply(422, { errors: { quantity: ['Stock is short.'], customer_id: ['Pick a customer.'] }, message: 'x' }))
    expect(await store.completeSale('Cash')).toEqual({ success: false, message: 'Stock is short. Pick a customer.' })
    expect(store.cart).toHaveLength(1)
    expect(await getStoreItems('outbox', 4)).toEqual([])
  })

  it.each([true, false])('sells nothing during a read-only preview (online %s): no post, no queued sale, the cart kept', async (online) => {
    const { apiClient } = await import('@/session/apiClient')
    const headers = apiClient.defaults.headers.common as Record<string, unknown>
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online)
    headers['X-View-As-Active'] = 'true'
    try {
      fill([item(1, 100), 2])
      const result = await store.completeSale('Cash')
      expect(result).toEqual({ success: false, message: 'This is a read-only View-As preview. Exit the preview to make changes.' })
      expect(postSale).not.toHaveBeenCalled()
      expect(await getStoreItems('outbox', 4)).toEqual([])
      expect(store.cart).toHaveLength(1)
    } finally {
      delete headers['X-View-As-Active']
    }
  })

  it('reads the method and customer from an options record', async () => {
    fill([item(1, 100), 1])
    postSale.mockResolvedValue({ data: { invoice_number: 'wrapped' } })
    const result = await store.completeSale({ paymentMethod: 'Online', customerId: 5, customerName: 'Zara', idempotency_key: 'given-key' }, 1, 'ignored')
    expect(postSale.mock.calls[0][0]).toMatchObject({ payment_method: 'Online', customer_id: 5, idempotency_key: 'given-key' })
    expect(result.invoice).toMatchObject({ customer: 'Zara', paymentMethod: 'Online' })
  })

  it.each([
    ['a bare record', { invoice_number: 'INV-00000042', created_at: '2026-03-02T10:00:00Z' }],
    ['a record wrapped in data', { message: 'Sale completed successfully', data: { invoice_number: 'INV-00000042', created_at: '2026-03-02T10:00:00Z' } }],
  ])('shows the server\'s invoice number and time from %s', async (_shape, reply) => {
    fill([item(1, 100), 1])
    postSale.mockResolvedValue(reply)
    const result = await store.completeSale('Cash')
    expect(result.invoice).toMatchObject({ invoiceNumber: 'INV-00000042', date: '2026-03-02T10:00:00Z' })
  })
})

describe('completing a sale offline', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
  })

  it('queues a sale whose post got no reply once, under the key it was posted with', async () => {
    await bulkPutStoreItems('products', [item(1, 100, 10)], 4)
    fill([item(1, 100, 10), 2])
    postSale.mockRejectedValue(noReply())
    const result = await store.completeSale('Cash')
    const posted: sale_body = postSale.mock.calls[0][0]
    const outbox = await getStoreItems('outbox', 4)
    expect(outbox).toHaveLength(1)
    expect(outbox[0]).toMatchObject({ idempotency_key: posted.idempotency_key, type: 'sale', status: 'PENDING', business_id: 4, branch_id: 2, user_id: 3 })
    expect(outbox[0].payload).toMatchObject({ client_uuid: posted.idempotency_key, total: 220, paid_amount: 220 })
    expect((await getStoreItems('products', 4))[0].stock).toBe('8.000')
    expect(result).toMatchObject({ success: true, isOffline: true, invoice: { is_offline_pending: true, total: 220, invoiceNumber: posted.invoice_number } })
    expect(store.cart).toEqual([])
  })

  it('counts each queued sale as pending at once, without waiting for a replay', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    for (const pending of [1, 2, 3]) {
      fill([item(1, 100), 1])
      expect((await store.completeSale('Cash')).isOffline).toBe(true)
      await vi.waitFor(() => expect(store.pendingOutboxCount).toBe(pending))
    }
    expect(await getStoreItems('outbox', 4)).toHaveLength(3)
  })

  it('makes no request while the browser is offline', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    fill([item(1, 100), 1])
    const result = await store.completeSale('Cash')
    expect(postSale).not.toHaveBeenCalled()
    expect(result.isOffline).toBe(true)
    expect((await getStoreItems('sales', 4))[0].idempotency_key).toMatch(UUID)
  })

  it.each([
    ['no user', null, '4'],
    ['no business', { id: 3 }, null],
  ])('refuses with a clear message when %s is known, and keeps the cart', async (_label, user, business) => {
    localStorage.clear()
    if (user) signIn(user, business)
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    fill([item(1, 100), 1])
    const result = await store.completeSale('Cash')
    expect(result.success).toBe(false)
    expect(result.message).toMatch(/no business or user is signed in/)
    expect(store.cart).toHaveLength(1)
    expect(await getStoreItems('outbox')).toEqual([])
  })

  it('never queues a demo sale: the sandbox answers it even while the browser is offline', async () => {
    localStorage.setItem('qivo_demo_mode', 'single')
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    fill([item(1, 100), 1])
    postSale.mockResolvedValueOnce({ invoice_number: 'DEMO-1' })
    expect(await store.completeSale('Cash')).toMatchObject({ success: true, invoice: { invoiceNumber: 'DEMO-1' } })
    fill([item(1, 100), 1])
    postSale.mockRejectedValueOnce(noReply())
    expect(await store.completeSale('Cash')).toEqual({ success: false, message: 'Error completing sale' })
    expect(store.cart).toHaveLength(1)
    expect(await getStoreItems('outbox', 4)).toEqual([])
  })

  it.each([
    ['while the browser is offline', () => vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false), /cannot be reached/, 0],
    ['when the post gets no reply', () => postSale.mockRejectedValue(noReply()), /got no reply/, 1],
  ])('never queues a sale that carries approver credentials %s', async (_when, arrange, message, posts) => {
    arrange()
    fill([item(1, 100), 1])
    const approval = { approver_email: 'manager@shop.pk', approver_password: 'pin-4821', reason: 'Damaged box' }
    const result = await store.completeSale('Cash', null, 'Walk-in Customer', { override_authorization: approval })
    expect(result.success).toBe(false)
    expect(result.message).toMatch(message)
    expect(postSale).toHaveBeenCalledTimes(posts)
    expect(store.cart).toHaveLength(1)
    expect(await getStoreItems('outbox', 4)).toEqual([])
    expect(await getStoreItems('sales', 4)).toEqual([])
    expect(JSON.stringify(localStorage)).not.toContain('pin-4821')
  })

  it('keeps the cart when the local commit fails', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    vi.spyOn(globalThis.indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('no space', 'QuotaExceededError')
    })
    fill([item(1, 100), 1])
    expect(await store.completeSale('Cash')).toEqual({ success: false, message: 'Error completing sale' })
    expect(store.cart).toHaveLength(1)
  })

  it.each([
    ['a khata sale raises the customer balance', 'Khata', [{ payment_method: 'Khata', amount: 550 }], 8, { paid_amount: 0, payment_method: 'Khata' }, '670.50'],
    ['a split sale is queued as Split', 'Split', [{ payment_method: 'Cash', amount: 300 }, { payment_method: 'khata', amount: 250 }], 8, { paid_amount: 300, payment_method: 'Split' }, '370.50'],
    ['a cash sale paid in full changes no balance', 'Cash', [{ payment_method: 'Cash', amount: 550 }], 8, { paid_amount: 550, payment_method: 'Cash' }, '120.50'],
  ])('%s', async (_label, method, payments, customerId, expected, balance) => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    await putStoreItem('customers', { id: 8, name: 'Asma', balance: '120.50' }, 4)
    fill([item(1, 250), 2])
    const result = await store.completeSale(method, customerId, 'Asma', { payments })
    expect(result.success).toBe(true)
    const [queued] = await getStoreItems('sales', 4)
    expect(queued).toMatchObject({ ...expected, total: 550, customer_id: 8, payments })
    expect((await getStoreItems('customers', 4))[0].balance).toBe(balance)
  })

  it('stores fractional quantities as text, never below zero stock', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    const rice = item(1, 240, 2, { allowFractional: true })
    await bulkPutStoreItems('products', [rice, item(2, 10, 2)], 4)
    store.addToCart(rice, undefined, 0.25)
    fill([item(2, 10, 50), 3])
    await store.completeSale('Cash')
    const [queued] = await getStoreItems('sales', 4)
    expect(queued.items).toEqual([
      { product_id: 1, quantity: '0.250', pricing_mode: 'retail', unit_price: 240, discount: 0, total: 60 },
      { product_id: 2, quantity: '3.000', pricing_mode: 'retail', unit_price: 10, discount: 0, total: 30 },
    ])
    expect((await getStoreItems('products', 4)).map((p) => p.stock)).toEqual(['1.750', '0.000'])
  })

  it('completes one sale at a time', async () => {
    fill([item(1, 100), 1])
    let answer!: (value: unknown) => void
    postSale.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    const first = store.completeSale('Cash')
    expect(await store.completeSale('Cash')).toEqual({ success: false, message: 'A sale is already being completed.' })
    answer({ invoice_number: 'INV-1' })
    expect((await first).success).toBe(true)
    expect(postSale).toHaveBeenCalledTimes(1)
  })
})

describe('one attempt to sell a cart', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
  })

  const keys = () => postSale.mock.calls.map(([body]) => (body as sale_body).idempotency_key)
  const numbers = () => postSale.mock.calls.map(([body]) => (body as sale_body).invoice_number)

  it('retries an unchanged cart under the same key and number, also with another payment choice, until it is recorded', async () => {
    fill([item(1, 100), 2], [item(2, 50), 1])
    postSale.mockRejectedValueOnce(errorReply(500, { message: 'Server Error' }))
    expect(await store.completeSale('Cash', 8, 'Asma')).toEqual({ success: false, message: 'Server Error' })
    postSale.mockRejectedValueOnce(errorReply(502, {}))
    await store.completeSale('Online', 8, 'Asma')
    // The server committed the first post: it answers the sale it holds.
    postSale.mockResolvedValueOnce({ invoice_number: numbers()[0], created_at: '2026-03-02T10:00:00Z' })
    const done = await store.completeSale('Cash', 8, 'Asma')
    expect(new Set(keys()).size).toBe(1)
    expect(new Set(numbers()).size).toBe(1)
    expect(done.invoice).toMatchObject({ invoiceNumber: numbers()[0] })
    // The same goods rung up again are a new sale.
    fill([item(1, 100), 2], [item(2, 50), 1])
    postSale.mockResolvedValueOnce({})
    await store.completeSale('Cash', 8, 'Asma')
    expect(new Set(keys()).size).toBe(2)
  })

  it.each<[string, () => void]>([
    ['a quantity', () => void store.updateCartQuantity(store.cart[0].cartItemId, 3)],
    ['a price', () => void store.overrideItemPrice(store.cart[0].cartItemId, 90)],
    ['the discount', () => void (store.cartDiscount = 10)],
    ['a line added', () => fill([item(3, 20), 1])],
    ['the cart emptied and rung up the same', () => (store.clearCart(), fill([item(1, 100), 2]))],
    ['the customer', () => undefined],
  ])('takes a new key once %s changed', async (change, act) => {
    fill([item(1, 100), 2])
    postSale.mockRejectedValue(errorReply(500, { message: 'down' }))
    await store.completeSale('Cash', 8, 'Asma')
    act()
    await store.completeSale('Cash', change === 'the customer' ? 9 : 8, 'Asma')
    expect(keys()[0]).not.toBe(keys()[1])
  })

  it.each<[string, () => void]>([
    ['a line removed', () => void store.removeFromCart(store.cart[1].cartItemId)],
    ['a line taken as another pack', () => void store.addToCart(item(1, 100), 'Carton', 1)],
    ['a value held in a line', () => void (store.cart[0].sku = 'S1-RED')],
    ['a held cart resumed in its place', () => {
      store.holdCart()
      store.resumeCart(store.loadHeldCarts()[0].held_id)
    }],
  ])('takes a new key once %s', async (_change, act) => {
    fill([item(1, 100), 2], [item(2, 50), 1])
    postSale.mockRejectedValue(errorReply(500, { message: 'down' }))
    await store.completeSale('Cash', 8, 'Asma')
    act()
    await store.completeSale('Cash', 8, 'Asma')
    expect(keys()[0]).not.toBe(keys()[1])
  })

  it.each<[string, () => void]>([
    ['a quantity set to what it was', () => void store.updateCartQuantity(store.cart[0].cartItemId, 2)],
    ['the discount set to what it was', () => void (store.cartDiscount = 0)],
    ['an add refused for want of stock', () => expect(store.addToCart(item(1, 100), undefined, 60).success).toBe(false)],
    ['another payment choice', () => undefined],
  ])('keeps the key when %s', async (change, act) => {
    fill([item(1, 100), 2], [item(2, 50), 1])
    postSale.mockRejectedValue(errorReply(500, { message: 'down' }))
    await store.completeSale('Cash', 8, 'Asma')
    act()
    await store.completeSale(change === 'another payment choice' ? 'Online' : 'Cash', 8, 'Asma')
    expect(keys()).toHaveLength(2)
    expect(keys()[1]).toBe(keys()[0])
  })

  it('queues a sale whose post got no reply under the number and time it was posted with', async () => {
    fill([item(1, 100), 1])
    postSale.mockRejectedValueOnce(errorReply(500, {}))
    await store.completeSale('Cash')
    postSale.mockRejectedValueOnce(noReply())
    const result = await store.completeSale('Cash')
    const [first, second] = postSale.mock.calls.map(([body]) => body as sale_body)
    const [queued] = await getStoreItems('sales', 4)
    expect(queued).toMatchObject({ idempotency_key: first.idempotency_key, invoice_number: first.invoice_number })
    expect(second.invoice_number).toBe(first.invoice_number)
    expect(result.invoice).toMatchObject({ invoiceNumber: first.invoice_number, is_offline_pending: true, date: queued.created_at })
    expect((await getStoreItems('outbox', 4))[0].payload).toMatchObject({ invoice_number: first.invoice_number })
  })

  it('queues a sale the browser never sent under the offline form of number', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    fill([item(1, 100), 1])
    const result = await store.completeSale('Cash')
    expect((result.invoice as { invoiceNumber: string }).invoiceNumber).toMatch(/^INV-OFFLINE-\d{6}$/)
  })

  it('keeps the posted number when a retry of a posted cart is queued while the browser is offline', async () => {
    fill([item(1, 100), 1])
    postSale.mockRejectedValueOnce(errorReply(500, {}))
    await store.completeSale('Cash')
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    const result = await store.completeSale('Cash')
    const posted = postSale.mock.calls[0][0] as sale_body
    expect(result.invoice).toMatchObject({ invoiceNumber: posted.invoice_number, is_offline_pending: true })
    expect((await getStoreItems('outbox', 4))[0].idempotency_key).toBe(posted.idempotency_key)
  })

  it('dates the sale with the shop\'s calendar day, not the UTC date', async () => {
    vi.useFakeTimers({ now: new Date('2026-03-01T19:30:00Z'), toFake: ['Date'] }) // 00:30 on 2 March in Karachi
    try {
      fill([item(1, 100), 1])
      postSale.mockResolvedValue({})
      await store.completeSale('Cash')
      expect((postSale.mock.calls[0][0] as sale_body).date).toBe('2026-03-02')
    } finally {
      vi.useRealTimers()
    }
  })
})

describe('sales the store refuses before anything is sent or queued', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
  })

  it.each<[string, string, Record<string, unknown>]>([
    ['a Khata sale', 'Khata', {}],
    ['a split with a Khata leg', 'Split', { payments: [{ payment_method: 'Cash', amount: 100 }, { payment_method: 'Khata', amount: 120 }] }],
  ])('%s without a customer', async (_case, method, options) => {
    fill([item(1, 200), 1])
    for (const online of [true, false]) {
      vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online)
      expect(await store.completeSale(method, null, 'Walk-in Customer', options)).toEqual({ success: false, message: expect.stringMatching(/customer account/) })
    }
    expect(postSale).not.toHaveBeenCalled()
    expect(await getStoreItems('outbox', 4)).toEqual([])
    expect(store.cart).toHaveLength(1)
  })

  it.each([
    ['below zero', -5],
    ['not a number', Number.NaN],
  ])('a line priced %s (say, resumed from a held cart), naming it', async (_case, price) => {
    fill([item(1, 100), 1])
    store.cart[0].price = price
    for (const online of [true, false]) {
      vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online)
      expect(await store.completeSale('Cash')).toEqual({ success: false, message: expect.stringContaining('"Item 1"') })
    }
    expect(postSale).not.toHaveBeenCalled()
    expect(await getStoreItems('sales', 4)).toEqual([])
  })

  it('a 426 shows the server\'s sentence, or a plain one, never the code', async () => {
    fill([item(1, 100), 1])
    postSale.mockRejectedValueOnce(errorReply(426, { error: 'UPDATE_REQUIRED', message: 'Please install QIVO 1.4 to continue selling.' }))
    expect((await store.completeSale('Cash')).message).toBe('Please install QIVO 1.4 to continue selling.')
    postSale.mockRejectedValueOnce(errorReply(426, { error: 'UPDATE_REQUIRED' }))
    const message = (await store.completeSale('Cash')).message
    expect(message).toMatch(/must be updated/)
    expect(message).not.toContain('UPDATE_REQUIRED')
  })
})

describe('a price set with an approver\'s credentials', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
  })

  const APPROVAL = { approver_email: 'manager@shop.pk', approver_password: 'pin-4821', reason: 'Damaged box' }
  const withApproval = { override_authorization: APPROVAL }
  const oil = () => item(1, 550, 50, { name: 'Cooking Oil 1L', wholesalePrice: 520 })

  /** Cooking oil at Rs 500 by a cashier's override, beside a line at its catalogue price. */
  function ringUpOverridden() {
    fill([oil(), 2], [item(2, 50), 1])
    expect(store.overrideItemPrice(store.cart[0].cartItemId, 500, true)).toEqual({ success: true })
  }

  async function nothingKept() {
    expect(await getStoreItems('outbox', 4)).toEqual([])
    expect(await getStoreItems('sales', 4)).toEqual([])
  }

  it('is sold without its approval neither online nor offline: refused before anything is sent, naming the line and what to do', async () => {
    ringUpOverridden()
    const before = JSON.parse(JSON.stringify(store.cart))
    for (const online of [true, false]) {
      vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online)
      const result = await store.completeSale('Cash')
      expect(result.success).toBe(false)
      expect(result.message).toBe(
        'Not sold: "Cooking Oil 1L" at Rs 500 needs a manager\'s approval again. Approve it again once the server can be reached, or use the catalogue price.',
      )
    }
    expect(postSale).not.toHaveBeenCalled()
    expect(store.cart).toEqual(before)
    await nothingKept()
  })

  it('names how many other lines wait for the approval', async () => {
    ringUpOverridden()
    expect(store.overrideItemPrice(store.cart[1].cartItemId, 45, true).success).toBe(true)
    expect((await store.completeSale('Cash')).message).toMatch(/^Not sold: "Cooking Oil 1L" and 1 other line need a manager's approval again\./)
  })

  it('goes online with the approval, once', async () => {
    ringUpOverridden()
    postSale.mockResolvedValue({ invoice_number: 'INV-9' })
    expect(await store.completeSale('Cash', null, 'Walk-in Customer', withApproval)).toMatchObject({ success: true })
    const [body] = postSale.mock.calls.map(([sent]) => sent as sale_body)
    expect(body.override_authorization).toEqual(APPROVAL)
    expect(body.items.map((line) => line.unit_price)).toEqual([500, 50])
  })

  it.each([
    ['no reply', () => postSale.mockRejectedValue(noReply()), /got no reply from the server: it may have been recorded there.*Hold the cart for now\. Once the server answers, look/, true],
    ['a refusal', () => postSale.mockRejectedValue(errorReply(422, { message: 'needs manager approval' })), /^needs manager approval$/, false],
  ])('after %s with the approval, the next attempt without it is refused, and nothing is queued', async (_case, arrange, first, earlier) => {
    ringUpOverridden()
    arrange()
    const attempt = await store.completeSale('Cash', null, 'Walk-in Customer', withApproval)
    expect(attempt.success).toBe(false)
    expect(attempt.message).toMatch(first)
    expect(attempt.message).not.toMatch(/check the sales history/i)
    const again = await store.completeSale('Cash')
    expect(again.success).toBe(false)
    expect(again.message).toMatch(/^Not sold: "Cooking Oil 1L" at Rs 500 needs a manager's approval again/)
    // After a lost reply the server may hold the sale: the cashier is told before selling it again.
    expect(/An earlier attempt got no reply: once the server answers, look for it in the sales history/.test(again.message!)).toBe(earlier)
    expect(postSale).toHaveBeenCalledTimes(1)
    expect(store.cart).toHaveLength(2)
    await nothingKept()
  })

  it('approved again on an unchanged cart after a lost reply, is posted under the key of the first attempt', async () => {
    ringUpOverridden()
    postSale.mockRejectedValueOnce(noReply())
    await store.completeSale('Cash', null, 'Walk-in Customer', withApproval)
    expect(store.overrideItemPrice(store.cart[0].cartItemId, 500, true).success).toBe(true)
    postSale.mockResolvedValueOnce({})
    expect((await store.completeSale('Cash', null, 'Walk-in Customer', withApproval)).success).toBe(true)
    const [first, second] = postSale.mock.calls.map(([sent]) => sent as sale_body)
    expect(second.idempotency_key).toBe(first.idempotency_key)
  })

  it('is never queued offline, also with its approval', async () => {
    ringUpOverridden()
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    const result = await store.completeSale('Cash', null, 'Walk-in Customer', withApproval)
    expect(result.message).toMatch(/^Not sold: .* cannot be reached\. Once the connection is back, approve the price again; or use the catalogue price/)
    expect(postSale).not.toHaveBeenCalled()
    await nothingKept()
  })

  it.each<[string, () => unknown, number]>([
    ['its catalogue price is given back', () => store.restoreCataloguePrice(store.cart[0].cartItemId), 550],
    ['an owner or manager sets that same price themselves', () => store.overrideItemPrice(store.cart[0].cartItemId, 500), 500],
    ['it is added again from its card', () => store.addToCart(oil(), undefined, 1), 550],
    ['it is switched to wholesale', () => togglePricingMode(store.cart[0]), 520],
  ])('needs no approval once %s: it may then be queued offline', async (_case, act, price) => {
    ringUpOverridden()
    act()
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    const result = await store.completeSale('Cash')
    expect(result).toMatchObject({ success: true, isOffline: true })
    const [queued] = await getStoreItems('sales', 4)
    expect(queued).toMatchObject({ items: [{ product_id: 1, unit_price: price }, { product_id: 2, unit_price: 50 }] })
  })

  it('needs no approval once the line has left the cart', async () => {
    ringUpOverridden()
    store.removeFromCart(store.cart[0].cartItemId)
    postSale.mockResolvedValue({})
    expect((await store.completeSale('Cash')).success).toBe(true)
  })

  it('keeps needing it in a held cart, and the catalogue price then clears the override', async () => {
    ringUpOverridden()
    const { held_id } = store.holdCart()
    expect(store.resumeCart(held_id as string).success).toBe(true)
    expect(store.cart[0]).toMatchObject({ price: 500, priceOverridden: true, approverPrice: 500 })
    expect((await store.completeSale('Cash')).message).toMatch(/"Cooking Oil 1L" at Rs 500 needs a manager's approval again/)
    expect(store.restoreCataloguePrice(store.cart[0].cartItemId)).toEqual({ success: true, price: 550 })
    expect(store.cart[0].price).toBe(550)
    expect(store.cart[0]).not.toHaveProperty('priceOverridden')
    expect(store.cart[0]).not.toHaveProperty('approverPrice')
  })
})

describe('the catalogue after an offline sale', () => {
  it('shows the stock the sale left, so the last unit is not offered twice', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    const loose = item(2, 240, '3.500', { allowFractional: true })
    store.products = [item(1, 100, 1), loose, item(3, 10, 7)]
    fill([store.products[0], 1])
    store.addToCart(store.products[1], undefined, 1.25)
    expect((await store.completeSale('Cash')).isOffline).toBe(true)
    expect(store.products.map((p) => p.stock)).toEqual([0, 2.25, 7])
    expect(store.addToCart(store.products[0], undefined, 1)).toEqual({ success: false, message: 'Out of stock.' })
  })
})

describe('a sale of a product in two sizes', () => {
  const rice = () =>
    item(20, 300, 20, {
      name: 'Rice',
      variations: [
        { sku: 'RICE-1', attributes: { Size: '1 kg' }, price: 300, stock: 10 },
        { sku: 'RICE-5', attributes: { Size: '5 kg' }, price: 1400, stock: 10 },
      ],
    })

  /** 1 kg x 2, 5 kg x 1, 1 kg x 3, as a cashier picks them on the card. */
  function ringUp(p: product) {
    const [oneKg, fiveKg] = p.variations
    for (const [v, quantity] of [[oneKg, 2], [fiveKg, 1], [oneKg, 3]] as const) {
      expect(store.addToCart(p, v.attributes!.Size, quantity, v.price, v).success).toBe(true)
    }
  }

  it('names each line’s variation after the line’s own keys, and leaves a plain line as it was', async () => {
    ringUp(rice())
    fill([item(1, 50), 1])
    postSale.mockResolvedValue({})
    await store.completeSale('Cash')
    const body: sale_body = postSale.mock.calls[0][0]
    const plainKeys = ['product_id', 'quantity', 'pricing_mode', 'unit_price', 'discount', 'total']
    expect(body.items.map((line) => Object.keys(line))).toEqual([
      [...plainKeys, 'variation_sku', 'variation_attributes'],
      [...plainKeys, 'variation_sku', 'variation_attributes'],
      plainKeys,
    ])
    expect(body.items.map((line) => [line.product_id, line.quantity, line.variation_sku, line.variation_attributes])).toEqual([
      [20, 5, 'RICE-1', { Size: '1 kg' }],
      [20, 1, 'RICE-5', { Size: '5 kg' }],
      [1, 1, undefined, undefined],
    ])
  })

  it('queued offline, keeps the variations in the outbox and lowers each one’s stock as well as the product’s', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    await bulkPutStoreItems('products', [rice()], 4)
    store.products = [rice()]
    ringUp(store.products[0])
    expect((await store.completeSale('Cash')).isOffline).toBe(true)

    const [entry] = await getStoreItems('outbox', 4)
    const lines = (entry.payload.items as Record<string, unknown>[]).map((l) => [l.quantity, l.variation_sku, l.variation_attributes])
    expect(lines).toEqual([['5.000', 'RICE-1', { Size: '1 kg' }], ['1.000', 'RICE-5', { Size: '5 kg' }]])
    // The variation's keys come after the line's own, in the outbox and in the sale kept on this device.
    const [kept] = await getStoreItems('sales', 4)
    const lineKeys = ['product_id', 'quantity', 'pricing_mode', 'unit_price', 'discount', 'total', 'variation_sku', 'variation_attributes']
    for (const stored of [entry.payload.items, kept.items] as Record<string, unknown>[][]) {
      expect(stored.map((line) => Object.keys(line))).toEqual([lineKeys, lineKeys])
    }
    const [cached] = await getStoreItems('products', 4)
    expect([cached.stock, cached.variations.map((v) => v.stock)]).toEqual(['14.000', [5, 9]])
    // The counter's cards read the catalogue in memory: "5 left" and "9 left".
    expect([store.products[0].stock, store.products[0].variations.map((v) => v.stock)]).toEqual([14, [5, 9]])
  })
})

describe('a sale of sizes that share a SKU, or whose attributes have names objects inherit', () => {
  /** A product as the server sends it: JSON, so every attribute name is the record's own. */
  const fromServer = (json: string): product => ({ ...item(40, 160, 20, { name: 'Sugar' }), ...JSON.parse(json) })
  const sugar = () =>
    fromServer(
      '{"variations":[{"sku":"DUP-1","attributes":{"Size":"1 kg"},"price":160,"stock":10},{"sku":"DUP-1","attributes":{"Size":"5 kg"},"price":780,"stock":10}]}',
    )

  it('offline, lowers the size sold, not the first with its SKU, on this device and in the counter\'s catalogue', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    await bulkPutStoreItems('products', [sugar()], 4)
    store.products = [sugar()]
    const fiveKg = store.products[0].variations[1]
    expect(store.addToCart(store.products[0], '5 kg', 2, 780, fiveKg).success).toBe(true)
    expect((await store.completeSale('Cash')).isOffline).toBe(true)
    const [cached] = await getStoreItems('products', 4)
    expect(cached.variations.map((v) => v.stock)).toEqual([10, 8])
    expect(store.products[0].variations.map((v) => v.stock)).toEqual([10, 8])
  })

  const NAMES = ['__proto__', 'hasOwnProperty', 'constructor', 'toString', 'valueOf']
  const mint = (name: string) => `{"Size":"1 kg",${JSON.stringify(name)}:"Mint"}`
  const flavoured = (name: string) =>
    fromServer(
      `{"variations":[{"sku":"F","attributes":{"Size":"1 kg",${JSON.stringify(name)}:"Lemon"},"price":160,"stock":5},{"sku":"F","attributes":${mint(name)},"price":170,"stock":5}]}`,
    )
  /** The line's attributes as the wire carries them. */
  const sent = (line: Record<string, unknown>) => JSON.stringify(line.variation_attributes)

  it.each(NAMES)('with an attribute named %s, sends it as text online, keeps it through a held cart, and each flavour is its own line', async (name) => {
    store.products = [flavoured(name)]
    const [lemon, mintTin] = store.products[0].variations
    expect(store.addToCart(store.products[0], '1 kg / Mint', 1, 170, mintTin).success).toBe(true)
    expect(store.addToCart(store.products[0], '1 kg / Lemon', 1, 160, lemon).success).toBe(true)
    expect(store.cart).toHaveLength(2)
    // Parked and brought back, the line still names its flavour.
    const { held_id } = store.holdCart()
    expect(store.resumeCart(held_id as string).success).toBe(true)
    postSale.mockResolvedValue({})
    await store.completeSale('Cash')
    const body: sale_body = postSale.mock.calls[0][0]
    expect(sent(body.items[0] as unknown as Record<string, unknown>)).toBe(mint(name))
  })

  it.each(NAMES)('with an attribute named %s, queues it as text offline and lowers that flavour on this device', async (name) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)
    await bulkPutStoreItems('products', [flavoured(name)], 4)
    store.products = [flavoured(name)]
    expect(store.addToCart(store.products[0], '1 kg / Mint', 2, 170, store.products[0].variations[1]).success).toBe(true)
    expect((await store.completeSale('Cash')).isOffline).toBe(true)
    const [entry] = await getStoreItems('outbox', 4)
    expect(sent((entry.payload.items as Record<string, unknown>[])[0])).toBe(mint(name))
    const [cached] = await getStoreItems('products', 4)
    expect(cached.variations.map((v) => v.stock)).toEqual([5, 3])
  })
})

describe('catalogue', () => {
  it('caches the fetched products and falls back to the cache when the server cannot be reached', async () => {
    catalogue.listProducts.mockResolvedValue(Array.from({ length: 40 }, (_, i) => ({ id: i + 1, name: `P${i}`, barcode: `B${i + 1}`, sku: `S${i + 1}` })))
    expect(await store.fetchProducts()).toBe(true)
    expect(store.products).toHaveLength(40)
    expect(store.findProductByBarcode('B7')?.product.id).toBe(7)
    expect(store.findProductBySku('S9')?.id).toBe(9)
    expect(store.findProductById('12')?.name).toBe('P11')

    catalogue.listProducts.mockResolvedValue([{ id: 1, name: 'Only one' }])
    await store.fetchProducts()
    expect(store.products).toHaveLength(1)

    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    catalogue.listProducts.mockRejectedValue(noReply())
    // The cached list stands in, and the caller learns that it is not the server's.
    expect(await store.fetchProducts()).toBe(false)
    expect(store.products).toHaveLength(40)
    expect(store.products[0].name).toBe('Only one')
  })

  it('keeps the products it has when both the server and the cache have none', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    store.products = [item(1, 5)]
    catalogue.listProducts.mockRejectedValue(errorReply(500, {}))
    await store.fetchProducts()
    expect(store.products.map((p) => p.id)).toEqual([1])
  })

  it.each([
    ['deleteProduct', 'deleteProduct', 'products', { message: 'Product has sales.' }, 'Product has sales.'],
    ['removeCategory', 'deleteCategory', 'categories', {}, 'Error deleting category'],
    ['removeSubcategory', 'deleteSubcategory', 'subcategories', { message: 'In use.' }, 'In use.'],
    ['removeBrand', 'deleteBrand', 'brands', {}, 'Error deleting brand'],
  ] as const)('%s refused by the server keeps the record and reports why', async (action, request, list, body, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    ;(store as unknown as Record<string, unknown>)[list] = list === 'products' ? [item(1, 5)] : [{ id: 1, name: 'One' }]
    catalogue[request].mockRejectedValue(errorReply(422, body))
    expect(await (store[action] as (id: number) => Promise<unknown>)(1)).toEqual({ success: false, message })
    expect((store as unknown as Record<string, { id: unknown }[]>)[list].map((r) => r.id)).toEqual([1])
  })

  it('finds a pack by its alternate barcode', () => {
    store.products = [item(1, 5, 9, { alternateBarcodes: [{ barcode: 'CARTON', multiplier: 12, label: 'Carton (12)' }, 'LOOSE'] })]
    expect(store.findProductByBarcode('CARTON')).toMatchObject({ multiplier: 12, packLabel: 'Carton (12)' })
    expect(store.findProductByBarcode('LOOSE')).toMatchObject({ multiplier: 1, packLabel: null })
    expect(store.findProductByBarcode('B1')?.product.id).toBe(1)
  })

  it('merges only the data member of a brand update, matching ids as text', async () => {
    store.brands = [{ id: 4, name: 'Old', code: 'B4' }]
    catalogue.updateBrand.mockResolvedValue({ data: { name: 'New' }, message: 'Updated' })
    expect(await store.updateBrand('4', 'New')).toEqual({ success: true, data: { name: 'New' } })
    expect(catalogue.updateBrand).toHaveBeenCalledWith('4', { name: 'New' })
    expect(store.brands[0]).toEqual({ id: 4, name: 'New', code: 'B4' })
  })

  it('lists subcategories by category name through the category id', () => {
    store.categories = [{ id: 3, name: 'Dairy' }]
    store.subcategories = [{ id: 1, name: 'Milk', category_id: 3 }, { id: 2, name: 'Tea', category_id: 4 }, { id: 5, name: 'Yogurt', category: { id: 3, name: 'Dairy' } }]
    expect(store.getSubcategoriesByCategoryId('Dairy').map((s) => s.id)).toEqual([1, 5])
    expect(store.getSubcategoriesByCategoryId(4).map((s) => s.id)).toEqual([2])
    expect(store.getSubcategoriesByCategoryId('')).toHaveLength(3)
  })

  it('adds a product to the list and the local cache, reporting failures with the server\'s messages', async () => {
    catalogue.createProduct.mockResolvedValue({ data: { id: 77, name: 'New', selling_price: '10' } })
    expect(await store.addProduct({ name: 'New', price: 10 })).toEqual({ success: true })
    expect(store.products.map((p) => p.id)).toEqual([77])
    expect((await getStoreItems('products', 4)).map((p) => p.id)).toEqual([77])
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    catalogue.createProduct.mockRejectedValue(errorReply(422, { errors: { name: ['Name taken.'] } }))
    expect(await store.addProduct({ name: 'New' })).toEqual({ success: false, message: 'Name taken.' })
  })
})

describe('session changes', () => {
  // After a logout no business is the tenant: a cache read or write would open (and create) the "default" database.
  it.each([
    ['a catalogue that got no reply', () => store.fetchProducts(), () => catalogue.listProducts, { reject: noReply() }],
    ['a catalogue that came', () => store.fetchProducts(), () => catalogue.listProducts, { resolve: [{ id: 5, name: 'Late' }] }],
    ['a new product', () => store.addProduct({ name: 'Late', price: 10 }), () => catalogue.createProduct, { resolve: { data: { id: 5, name: 'Late' } } }],
  ])('%s after the logout touches no local database and no list', async (_label, act, request, reply) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await bulkPutStoreItems('products', [item(1, 5)], 4)
    let settle!: () => void
    request().mockReturnValue(new Promise((resolve, reject) => (settle = () => ('reject' in reply ? reject(reply.reject) : resolve(reply.resolve)))))
    const pending = act()
    bumpSessionGeneration()
    closeTenantDatabase()
    await resetDataStores()
    localStorage.clear()
    settle()
    await pending
    expect(store.products).toEqual([])
    expect((await indexedDB.databases()).map((d) => d.name)).toEqual(['QIVO_Store_Biz_4'])
  })

  it('empties the cart on a branch change and everything at logout', async () => {
    fill([item(1, 100), 1])
    store.cartDiscount = 5
    notifyBranchChange(3)
    expect([store.cart, store.cartDiscount]).toEqual([[], 0])
    store.products = [item(1, 1)]
    store.categories = [{ id: 1, name: 'c' }]
    fill([item(1, 100), 1])
    await resetDataStores()
    expect([store.products, store.categories, store.cart]).toEqual([[], [], []])
  })

  // A sale's reply (or its lack of one) that arrives after another user signed in belongs to the earlier session.
  it.each([
    ['got no reply', { reject: noReply() }, false],
    ['was accepted', { resolve: { invoice_number: 'INV-7' } }, true],
  ])('a sale that %s after the session changed hands is never queued for the new user and leaves their cart alone', async (_label, reply, success) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    fill([item(1, 100), 2])
    let settle!: () => void
    postSale.mockReturnValue(
      new Promise((resolve, reject) => (settle = () => ('reject' in reply ? reject(reply.reject) : resolve(reply.resolve)))),
    )
    const pending = store.completeSale('Cash')
    // logout here, then another user of another business signs in (here or in another window)
    bumpSessionGeneration()
    closeTenantDatabase()
    await resetDataStores()
    signIn({ id: 8, name: 'Omar', business_id: 9, branch_id: 1 }, '9')
    fill([item(5, 10), 1])
    settle()
    const result = await pending
    expect(result.success).toBe(success)
    if (!success) expect(result.message).toMatch(/session changed/)
    expect(store.cart.map((l) => l.productId)).toEqual(['5'])
    expect([...(await getStoreItems('outbox', 9)), ...(await getStoreItems('outbox', 4))]).toEqual([])
  })
})
