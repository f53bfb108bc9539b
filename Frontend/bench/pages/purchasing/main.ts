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
import { stats } from '../../support/timing'

/**
 * Bench-only page: the purchase list with thousands of purchases, the
 * supplier directory with thousands of suppliers, and a purchase form with
 * hundreds of lines. Times a keystroke in each search field until the page
 * is laid out again, and an edit of a line until the totals and landed
 * costs are recomputed and shown. Runs in Chromium and in WebKitGTK, so it
 * times without animation frames (an offscreen WebKit view may not give any).
 */

export interface purchasing_bench_options {
  purchases: number
  suppliers: number
  lines: number
  keystrokes: number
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

/** One input event until Vue has updated the page and the browser has laid it out. */
async function timedInput(input: HTMLInputElement, value: string, layoutOf: Element): Promise<number> {
  const t0 = performance.now()
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
  await nextTick()
  void layoutOf.getBoundingClientRect()
  void document.body.offsetHeight
  return performance.now() - t0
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

const pause = () => new Promise((resolve) => setTimeout(resolve, 0))

/** Types each query letter by letter, then clears it, until `count` keystrokes are timed. */
async function typeQueries(input: HTMLInputElement, queries: string[], count: number, layoutOf: Element): Promise<number[]> {
  const samples: number[] = []
  while (samples.length < count) {
    for (const query of queries) {
      for (let n = 1; n <= query.length && samples.length < count; n += 1) {
        samples.push(await timedInput(input, query.slice(0, n), layoutOf))
        await pause()
      }
      samples.push(await timedInput(input, '', layoutOf))
      await pause()
    }
  }
  return samples
}

/**
 * One unmeasured pass over the queries, as the other list benches make: the engine compiles the filter
 * and the rows' render on first use, which a shop pays once per visit, not per keystroke.
 */
async function warmUp(input: HTMLInputElement, queries: string[], layoutOf: Element): Promise<void> {
  for (const query of queries) {
    for (let n = 1; n <= query.length; n += 1) {
      await timedInput(input, query.slice(0, n), layoutOf)
      await pause()
    }
    await timedInput(input, '', layoutOf)
    await pause()
  }
}

async function run(options: purchasing_bench_options) {
  const suppliers = makeSuppliers(options.suppliers)
  const purchases = makePurchases(options.purchases, suppliers)

  // The purchase list: the search field over all purchases, ten rows a page.
  let started = performance.now()
  let unmount = mount(PurchaseList, { purchases, suppliers: suppliers.slice(0, 300), loading: false })
  await nextTick()
  const listMountMs = performance.now() - started
  const listTable = document.querySelector('[data-testid="purchase-table"]')!
  const listInput = document.querySelector<HTMLInputElement>('[data-testid="purchase-list"] input[type="search"]')!
  const listQueries = ['po-2026-01', 'granmoor', 'oil mills 77', '4512', 'zzz']
  await warmUp(listInput, listQueries, listTable)
  const listKeys = await typeQueries(listInput, listQueries, options.keystrokes, listTable)
  const rows = purchaseRows(purchases)
  const filterOnly: number[] = []
  for (const text of ['p', 'po-2', 'granmoor', 'zz', '']) {
    const t0 = performance.now()
    filterPurchaseRows(rows, { search: text, date: 'month', supplierId: '', payment: 'Partial' }, '2026-06-15')
    filterOnly.push(performance.now() - t0)
  }
  unmount()

  // The supplier directory: only the rows in view are in the page.
  started = performance.now()
  unmount = mount(SupplierDirectory, { suppliers, loading: false })
  await nextTick()
  await pause()
  const directoryMountMs = performance.now() - started
  const directoryTable = document.querySelector('[data-testid="supplier-table"]')!
  const rowsInPage = document.querySelectorAll('[data-testid="supplier-row"]').length
  const directoryInput = document.querySelector<HTMLInputElement>('[data-testid="supplier-directory"] input[type="search"]')!
  const directoryQueries = ['traders', '0310', 'lahore', 'sup-01', 'xyz']
  await warmUp(directoryInput, directoryQueries, directoryTable)
  const directoryKeys = await typeQueries(directoryInput, directoryQueries, options.keystrokes, directoryTable)
  const srows = supplierRows(suppliers)
  const directoryFilterOnly: number[] = []
  for (const text of ['t', 'tra', 'lahore', 'zz', '']) {
    const t0 = performance.now()
    filterSupplierRows(srows, 'debt', text)
    directoryFilterOnly.push(performance.now() - t0)
  }
  unmount()

  // A purchase form of many lines: an edit of one line until totals and landed costs are recomputed and shown.
  const form = usePurchaseForm({ suppliers: () => suppliers, addPurchase: async () => ({ success: true }), listPurchases: async () => [], reload: async () => undefined, leave: () => undefined, alert: () => undefined })
  form.lines.value = makeLines(options.lines)
  form.shipping.value = 1500
  unmount = mount(PurchaseFormPanel, { form, suppliers, products: [], isModal: false })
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
  const edits: number[] = []
  for (let i = 0; i < options.edits; i += 1) {
    const before = total.textContent
    const ms = await timedInput(quantities[(i * 37) % quantities.length], String(2 + (i % 11)), total)
    if (total.textContent === before && i > 0) continue
    edits.push(ms)
    await pause()
  }
  unmount()

  return {
    userAgent: navigator.userAgent,
    purchases: options.purchases,
    suppliers: options.suppliers,
    lines: options.lines,
    listMountMs,
    listKeystroke: { ...stats(listKeys), samples: listKeys.length },
    listFilterOnly: stats(filterOnly),
    directoryMountMs,
    rowsInPage,
    directoryKeystroke: { ...stats(directoryKeys), samples: directoryKeys.length },
    directoryFilterOnly: stats(directoryFilterOnly),
    recompute: { ...stats(recompute), samples: recompute.length },
    lineEdit: { ...stats(edits), samples: edits.length },
  }
}

export type purchasing_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __purchasingBench?: { run: (options: purchasing_bench_options) => Promise<purchasing_bench_result> }
  }
}

window.__purchasingBench = { run }
