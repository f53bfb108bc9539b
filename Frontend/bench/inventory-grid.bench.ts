import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import { recordFigure, type bench_engine } from './support/figures'
import { freshLoadsText, inFreshChromiumPages, inFreshWebKitPages } from './support/freshLoads'
import { stats } from './support/timing'
import type { inventory_bench_options, inventory_bench_result } from './pages/inventory-grid/main'

/**
 * The inventory page's products with 20,000 products, in Chromium and in
 * WebKitGTK: the first render with the catalogue in the store (target:
 * WebKitGTK under 400 ms and at most 1.5 times Chromium), the page opened
 * while the catalogue loads, the render after the catalogue arrives, a
 * keystroke in the name filter (target: p95 under 8 ms, half a frame), a
 * change of another filter or of the sort until the table is laid out again
 * (target: p95 within a 16 ms frame), and the rows in the page. Prints
 * figures and keeps them for make bench's summary; it does not pass or fail.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/inventory-grid', import.meta.url))
const OPTIONS: inventory_bench_options = { products: 20_000, keystrokes: 480 }
const FRAME_MS = 1000 / 60

const ms = (value: number) => `${value.toFixed(2)} ms`
const line = (t: { median: number; p95: number; max: number }) => `median ${ms(t.median)}  p95 ${ms(t.p95)}  max ${ms(t.max)}`
const script = (t: { median: number; p95: number }) => `; of which script: median ${ms(t.median)}  p95 ${ms(t.p95)}`

function report(engine: string, r: inventory_bench_result, firstRenders: number[]): string {
  const w = r.work
  return [
    `${engine} (${r.userAgent})`,
    `  ${r.products} products: mapping the reply ${ms(r.mapMs)}; first render with the catalogue in the store ${freshLoadsText(firstRenders)} (target: WebKitGTK < 400 ms and <= 1.5x Chromium), in this run's page ${ms(r.firstRenderMs)}; page opened and laid out while the catalogue loads ${ms(r.openMs)}; ` +
      `usable after the catalogue arrives (figures, sort, filters, table laid out) ${ms(r.usableMs)} (target < 500 ms)`,
    `  rows in the page: ${r.rows.atStart} at the top, ${r.rows.midway} scrolled halfway, ${r.rows.afterTyping} after typing`,
    `  keystroke in the name filter to the table laid out (${r.keystroke.samples}): ${line(r.keystroke)} (frame ${ms(FRAME_MS)}, target p95 < 8 ms)${script(r.keystroke.script)}`,
    `  another filter changed (${r.select.samples}): ${line(r.select)} (target p95 < 16 ms)${script(r.select.script)}`,
    `  sort changed (${r.sort.samples}): ${line(r.sort)} (target p95 < 16 ms)${script(r.sort.script)}`,
    `  without the page: rows prepared ${ms(w.prepare.median)}, nine figures ${ms(w.figures.median)} (p95 ${ms(w.figures.p95)}), ` +
      `sort by name ${ms(w.sortByName.median)}, by price ${ms(w.sortByPrice.median)}, one filter pass ${ms(w.filterPass.median)} (p95 ${ms(w.filterPass.p95)})`,
  ].join('\n')
}

function record(engine: bench_engine, r: inventory_bench_result, firstRenders: number[]): void {
  if (firstRenders.length) {
    recordFigure('inventory, 20,000 products: first render (median of fresh loads)', engine, stats(firstRenders).median, engine === 'WebKitGTK' ? { below: 400, timesChromium: 1.5 } : undefined)
  }
  recordFigure('inventory, 20,000 products: keystroke, p95', engine, r.keystroke.p95, { below: 8 })
  recordFigure('inventory: another filter changed, p95', engine, r.select.p95, { below: 16 })
  recordFigure('inventory: sort changed, p95', engine, r.sort.p95, { below: 16 })
}

it('inventory grid with 20,000 products in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ browser, page, url }) => {
    await page.setViewportSize({ width: 1366, height: 768 })
    await page.goto(url)
    await page.waitForFunction(() => !!window.__inventoryBench)
    const chromium = await page.evaluate((options) => window.__inventoryBench!.run(options), OPTIONS)
    const chromiumFirst = await inFreshChromiumPages(browser, url, '__inventoryBench', 'firstRender', OPTIONS)
    console.log(report('Chromium', chromium, chromiumFirst))
    record('Chromium', chromium, chromiumFirst)

    // WebKitGTK may report the page loaded before its module has run: wait for the bench to be there.
    const webkit = await evaluateInWebKit<inventory_bench_result>(
      url,
      `while (!window.__inventoryBench) await new Promise((r) => setTimeout(r, 50)); return await window.__inventoryBench.run(${JSON.stringify(OPTIONS)})`,
    )
    const webkitFirst = webkit.ok ? await inFreshWebKitPages(url, '__inventoryBench', 'firstRender', OPTIONS) : []
    console.log(webkit.ok ? report('WebKitGTK', webkit.value, webkitFirst) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value, webkitFirst)
  })
}, 600_000)
