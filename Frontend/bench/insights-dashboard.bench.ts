import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import type { dashboard_bench_options, dashboard_bench_result } from './pages/insights-dashboard/main'

/**
 * The multi-branch demo's dashboard, in Chromium and in WebKitGTK: the
 * sandbox's dashboard payload for every period and branch scope (target p95
 * under 50 ms), and the screen redrawn after the reply to a period or branch
 * change (target under 100 ms). Prints figures; it does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/insights-dashboard', import.meta.url))
const OPTIONS: dashboard_bench_options = { rounds: 5 }

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: dashboard_bench_result): string {
  const { payload, redraw } = r
  return [
    `${engine}: multi-branch demo dashboard over ${payload.sales.toLocaleString('en')} sales (${r.userAgent})`,
    `  payload, handler alone: median ${ms(payload.handler.median)}  p95 ${ms(payload.handler.p95)}  max ${ms(payload.handler.max)}`,
    `  payload, whole request through the shared client: median ${ms(payload.request.median)}  p95 ${ms(payload.request.p95)} (target < 50 ms)  max ${ms(payload.request.max)}`,
    ...payload.periods.map((p) => `    ${p.preset.padEnd(14)} p95 ${ms(p.p95)}  max ${ms(p.max)}`),
    `  redraw after the reply (${redraw.samples} changes): period median ${ms(redraw.period.median)}  p95 ${ms(redraw.period.p95)}  max ${ms(redraw.period.max)}; ` +
      `branch median ${ms(redraw.branch.median)}  p95 ${ms(redraw.branch.p95)}  max ${ms(redraw.branch.max)} (target < 100 ms)`,
  ].join('\n')
}

it('dashboard: the multi-branch demo payload for every period and branch, and the redraw after a change', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__dashboardBench)
    console.log(report('Chromium', await page.evaluate((options) => window.__dashboardBench!.run(options), OPTIONS)))
    const webkit = await evaluateInWebKit<dashboard_bench_result>(url, `return await window.__dashboardBench.run(${JSON.stringify(OPTIONS)})`)
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
  })
}, 600_000)
