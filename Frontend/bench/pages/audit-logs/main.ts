import { createApp, h, type Component } from 'vue'
import { createPinia } from 'pinia'
import type { AxiosAdapter, InternalAxiosRequestConfig } from 'axios'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { apiClient } from '@/session/apiClient'
import SecurityView from '@/admin/audit/SecurityView.vue'
import UsersAuditTrail from '@/admin/audit/UsersAuditTrail.vue'
import { appFontsLoaded } from '../../support/appFonts'
import { laidOutWhen, typedAndLaidOut, typingScripts } from '../../support/laidOut'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the two viewers of a long audit trail, paged by the
 * server (the security centre, and the staff screen's audit trail). Times a
 * keystroke in each one's search box until the page is laid out again, and a
 * change of filter or of page until the server's new page of entries is laid
 * out. The server answers at once, in the page: what is timed is the
 * interface's own work, the reply's parsing included.
 */

export interface audit_bench_options {
  /** entries in the whole trail */
  entries: number
  keystrokes: number
  /** filter changes and page changes, each */
  changes: number
}

const BRANCHES = [
  { id: 1, name: 'Tariq Road', code: 'TR', status: 'active' },
  { id: 2, name: 'Clifton Outlet', code: 'CO', status: 'active' },
  { id: 3, name: 'Gulshan Branch', code: 'GB', status: 'active' },
]
const PEOPLE = [
  { name: 'Hina Qureshi', email: 'hina@marlune.test' },
  { name: 'Bilal Ahmed', email: 'bilal@marlune.test' },
  { name: 'Sana Iqbal', email: 'sana@marlune.test' },
  null,
]
const KINDS = [
  { log_name: 'sale', event: 'created', subject: 'App\\Models\\Sale', text: (i: number) => `Sale INV-${String(i).padStart(6, '0')} completed` },
  { log_name: 'inventory', event: 'updated', subject: 'App\\Models\\Product', text: (i: number) => `Stock of product #${i} adjusted` },
  { log_name: 'governance', event: 'user_role_changed', subject: 'App\\Models\\User', text: (i: number) => `Role of user #${i} changed` },
  { log_name: 'security', event: 'auth_login', subject: null, text: (i: number) => `Sign-in number ${i}` },
  { log_name: 'expense', event: 'created', subject: 'App\\Models\\Expense', text: (i: number) => `Expense #${i} recorded` },
  { log_name: 'settings', event: 'settings_updated', subject: 'App\\Models\\Setting', text: (i: number) => `Receipt setting ${i} changed` },
]

/** The entry at a place of a filtered trail, newest first; the filters shift which entries it holds. */
function entry(place: number, shift: number, total: number) {
  const id = total - place + shift
  const kind = KINDS[id % KINDS.length]
  const person = PEOPLE[id % PEOPLE.length]
  const branch = id % 4 === 3 ? null : BRANCHES[id % BRANCHES.length]
  const at = new Date(Date.UTC(2026, 2, 1) + id * 97_000).toISOString()
  return {
    id,
    event: kind.event,
    log_name: kind.log_name,
    description: kind.text(id),
    subject_type: kind.subject,
    subject_id: kind.subject ? id : null,
    branch: branch ? { name: branch.name, code: branch.code } : null,
    created_at: at,
    causer: person,
    timestamp: at,
    actor: person,
    old: id % 3 === 0 ? { price: 1650 + (id % 50), password: 'secret' } : {},
    new: id % 3 === 0 ? { price: 1600 + (id % 50) } : { total: 1793 + id, payment_method: 'Cash' },
    properties: { items: 1 + (id % 9), ip: '10.0.0.8' },
  }
}

/**
 * GET "/audit-logs" as the server answers it: a page of the trail with both
 * viewers' paging. Each filter narrows the trail to a share of it and shifts
 * which entries it holds, so every change shows other rows. A reply is made
 * once per query and kept: making it is the server's work, not the page's.
 */
function server(total: number) {
  const kept = new Map<string, { body: string; first: string }>()
  const served = { count: 0, first: '' }
  const answer = (params: Record<string, string | number>) => {
    const key = JSON.stringify(params)
    let reply = kept.get(key)
    if (reply === undefined) {
      const filters = Object.entries(params).filter(([name]) => name !== 'page' && name !== 'per_page')
      const shift = filters.reduce((sum, [, value]) => sum + [...String(value)].reduce((s, c) => s + c.charCodeAt(0), 0), 0)
      const matching = Math.max(0, Math.floor(total / (1 + filters.length * 3)) - (shift % 97))
      const perPage = Number(params.per_page) || 20
      const lastPage = Math.max(1, Math.ceil(matching / perPage))
      const page = Math.min(Number(params.page) || 1, lastPage)
      const first = (page - 1) * perPage
      const data = Array.from({ length: Math.max(0, Math.min(perPage, matching - first)) }, (_, k) => entry(first + k, shift, total))
      const paging = { current_page: page, last_page: lastPage, per_page: perPage, total: matching }
      reply = { body: JSON.stringify({ data, ...paging, meta: paging }), first: data[0]?.description ?? '' }
      kept.set(key, reply)
    }
    return reply
  }
  const branches = JSON.stringify({ data: BRANCHES })
  const adapter: AxiosAdapter = async (config: InternalAxiosRequestConfig) => {
    if (!config.url?.includes('/audit-logs')) return { data: branches, status: 200, statusText: 'OK', headers: {}, config }
    const reply = answer(config.params ?? {})
    served.count += 1
    served.first = reply.first
    return { data: reply.body, status: 200, statusText: 'OK', headers: {}, config }
  }
  return { adapter, served }
}

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

function mount(component: Component, props: Record<string, unknown>) {
  const host = document.getElementById('app')!
  const app = createApp({ render: () => h(component, props) }).use(createPinia())
  app.mount(host)
  return () => app.unmount()
}

/** What the owner types: descriptions, events and numbers, letter by letter, then cleared. */
const QUERIES = ['sale inv-0001', 'role of user', 'auth_login', 'expense #12', 'xyz']

interface viewer {
  name: string
  component: Component
  props: Record<string, unknown>
  row: string
  filter: string
  choices: string[]
}

const VIEWERS: viewer[] = [
  {
    name: 'security centre',
    component: SecurityView,
    props: {},
    row: '[data-testid="audit-row"]',
    filter: 'select[aria-label="Category"]',
    choices: ['sale', 'inventory', 'governance', 'security', ''],
  },
  {
    name: "staff screen's audit trail",
    component: UsersAuditTrail,
    props: { owner: true, branches: BRANCHES, shown: true },
    row: '[data-testid="audit-trail-row"]',
    filter: 'select[aria-label="Event"]',
    choices: ['auth_login', 'user_invited', 'user_role_changed', 'branch_updated', ''],
  },
]

async function runViewer(v: viewer, options: audit_bench_options, served: { count: number; first: string }) {
  const firstRow = () => document.querySelector(`${v.row} .description-cell`)?.textContent ?? ''
  const busy = () => !!document.querySelector('.spinner-border')
  /** The latest reply's page is laid out: the request answered, its first entry in the first row, nothing loading. */
  const replyShown = (count: number) => () => served.count >= count && !busy() && firstRow().includes(served.first)

  const started = performance.now()
  const unmount = mount(v.component, v.props)
  const mountMs = (await laidOutWhen(replyShown(1))) - started
  const rowsInPage = document.querySelectorAll(v.row).length

  const table = () => document.querySelector('.table-scroll') ?? document.body
  const input = document.querySelector<HTMLInputElement>('input[type="search"]')!
  const keystroke = async (text: string): Promise<number> => {
    await frame()
    return typedAndLaidOut(input, text, table())
  }
  /** A change that asks the server for a page: timed until that page is laid out. */
  const change = async (act: () => void): Promise<number> => {
    await frame()
    const expected = served.count + 1
    const t0 = performance.now()
    act()
    return (await laidOutWhen(replyShown(expected), table())) - t0
  }
  const select = document.querySelector<HTMLSelectElement>(v.filter)!
  const choose = (value: string) => () => {
    select.value = value
    select.dispatchEvent(new Event('change', { bubbles: true }))
  }
  const next = () => [...document.querySelectorAll<HTMLButtonElement>('.data-pager button')].find((b) => b.textContent?.includes('Next'))!
  const previous = () => [...document.querySelectorAll<HTMLButtonElement>('.data-pager button')].find((b) => b.textContent?.includes('Previous'))!

  const rounds = async (record: boolean) => {
    const keys: number[] = []
    const filters: number[] = []
    const pages: number[] = []
    do {
      for (const query of QUERIES) {
        for (let n = 1; n <= query.length && (!record || keys.length < options.keystrokes); n += 1) keys.push(await keystroke(query.slice(0, n)))
        keys.push(await keystroke(''))
      }
    } while (record && keys.length < options.keystrokes)
    do {
      for (const value of v.choices) filters.push(await change(choose(value)))
    } while (record && filters.length < options.changes)
    do {
      // Forward through five pages and back, as someone reading back in time does.
      for (let i = 0; i < 5; i += 1) pages.push(await change(() => next().click()))
      for (let i = 0; i < 5; i += 1) pages.push(await change(() => previous().click()))
    } while (record && pages.length < options.changes)
    return { keys, filters, pages }
  }
  // One unmeasured round first: the engine compiles the rows' render and the reply's handling on first use.
  await rounds(false)
  typingScripts.length = 0
  const { keys, filters, pages } = await rounds(true)
  unmount()
  return {
    viewer: v.name,
    mountMs,
    rowsInPage,
    keystroke: { ...stats(keys), samples: keys.length, script: stats(typingScripts) },
    filter: { ...stats(filters), samples: filters.length },
    page: { ...stats(pages), samples: pages.length },
  }
}

async function run(options: audit_bench_options) {
  await appFontsLoaded()
  const { adapter, served } = server(options.entries)
  apiClient.defaults.adapter = adapter
  localStorage.setItem('qivo_user', JSON.stringify({ id: 1, name: 'Owner', role: 'Business Owner' }))
  const viewers = []
  for (const v of VIEWERS) viewers.push(await runViewer(v, options, served))
  return { entries: options.entries, viewers, userAgent: navigator.userAgent }
}

export type audit_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __auditBench?: { run: (options: audit_bench_options) => Promise<audit_bench_result> }
  }
}

window.__auditBench = { run }
