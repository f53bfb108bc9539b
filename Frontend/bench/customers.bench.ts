import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { recordFigure } from './support/figures'
import { inFreshChromiumPages, inFreshWebKitPages } from './support/freshLoads'
import { stats } from './support/timing'
import { evaluateInWebKit } from './support/webkit'
import type { customers_bench_options, customers_bench_result } from './pages/customers/main'

/**
 * The customers page of a shop with 5,000 customers, in Chromium and in
 * WebKitGTK (the desktop shell's engine): a keystroke in the list's search
 * until the page is laid out again (target: p95 under 8 ms, half a frame),
 * and opening an account with 2,000 ledger entries until its ledger is laid
 * out. The first open after the page is shown also compiles the account's
 * code; it is timed in freshly loaded pages (WebKitGTK's target: under 400 ms
 * and at most 1.5 times Chromium's). Prints figures; it does not pass or fail
 * on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/customers', import.meta.url))
const OPTIONS: customers_bench_options = { customers: 5000, ledgerEntries: 2000, keystrokes: 600, opens: 21 }

const KEYSTROKE = 'customers, 5,000: keystroke → list laid out (p95)'
const FIRST_OPEN = 'customer account, 2,000 entries: first open (median of fresh loads)'

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: customers_bench_result, firstOpens: number[]): string {
  const first = stats(firstOpens)
  return [
    `${engine} (${r.userAgent})`,
    `  customers page with ${r.customers} customers: first list shown ${ms(r.mountMs)}`,
    `  one search pass over the list: median ${ms(r.filter.median)}  p95 ${ms(r.filter.p95)}`,
    `  keystroke in the search to the page laid out (${r.keystroke.samples} keystrokes): median ${ms(r.keystroke.median)}  p95 ${ms(r.keystroke.p95)}  max ${ms(r.keystroke.max)}  (target: p95 under 8 ms)`,
    `    of which the page's update before style and layout: median ${ms(r.keystroke.update.median)}  p95 ${ms(r.keystroke.update.p95)}`,
    `  account opened with ${r.ledgerEntries} ledger entries, its ledger laid out: first open in ${firstOpens.length} fresh pages: median ${ms(first.median)}  max ${ms(first.max)}  (${firstOpens.map((v) => v.toFixed(0)).join(', ')})`,
    `    ${r.open.samples} later opens: median ${ms(r.open.median)}  p95 ${ms(r.open.p95)}  max ${ms(r.open.max)}`,
    `    ledger rows in the page: ${r.open.rowsInPage} of ${r.ledgerEntries}; the last entry shown when scrolled to the end: ${r.open.lastEntryReached ? 'yes' : 'no'}`,
  ].join('\n')
}

// WebKitGTK may report the page loaded before its module has run: wait for the bench to appear.
const WEBKIT_READY = 'for (let i = 0; i < 600 && !window.__customersBench; i += 1) await new Promise((ok) => setTimeout(ok, 50))'

it('customers page: search with 5,000 customers and a ledger of 2,000 entries, in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ browser, page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__customersBench)
    const chromium = await page.evaluate((options) => window.__customersBench!.run(options), OPTIONS)
    // Each first open in a context of its own: no code cache of an earlier load makes it warmer than a fresh start.
    const chromiumFirst = await inFreshChromiumPages(browser, url, '__customersBench', 'firstOpen', OPTIONS)
    console.log(report('Chromium', chromium, chromiumFirst))
    recordFigure(KEYSTROKE, 'Chromium', chromium.keystroke.p95, { below: 8 })
    recordFigure(FIRST_OPEN, 'Chromium', stats(chromiumFirst).median)

    const webkit = await evaluateInWebKit<customers_bench_result>(url, `${WEBKIT_READY}\nreturn await window.__customersBench.run(${JSON.stringify(OPTIONS)})`)
    const webkitFirst = webkit.ok ? await inFreshWebKitPages(url, '__customersBench', 'firstOpen', OPTIONS) : []
    if (!webkit.ok) {
      console.log(`WebKitGTK: not measured: ${webkit.reason}`)
      return
    }
    console.log(report('WebKitGTK', webkit.value, webkitFirst))
    recordFigure(KEYSTROKE, 'WebKitGTK', webkit.value.keystroke.p95, { below: 8 })
    if (webkitFirst.length) recordFigure(FIRST_OPEN, 'WebKitGTK', stats(webkitFirst).median, { below: 400, timesChromium: 1.5 })
  })
}, 900_000)
