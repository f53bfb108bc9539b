import { createApp, nextTick, type ComponentPublicInstance } from 'vue'
import { createPinia } from 'pinia'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { addDays, localDayText } from '@/common/localDay'
import { useExpensesStore } from '@/expenses/expensesStore'
import type { expense } from '@/expenses/expenseRecords'
import { exportExpensesCsv } from '@/expenses/ledger/expenseCsv'
import type { ledger_filter, ledger_period } from '@/expenses/ledger/ledgerFilter'
import { appFontsLoaded } from '../../support/appFonts'
import { stats } from '../../support/timing'
import LedgerBench from './LedgerBench.vue'

/**
 * Bench-only page: the expense ledger over a large expense list. Times a
 * period change and a keystroke in the search until the ledger's page is
 * laid out again, the figures over the whole list, and the CSV export of
 * every expense (the file made, the download itself not started).
 */

export interface expenses_bench_options {
  expenses: number
  rounds: number
}

const CATEGORIES = ['Shop Rent', 'Utilities', 'Staff Salaries', 'Tea & Refreshment', 'Packaging & Bags', 'Shop Maintenance', 'Transport', 'Marketing']
const METHODS = ['Cash', 'Bank', 'Card', 'Online']
const WORDS = ['K-Electric bill', 'Staff tea', 'Shop rent', 'Salary', 'Carrier bags', 'Generator diesel', 'Rickshaw fare', 'Flyers']
const PERIODS: ledger_period[] = ['today', 'yesterday', 'this_week', 'this_month', 'last_month', 'this_quarter', 'this_year', 'all']
const QUERIES = ['k-electric', 'rec-12', 'diesel', 'tea, "x"', 'salary 9']

function expensesOf(count: number, today: string): expense[] {
  return Array.from({ length: count }, (_, i) => ({
    id: count - i,
    description: `${WORDS[i % WORDS.length]} ${i}${i % 50 === 0 ? ', "urgent" #' + i : ''}`,
    amount: [18500, 650.5, 85000, 32000.75, 1200, 340.25][i % 6],
    category: CATEGORIES[i % CATEGORIES.length],
    date: addDays(today, -Math.floor(i / 20)),
    method: METHODS[i % METHODS.length],
    branch: ['Main Store', 'Saddar', 'Clifton'][i % 3],
    reference: i % 3 === 0 ? '' : `REC-${i}`,
    notes: i % 4 === 0 ? 'Paid from the drawer' : '',
    created_at: `${addDays(today, -Math.floor(i / 20))}T06:00:00Z`,
  }))
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

async function run(options: expenses_bench_options) {
  await appFontsLoaded()
  const pinia = createPinia()
  const store = useExpensesStore(pinia)
  const today = localDayText()
  const records = expensesOf(options.expenses, today)
  store.categories = CATEGORIES

  let t0 = performance.now()
  store.expenses = records
  void store.prepared
  const prepareMs = performance.now() - t0
  t0 = performance.now()
  const figures = [store.totalExpensesThisMonth, store.budgetUtilization, store.expensesByCategory.length, store.avgDailyExpense, store.largestCategoryThisMonth.name]
  const figuresMs = performance.now() - t0

  const app = createApp(LedgerBench).use(pinia)
  const bench = app.mount('#app') as ComponentPublicInstance & { filter: ledger_filter }
  await nextTick()
  await frame()
  const table = () => document.querySelector('.ledger-table-wrap')!

  async function change(apply: () => void, samples: number[]): Promise<void> {
    await frame()
    const start = performance.now()
    apply()
    await nextTick()
    void table().getBoundingClientRect()
    void document.body.offsetHeight
    samples.push(performance.now() - start)
  }

  // A round of each change first, unmeasured: the engine compiles the filter and the page's render on first use.
  const warmup: number[] = []
  for (const period of PERIODS) await change(() => (bench.filter = { ...bench.filter, period, search: 'k' }), warmup)
  await change(() => (bench.filter = { ...bench.filter, period: 'all', search: '' }), warmup)

  const periodSamples: number[] = []
  for (let i = 0; i < options.rounds; i++) {
    const period = PERIODS[i % PERIODS.length]
    await change(() => (bench.filter = { ...bench.filter, period, search: '' }), periodSamples)
  }

  const search = document.querySelector<HTMLInputElement>('input[type="search"]')!
  const searchSamples: number[] = []
  let typed = 0
  while (typed < options.rounds) {
    for (const query of QUERIES) {
      for (let n = 1; n <= query.length && typed < options.rounds; n++, typed++) {
        await change(() => {
          search.value = query.slice(0, n)
          search.dispatchEvent(new Event('input', { bubbles: true }))
        }, searchSamples)
      }
    }
  }
  const rowsShown = document.querySelectorAll('[data-testid="ledger-row"]').length

  // The export, with the browser's download left out: the file is made, its link clicked into nothing.
  const click = HTMLAnchorElement.prototype.click
  HTMLAnchorElement.prototype.click = function () {}
  const exportSamples: number[] = []
  let bytes = 0
  const createObjectURL = URL.createObjectURL
  URL.createObjectURL = (blob: Blob) => ((bytes = blob.size), createObjectURL.call(URL, blob))
  try {
    for (let i = 0; i < 5; i++) {
      const start = performance.now()
      exportExpensesCsv(store.expenses, today)
      exportSamples.push(performance.now() - start)
    }
  } finally {
    HTMLAnchorElement.prototype.click = click
    URL.createObjectURL = createObjectURL
  }

  return {
    expenses: records.length,
    prepareMs,
    figuresMs,
    figures,
    rowsShown,
    period: stats(periodSamples),
    search: stats(searchSamples),
    exportCsv: { ...stats(exportSamples), bytes },
    samples: { period: periodSamples.length, search: searchSamples.length },
    userAgent: navigator.userAgent,
  }
}

export type expenses_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __expensesBench?: { run: (options: expenses_bench_options) => Promise<expenses_bench_result> }
  }
}

window.__expensesBench = { run }
