import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { catalogueRoutes, counterCatalogue } from '@/e2e/fake-server/routes/catalogue'
import { NOT_RECORDED_TEXT, useOnceOnly } from '@/common/onceOnly'
import { apiClient } from '@/session/apiClient'
import { useRetailStore } from '@/retail/retailStore'
import { emptyForm, formFromProduct, ownCodes, catalogueCodes } from '../productForm/productFormModel'
import { saveProductForm } from '../productForm/saveProduct'
import { quickRestock } from './quickRestock'
import { STOCK_UNREADABLE, PRODUCT_GONE } from './serverStock'

// The page against the fake REST server: what it writes builds on the
// server's stock, so a sale made at the counter after the page loaded survives.

const api = setUpApiServer({ business_id: 7 })
const TEA = 2

beforeEach(async () => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
  vi.spyOn(console, 'warn').mockImplementation(() => undefined)
  const { categories, products } = counterCatalogue(7)
  Object.assign(api.server.db, { categories, products })
})
afterEach(() => vi.restoreAllMocks())

const serverTea = () => (api.server.db.products as Record<string, unknown>[]).find((p) => p.id === TEA)!
/** A cash sale of the tea at another counter, recorded on the server only. */
const sellTea = (quantity: number) =>
  apiClient.post('/sales', { payment_method: 'Cash', total: 1390 * quantity, items: [{ product_id: TEA, quantity, unit_price: 1390, total: 1390 * quantity }] })

async function loadedPage() {
  const retail = useRetailStore()
  await retail.fetchProducts()
  return retail
}

describe('quick restock', () => {
  it('adds to the stock the server has now, not the stock the page loaded', async () => {
    const retail = await loadedPage()
    await sellTea(3)
    const outcome = await quickRestock(retail, { productId: TEA, quantity: 10, unitCost: '', shownStock: 60 })
    expect(serverTea()).toMatchObject({ stock: 67, cost_price: 1180 })
    expect(outcome).toEqual({
      done: true,
      kind: 'warning',
      message: 'Restocked 10 units for Gold Danedar Tea 900g! The stock had changed to 57 pcs since it was shown; it is now 67 pcs.',
    })
    expect(retail.findProductById(TEA)?.stock).toBe(67)
  })

  it('restocks 2.5 with 10 to 12.5 at the entered cost, and says nothing more when nobody sold meanwhile', async () => {
    Object.assign(serverTea(), { stock: 2.5 })
    const retail = await loadedPage()
    const outcome = await quickRestock(retail, { productId: TEA, quantity: '10', unitCost: '1175.50', shownStock: 2.5 })
    expect(outcome).toEqual({ done: true, kind: 'success', message: 'Restocked 10 units for Gold Danedar Tea 900g!' })
    expect(serverTea()).toMatchObject({ stock: 12.5, cost_price: 1175.5 })
  })

  it.each([0, -4, '', 'abc'])('does nothing for a quantity of %j', async (quantity) => {
    const retail = await loadedPage()
    api.server.requests.length = 0
    expect(await quickRestock(retail, { productId: TEA, quantity, unitCost: 5, shownStock: 60 })).toBeNull()
    expect(api.server.requests).toEqual([])
  })

  it.each([
    ['the catalogue cannot be read again', () => api.server.override('GET', '/products', () => ({ drop: true })), STOCK_UNREADABLE],
    ['the product was deleted elsewhere', () => api.server.override('GET', '/products', () => ({ body: [] })), PRODUCT_GONE],
    ['the server refuses the change', () => api.server.override('POST', '/products/:id', () => ({ status: 422, body: { message: 'Stock is locked for counting.' } })), 'Stock is locked for counting.'],
  ])('writes nothing and keeps the dialog open when %s', async (_label, arrange, message) => {
    const retail = await loadedPage()
    arrange()
    expect(await quickRestock(retail, { productId: TEA, quantity: 5, unitCost: '', shownStock: 60 })).toEqual({ done: false, kind: 'error', message })
    expect(serverTea().stock).toBe(60)
  })
})

