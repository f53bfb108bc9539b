// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent } from 'vue'
import { useRetailStore } from '@/retail/retailStore'
import type { alternate_barcode, product } from '@/retail/types'
import { afterPaint } from '@/common/afterPaint'
import { mountInCounter, recordToasts } from '../counterHarness.testkit'
import { INACTIVE_PRODUCT, SCAN_PROMPT, useBarcodeEntry } from './barcodeEntry'

function item(id: number, name: string, fields: Partial<product> = {}): product {
  return {
    id, name, sku: `SKU-${id}`, barcode: `89640000${id}`, alternateBarcodes: [], price: 150, stock: 40, active: true,
    allowFractional: false, unit: 'pcs', image: '', cost: 100, ...fields,
  } as product
}

const carton: alternate_barcode = { barcode: 'CTN-1', multiplier: 12, label: 'Carton (12)' }
const catalogue = () => [
  item(1, 'Olpers Milk 1L', { sku: 'MILK-1L', alternateBarcodes: [carton, { barcode: 'CTN-BARE', multiplier: 6 }] }),
  item(2, 'Tapal Danedar', { stock: 0 }),
  item(3, 'Old Soap', { active: false }),
  item(4, 'Old Shampoo', { is_active: false }),
  item(5, 'Rooh Afza', { stock: 2 }),
]

let toasts: ReturnType<typeof recordToasts>
beforeEach(() => {
  toasts = recordToasts()
})
afterEach(async () => {
  // What a scan leaves for after the paint lands in its own test.
  await settle()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function counter(path = '/POS?tab=sales&category=Dairy&search=milk') {
  let entry!: ReturnType<typeof useBarcodeEntry>
  const Probe = defineComponent({
    setup() {
      entry = useBarcodeEntry()
      return () => null
    },
  })
  const mounted = await mountInCounter(Probe, {}, path)
  const retail = useRetailStore()
  retail.products = catalogue()
  mounted.state.searchText.value = 'typed'
  return { ...mounted, retail, entry }
}

const lines = (retail: ReturnType<typeof useRetailStore>) => retail.cart.map((l) => [l.productId, l.packType, l.quantity, l.price])
/** Once the page has painted: a scan's toast and address follow its line there. */
const settle = () => new Promise((r) => afterPaint(() => r(undefined)))

describe('lookupBarcode', () => {
  it.each([
    [' milk-1l ', [['1', 'Single Pack', 1, 150]], 'Scanned: Added Olpers Milk 1L to cart'],
    ['ctn-1', [['1', 'Carton (12)', 12, 150]], 'Scanned: Added Carton (12) (12 units of Olpers Milk 1L) to cart'],
    ['CTN-BARE', [['1', 'Master Carton (6 units)', 6, 150]], 'Scanned: Added Master Carton (6 units) (6 units of Olpers Milk 1L) to cart'],
  ])('%j adds %j, says so, clears the search and drops it from the address', async (code, cart, message) => {
    const { entry, retail, state, router } = await counter()
    entry.lookupBarcode(code)
    await settle()
    expect(lines(retail)).toEqual(cart)
    expect(toasts).toEqual([['success', message]])
    expect(state.searchText.value).toBe('')
    expect(router.currentRoute.value.path).toBe('/POS')
    expect(router.currentRoute.value.query).toEqual({ tab: 'sales', category: 'Dairy' })
  })

  it.each([
    ['SKU-3', 'active false'],
    ['89640000' + '4', 'is_active false'],
  ])('refuses an inactive product (%s) and keeps the typed text', async (code) => {
    const { entry, retail, state, router } = await counter()
    entry.lookupBarcode(code)
    await settle()
    expect(retail.cart).toEqual([])
    expect(toasts).toEqual([['error', INACTIVE_PRODUCT]])
    expect(state.searchText.value).toBe('typed')
    expect(router.currentRoute.value.query.search).toBe('milk')
  })

  it('shows the store refusal as a warning and keeps the text: out of stock, then over the stock', async () => {
    const { entry, retail, state } = await counter()
    entry.lookupBarcode('SKU-2')
    expect(toasts.pop()).toEqual(['warning', 'Out of stock.'])
    entry.lookupBarcode('SKU-5')
    entry.lookupBarcode('SKU-5')
    toasts.length = 0
    entry.lookupBarcode('SKU-5')
    expect(toasts).toEqual([['warning', 'Only 2 units available.']])
    expect(lines(retail)).toEqual([['5', 'Single Pack', 2, 150]])
    state.searchText.value = 'SKU-5'
    entry.lookupBarcode('SKU-5')
    expect(state.searchText.value).toBe('SKU-5')
  })

  it.each(['', '   ', 'MILK', 'unknown-code'])('%j changes nothing and shows nothing', async (code) => {
    const { entry, retail, state, router } = await counter()
    entry.lookupBarcode(code)
    await settle()
    expect(retail.cart).toEqual([])
    expect(toasts).toEqual([])
    expect(state.searchText.value).toBe('typed')
    expect(router.currentRoute.value.query.search).toBe('milk')
  })
})

describe('enterScannedCode: a code scanned where no field took it (the receipt screen)', () => {
  it.each([
    ['a product’s code', ' ctn-1 ', [['1', 'Carton (12)', 12, 150]], '', { tab: 'sales', category: 'Dairy' }],
    ['a code no product has', 'NOPE-7', [], 'NOPE-7', { tab: 'sales', category: 'Dairy', search: 'NOPE-7' }],
    ['an inactive product’s code', 'SKU-3', [], 'SKU-3', { tab: 'sales', category: 'Dairy', search: 'SKU-3' }],
  ])('%s ends as the same scan into the search field would', async (_case, code, cart, text, query) => {
    const { entry, retail, state, router } = await counter('/POS?tab=sales&category=Dairy')
    state.searchText.value = ''
    entry.enterScannedCode(code)
    await settle()
    expect(lines(retail)).toEqual(cart)
    expect(state.searchText.value).toBe(text)
    expect(router.currentRoute.value.query).toEqual(query)
  })
})

describe('scanWithPrompt', () => {
  it.each([
    [null, 0],
    ['', 0],
    ['  ', 0],
    ['CTN-1', 12],
  ])('an answer of %j adds %i units', async (answer, units) => {
    const prompt = vi.spyOn(window, 'prompt').mockReturnValue(answer)
    const { entry, retail } = await counter()
    entry.scanWithPrompt()
    expect(prompt).toHaveBeenCalledWith(SCAN_PROMPT)
    expect(retail.cart.reduce((n, l) => n + l.quantity, 0)).toBe(units)
  })
})
