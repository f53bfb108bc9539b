import { createApp, nextTick } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import CustomerView from '@/customers/CustomerView.vue'
import type { customer, ledger_entry } from '@/retail/customerRecords'
import type { action_result } from '@/retail/types'
import { useCustomersStore } from '@/retail/customersStore'
import { filterCustomers, searchableCustomers } from '@/customers/list/customerList'
import { appFontsLoaded } from '../../support/appFonts'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the customers page with a large shop. Times a keystroke
 * in the list's search until the page is laid out again, and opening an
 * account until its whole ledger is laid out. The store's two reads answer
 * at once from the page, so only the screen's own work is timed.
 */

export interface customers_bench_options {
  customers: number
  ledgerEntries: number
  keystrokes: number
  opens: number
}

const FIRST = ['Zainab', 'Ahmed', 'Imran', 'Nadia', 'Bilal', 'Ayesha', 'Usman', 'Fatima', 'Kamran', 'Sadia', 'Tariq', 'Hina']
const LAST = ['Khan', 'Raza', 'Siddiqui', 'Farooq', 'Chaudhry', 'Rehman', 'Traders', 'Bibi', 'Qureshi', 'Malik']

function shopCustomers(count: number): customer[] {
  return Array.from({ length: count }, (_, i) => {
    const balance = i % 3 === 0 ? 0 : (i % 97) * 125 + 0.5
    return {
      id: i + 1,
      name: `${FIRST[i % FIRST.length]} ${LAST[(i * 7) % LAST.length]} ${i + 1}`,
      phone: `03${String(i % 50).padStart(2, '0')}-${String(1000000 + i * 37).slice(0, 7)}`,
      type: i % 5 === 0 ? 'business' : 'regular',
      status: balance > 0 ? (i % 11 === 0 ? 'overdue' : 'outstanding') : 'active',
      current_balance: balance,
      outstanding: balance,
      credit_limit: 25000,
      total_purchases: 10000 + i,
      created_at: new Date(2026, i % 12, 1 + (i % 27), 10).toISOString(),
    }
  })
}

/** Credit sales and payments one after another, with the running balance a server would send (in paisa, exactly). */
function ledgerOf(count: number): ledger_entry[] {
  let paisa = 0
  return Array.from({ length: count }, (_, i) => {
    const isPayment = i % 3 === 2
    const amount = isPayment ? 150000 : 125050
    paisa += isPayment ? -amount : amount
    const day = new Date(2024, 0, 1 + Math.floor(i / 2))
    const date = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`
    return isPayment
      ? { id: `payment-${i}`, payment_id: i, date, type: 'Payment Received', reference: String(i), payment_method: 'Cash', debit: 0, credit: amount / 100, status: i % 30 === 2 ? 'voided' : 'posted', notes: 'Payment received (Cash)', is_payment: true, running_balance: paisa / 100 }
      : { id: `sale-${i}`, date, type: 'Credit Sale', reference: `INV-${100000 + i}`, debit: amount / 100, credit: 0, status: 'completed', notes: `Credit Sale invoice #INV-${100000 + i}`, running_balance: paisa / 100 }
  })
}

/** What a cashier types in the search: names and numbers, letter by letter, then cleared. */
const QUERIES = ['zainab khan', '0312-10', 'traders 4', '4567', 'hina q', 'xyz']

function layout(): void {
  void document.body.getBoundingClientRect()
  void document.body.offsetHeight
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

async function until(test: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !test(); i += 1) {
    await nextTick()
    await Promise.resolve()
  }
  if (!test()) throw new Error('The page did not show what was expected.')
}

/** The customers page mounted with a large shop, its list shown and laid out. */
async function mountPage(options: customers_bench_options) {
  await appFontsLoaded()
  const pinia = createPinia()
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/customer?tab=customers')
  const store = useCustomersStore(pinia)
  const list = shopCustomers(options.customers)
  const entries = ledgerOf(options.ledgerEntries)
  store.fetchCustomers = async (): Promise<action_result> => {
    store.customers = list
    return { success: true }
  }
  store.fetchCustomerLedger = async (id: customer['id']): Promise<action_result> => ({
    success: true,
    data: { customer: list.find((c) => c.id === id), outstanding: entries.at(-1)!.running_balance, credit: 0, ledger: entries },
  })

  const started = performance.now()
  createApp(CustomerView).use(pinia).use(router).mount('#app')
  await until(() => document.querySelectorAll('.customer-row').length === 10)
  layout()
  return { store, entries, mountMs: performance.now() - started }
}

