import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import type { purchasing_bench_options, purchasing_bench_result } from './pages/purchasing/main'

/**
 * The purchase list with 5,000 purchases and the supplier directory with
 * 2,000 suppliers, a keystroke in each search until the page is laid out
 * again (target: p95 within a 16 ms frame), and a purchase form of 200 lines,
 * an edit until totals and landed costs are recomputed (target: under 5 ms),
 * in Chromium and in WebKitGTK. Prints figures; it does not pass or fail.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/purchasing', import.meta.url))
const OPTIONS: purchasing_bench_options = { purchases: 5000, suppliers: 2000, lines: 200, keystrokes: 150, edits: 100 }

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: purchasing_bench_result): string {
  return [
    `${engine} (${r.userAgent})`,
    `  purchase list, ${r.purchases} purchases: first render ${ms(r.listMountMs)}; one filter pass p95 ${ms(r.listFilterOnly.p95)}`,
    `    keystroke to DOM and layout (${r.listKeystroke.samples}): median ${ms(r.listKeystroke.median)}  p95 ${ms(r.listKeystroke.p95)} (target < 16 ms)  max ${ms(r.listKeystroke.max)}`,
    `  supplier directory, ${r.suppliers} suppliers: first render ${ms(r.directoryMountMs)}, ${r.rowsInPage} rows in the page; one filter pass p95 ${ms(r.directoryFilterOnly.p95)}`,
    `    keystroke to DOM and layout (${r.directoryKeystroke.samples}): median ${ms(r.directoryKeystroke.median)}  p95 ${ms(r.directoryKeystroke.p95)} (target < 16 ms)  max ${ms(r.directoryKeystroke.max)}`,
    `  purchase form, ${r.lines} lines: totals and landed cost recomputed per edit median ${ms(r.recompute.median)}  p95 ${ms(r.recompute.p95)} (target < 5 ms)`,
    `    an edit of a quantity to the totals shown (${r.lineEdit.samples}): median ${ms(r.lineEdit.median)}  p95 ${ms(r.lineEdit.p95)}  max ${ms(r.lineEdit.max)}`,
  ].join('\n')
}

it('purchase list, supplier directory and purchase form with shop-sized data in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__purchasingBench)
    console.log(report('Chromium', await page.evaluate((options) => window.__purchasingBench!.run(options), OPTIONS)))
    // The page's module may still be loading when the document reports loaded.
    const webkit = await evaluateInWebKit<purchasing_bench_result>(
      url,
      `while (!window.__purchasingBench) await new Promise((resolve) => setTimeout(resolve, 50)); return await window.__purchasingBench.run(${JSON.stringify(OPTIONS)})`,
    )
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
  })
}, 600_000)
