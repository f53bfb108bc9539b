import { createApp, nextTick, reactive } from 'vue'
import { createPinia } from 'pinia'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { emptyFilters, filterRows, prepareRows, sortedRows, stockFigures, type product_filters, type sort_choice } from '@/inventory/products/stockRules'
import { productsFromWire } from '@/retail/productMapping'
import { useRetailStore } from '@/retail/retailStore'
import type { product_wire } from '@/retail/types'
import { stats } from '../../support/timing'
import { appFontsLoaded } from '../../support/appFonts'
import InventoryBench from './InventoryBench.vue'

/**
 * Bench-only page: the inventory page's product section with a large
 * catalogue. Times the page opening while the catalogue loads, the render
 * after the catalogue arrives, a keystroke in the name filter and a change
 * of each other filter and of the sort until the table is laid out again,
 * the figures, the filter pipeline and the sorts on their own, and counts
 * the rows in the page.
 */

export interface inventory_bench_options {
  products: number
  keystrokes: number
}

const WORDS = ['Basmati', 'Danedar', 'Atta', 'Sugar', 'Milk', 'Ghee', 'Masala', 'Soap', 'Shampoo', 'Detergent', 'Daal', 'Chai']
const SIZES = ['250g', '500g', '1 kg', '5 kg', '1 Litre', '360ml']

function catalogue(count: number) {
  const categories = Array.from({ length: 40 }, (_, i) => ({ id: i + 1, name: `Category ${i + 1}` }))
  const subcategories = Array.from({ length: 120 }, (_, i) => ({ id: i + 1, name: `Subcategory ${i + 1}`, category_id: (i % 40) + 1 }))
  const brands = Array.from({ length: 30 }, (_, i) => ({ id: i + 1, name: `Brand ${i + 1}` }))
  const products: product_wire[] = Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    name: `${WORDS[(i * 7) % WORDS.length]} ${['Gold', 'Super', 'Classic', 'Family', 'Royal'][i % 5]} ${SIZES[i % SIZES.length]} No. ${count - i}`,
    sku: `SKU-${100000 + i}`,
    barcode: String(8964000000000 + i * 13),
    category: { id: (i % 40) + 1, name: `Category ${(i % 40) + 1}` },
    category_id: (i % 40) + 1,
    subcategory: { name: `Subcategory ${(i % 120) + 1}` },
    brand: { name: `Brand ${(i % 30) + 1}` },
    cost_price: 30 + (i % 300) + (i % 4) * 0.25,
    selling_price: 45 + (i % 500) + (i % 3) * 0.5,
    stock: i % 17 === 0 ? 0 : i % 11 === 0 ? (i % 9) + 0.5 : (i * 37) % 400,
    min_stock: i % 5 === 0 ? 0 : 5 + (i % 20),
    unit: i % 11 === 0 ? 'kg' : 'pcs',
    is_active: i % 23 === 0 ? 0 : 1,
    image: `/demo/products/prod_${String((i % 44) + 1).padStart(2, '0')}.webp`,
  }))
  return { categories, subcategories, brands, products }
}

/** What an owner types into the name filter: names, SKUs and barcodes, letter by letter. */
const QUERIES = ['basmati gold', 'sku-1123', 'ghee royal 5 kg', '89640000012', 'shampoo', 'no. 19999', 'xyz']
const CHANGES: [keyof product_filters, string][] = [
  ['category', 'Category 7'],
  ['category', 'Subcategory 55'],
  ['category', ''],
  ['brand', 'Brand 12'],
  ['brand', ''],
  ['minCost', '150'],
  ['minCost', ''],
  ['minPrice', '300'],
  ['minPrice', ''],
  ['marginRange', 'gt30'],
  ['marginRange', 'lt15'],
  ['marginRange', ''],
  ['stockRange', 'low_stock'],
  ['stockRange', 'high_stock'],
  ['stockRange', ''],
  ['status', 'out_of_stock'],
  ['status', 'inactive'],
  ['status', ''],
]
const SORTS: sort_choice[] = ['name_desc', 'price_high', 'price_low', 'stock_high', 'stock_low', 'name_asc']

// requestAnimationFrame may not run in a window that is never shown; a short timer stands in.
const frame = () =>
  new Promise<number>((resolve) => {
    const done = () => resolve(performance.now())
    const timer = setTimeout(done, 50)
    requestAnimationFrame(() => {
      clearTimeout(timer)
      done()
    })
  })

function timed(run: () => void, times: number): ReturnType<typeof stats> {
  const samples: number[] = []
  for (let i = 0; i < times; i += 1) {
    const t0 = performance.now()
    run()
    samples.push(performance.now() - t0)
  }
  return stats(samples)
}

/** The section mounted with the catalogue already in the store, as the page opens once the counter has loaded it, until the table is laid out. */
async function firstRender(data: ReturnType<typeof catalogue>, products: ReturnType<typeof productsFromWire>): Promise<number> {
  const pinia = createPinia()
  const app = createApp(InventoryBench, { filters: reactive(emptyFilters()) }).use(pinia)
  const retail = useRetailStore(pinia)
  retail.categories = data.categories
  retail.subcategories = data.subcategories
  retail.brands = data.brands
  retail.products = products
  const t0 = performance.now()
  app.mount('#app')
  await nextTick()
  void document.querySelector<HTMLElement>('[data-testid="product-table"]')!.getBoundingClientRect()
  void document.body.offsetHeight
  const took = performance.now() - t0
  if (!document.querySelector('.product-row')) throw new Error('the first render showed no rows')
  await frame()
  app.unmount()
  return took
}

