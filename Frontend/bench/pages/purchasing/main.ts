import { createApp, h, nextTick, type Component } from 'vue'
import { createPinia } from 'pinia'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import '@/purchasing/purchasing.css'
import PurchaseList from '@/purchasing/purchase/PurchaseList.vue'
import PurchaseFormPanel from '@/purchasing/purchase/PurchaseFormPanel.vue'
import SupplierDirectory from '@/purchasing/hub/SupplierDirectory.vue'
import type { purchase_line } from '@/purchasing/purchase/purchaseForm'
import { usePurchaseForm } from '@/purchasing/purchase/purchaseFormState'
import { filterPurchaseRows, purchaseRows } from '@/purchasing/purchase/purchaseRules'
import { filterSupplierRows, supplierRows } from '@/purchasing/hub/supplierRules'
import type { purchase, supplier } from '@/purchasing/records'
import { appFontsLoaded } from '../../support/appFonts'
import { actedAndLaidOut } from '../../support/laidOut'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the purchase list with thousands of purchases, the
 * supplier directory with thousands of suppliers, and a purchase form with
 * hundreds of lines. Times a keystroke in each search field until the page
 * is laid out again, and an edit of a line until the totals and landed
 * costs are recomputed and shown; a page change and a filter change of the
 * purchase list and a balance pill of the directory until laid out again.
 * Runs in Chromium and in WebKitGTK, so it times without animation frames
 * (an offscreen WebKit view may not give any). Every figure is taken after an
 * unmeasured pass of the same actions: the engine compiles the code paths on
 * first use, which a shop pays once per visit, not per action.
 */

export interface purchasing_bench_options {
  purchases: number
  suppliers: number
  lines: number
  keystrokes: number
  /** page changes, filter changes and pill changes, each */
  changes: number
  edits: number
}

const NAMES = ['Granmoor', 'Pelaro', 'Ovanti', 'Kohinoor', 'Sadiq', 'Al-Noor', 'Bismillah', 'Madina', 'Crescent', 'Indus']
const KINDS = ['Traders', 'Distributors', 'Importers', 'Wholesale', 'Packaging', 'Oil Mills']
const CITIES = ['Lahore', 'Karachi', 'Faisalabad', 'Multan', 'Gujranwala']

function makeSuppliers(count: number): supplier[] {
  return Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    code: `SUP-${String(i + 1).padStart(4, '0')}`,
    name: `${NAMES[i % NAMES.length]} ${KINDS[i % KINDS.length]} ${i + 1}`,
    phone: `03${String(100000000 + i * 7919).slice(0, 9)}`,
    email: i % 3 === 0 ? `orders${i}@supplier.pk` : '',
    address: `Shop ${i % 90}, ${CITIES[i % CITIES.length]}`,
    balance: i % 4 === 0 ? 0 : (i * 137.5) % 90000,
    total_purchases: i * 1250.25,
    purchases_count: i % 40,
  }))
}

function makePurchases(count: number, suppliers: readonly supplier[]): purchase[] {
  return Array.from({ length: count }, (_, i) => {
    const s = suppliers[i % suppliers.length]
    const total = 500 + ((i * 7919) % 250000) / 4
    const paid = i % 3 === 0 ? total : i % 3 === 1 ? total / 2 : 0
    const day = new Date(2026, 0, 1 + (i % 365))
    return {
      id: i + 1,
      po_number: `PO-2026-${String(i + 1).padStart(5, '0')}`,
      supplier_id: s.id,
      supplier: { id: s.id, name: s.name },
      date: `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`,
      created_at: day.toISOString(),
      items: Array.from({ length: 1 + (i % 5) }, (_, k) => ({ product_id: k + 1, quantity: 1, unit_cost: 10 })),
      total,
      paid_amount: paid,
      due_amount: total - paid,
      status: i % 50 === 0 ? 'pending' : 'received',
    }
  })
}

function makeLines(count: number): purchase_line[] {
  return Array.from({ length: count }, (_, i) => ({
    product_id: i + 1,
    name: `Product ${i + 1}`,
    sku: `SKU-${i + 1}`,
    quantity: 1 + (i % 12),
    unit: 'pcs',
    price: 99.99 + (i % 37) * 12.5,
    discount: i % 7 === 0 ? 12.5 : 0,
    allow_fractional: false,
  }))
}