// Opened: the ledger's first rows are in the page and the scroll area spans all of its entries.
const ledgerRowsInPage = () => document.querySelectorAll('.ledger-table tbody tr[data-index]').length
const ledgerScroller = () => document.querySelector<HTMLElement>('.ledger-scroll')

/** A click on the list's row at `place` until the account's ledger is laid out, in ms. */
async function openAccount(place: number, entries: readonly ledger_entry[]): Promise<number> {
  const spansAll = () => (ledgerScroller()?.scrollHeight ?? 0) > entries.length * 30
  const row = document.querySelectorAll<HTMLElement>('.customer-row')[place]
  const t0 = performance.now()
  row.click()
  await until(() => ledgerRowsInPage() > 0 && spansAll())
  layout()
  return performance.now() - t0
}

/**
 * The first account opened after the page is shown, as a cashier's first
 * click on a customer: the engine also compiles the account's code. Run in a
 * freshly loaded page each time.
 */
async function firstOpen(options: customers_bench_options): Promise<number> {
  const { entries } = await mountPage(options)
  // The list is painted and the page idle before anyone clicks a row.
  await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)))
  await new Promise((ok) => setTimeout(ok, 200))
  return openAccount(0, entries)
}

async function run(options: customers_bench_options) {
  const { store, entries, mountMs } = await mountPage(options)

  // The search itself, without the page: one pass over the prepared list per text.
  const prepared = searchableCustomers(store.customers)
  const filterSamples: number[] = []
  for (let i = 0; i < 60; i += 1) {
    const t0 = performance.now()
    filterCustomers(prepared, { search: QUERIES[i % QUERIES.length].slice(0, 1 + (i % 5)), type: 'all', status: 'all' })
    filterSamples.push(performance.now() - t0)
  }

  const input = document.querySelector<HTMLInputElement>('.toolbar-search input')!
  let keystrokes: number[] = []
  // The part of each keystroke until the page's update is done, before its style and layout.
  let updates: number[] = []
  // Each keystroke starts after a frame, as a typist's does: the one before it is painted, none is batched with it.
  async function keystroke(value: string): Promise<void> {
    await frame()
    const t0 = performance.now()
    input.value = value
    input.dispatchEvent(new Event('input', { bubbles: true }))
    await nextTick()
    const updated = performance.now()
    layout()
    keystrokes.push(performance.now() - t0)
    updates.push(updated - t0)
  }
  // One unmeasured round first: the engine compiles the search and the rows' render on first use.
  for (const query of QUERIES) {
    for (let n = 1; n <= query.length; n += 1) await keystroke(query.slice(0, n))
    await keystroke('')
  }
  keystrokes = []
  updates = []
  while (keystrokes.length < options.keystrokes) {
    for (const query of QUERIES) {
      for (let n = 1; n <= query.length; n += 1) await keystroke(query.slice(0, n))
      await keystroke('')
    }
  }

  const opens: number[] = []
  let rowsInPage = 0
  let lastEntryReached = false
  for (let i = 0; i < options.opens; i += 1) {
    opens.push(await openAccount(i % 10, entries))
    rowsInPage = ledgerRowsInPage()
    if (i === 0) {
      // The last entry comes into the page when the ledger is scrolled to its end.
      ledgerScroller()!.scrollTop = ledgerScroller()!.scrollHeight
      ledgerScroller()!.dispatchEvent(new Event('scroll'))
      await until(() => !!document.querySelector(`.ledger-table tbody tr[data-index="${entries.length - 1}"]`))
      lastEntryReached = true
    }
    document.querySelector<HTMLButtonElement>('.account-head button')!.click()
    await until(() => document.querySelectorAll('.customer-row').length === 10)
    // The list is painted before anyone clicks its next row.
    await new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)))
  }

  return {
    customers: options.customers,
    ledgerEntries: options.ledgerEntries,
    userAgent: navigator.userAgent,
    mountMs,
    filter: stats(filterSamples),
    keystroke: { ...stats(keystrokes), samples: keystrokes.length, update: stats(updates) },
    // The first open also compiles the account's code (timed apart, in fresh pages); the later ones are the everyday case.
    open: { ...stats(opens.slice(1)), samples: opens.length - 1, rowsInPage, lastEntryReached },
  }
}

export type customers_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __customersBench?: {
      run: (options: customers_bench_options) => Promise<customers_bench_result>
      firstOpen: (options: customers_bench_options) => Promise<number>
    }
  }
}

window.__customersBench = { run, firstOpen }
