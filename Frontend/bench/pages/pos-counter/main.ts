import { createApp, nextTick } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { appFontsLoaded } from '../../support/appFonts'
import { buildSearchIndex, filterProducts } from '@/pos/catalogue/productFilter'
import { productsFromWire } from '@/retail/productMapping'
import { useRetailStore } from '@/retail/retailStore'
import type { product_wire } from '@/retail/types'
import { stats } from '../../support/timing'
import { TYPING_PAUSE_MS } from '@/pos/barcode/searchPacing'
import CounterBench from './CounterBench.vue'

/**
 * Bench-only page: the counter's catalogue and order summary with a large
 * catalogue. Times the first render until the page is laid out, a keystroke
 * in the search field until the grid is laid out again, counts the cards in
 * the page, and times adding a product until the totals show it. The bundled
 * demo pictures are served with the page (`public` links to the interface's
 * own), so the cards load real pictures as at the counter rather than
 * falling back on every card. The text font is in place before the counter
 * opens, as the entry page's preload has it in the application: laid out
 * before it arrived, WebKitGTK looked up every family of the font stack
 * through fontconfig in the middle of the first render.
 */

export interface pos_bench_options {
  products: number
  keystrokes: number
  adds: number
  /** untimed keystrokes and adds first, so that the timed ones run the code as warm as a cashier's do after the first minute */
  warmUp: number
  /** timed scans, after `warmUp` / 5 untimed ones */
  scans: number
}


const WORDS = ['Basmati', 'Danedar', 'Atta', 'Sugar', 'Milk', 'Ghee', 'Masala', 'Soap', 'Shampoo', 'Detergent']

function wireProducts(count: number): product_wire[] {
  return Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    name: `${WORDS[i % WORDS.length]} ${['Gold', 'Super', 'Classic', 'Family'][i % 4]} Pack ${i + 1}`,
    sku: `SKU-${i + 1}`,
    barcode: String(8964000000000 + i),
    category: { id: (i % 40) + 1, name: `Category ${(i % 40) + 1}` },
    category_id: (i % 40) + 1,
    selling_price: 50 + (i % 500) + 0.25,
    cost_price: 30 + (i % 300),
    stock: 1_000_000,
    min_stock: 5,
    unit: 'pcs',
    is_active: 1,
    image: `/demo/products/prod_${String((i % 44) + 1).padStart(2, '0')}.webp`,
    alternate_barcodes: [
      ...(i % 10 === 0 ? [{ barcode: `ALT-${i}`, barcode_type: 'CARTON', multiplier: 12, label: 'Carton (12)' }] : []),
      // A 12-digit code a scanner reads for a few products, matched among the alternate codes, the last that are looked at.
      ...(i % SCANNED_EVERY === SCANNED_EVERY / 2 ? [upcOf(i)] : []),
    ],
  }))
}

const SCANNED_EVERY = 100
const upcOf = (i: number) => `7${String(i).padStart(11, '0')}`

/** What a cashier types: names, SKUs and barcodes, letter by letter, then cleared. */
const QUERIES = ['basmati gold', 'sku-1234', 'milk fam', '89640000123', 'ghee', 'shampoo classic pack 19', 'alt-50', 'xyz']

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

/**
 * The moment the page has painted: the first task after the next frame's rendering. A timer set in the
 * frame's callback, not a posted message: WebKit runs the timers that callbacks of the same frame set
 * (as the counter's own work for after a paint) before such a message, and the figure would include them.
 */
const painted = () => new Promise<number>((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()))))

/**
 * The search field's pause: when its timer's callback started, and how long it took until the grid it
 * changed was laid out (Vue's update runs in the same task, just after the callback). The next one is
 * `pauseShown`.
 */
let pauseShown: Promise<{ started: number; laidOut: number }>
let pauseDone: (shown: { started: number; laidOut: number }) => void = () => undefined
const nextPause = () => (pauseShown = new Promise((resolve) => (pauseDone = resolve)))
nextPause()
const setTimer = window.setTimeout
window.setTimeout = ((run: (...args: unknown[]) => void, ms?: number, ...args: unknown[]) =>
  setTimer(
    (...given: unknown[]) => {
      if (ms !== TYPING_PAUSE_MS) return run(...given)
      const started = performance.now()
      run(...given)
      queueMicrotask(() => {
        void document.querySelector('[data-testid="product-grid"]')?.getBoundingClientRect()
        void document.body.offsetHeight
        const done = pauseDone
        nextPause()
        done({ started, laidOut: performance.now() - started })
      })
    },
    ms,
    ...args,
  )) as typeof window.setTimeout