/** One input event, as a key typed in the field makes. */
function typeInto(input: HTMLInputElement, value: string): () => void {
  return () => {
    input.value = value
    input.dispatchEvent(new Event('input', { bubbles: true }))
  }
}

/** Another option chosen, as a select reports it. */
function choose(select: HTMLSelectElement, value: string): () => void {
  return () => {
    select.value = value
    select.dispatchEvent(new Event('change', { bubbles: true }))
  }
}

function mount(component: Component, props: Record<string, unknown>) {
  const host = document.createElement('div')
  document.getElementById('app')!.appendChild(host)
  const app = createApp({ render: () => h(component, props) }).use(createPinia())
  app.mount(host)
  return () => {
    app.unmount()
    host.remove()
  }
}

/**
 * Between a user's keys or clicks the page draws a frame, then has a moment
 * to itself. The frame matters: it is where the engine decides which of the
 * form's lines are out of view and need no layout; WebKitGTK never decided
 * that while actions came one straight after another.
 */
const pause = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)))

/** Times `count` actions, each one after the page had drawn a frame and had a moment to itself, as between a user's keys or clicks. */
async function timeEach(actions: (n: number) => () => void, count: number, layoutOf: Element): Promise<number[]> {
  const samples: number[] = []
  for (let n = 0; n < count; n += 1) {
    samples.push(await actedAndLaidOut(actions(n), layoutOf))
    await pause()
  }
  return samples
}

/** The queries typed letter by letter, each then cleared, over and over: action n of that sequence. */
function keystrokes(input: HTMLInputElement, queries: readonly string[]): (n: number) => () => void {
  const values: string[] = []
  for (const query of queries) {
    for (let k = 1; k <= query.length; k += 1) values.push(query.slice(0, k))
    values.push('')
  }
  return (n) => typeInto(input, values[n % values.length])
}

/** One pass over every action of the sequence, unmeasured, then `count` timed ones from its start. */
async function warmThenTime(actions: (n: number) => () => void, passLength: number, count: number, layoutOf: Element): Promise<number[]> {
  await timeEach(actions, passLength, layoutOf)
  return timeEach(actions, count, layoutOf)
}

const queryLength = (queries: readonly string[]) => queries.reduce((n, q) => n + q.length + 1, 0)

const figure = (samples: number[]) => ({ ...stats(samples), samples: samples.length })

/** The purchase list: a keystroke in its search, a page change, a change of its period or payment filter. */
async function runList(options: purchasing_bench_options, purchases: purchase[], suppliers: supplier[]) {
  const started = performance.now()
  const unmount = mount(PurchaseList, { purchases, suppliers: suppliers.slice(0, 300), loading: false })
  await nextTick()
  const mountMs = performance.now() - started
  const root = document.querySelector('[data-testid="purchase-list"]')!
  const table = root.querySelector('[data-testid="purchase-table"]')!
  const input = root.querySelector<HTMLInputElement>('input[type="search"]')!
  const queries = ['po-2026-01', 'granmoor', 'oil mills 77', '4512', 'zzz']
  const keys = await warmThenTime(keystrokes(input, queries), queryLength(queries), options.keystrokes, table)
  await actedAndLaidOut(typeInto(input, ''), table)

  // Forward through the pages, then back, every list shown whole (the search is empty again).
  const half = Math.max(1, Math.floor(options.changes / 2))
  const step = (n: number) => () => {
    const title = n % (2 * half) < half ? 'Next Page' : 'Previous Page'
    root.querySelector<HTMLButtonElement>(`.data-pager button[title="${title}"]`)!.click()
  }
  const pages = await warmThenTime(step, 2 * half, options.changes, table)

  // Each period, then each payment status; each change goes back to the first page.
  const date = root.querySelector<HTMLSelectElement>('select[aria-label="Date"]')!
  const payment = root.querySelector<HTMLSelectElement>('select[aria-label="Payment"]')!
  const filterChanges = [
    ...['today', 'week', 'month', 'all'].map((v) => choose(date, v)),
    ...['Paid', 'Partial', 'Unpaid', ''].map((v) => choose(payment, v)),
  ]
  const filters = await warmThenTime((n) => filterChanges[n % filterChanges.length], filterChanges.length, options.changes, table)
  unmount()

  const rows = purchaseRows(purchases)
  const filterOnly: number[] = []
  for (const text of ['p', 'po-2', 'granmoor', 'zz', '']) {
    const t0 = performance.now()
    filterPurchaseRows(rows, { search: text, date: 'month', supplierId: '', payment: 'Partial' }, '2026-06-15')
    filterOnly.push(performance.now() - t0)
  }
  return { mountMs, keystroke: figure(keys), pageChange: figure(pages), filterChange: figure(filters), filterOnly: stats(filterOnly) }
}

