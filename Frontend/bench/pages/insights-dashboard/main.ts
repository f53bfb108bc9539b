import { createApp, h, nextTick } from 'vue'
import { createPinia } from 'pinia'
import { RouterView, createMemoryHistory, createRouter } from 'vue-router'
import type { AxiosAdapter } from 'axios'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@/frame/styles/global.css'
import { apiClient, setSandboxTransport } from '@/session/apiClient'
import { DEMO_FLAG_KEY } from '@/session/demoMode'
import { demoBackend, demoSandboxTransport } from '@/demo/sandboxTransport'
import { getDashboard } from '@/demo/dashboardHandlers'
import type { SandboxContext } from '@/demo/sandboxContext'
import { addDays, localDayText } from '@/common/localDay'
import { useNavigationStore } from '@/frame/navigation'
import DashboardView from '@/insights/DashboardView.vue'
import { appFontsLoaded } from '../../support/appFonts'
import { stats } from '../../support/timing'

/**
 * Bench-only page: the multi-branch demo's dashboard. Times the sandbox's
 * dashboard payload for every period of the dashboard and every branch scope
 * (the handler alone, and the whole request through the shared client), and
 * the dashboard screen redrawn after the reply to a period or branch change.
 */

export interface dashboard_bench_options {
  rounds: number
}

const today = localDayText()
const QUERIES: Record<string, string>[] = [
  { preset: 'today' },
  { preset: 'yesterday' },
  { preset: 'last_7_days' },
  { preset: 'this_month' },
  { preset: 'last_month' },
  { preset: 'last_30_days' },
  // The whole seven months of history: the longest period a custom range can cover.
  { preset: 'custom', from: addDays(today, -220), to: today },
]
const SCOPES = ['all', '1', '2', '3']

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

async function payloadTimings(rounds: number) {
  const doc = demoBackend.getState()
  const ctx: SandboxContext = { state: doc, mode: 'multi', now: new Date(), branchId: null, save: () => undefined }
  const handler: number[] = []
  const request: number[] = []
  const perPeriod = new Map<string, number[]>()
  for (let round = 0; round < rounds; round++) {
    for (const query of QUERIES) {
      for (const branch_id of SCOPES) {
        const params = { ...query, branch_id }
        let t0 = performance.now()
        getDashboard(ctx, params)
        const elapsed = performance.now() - t0
        handler.push(elapsed)
        const label = query.preset
        perPeriod.set(label, [...(perPeriod.get(label) ?? []), elapsed])
        t0 = performance.now()
        await apiClient.get('/dashboard', { params })
        request.push(performance.now() - t0)
      }
    }
  }
  return {
    sales: doc.sales.length,
    handler: stats(handler),
    request: stats(request),
    periods: [...perPeriod].map(([preset, samples]) => ({ preset, ...stats(samples) })),
  }
}

async function redrawTimings(rounds: number) {
  // The moment each dashboard reply leaves the sandbox.
  let replied = 0
  const timed: AxiosAdapter = async (config) => {
    const reply = await demoSandboxTransport(config)
    if ((config.url ?? '').includes('/dashboard')) replied = performance.now()
    return reply
  }
  setSandboxTransport(timed)
  const pinia = createPinia()
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: DashboardView }] })
  await router.push('/')
  const navigation = useNavigationStore(pinia)
  const app = createApp({ render: () => h(RouterView) }).use(pinia).use(router)
  app.mount('#app')
  const root = document.getElementById('app')!
  const shown = () => !!root.querySelector('[data-testid="dashboard-cards"]') && !root.querySelector('.insights-loading')
  /** Resolves once the figures of a reply that arrived after the call are on screen. */
  const redrawn = (): Promise<void> =>
    new Promise((resolve) => {
      const watcher = new MutationObserver(() => {
        if (!replied || !shown()) return
        watcher.disconnect()
        resolve()
      })
      watcher.observe(root, { childList: true, subtree: true, characterData: true })
    })
  replied = 0
  await redrawn()
  const period = document.querySelector<HTMLSelectElement>('select[aria-label="Dashboard Period"]')!

  async function change(apply: () => void, samples: number[]) {
    await frame()
    replied = 0
    const done = redrawn()
    apply()
    await done
    void document.body.offsetHeight
    samples.push(performance.now() - replied)
  }

  const periodSamples: number[] = []
  const branchSamples: number[] = []
  const presets = ['today', 'yesterday', 'last_7_days', 'this_month', 'last_month', 'last_30_days']
  for (let i = 0; i < rounds; i++) {
    await change(() => {
      period.value = presets[i % presets.length]
      period.dispatchEvent(new Event('change'))
    }, periodSamples)
    await change(() => navigation.chooseBranchScope(SCOPES[(i + 1) % SCOPES.length] === 'all' ? 'all' : Number(SCOPES[(i + 1) % SCOPES.length])), branchSamples)
  }
  await nextTick()
  app.unmount()
  setSandboxTransport(demoSandboxTransport)
  return { period: stats(periodSamples), branch: stats(branchSamples), samples: periodSamples.length + branchSamples.length }
}

async function run(options: dashboard_bench_options) {
  await appFontsLoaded()
  setSandboxTransport(demoSandboxTransport)
  localStorage.clear()
  localStorage.setItem(DEMO_FLAG_KEY, 'multi')
  demoBackend.dropCache()
  await apiClient.get('/branches')
  const payload = await payloadTimings(options.rounds)
  const redraw = await redrawTimings(options.rounds * 12)
  localStorage.removeItem(DEMO_FLAG_KEY)
  return { payload, redraw, userAgent: navigator.userAgent }
}

export type dashboard_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __dashboardBench?: { run: (options: dashboard_bench_options) => Promise<dashboard_bench_result> }
  }
}

window.__dashboardBench = { run }
