import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure, type bench_engine } from './support/figures'
import { freshLoadsText, inFreshChromiumPages, inFreshWebKitPages } from './support/freshLoads'
import { stats } from './support/timing'
import { evaluateInWebKit } from './support/webkit'
import type { reorder_bench_options, reorder_bench_result } from './pages/reorder/main'

/**
 * The reorder page with 20,000 products in each of its three sections, in
 * Chromium and in WebKitGTK: the page's opening until its first rows are
 * laid out, and a keystroke in the search box until the shown section is
 * laid out again. Prints figures and records them with their targets; it
 * does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/reorder', import.meta.url))
// Enough samples that the p95 is not a handful of the slowest: with half as many it moved by milliseconds between runs.
const OPTIONS: reorder_bench_options = { products: 20_000, keystrokes: 120 }
const FRAME_MS = 1000 / 60
const KEYSTROKE = 'reorder page, 20,000 a section: keystroke → section laid out'
const FIRST_ROWS = 'reorder page, 20,000 a section: first rows laid out (median of fresh loads)'

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: reorder_bench_result, firstRows: number[]): string {
  return [
    `${engine} (${r.userAgent})`,
    `  reorder page with ${r.rowsPerSection.toLocaleString('en')} products in each of its three sections, the reply parsed in the page:`,
    `    first rows laid out: ${freshLoadsText(firstRows)}${engine === 'WebKitGTK' ? ' (target: under 400 ms and at most 1.5 times Chromium\'s)' : ''}`,
    `    in this run's page: first rows laid out after ${ms(r.mountMs)}; the next frame after ${ms(r.mountFrameMs)}`,
    `  search index of one section ${ms(r.indexMs)} (once per reply and section, made after the first rows are painted); one filter pass median ${ms(r.filter.median)}  p95 ${ms(r.filter.p95)}`,
    `  keystroke in the search box to the section laid out (${r.keystroke.samples} keystrokes; frame budget ${ms(FRAME_MS)}):`,
    `    all sections  median ${ms(r.keystroke.dom.median)}  p95 ${ms(r.keystroke.dom.p95)}  max ${ms(r.keystroke.dom.max)}  (target: p95 under 8 ms)`,
    ...r.perSection.map(
      (s) =>
        `    ${s.section.padEnd(12)}  median ${ms(s.dom.median)}  p95 ${ms(s.dom.p95)} (the event and Vue's update median ${ms(s.script.median)}  p95 ${ms(s.script.p95)});  to the next frame median ${ms(s.frame.median)}  p95 ${ms(s.frame.p95)}`,
    ),
  ].join('\n')
}

function record(engine: bench_engine, r: reorder_bench_result, firstRows: number[]): void {
  recordFigure(KEYSTROKE, engine, r.keystroke.dom.p95, { below: 8 })
  if (firstRows.length) recordFigure(FIRST_ROWS, engine, stats(firstRows).median, engine === 'WebKitGTK' ? { below: 400, timesChromium: 1.5 } : undefined)
}

it('reorder page search with 20,000 products per section in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ browser, page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__reorderBench)
    const chromium = await page.evaluate((options) => window.__reorderBench!.run(options), OPTIONS)
    const chromiumFirst = await inFreshChromiumPages(browser, url, '__reorderBench', 'firstRows', OPTIONS)
    console.log(report('Chromium', chromium, chromiumFirst))
    record('Chromium', chromium, chromiumFirst)

    // The page's module may still be running when WebKit reports the page loaded.
    const webkit = await evaluateInWebKit<reorder_bench_result>(
      url,
      `while (!window.__reorderBench) await new Promise((resolve) => setTimeout(resolve, 50)); return await window.__reorderBench.run(${JSON.stringify(OPTIONS)})`,
    )
    const webkitFirst = webkit.ok ? await inFreshWebKitPages(url, '__reorderBench', 'firstRows', OPTIONS) : []
    console.log(webkit.ok ? report('WebKitGTK', webkit.value, webkitFirst) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value, webkitFirst)
  })
}, 600_000)