/** The first render alone, in a freshly loaded page. */
async function firstRenderAlone(options: inventory_bench_options): Promise<number> {
  await appFontsLoaded()
  const data = catalogue(options.products)
  return firstRender(data, productsFromWire(data.products))
}

async function run(options: inventory_bench_options) {
  await appFontsLoaded()
  const data = catalogue(options.products)
  let t0 = performance.now()
  const products = productsFromWire(data.products)
  const mapMs = performance.now() - t0
  const firstRenderMs = await firstRender(data, products)
  await frame()

  const pinia = createPinia()
  const filters = reactive(emptyFilters())
  const app = createApp(InventoryBench, { filters }).use(pinia)
  const retail = useRetailStore(pinia)
  retail.categories = data.categories
  retail.subcategories = data.subcategories
  retail.brands = data.brands

  // The page opens while the catalogue loads (the table says so) and is laid out once, fonts and styles
  // included, as the screen is before the products arrive.
  t0 = performance.now()
  app.mount('#app')
  await nextTick()
  const table = document.querySelector<HTMLElement>('[data-testid="product-table"]')!
  void table.getBoundingClientRect()
  void document.body.offsetHeight
  const openMs = performance.now() - t0
  await frame()

  // The catalogue arrives: the figures, the sorted and filtered rows and the table, laid out.
  t0 = performance.now()
  retail.products = products
  await nextTick()
  void table.getBoundingClientRect()
  void document.body.offsetHeight
  const usableMs = performance.now() - t0
  await frame()
  const rowsInPage = () => document.querySelectorAll('.product-row').length
  const rowsAtStart = rowsInPage()
  table.scrollTop = table.scrollHeight / 2
  await frame()
  await frame()
  const rowsMidway = rowsInPage()
  table.scrollTop = 0
  await frame()

  /** The script part of each timed change (the event and Vue's update, before the layout). */
  let scripts: number[] = []
  /** One change in the page until the table is laid out again. */
  async function change(apply: () => void): Promise<number> {
    await frame()
    const start = performance.now()
    apply()
    await nextTick()
    scripts.push(performance.now() - start)
    void table.getBoundingClientRect()
    void document.body.offsetHeight
    return performance.now() - start
  }

  const input = document.querySelector<HTMLInputElement>('input[placeholder="Filter Name / SKU..."]')!
  const type = (value: string) => () => {
    input.value = value
    input.dispatchEvent(new Event('input', { bubbles: true }))
  }
  // One unmeasured round of each kind of change first: the engine compiles the filters, the sorts and the rows' render on first use.
  for (const query of QUERIES) for (let n = 1; n <= query.length; n += 1) await change(type(query.slice(0, n)))
  await change(type(''))
  for (const [key, value] of CHANGES) await change(() => Object.assign(filters, { [key]: value }))
  for (const sortBy of SORTS) await change(() => (filters.sortBy = sortBy))

  const keystrokes: number[] = []
  scripts = []
  while (keystrokes.length < options.keystrokes) {
    for (const query of QUERIES) {
      for (let n = 1; n <= query.length && keystrokes.length < options.keystrokes; n += 1) keystrokes.push(await change(type(query.slice(0, n))))
      keystrokes.push(await change(type('')))
    }
  }

  const keystrokeScripts = scripts
  scripts = []
  const selects: number[] = []
  for (let round = 0; round < 6; round += 1) {
    for (const [key, value] of CHANGES) selects.push(await change(() => Object.assign(filters, { [key]: value })))
  }
  const selectScripts = scripts
  scripts = []
  const sorts: number[] = []
  for (let round = 0; round < 10; round += 1) for (const sortBy of SORTS) sorts.push(await change(() => (filters.sortBy = sortBy)))

  // The work itself, without the page.
  const rows = prepareRows(products)
  const sorted = sortedRows(rows, 'name_asc')
  const some = { ...emptyFilters(), nameOrSku: 'ghee', stockRange: 'low_stock' as const }
  const work = {
    prepare: timed(() => prepareRows(products), 10),
    figures: timed(() => stockFigures(rows, data.categories, data.subcategories, data.brands), 20),
    sortByName: timed(() => sortedRows(rows, 'name_asc'), 5),
    sortByPrice: timed(() => sortedRows(rows, 'price_high'), 10),
    filterPass: timed(() => filterRows(sorted, some), 50),
  }

  return {
    userAgent: navigator.userAgent,
    products: options.products,
    mapMs,
    firstRenderMs,
    openMs,
    usableMs,
    rows: { atStart: rowsAtStart, midway: rowsMidway, afterTyping: rowsInPage() },
    keystroke: { ...stats(keystrokes), samples: keystrokes.length, script: stats(keystrokeScripts) },
    select: { ...stats(selects), samples: selects.length, script: stats(selectScripts) },
    sort: { ...stats(sorts), samples: sorts.length, script: stats(scripts) },
    work,
  }
}

export type inventory_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __inventoryBench?: { run: (options: inventory_bench_options) => Promise<inventory_bench_result>; firstRender: (options: inventory_bench_options) => Promise<number> }
  }
}

window.__inventoryBench = { run, firstRender: firstRenderAlone }
