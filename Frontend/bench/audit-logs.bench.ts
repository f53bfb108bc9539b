import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure, type bench_engine } from './support/figures'
import { evaluateInWebKit } from './support/webkit'
import type { audit_bench_options, audit_bench_result } from './pages/audit-logs/main'

/**
 * The two viewers of a long audit trail paged by the server, in Chromium and
 * in WebKitGTK: a keystroke in the search box until the page is laid out
 * again, and a change of filter or of page until the new page of entries is
 * laid out. Prints figures and records them with their targets; it does not
 * pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/audit-logs', import.meta.url))
const OPTIONS: audit_bench_options = { entries: 20_000, keystrokes: 240, changes: 120 }

const ms = (value: number) => `${value.toFixed(2)} ms`
const line = (t: { median: number; p95: number; max: number; samples: number }) =>
  `median ${ms(t.median)}  p95 ${ms(t.p95)}  max ${ms(t.max)}  (${t.samples} samples)`

function report(engine: string, r: audit_bench_result): string {
  return [
    `${engine}: audit trail of ${r.entries.toLocaleString('en')} entries, paged by the server (${r.userAgent})`,
    ...r.viewers.flatMap((v) => [
      `  ${v.viewer}: first page of ${v.rowsInPage} entries laid out after ${ms(v.mountMs)}`,
      `    keystroke in the search box to the page laid out     ${line(v.keystroke)}  (target: p95 under 8 ms)`,
      `      of which the event and Vue's update                 median ${ms(v.keystroke.script.median)}  p95 ${ms(v.keystroke.script.p95)}`,
      `    filter changed to the new page laid out               ${line(v.filter)}  (target: p95 under 16 ms)`,
      `    page changed to the new page laid out                 ${line(v.page)}  (target: p95 under 16 ms)`,
    ]),
  ].join('\n')
}

function record(engine: bench_engine, r: audit_bench_result): void {
  for (const v of r.viewers) {
    recordFigure(`audit logs, ${v.viewer}: keystroke → laid out`, engine, v.keystroke.p95, { below: 8 })
    recordFigure(`audit logs, ${v.viewer}: filter change → new page laid out`, engine, v.filter.p95, { below: 16 })
    recordFigure(`audit logs, ${v.viewer}: page change → new page laid out`, engine, v.page.p95, { below: 16 })
  }
}

it('audit trail viewers with 20,000 entries in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__auditBench)
    const chromium = await page.evaluate((options) => window.__auditBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))
    record('Chromium', chromium)
    // The page's module may still be running when WebKit reports the page loaded.
    const webkit = await evaluateInWebKit<audit_bench_result>(
      url,
      `while (!window.__auditBench) await new Promise((resolve) => setTimeout(resolve, 50)); return await window.__auditBench.run(${JSON.stringify(OPTIONS)})`,
    )
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value)
  })
}, 600_000)