const until = (at: number) => new Promise((resolve) => setTimeout(resolve, Math.max(0, at - performance.now())))

/** A keyboard-wedge scanner: this many ms between its keys, the code's and the Enter after it. */
const SCANNER_GAP_MS = 8
/** Scans start this far apart, as a cashier passes items over the scanner (the rush the counter was seen to lag in). */
const SCANS_APART_MS = 175

/** What the browser does for a key typed into the field: keydown, the text inserted where the selection is, input, keyup. */
function typeKey(input: HTMLInputElement, key: string): void {
  const options = { key, bubbles: true, cancelable: true }
  const typed = input.dispatchEvent(new KeyboardEvent('keydown', options))
  if (typed && key.length === 1) {
    const end = input.value.length
    input.setRangeText(key, input.selectionStart ?? end, input.selectionEnd ?? end, 'end')
    input.dispatchEvent(new InputEvent('input', { bubbles: true, data: key, inputType: 'insertText' }))
  }
  input.dispatchEvent(new KeyboardEvent('keyup', options))
}

/** First render: the counter mounted with the catalogue, its DOM complete and laid out (as a keystroke is timed), then the next frame. */
async function mountCounter(options: pos_bench_options) {
  const pinia = createPinia()
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/POS?tab=sales')
  const app = createApp(CounterBench).use(pinia).use(router)
  const retail = useRetailStore(pinia)
  const started = performance.now()
  const products = productsFromWire(wireProducts(options.products))
  const mapMs = performance.now() - started

  await appFontsLoaded()
  await frame()

  const mounted = performance.now()
  retail.products = products
  app.mount('#app')
  await nextTick()
  void document.body.offsetHeight
  const mountMs = performance.now() - mounted
  const mountFrameMs = (await frame()) - mounted
  return { retail, products, mapMs, mountMs, mountFrameMs }
}

/** The first render alone, in a freshly loaded page. */
async function firstRender(options: pos_bench_options): Promise<number> {
  return (await mountCounter(options)).mountMs
}

