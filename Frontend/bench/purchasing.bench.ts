import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure, type bench_engine, type bench_target } from './support/figures'
import { evaluateInWebKit } from './support/webkit'
import type { purchasing_bench_options, purchasing_bench_result } from './pages/purchasing/main'

/**
 * The purchase list with 5,000 purchases and the supplier directory with
 * 2,000 suppliers: a keystroke in each search until the page is laid out
 * again (target: p95 under 8 ms), a page change and a period or payment
 * filter of the list and a balance pill of the directory (under 16 ms); a
 * purchase form of 200 lines, an edit of a quantity until the totals and
 * landed costs are shown (under 16 ms); in Chromium and in WebKitGTK. Prints
 * figures and records each p95 beside its target; it does not pass or fail.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/purchasing', import.meta.url))
const OPTIONS: purchasing_bench_options = { purchases: 5000, suppliers: 2000, lines: 200, keystrokes: 300, changes: 120, edits: 200 }

const KEYSTROKE: bench_target = { below: 8 }
const CHANGE: bench_target = { below: 16 }
const EDIT: bench_target = { below: 16 }

const ms = (value: number) => `${value.toFixed(2)} ms`

interface timed_figure {
  median: number
  p95: number
  max: number
  samples: number
}

const line = (what: string, f: timed_figure, target?: bench_target) =>
  `    ${what} (${f.samples}): median ${ms(f.median)}  p95 ${ms(f.p95)}${target?.below ? ` (target < ${target.below} ms)` : ''}  max ${ms(f.max)}`

function report(engine: string, r: purchasing_bench_result): string {
  const { list, directory, form } = r
  return [
    `${engine} (${r.userAgent})`,
    `  purchase list, ${r.purchases} purchases: first render ${ms(list.mountMs)}; one filter pass p95 ${ms(list.filterOnly.p95)}`,
    line('keystroke to DOM and layout', list.keystroke, KEYSTROKE),
    line('page change to DOM and layout', list.pageChange, CHANGE),
    line('period or payment filter change to DOM and layout', list.filterChange, CHANGE),
    `  supplier directory, ${r.suppliers} suppliers: first render ${ms(directory.mountMs)}, ${directory.rowsInPage} rows in the page; one filter pass p95 ${ms(directory.filterOnly.p95)}`,
    line('keystroke to DOM and layout', directory.keystroke, KEYSTROKE),
    line('balance pill to DOM and layout', directory.pillChange, CHANGE),
    `  purchase form, ${r.lines} lines: totals and landed cost recomputed per edit median ${ms(form.recompute.median)}  p95 ${ms(form.recompute.p95)}`,
    line('an edit of a quantity to the totals and landed costs shown', form.lineEdit, EDIT),
  ].join('\n')
}

function record(engine: bench_engine, r: purchasing_bench_result): void {
  recordFigure(`purchase list, ${r.purchases} purchases: keystroke`, engine, r.list.keystroke.p95, KEYSTROKE)
  recordFigure('purchase list: page change', engine, r.list.pageChange.p95, CHANGE)
  recordFigure('purchase list: period or payment filter change', engine, r.list.filterChange.p95, CHANGE)
  recordFigure(`supplier directory, ${r.suppliers} suppliers: keystroke`, engine, r.directory.keystroke.p95, KEYSTROKE)
  recordFigure('supplier directory: balance filter change', engine, r.directory.pillChange.p95, CHANGE)
  recordFigure(`purchase form, ${r.lines} lines: quantity edit to totals and landed costs shown`, engine, r.form.lineEdit.p95, EDIT)
}

it('purchase list, supplier directory and purchase form with shop-sized data in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__purchasingBench)
    const chromium = await page.evaluate((options) => window.__purchasingBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))
    record('Chromium', chromium)
    // The page's module may still be loading when the document reports loaded.
    const webkit = await evaluateInWebKit<purchasing_bench_result>(
      url,
      `while (!window.__purchasingBench) await new Promise((resolve) => setTimeout(resolve, 50)); return await window.__purchasingBench.run(${JSON.stringify(OPTIONS)})`,
    )
    if (!webkit.ok) {
      console.log(`WebKitGTK: not measured: ${webkit.reason}`)
      return
    }
    console.log(report('WebKitGTK', webkit.value))
    record('WebKitGTK', webkit.value)
  })
}, 600_000)
