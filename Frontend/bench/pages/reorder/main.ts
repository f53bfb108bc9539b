import { createApp, nextTick } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import type { AxiosAdapter } from 'axios'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { apiClient } from '@/session/apiClient'
import ReorderView from '@/inventory/ReorderView.vue'
import { filterRows, indexRows, prepareIndex, readIntelligence, stockRowFields } from '@/inventory/reorder/reorderRules'
import { appFontsLoaded } from '../../support/appFonts'
import { laidOutWhen, typedAndLaidOut, typingScripts } from '../../support/laidOut'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the reorder page with a large stock intelligence reply
 * (the same number of products in each of its three sections). Times the
 * page's opening until its first rows are laid out, a keystroke in the
 * search box until the shown section is laid out again, in each section,
 * and one filter pass on its own.
 */

export interface reorder_bench_options {
  products: number
  keystrokes: number
}

const WORDS = ['Basmati', 'Danedar', 'Atta', 'Sugar', 'Milk', 'Ghee', 'Masala', 'Soap', 'Shampoo', 'Detergent']
const BRANCHES = ['Tariq Road', 'Clifton Outlet', 'Gulshan Branch', 'Saddar Wholesale']

function product(i: number) {
  return {
    product_name: `${WORDS[i % WORDS.length]} ${['Gold', 'Super', 'Classic', 'Family'][i % 4]} Pack ${i + 1}`,
    sku: `SKU-${i + 1}`,
    unit: i % 7 === 0 ? 'kg' : 'pcs',
    branch_name: BRANCHES[i % BRANCHES.length],
  }
}

function reply(count: number) {
  const items = Array.from({ length: count }, (_, i) => ({
    inventory_id: i + 1, ...product(i), quantity_on_hand: i % 9, threshold: 10, deficit: 20 - (i % 9),
    formula_explanation: `(10 × 2) − ${i % 9} = ${20 - (i % 9)}`, estimated_reorder_cost: (20 - (i % 9)) * 125.5, is_out_of_stock: i % 9 === 0,
  }))
  const rankings = Array.from({ length: count }, (_, i) => ({
    product_id: i + 1, rank: i + 1, ...product(i), total_sold_quantity: count - i, daily_velocity: (count - i) / 30, transactions_count: 1 + (i % 40), total_revenue: (count - i) * 210.25,
  }))
  const dead = Array.from({ length: count }, (_, i) => ({
    inventory_id: count + i + 1, ...product(i), quantity_on_hand: 5 + (i % 30), days_without_sale: 30, cost_price: 99.5, locked_capital: (5 + (i % 30)) * 99.5,
  }))
  return {
    reorder_analytics: { total_requiring_reorder: count, critical_count: Math.ceil(count / 9), total_deficit_units: count * 16, estimated_reorder_value: count * 2000, items },
    sales_velocity: { days: 30, products_count: count, rankings },
    dead_stock: { days: 30, dead_stock_count: count, total_dead_quantity: count * 20, total_locked_capital: count * 1990, items: dead },
  }
}

/** What a shop assistant types: names, SKUs and branches, letter by letter, then cleared. */
const QUERIES = ['basmati gold', 'sku-1234', 'clifton', 'milk fam', 'shampoo classic pack 19', 'xyz']

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

/** The page opened over the reply until its first rows are laid out, then the next frame. */
async function openPage(options: reorder_bench_options) {
  await appFontsLoaded()
  const body = reply(options.products)
  // The reply as the server sends it: axios parses it in the page, as it does the real one.
  const sent = JSON.stringify(body)
  apiClient.defaults.adapter = (async (config) => ({ data: sent, status: 200, statusText: 'OK', headers: {}, config })) as AxiosAdapter
  // The owner sees every column, costs included: the widest rows.
  localStorage.setItem('qivo_user', JSON.stringify({ id: 1, name: 'Owner', role: 'Business Owner' }))

  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/reorder')
  const app = createApp(ReorderView).use(createPinia()).use(router)
  const rows = () => document.querySelectorAll('tbody tr').length
  const started = performance.now()
  app.mount('#app')
  // More than the one row that says the page is loading.
  const mountMs = (await laidOutWhen(() => rows() >= 2)) - started
  const mountFrameMs = (await frame()) - started
  return { app, body, mountMs, mountFrameMs }
}

/** The first rows alone, in a freshly loaded page. */
async function firstRows(options: reorder_bench_options): Promise<number> {
  return (await openPage(options)).mountMs
}

async function run(options: reorder_bench_options) {
  const { app, body, mountMs, mountFrameMs } = await openPage(options)

  // The search alone, over one section's prepared rows.
  const read = readIntelligence(body)
  const started = performance.now()
  const index = indexRows(read.reorder_analytics.items, stockRowFields)
  prepareIndex(index)
  const indexMs = performance.now() - started
  const filterSamples: number[] = []
  for (let i = 0; i < 60; i += 1) {
    const t0 = performance.now()
    filterRows(index, QUERIES[i % QUERIES.length].slice(0, 1 + (i % 5)))
    filterSamples.push(performance.now() - t0)
  }

  const input = document.querySelector<HTMLInputElement>('input[type="search"]')!
  const table = document.querySelector<HTMLElement>('.rows-scroll')!
  const sections = [...document.querySelectorAll<HTMLButtonElement>('.section-button')]
  const perSection: { section: string; dom: ReturnType<typeof stats>; script: ReturnType<typeof stats>; frame: ReturnType<typeof stats> }[] = []
  const allDom: number[] = []

  const type = async (text: string): Promise<{ dom: number; frame: number }> => {
    const t0 = await frame()
    const dom = await typedAndLaidOut(input, text, table)
    return { dom, frame: (await frame()) - t0 }
  }

  for (const [position, button] of sections.entries()) {
    input.value = ''
    input.dispatchEvent(new Event('input', { bubbles: true }))
    button.click()
    await nextTick()
    await frame()
    // One unmeasured round first: the engine compiles the section's filter and rows on first use.
    for (const query of QUERIES) for (let n = 0; n <= query.length; n += 1) await type(query.slice(0, n))
    const domSamples: number[] = []
    const frameSamples: number[] = []
    typingScripts.length = 0
    let typed = 0
    while (typed < options.keystrokes) {
      for (const query of QUERIES) {
        for (let n = 0; n <= query.length && typed < options.keystrokes; n += 1, typed += 1) {
          const sample = await type(query.slice(0, n))
          domSamples.push(sample.dom)
          frameSamples.push(sample.frame)
        }
      }
    }
    allDom.push(...domSamples)
    perSection.push({ section: ['smart', 'velocity', 'dead'][position], dom: stats(domSamples), script: stats(typingScripts), frame: stats(frameSamples) })
  }
  app.unmount()
  return {
    products: options.products,
    rowsPerSection: options.products,
    mountMs,
    mountFrameMs,
    indexMs,
    filter: stats(filterSamples),
    keystroke: { dom: stats(allDom), samples: allDom.length },
    perSection,
    userAgent: navigator.userAgent,
  }
}

export type reorder_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __reorderBench?: { run: (options: reorder_bench_options) => Promise<reorder_bench_result>; firstRows: (options: reorder_bench_options) => Promise<number> }
  }
}

window.__reorderBench = { run, firstRows }