/** The supplier directory: a keystroke in its search, a balance pill chosen. */
async function runDirectory(options: purchasing_bench_options, suppliers: supplier[]) {
  const started = performance.now()
  const unmount = mount(SupplierDirectory, { suppliers, loading: false })
  await nextTick()
  await pause()
  const mountMs = performance.now() - started
  const root = document.querySelector('[data-testid="supplier-directory"]')!
  const table = root.querySelector('[data-testid="supplier-table"]')!
  const rowsInPage = root.querySelectorAll('[data-testid="supplier-row"]').length
  const input = root.querySelector<HTMLInputElement>('input[type="search"]')!
  const queries = ['traders', '0310', 'lahore', 'sup-01', 'xyz']
  const keys = await warmThenTime(keystrokes(input, queries), queryLength(queries), options.keystrokes, table)
  await actedAndLaidOut(typeInto(input, ''), table)
  const pills = [...root.querySelectorAll<HTMLButtonElement>('.pills .pill')]
  // debt, settled, all, over and over: every click changes the rows shown
  const order = [1, 2, 0]
  const pillChanges = await warmThenTime((n) => () => pills[order[n % order.length]].click(), order.length, options.changes, table)
  unmount()

  const srows = supplierRows(suppliers)
  const filterOnly: number[] = []
  for (const text of ['t', 'tra', 'lahore', 'zz', '']) {
    const t0 = performance.now()
    filterSupplierRows(srows, 'debt', text)
    filterOnly.push(performance.now() - t0)
  }
  return { mountMs, rowsInPage, keystroke: figure(keys), pillChange: figure(pillChanges), filterOnly: stats(filterOnly) }
}

/** A purchase form of many lines, with shipping: an edit of a line's quantity until totals and landed costs are shown. */
async function runForm(options: purchasing_bench_options, suppliers: supplier[]) {
  const form = usePurchaseForm({ suppliers: () => suppliers, addPurchase: async () => ({ success: true }), listPurchases: async () => [], reload: async () => undefined, leave: () => undefined, alert: () => undefined })
  form.lines.value = makeLines(options.lines)
  form.shipping.value = 1500
  const unmount = mount(PurchaseFormPanel, { form, suppliers, products: [], isModal: false })
  await nextTick()
  const recompute: number[] = []
  for (let i = 0; i < options.edits; i += 1) {
    const lines = form.lines.value
    const t0 = performance.now()
    lines[i % lines.length].quantity = 1 + (i % 9)
    // The form's own derived state, as the page reads it after an edit.
    void form.totals.value.grandTotal
    void form.landed.value.length
    recompute.push(performance.now() - t0)
  }
  const total = document.querySelector('[data-testid="summary-total"]')!
  const quantities = document.querySelectorAll<HTMLInputElement>('[data-testid="purchase-line"] input[aria-label="Quantity"]')
  // Lines all over the form, each given a quantity other than its own, so that every edit changes the totals.
  const edit = (n: number) => {
    const input = quantities[(n * 37) % quantities.length]
    const next = 2 + (n % 11)
    return typeInto(input, String(Number(input.value) === next ? next + 1 : next))
  }
  const edits = await warmThenTime(edit, Math.min(50, options.edits), options.edits, total)
  unmount()
  return { recompute: figure(recompute), lineEdit: figure(edits) }
}

async function run(options: purchasing_bench_options) {
  await appFontsLoaded()
  const suppliers = makeSuppliers(options.suppliers)
  const purchases = makePurchases(options.purchases, suppliers)
  return {
    userAgent: navigator.userAgent,
    purchases: options.purchases,
    suppliers: options.suppliers,
    lines: options.lines,
    list: await runList(options, purchases, suppliers),
    directory: await runDirectory(options, suppliers),
    form: await runForm(options, suppliers),
  }
}

export type purchasing_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __purchasingBench?: { run: (options: purchasing_bench_options) => Promise<purchasing_bench_result> }
  }
}

window.__purchasingBench = { run }
