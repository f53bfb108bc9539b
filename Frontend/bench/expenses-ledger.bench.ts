import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure } from './support/figures'
import { evaluateInWebKit } from './support/webkit'
import type { expenses_bench_options, expenses_bench_result } from './pages/expenses-ledger/main'

/**
 * The expense ledger with 10,000 expenses, in Chromium and in WebKitGTK: a
 * search keystroke until the ledger's page is laid out (target p95 under
 * 8 ms, half a frame), a period change (target p95 under 16 ms, one frame),
 * and the CSV export of every expense (target under 1 s). Prints figures; it
 * does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/expenses-ledger', import.meta.url))
const OPTIONS: expenses_bench_options = { expenses: 10_000, rounds: 400 }
const FRAME_MS = 1000 / 60

const ms = (value: number) => `${value.toFixed(2)} ms`
const share = (value: number) => `${((value / FRAME_MS) * 100).toFixed(0)}% of a frame`

function report(engine: string, r: expenses_bench_result): string {
  return [
    `${engine}: expense ledger with ${r.expenses.toLocaleString('en')} expenses (${r.userAgent})`,
    `  list prepared once per load ${ms(r.prepareMs)}; figures over the whole list ${ms(r.figuresMs)}; ${r.rowsShown} rows on the page`,
    `  period change to the page laid out (${r.samples.period} changes): median ${ms(r.period.median)}  p95 ${ms(r.period.p95)} (${share(r.period.p95)}, target < 16 ms)  max ${ms(r.period.max)}`,
    `  search keystroke to the page laid out (${r.samples.search} keystrokes): median ${ms(r.search.median)}  p95 ${ms(r.search.p95)} (${share(r.search.p95)}, target < 8 ms)  max ${ms(r.search.max)}`,
    `  CSV export of every expense (${(r.exportCsv.bytes / 1024).toFixed(0)} KiB): median ${ms(r.exportCsv.median)}  max ${ms(r.exportCsv.max)} (target < 1000 ms)`,
  ].join('\n')
}

function record(engine: 'Chromium' | 'WebKitGTK', r: expenses_bench_result): void {
  recordFigure('expense ledger, 10,000: keystroke → page laid out (p95)', engine, r.search.p95, { below: 8 })
  recordFigure('expense ledger, 10,000: period change → page laid out (p95)', engine, r.period.p95, { below: 16 })
  recordFigure('expense ledger, 10,000: CSV export (median)', engine, r.exportCsv.median, { below: 1000 })
}

it('expense ledger: period and search changes and the CSV export with 10,000 expenses', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__expensesBench)
    const chromium = await page.evaluate((options) => window.__expensesBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))
    record('Chromium', chromium)
    const webkit = await evaluateInWebKit<expenses_bench_result>(url, `return await window.__expensesBench.run(${JSON.stringify(OPTIONS)})`)
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value)
  })
}, 600_000)
