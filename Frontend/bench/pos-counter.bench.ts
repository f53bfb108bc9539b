import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { runBenchInWebKit } from './support/webkit'
import type { pos_bench_options, pos_bench_result } from './pages/pos-counter/main'

/**
 * The counter with 20,000 products in Chromium and in WebKitGTK (the desktop
 * shell's engine): a keystroke in the search
 * field until the grid is laid out again, the cards in the page, and adding
 * a product until the totals show it, against the 16.7 ms frame budget.
 * Prints figures; it does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/pos-counter', import.meta.url))
// Enough samples that the p95 is not a handful of the slowest: with half as many it moved by milliseconds between runs.
const OPTIONS: pos_bench_options = { products: 20_000, keystrokes: 600, adds: 400 }
const FRAME_MS = 1000 / 60

const ms = (value: number) => `${value.toFixed(2)} ms`
const budget = (value: number) => `${((value / FRAME_MS) * 100).toFixed(0)}% of a frame`

function report(engine: string, result: pos_bench_result): string {
  const { keystroke, add, cards } = result
  return [
    `${engine} (${result.userAgent})`,
    `Counter with ${result.products} products (1366x768): mapping ${ms(result.mapMs)}, first render ${ms(result.mountMs)}`,
    `  search index ${ms(result.indexMs)} (once per catalogue); one filter pass median ${ms(result.filter.median)}  p95 ${ms(result.filter.p95)}`,
    `  product cards in the page: ${cards.atStart} at the top, ${cards.midway} scrolled halfway, ${cards.afterSearch} after the searches; pictures loaded ${result.pictures.loaded} of ${result.pictures.shown}`,
    `Keystroke in the search field to the grid laid out (${keystroke.samples} keystrokes; frame budget ${ms(FRAME_MS)}):`,
    `  input to DOM and layout  median ${ms(keystroke.dom.median)}  p95 ${ms(keystroke.dom.p95)} (${budget(keystroke.dom.p95)}, target < 8 ms)  max ${ms(keystroke.dom.max)}`,
    `  input to the next frame  median ${ms(keystroke.frame.median)}  p95 ${ms(keystroke.frame.p95)}  (includes the wait for the next vsync)`,
    `Add to cart to the totals shown and laid out (${add.samples} adds): median ${ms(add.median)}  p95 ${ms(add.p95)} (target < 5 ms)  max ${ms(add.max)}`,
  ].join('\n')
}

it('counter search and cart with 20,000 products, in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__posBench)
    console.log(report('Chromium', await page.evaluate((options) => window.__posBench!.run(options), OPTIONS)))

    const webkit = await runBenchInWebKit<pos_bench_result>(url, '__posBench', OPTIONS)
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
  })
}, 600_000)
