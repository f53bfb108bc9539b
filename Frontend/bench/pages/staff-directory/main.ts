import { createApp } from 'vue'
import { createPinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import type { AxiosAdapter } from 'axios'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { apiClient } from '@/session/apiClient'
import UsersView from '@/admin/users/UsersView.vue'
import { filterStaffRows, prepareStaffRows, emptyStaffFilter } from '@/admin/users/staffDirectory'
import { readStaffUsers } from '@/admin/users/staffRecords'
import { appFontsLoaded } from '../../support/appFonts'
import { laidOutWhen, typedAndLaidOut, typingScripts } from '../../support/laidOut'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the staff directory of a business with many accounts
 * over three branches. Times its opening until the first rows are laid out,
 * a keystroke in its search box until the table is laid out again, and one
 * filter pass on its own.
 */

export interface staff_bench_options {
  users: number
  keystrokes: number
}

const FIRST = ['Hina', 'Bilal', 'Sana', 'Usman', 'Ayesha', 'Zoya', 'Imran', 'Fatima', 'Kashif', 'Mehwish']
const LAST = ['Qureshi', 'Ahmed', 'Iqbal', 'Tariq', 'Khan', 'Malik', 'Siddiqui', 'Raza']
const ROLES = ['Salesperson', 'Salesperson', 'Salesperson', 'Branch Manager', 'Accountant', 'Inventory Manager']
const BRANCHES = [
  { id: 1, name: 'Tariq Road', status: 'active' },
  { id: 2, name: 'Clifton Outlet', status: 'active' },
  { id: 3, name: 'Gulshan Branch', status: 'active' },
]

function users(count: number) {
  return Array.from({ length: count }, (_, i) => {
    const branch = BRANCHES[i % BRANCHES.length]
    const name = `${FIRST[i % FIRST.length]} ${LAST[Math.floor(i / FIRST.length) % LAST.length]} ${i + 1}`
    return {
      id: i + 1,
      name,
      email: `staff${i + 1}@marlune.test`,
      phone: `0300-${String(1000000 + i)}`,
      role: i === 0 ? 'Business Owner' : ROLES[i % ROLES.length],
      branch_id: branch.id,
      branch_name: branch.name,
      is_active: i % 7 !== 0,
      created_at: `2026-0${1 + (i % 9)}-1${i % 10}T06:00:00Z`,
    }
  })
}

/** What the owner types: names, addresses, roles and branches, letter by letter, then cleared. */
const QUERIES = ['zoya malik', 'staff12', 'clifton', 'branch man', 'hina qureshi 4', 'xyz']

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

async function run(options: staff_bench_options) {
  await appFontsLoaded()
  const list = users(options.users)
  // Replies as the server sends them: axios parses them in the page, as it does real ones.
  const sentUsers = JSON.stringify({ data: list })
  const sentBranches = JSON.stringify({ data: BRANCHES })
  apiClient.defaults.adapter = (async (config) => ({
    data: config.url?.includes('/branches') ? sentBranches : sentUsers,
    status: 200,
    statusText: 'OK',
    headers: {},
    config,
  })) as AxiosAdapter
  localStorage.setItem('qivo_user', JSON.stringify({ id: 1, name: 'Owner', role: 'Business Owner' }))

  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/settings?tab=users')
  const app = createApp(UsersView).use(createPinia()).use(router)
  const rows = () => document.querySelectorAll('[data-testid="staff-row"]').length
  let started = performance.now()
  app.mount('#app')
  const mountMs = (await laidOutWhen(() => rows() > 0)) - started
  const mountFrameMs = (await frame()) - started

  // The search alone, over the prepared rows.
  started = performance.now()
  const prepared = prepareStaffRows(readStaffUsers({ data: list }))
  const prepareMs = performance.now() - started
  const filterSamples: number[] = []
  for (let i = 0; i < 60; i += 1) {
    const t0 = performance.now()
    filterStaffRows(prepared, { ...emptyStaffFilter(), search: QUERIES[i % QUERIES.length].slice(0, 1 + (i % 5)) })
    filterSamples.push(performance.now() - t0)
  }

  const input = document.querySelector<HTMLInputElement>('input[type="search"]')!
  const table = document.querySelector<HTMLElement>('.table-scroll')!
  const domSamples: number[] = []
  const frameSamples: number[] = []
  const type = async (text: string, record: boolean) => {
    const t0 = await frame()
    const dom = await typedAndLaidOut(input, text, table)
    if (!record) return
    domSamples.push(dom)
    frameSamples.push((await frame()) - t0)
  }
  // One unmeasured round first: the engine compiles the filter and the table's render on first use.
  for (const query of QUERIES) for (let n = 0; n <= query.length; n += 1) await type(query.slice(0, n), false)
  typingScripts.length = 0
  let typed = 0
  while (typed < options.keystrokes) {
    for (const query of QUERIES) {
      for (let n = 0; n <= query.length && typed < options.keystrokes; n += 1, typed += 1) await type(query.slice(0, n), true)
    }
  }
  app.unmount()
  return {
    users: options.users,
    mountMs,
    mountFrameMs,
    prepareMs,
    filter: stats(filterSamples),
    keystroke: { dom: stats(domSamples), script: stats(typingScripts), frame: stats(frameSamples), samples: domSamples.length },
    userAgent: navigator.userAgent,
  }
}

export type staff_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __staffBench?: { run: (options: staff_bench_options) => Promise<staff_bench_result> }
  }
}

window.__staffBench = { run }
