import { createApp, nextTick } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import SalesView from '@/pos/SalesView.vue'
import { useRetailStore } from '@/retail/retailStore'
import { localDayText } from '@/common/localDay'
import { filterSales, indexSales } from '@/pos/history/salesFilter'
import { appFontsLoaded } from '../../support/appFonts'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the sales history screen, signed in against the fake
 * server that holds a large sale list. Times the first render of the screen
 * over the fetched list, a keystroke in the search field and a change of
 * period until the page of rows is laid out, and opening a page of 200 rows.
 */

export interface sales_bench_options {
  keystrokes: number
  periodChanges: number
  pages: number
  /** a session the fake server accepts */
  session: { token: string; user: string; businessId: string }
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

/** What a cashier types: invoice numbers, names and phone fragments, letter by letter, then cleared. */
const QUERIES = ['inv-0001', 'ayesha', '0300-12', 'bilal traders', 'inv-00019999', 'zz']
const PERIODS = ['today', 'yesterday', 'last_3_days', 'last_7_days', 'this_month', 'last_month', 'all']

/** The screen mounted over the fetched sales until its first rows are laid out. */
async function openScreen(options: sales_bench_options) {
  await appFontsLoaded()
  localStorage.setItem('qivo_token', options.session.token)
  localStorage.setItem('qivo_user', options.session.user)
  localStorage.setItem('qivo_business_id', options.session.businessId)

  const pinia = createPinia()
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/sales')
  const host = document.getElementById('app')!
  host.style.cssText = 'margin-left: 258px; margin-top: 65px; padding: 1.5rem;'
  const app = createApp(SalesView).use(pinia).use(router)
  const retail = useRetailStore(pinia)

  // The list as the store holds it once fetched (the screen shows the store's list at once and reads it again behind).
  let started = performance.now()
  const fetched = await retail.fetchSales()
  if (!fetched.success) throw new Error(`the sales were not fetched: ${fetched.message}`)
  const fetchMs = performance.now() - started

  // First render: the screen mounted over 20,000 sales until its first rows are laid out.
  started = performance.now()
  app.mount(host)
  await nextTick()
  while (!document.querySelector('[data-testid="sale-row"]')) await frame()
  void document.querySelector('.sales-table')!.getBoundingClientRect()
  void document.body.offsetHeight
  const firstRenderMs = performance.now() - started
  return { retail, fetchMs, firstRenderMs }
}

/** The first render alone, in a freshly loaded page. */
async function firstRender(options: sales_bench_options): Promise<number> {
  return (await openScreen(options)).firstRenderMs
}

async function run(options: sales_bench_options) {
  const { retail, fetchMs, firstRenderMs } = await openScreen(options)
  // The screen's own fetch on opening replaces the list: nothing is timed until it has.
  const fetchedList = retail.sales
  while (retail.sales === fetchedList || document.querySelector<HTMLButtonElement>('.refresh-button')?.disabled) await frame()
  await frame()

  const table = document.querySelector<HTMLElement>('.sales-table')!
  const rows = () => document.querySelectorAll('[data-testid="sale-row"]').length
  /** The script part of each timed change (the event and Vue's update, before the layout). */
  let scripts: number[] = []
  /** One change: the event, Vue's update of the page of rows, and the layout the browser must do before painting. */
  async function timed(change: () => void): Promise<number> {
    await frame()
    const t0 = performance.now()
    change()
    await nextTick()
    scripts.push(performance.now() - t0)
    void table.getBoundingClientRect()
    void document.body.offsetHeight
    return performance.now() - t0
  }
  const input = document.querySelector<HTMLInputElement>('input[type="search"]')!
  const type = (value: string) => () => {
    input.value = value
    input.dispatchEvent(new Event('input', { bubbles: true }))
  }
  const choose = (label: string, value: string) => () => {
    const select = document.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`)!
    select.value = value
    select.dispatchEvent(new Event('change', { bubbles: true }))
  }

  // One unmeasured round of each kind of change first: the engine compiles the filter and the rows' render on first use.
  for (const query of QUERIES) for (let n = 1; n <= query.length; n += 1) await timed(type(query.slice(0, n)))
  await timed(type(''))
  for (const value of PERIODS) await timed(choose('Period', value))
  await timed(choose('Period', 'all'))

  scripts = []
  const keystrokes: number[] = []
  while (keystrokes.length < options.keystrokes) {
    for (const query of QUERIES) {
      for (let n = 1; n <= query.length && keystrokes.length < options.keystrokes; n += 1) keystrokes.push(await timed(type(query.slice(0, n))))
      keystrokes.push(await timed(type('')))
    }
  }

  const keystrokeScripts = scripts
  scripts = []
  const periods: number[] = []
  for (let i = 0; i < options.periodChanges; i += 1) periods.push(await timed(choose('Period', PERIODS[i % PERIODS.length])))
  await timed(choose('Period', 'all'))

  // 200 rows a page, then page after page with Next.
  const periodScripts = scripts
  // Once per list: each sale's texts and day, and the one string of every sale's text a search scans.
  const indexStarted = performance.now()
  const index = indexSales(retail.sales)
  const searchIndexMs = performance.now() - indexStarted
  const today = localDayText()
  // The filter alone over the whole list, for each prefix typed and each period.
  const filterAlone: number[] = []
  for (const query of QUERIES) {
    for (let n = 1; n <= query.length; n += 1) {
      const t0 = performance.now()
      filterSales(index, { search: query.slice(0, n), status: 'all', period: 'all', from: '', to: '' }, today)
      filterAlone.push(performance.now() - t0)
    }
  }
  for (const value of PERIODS) {
    const t0 = performance.now()
    filterSales(index, { search: '', status: 'all', period: value, from: '', to: '' }, today)
    filterAlone.push(performance.now() - t0)
  }

  const firstPage200 = await timed(choose('Sales per page', '200'))
  const pageSummary = document.querySelector('.data-pager-summary')?.textContent?.trim().replace(/\s+/g, ' ') ?? ''
  const rowsDrawn = rows()
  const next = () => [...document.querySelectorAll<HTMLButtonElement>('.pagination .page-link')].find((b) => b.textContent?.trim() === 'Next')!
  const pages: number[] = []
  for (let i = 0; i < options.pages; i += 1) pages.push(await timed(() => next().click()))

  return {
    sales: retail.sales.length,
    fetchMs,
    firstRenderMs,
    keystroke: { ...stats(keystrokes), samples: keystrokes.length, script: stats(keystrokeScripts) },
    period: { ...stats(periods), samples: periods.length, script: stats(periodScripts) },
    filter: { ...stats(filterAlone), samples: filterAlone.length, indexMs: searchIndexMs },
    page200: { first: firstPage200, summary: pageSummary, rowsDrawn, ...stats(pages), samples: pages.length },
    viewport: `${innerWidth}x${innerHeight}`,
    userAgent: navigator.userAgent,
  }
}

export type sales_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __salesBench?: { run: (options: sales_bench_options) => Promise<sales_bench_result>; firstRender: (options: sales_bench_options) => Promise<number> }
  }
}

window.__salesBench = { run, firstRender }