describe('a quick restock whose reply is lost', () => {
  it.each([
    ['honoured', true],
    ['ignored', false],
  ])('is found recorded when the key is %s, and never adds twice', async (_case, honours) => {
    api.server.honoursIdempotencyKeys = honours
    const retail = await loadedPage()
    const once = useOnceOnly()
    api.server.fault('POST', '/products/:id', { kind: 'commit-then-cut' })
    const outcome = await quickRestock(retail, { productId: TEA, quantity: 10, unitCost: '', shownStock: 60 }, once)
    expect(outcome).toEqual({ done: true, kind: 'success', message: 'Restocked 10 units for Gold Danedar Tea 900g!' })
    expect(serverTea().stock).toBe(70)
    expect(api.server.requestsTo('POST', `/products/${TEA}`)).toHaveLength(1)
  })

  it('says a restock the server never got was not recorded, and adds it once on the retry, under the same key', async () => {
    const retail = await loadedPage()
    const once = useOnceOnly()
    api.server.fault('POST', '/products/:id', { kind: 'fail-before', status: 504 })
    const request = { productId: TEA, quantity: 10, unitCost: '', shownStock: 60 }
    expect(await quickRestock(retail, request, once)).toEqual({ done: false, kind: 'info', message: '' })
    expect(once.notice.value?.text).toBe(NOT_RECORDED_TEXT)
    expect((await quickRestock(retail, request, once))?.done).toBe(true)
    expect(serverTea().stock).toBe(70)
    const [first, second] = api.server.requestsTo('POST', `/products/${TEA}`).map((r) => r.headers['idempotency-key'])
    expect(second).toBe(first)
  })

  it('cannot tell when the stock moved meanwhile, says so, and sends nothing again', async () => {
    api.server.honoursIdempotencyKeys = false
    const retail = await loadedPage()
    const once = useOnceOnly()
    api.server.fault('POST', '/products/:id', { kind: 'commit-then-cut' })
    // Two sold at another counter between the lost reply and the re-read (the second read of the catalogue).
    const listProducts = catalogueRoutes.find((r) => r.method === 'GET' && r.path === '/products')!.handler
    let reads = 0
    api.server.override('GET', '/products', (req, db) => {
      reads += 1
      if (reads === 2) serverTea().stock = Number(serverTea().stock) - 2
      return listProducts(req, db)
    })
    const request = { productId: TEA, quantity: 10, unitCost: '', shownStock: 60 }
    expect(await quickRestock(retail, request, once)).toEqual({ done: false, kind: 'info', message: '' })
    expect(once.notice.value?.text).toContain('it was 60 pcs before the restock of 10 and is now 68 pcs')
    expect(await quickRestock(retail, request, once)).toEqual({ done: false, kind: 'info', message: '' })
    expect(serverTea().stock).toBe(68)
    expect(api.server.requestsTo('POST', `/products/${TEA}`)).toHaveLength(1)
  })
})

describe('saving an edited product', () => {
  async function editTea(change: (form: ReturnType<typeof formFromProduct>) => void, stockTouched: boolean) {
    const retail = await loadedPage()
    const tea = retail.findProductById(TEA)!
    const form = formFromProduct(tea)
    const context = { owners: catalogueCodes(retail.products, TEA), kept: ownCodes(form), stockTouched, shownStock: 60 }
    await sellTea(5)
    change(form)
    return saveProductForm(retail, form, context)
  }

  it("keeps the server's stock when the stock box was not touched", async () => {
    const outcome = await editTea((form) => (form.name = 'Gold Danedar Tea 950g'), false)
    expect(serverTea()).toMatchObject({ name: 'Gold Danedar Tea 950g', stock: 55 })
    expect(outcome).toEqual({
      done: true,
      kind: 'warning',
      message: 'Product updated successfully! The stock had changed to 55 pcs since the form opened (it showed 60 pcs); that figure was kept.',
    })
  })

  it('saves the figure the user typed, and says what the server had', async () => {
    const outcome = await editTea((form) => (form.stock = 48), true)
    expect(serverTea().stock).toBe(48)
    expect(outcome.message).toBe('Product updated successfully! The stock had changed to 55 pcs since the form opened; your figure of 48 pcs was saved.')
  })

  it("leaves the server's stock ceiling and the sell-by date as they were", async () => {
    Object.assign(serverTea(), { max_stock: 200, expected_sell_date: '2027-01-31' })
    await editTea((form) => (form.sellingPrice = 1400), false)
    expect(serverTea()).toMatchObject({ selling_price: 1400, max_stock: 200, expected_sell_date: '2027-01-31' })
  })

  it('refuses a SKU another product uses before any request', async () => {
    const retail = await loadedPage()
    api.server.requests.length = 0
    const form = { ...emptyForm('MM-0005'), name: 'Milk', sellingPrice: 300 }
    const outcome = await saveProductForm(retail, form, { owners: catalogueCodes(retail.products), kept: new Set(), stockTouched: false, shownStock: 0 })
    expect(outcome).toEqual({ done: false, kind: 'error', message: 'SKU MM-0005 is already used by UHT Full Cream Milk 1 Litre.' })
    expect(api.server.requests).toEqual([])
  })

  it("adds a new product and shows the server's field message when it refuses", async () => {
    const retail = await loadedPage()
    const context = { owners: catalogueCodes(retail.products), kept: new Set<string>(), stockTouched: false, shownStock: 0 }
    const form = { ...emptyForm('NEW-1'), name: 'Rusk', sellingPrice: 150, alternateBarcodes: ['CTN-RUSK'] }
    expect(await saveProductForm(retail, form, context)).toEqual({ done: true, kind: 'success', message: 'Product added to inventory successfully!' })
    expect((api.server.db.products as Record<string, unknown>[]).at(-1)).toMatchObject({ name: 'Rusk', barcode: 'NEW-1', alternate_barcodes: ['CTN-RUSK'] })
    api.server.override('POST', '/products', () => ({ status: 422, body: { message: 'Invalid', errors: { name: ['The name is too short.'] } } }))
    expect(await saveProductForm(retail, { ...form, sku: 'NEW-2' }, context)).toEqual({ done: false, kind: 'error', message: 'The name is too short.' })
  })
})
