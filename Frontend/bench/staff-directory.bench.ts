import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure, type bench_engine } from './support/figures'
import { evaluateInWebKit } from './support/webkit'
import type { staff_bench_options, staff_bench_result } from './pages/staff-directory/main'

/**
 * The staff directory with 500 accounts over three branches, in Chromium and
 * in WebKitGTK: its opening until the first rows are laid out, and a
 * keystroke in the search box until the table is laid out again. Prints
 * figures and records them with their targets; it does not pass or fail on
 * them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/staff-directory', import.meta.url))
// Enough samples that the p95 is not a handful of the slowest: with half as many it moved by milliseconds between runs.
const OPTIONS: staff_bench_options = { users: 500, keystrokes: 240 }
const FRAME_MS = 1000 / 60
const KEYSTROKE = 'staff directory, 500 accounts: keystroke → table laid out'
const FIRST_ROWS = 'staff directory, 500 accounts: first rows laid out'

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: staff_bench_result): string {
  return [
    `${engine}: staff directory with ${r.users} accounts (${r.userAgent})`,
    `  first page of rows laid out after ${ms(r.mountMs)} (the next frame after ${ms(r.mountFrameMs)}); rows prepared once per load ${ms(r.prepareMs)}; one filter pass median ${ms(r.filter.median)}  p95 ${ms(r.filter.p95)}`,
    `  keystroke in the search box to the table laid out (${r.keystroke.samples} keystrokes; frame budget ${ms(FRAME_MS)}):`,
    `    median ${ms(r.keystroke.dom.median)}  p95 ${ms(r.keystroke.dom.p95)}  max ${ms(r.keystroke.dom.max)}  (target: p95 under 8 ms)`,
    `    of which the event and Vue's update median ${ms(r.keystroke.script.median)}  p95 ${ms(r.keystroke.script.p95)}`,
    `    to the next frame median ${ms(r.keystroke.frame.median)}  p95 ${ms(r.keystroke.frame.p95)}`,
  ].join('\n')
}

function record(engine: bench_engine, r: staff_bench_result): void {
  recordFigure(KEYSTROKE, engine, r.keystroke.dom.p95, { below: 8 })
  recordFigure(FIRST_ROWS, engine, r.mountMs)
}

it('staff directory search with 500 accounts in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__staffBench)
    const chromium = await page.evaluate((options) => window.__staffBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))
    record('Chromium', chromium)
    const webkit = await evaluateInWebKit<staff_bench_result>(
      url,
      `while (!window.__staffBench) await new Promise((resolve) => setTimeout(resolve, 50)); return await window.__staffBench.run(${JSON.stringify(OPTIONS)})`,
    )
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value)
  })
}, 600_000)