async function run(options: pos_bench_options) {
  const { retail, products, mapMs, mountMs, mountFrameMs } = await mountCounter(options)

  const input = document.querySelector<HTMLInputElement>('[data-testid="pos-search"]')!
  const grid = document.querySelector<HTMLElement>('[data-testid="product-grid"]')!
  const cardsInPage = () => document.querySelectorAll('.product-card').length
  const cardsAtStart = cardsInPage()
  grid.scrollTop = grid.scrollHeight / 2
  await frame()
  await frame()
  const cardsMidway = cardsInPage()
  grid.scrollTop = 0
  await frame()

  // One keystroke, as a person types it: the input event, then, once the typing has paused, Vue's update of the
  // grid and the layout the browser must do before painting, timed inside the pause's own timer (a frame may
  // be painted between two timers). The pause itself is the counter's wait to tell a person's key from a
  // scanner's, not work: it is left out.
  const domSamples: number[] = []
  const frameSamples: number[] = []
  async function keystroke(value: string): Promise<void> {
    await frame()
    const t0 = performance.now()
    input.value = value
    input.dispatchEvent(new Event('input', { bubbles: true }))
    await nextTick()
    const typed = performance.now() - t0
    const shown = await pauseShown
    domSamples.push(typed + shown.laidOut)
    frameSamples.push(typed + ((await frame()) - shown.started))
  }
  // The search itself, without the page: one full pass over the prepared catalogue per text.
  const started = performance.now()
  const index = buildSearchIndex(products)
  const indexMs = performance.now() - started
  const filterSamples: number[] = []
  for (let i = 0; i < 50; i += 1) {
    const t0 = performance.now()
    filterProducts(index, [], 'All', QUERIES[i % QUERIES.length].slice(0, 1 + (i % 4)))
    filterSamples.push(performance.now() - t0)
  }

  async function typeQueries(keystrokes: number): Promise<void> {
    let typed = 0
    while (typed < keystrokes) {
      for (const query of QUERIES) {
        for (let n = 1; n <= query.length && typed < keystrokes; n += 1, typed += 1) await keystroke(query.slice(0, n))
        await keystroke('')
      }
    }
  }
  await typeQueries(options.warmUp)
  domSamples.length = 0
  frameSamples.length = 0
  await typeQueries(options.keystrokes)
  const visibleAfterSearch = cardsInPage()

  // Adding from a card until the total shows the new figure.
  const total = () => document.querySelector('[data-testid="total-grand"]')!.textContent
  const addSamples: number[] = []
  for (let i = -options.warmUp; i < options.adds; i += 1) {
    if (i === 0) addSamples.length = 0
    if (i % 25 === 0) {
      retail.clearCart()
      await nextTick()
    }
    const buttons = document.querySelectorAll<HTMLButtonElement>('.product-card .add-button')
    const button = buttons[(i + buttons.length * options.warmUp) % buttons.length]
    await frame()
    const before = total()
    const t0 = performance.now()
    button.click()
    await nextTick()
    const after = total()
    // Shown means laid out too, as for a keystroke.
    void document.querySelector('[data-testid="total-grand"]')!.getBoundingClientRect()
    addSamples.push(performance.now() - t0)
    if (after === before) throw new Error('The total did not change after adding a product.')
  }

  // Scans: a code of 12 or 13 characters typed 8 ms apart, then Enter, until the cart shows the line painted.
  retail.clearCart()
  await nextTick()
  await frame()
  const codes = products.flatMap((p, i) => (i % SCANNED_EVERY === SCANNED_EVERY / 2 ? [String(p.barcode), upcOf(i)] : []))
  const fromEnter: number[] = []
  const fromFirst: number[] = []
  const keptPace: number[] = []
  const untimedScans = Math.ceil(options.warmUp / 5)
  const firstScan = performance.now()
  for (let i = -untimedScans; i < options.scans; i += 1) {
    if (i === 0) [fromEnter, fromFirst, keptPace].forEach((samples) => (samples.length = 0))
    if ((i + untimedScans) % 25 === 0) retail.clearCart()
    const code = codes[(i + untimedScans) % codes.length]
    const t0 = firstScan + (i + untimedScans) * SCANS_APART_MS
    await until(t0)
    // The last scan's code has left the field (a frame after its line was painted).
    if (input.value !== '') throw new Error(`A scan left "${input.value}" in the search field.`)
    const before = total()
    for (let k = 0; k < code.length; k += 1) {
      await until(t0 + k * SCANNER_GAP_MS)
      typeKey(input, code[k])
    }
    await nextTick()
    const lastKeyTaken = performance.now()
    await until(t0 + code.length * SCANNER_GAP_MS)
    // Asked for before the Enter: the frame's first callback sets the first timer after the frame (what the scan
    // leaves for after its paint comes later).
    const frameAfter = painted()
    const enter = performance.now()
    typeKey(input, 'Enter')
    let shown = await frameAfter
    while (total() === before) shown = await painted()
    fromEnter.push(shown - enter)
    fromFirst.push(shown - t0)
    keptPace.push(lastKeyTaken - t0 - (code.length - 1) * SCANNER_GAP_MS)
  }

  // The pictures of the cards in the page, once they had time to load: a fallback on every card would be another bench.
  await new Promise((resolve) => setTimeout(resolve, 300))
  const pictures = [...document.querySelectorAll<HTMLImageElement>('.product-card img')]
  return {
    userAgent: navigator.userAgent,
    pictures: { shown: pictures.length, loaded: pictures.filter((img) => img.complete && img.naturalWidth > 0).length },
    products: options.products,
    mapMs,
    indexMs,
    filter: stats(filterSamples),
    mountMs,
    mountFrameMs,
    cards: { atStart: cardsAtStart, midway: cardsMidway, afterSearch: visibleAfterSearch },
    keystroke: { dom: stats(domSamples), frame: stats(frameSamples), samples: domSamples.length },
    add: { ...stats(addSamples), samples: addSamples.length },
    scan: {
      fromEnter: stats(fromEnter),
      fromFirst: stats(fromFirst),
      keptPace: stats(keptPace),
      samples: fromEnter.length,
      codeLengths: [...new Set(codes.map((code) => code.length))].sort(),
    },
  }
}

export type pos_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __posBench?: { run: (options: pos_bench_options) => Promise<pos_bench_result>; firstRender: (options: pos_bench_options) => Promise<number> }
  }
}

window.__posBench = { run, firstRender }
