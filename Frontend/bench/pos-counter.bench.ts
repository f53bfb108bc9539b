import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure, type bench_engine } from './support/figures'
import { freshLoadsText, inFreshChromiumPages, inFreshWebKitPages } from './support/freshLoads'
import { stats } from './support/timing'
import { runBenchInWebKit } from './support/webkit'
import { TYPING_PAUSE_MS } from '../pos/barcode/searchPacing'
import type { pos_bench_options, pos_bench_result } from './pages/pos-counter/main'

/**
 * The counter with 20,000 products in Chromium and in WebKitGTK (the desktop
 * shell's engine): its first render, a keystroke in the search field until
 * the grid is laid out again, the cards in the page, and adding a product
 * until the totals show it, against the 16.7 ms frame budget. Prints
 * figures and records them with their targets; it does not pass or fail on
 * them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/pos-counter', import.meta.url))
// Enough samples that the p95 is not a handful of the slowest: with half as many it moved by milliseconds between runs.
// The warm-up is one pass over every query of the page, untimed.
const OPTIONS: pos_bench_options = { products: 20_000, keystrokes: 600, adds: 400, warmUp: 75, scans: 100 }
const FRAME_MS = 1000 / 60
const KEYSTROKE_TARGET_MS = 8
const ADD_TARGET_MS = 4
/** A scan's line painted within two frames of its Enter, and within 100 ms of its first character. */
const SCAN_ENTER_TARGET_MS = 33
const SCAN_FIRST_KEY_TARGET_MS = 100
const FIRST_RENDER = { below: 400, timesChromium: 1.5 }

const FIGURES = {
  keystroke: 'counter, 20,000 products: keystroke -> grid laid out (p95)',
  add: 'counter: add to cart -> totals laid out (p95)',
  firstRender: 'counter, 20,000 products: first render -> laid out (median of fresh loads)',
  firstFrame: 'counter, 20,000 products: first render -> next frame',
  scanEnter: 'counter, 20,000 products: scan, Enter -> line painted (p95)',
  scanFirst: 'counter, 20,000 products: scan, first character -> line painted (p95)',
}

function record(engine: bench_engine, result: pos_bench_result, firstRenders: number[]): void {
  recordFigure(FIGURES.keystroke, engine, result.keystroke.dom.p95, { below: KEYSTROKE_TARGET_MS })
  recordFigure(FIGURES.add, engine, result.add.p95, { below: ADD_TARGET_MS })
  if (firstRenders.length) recordFigure(FIGURES.firstRender, engine, stats(firstRenders).median, engine === 'WebKitGTK' ? FIRST_RENDER : undefined)
  recordFigure(FIGURES.firstFrame, engine, result.mountFrameMs)
  recordFigure(FIGURES.scanEnter, engine, result.scan.fromEnter.p95, { below: SCAN_ENTER_TARGET_MS })
  recordFigure(FIGURES.scanFirst, engine, result.scan.fromFirst.p95, { below: SCAN_FIRST_KEY_TARGET_MS })
}

const ms = (value: number) => `${value.toFixed(2)} ms`
const budget = (value: number) => `${((value / FRAME_MS) * 100).toFixed(0)}% of a frame`

function report(engine: string, result: pos_bench_result, firstRenders: number[]): string {
  const { keystroke, add, cards, scan } = result
  return [
    `${engine} (${result.userAgent})`,
    `Counter with ${result.products} products (1366x768): mapping ${ms(result.mapMs)}`,
    `  first render to laid out ${freshLoadsText(firstRenders)}${engine === 'WebKitGTK' ? ` (target < ${FIRST_RENDER.below} ms and <= ${FIRST_RENDER.timesChromium}x Chromium's)` : ''}`,
    `  in this run's page: first render to laid out ${ms(result.mountMs)}, to the next frame ${ms(result.mountFrameMs)}`,
    `  search index ${ms(result.indexMs)} (once per catalogue); one filter pass median ${ms(result.filter.median)}  p95 ${ms(result.filter.p95)}`,
    `  product cards in the page: ${cards.atStart} at the top, ${cards.midway} scrolled halfway, ${cards.afterSearch} after the searches; pictures loaded ${result.pictures.loaded} of ${result.pictures.shown}`,
    `Keystroke in the search field to the grid laid out (${keystroke.samples} keystrokes after ${OPTIONS.warmUp} untimed; frame budget ${ms(FRAME_MS)};`,
    `  the input's own handling, then the grid's update once typing pauses, without the ${TYPING_PAUSE_MS} ms pause itself):`,
    `  input to DOM and layout  median ${ms(keystroke.dom.median)}  p95 ${ms(keystroke.dom.p95)} (${budget(keystroke.dom.p95)}, target < ${KEYSTROKE_TARGET_MS} ms)  max ${ms(keystroke.dom.max)}`,
    `  input to the next frame  median ${ms(keystroke.frame.median)}  p95 ${ms(keystroke.frame.p95)}  (includes the wait for the next vsync)`,
    `Add to cart to the totals shown and laid out (${add.samples} adds after ${OPTIONS.warmUp} untimed): median ${ms(add.median)}  p95 ${ms(add.p95)} (target < ${ADD_TARGET_MS} ms)  max ${ms(add.max)}`,
    `Scans (${scan.samples}, codes of ${scan.codeLengths.join(' and ')} characters, 8 ms between keys, Enter 8 ms after the last, a scan every 175 ms) to the line painted:`,
    `  from Enter               median ${ms(scan.fromEnter.median)}  p95 ${ms(scan.fromEnter.p95)} (target < ${SCAN_ENTER_TARGET_MS} ms)  max ${ms(scan.fromEnter.max)}`,
    `  from the first character median ${ms(scan.fromFirst.median)}  p95 ${ms(scan.fromFirst.p95)} (target < ${SCAN_FIRST_KEY_TARGET_MS} ms; the scanner itself takes 96 to 104 ms)  max ${ms(scan.fromFirst.max)}`,
    `  the last character taken behind the scanner  median ${ms(scan.keptPace.median)}  p95 ${ms(scan.keptPace.p95)}  max ${ms(scan.keptPace.max)}`,
  ].join('\n')
}

it('counter search and cart with 20,000 products, in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ browser, page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__posBench)
    const chromium = await page.evaluate((options) => window.__posBench!.run(options), OPTIONS)
    const chromiumFirst = await inFreshChromiumPages(browser, url, '__posBench', 'firstRender', OPTIONS)
    console.log(report('Chromium', chromium, chromiumFirst))
    record('Chromium', chromium, chromiumFirst)

    const webkit = await runBenchInWebKit<pos_bench_result>(url, '__posBench', OPTIONS)
    const webkitFirst = webkit.ok ? await inFreshWebKitPages(url, '__posBench', 'firstRender', OPTIONS) : []
    console.log(webkit.ok ? report('WebKitGTK', webkit.value, webkitFirst) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value, webkitFirst)
  })
}, 600_000)
