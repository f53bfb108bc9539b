import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import type { customers_bench_options, customers_bench_result } from './pages/customers/main'

/**
 * The customers page of a shop with 5,000 customers, in Chromium and in
 * WebKitGTK (the desktop shell's engine): a keystroke in the list's search
 * until the page is laid out again (target: p95 within one 16 ms frame), and
 * opening an account with 2,000 ledger entries until its ledger is laid out
 * (target: under 100 ms; the ledger keeps only the rows in view in the page). Prints figures; it does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/customers', import.meta.url))
const OPTIONS: customers_bench_options = { customers: 5000, ledgerEntries: 2000, keystrokes: 200, opens: 21 }

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, r: customers_bench_result): string {
  return [
    `${engine} (${r.userAgent})`,
    `  customers page with ${r.customers} customers: first list shown ${ms(r.mountMs)}`,
    `  one search pass over the list: median ${ms(r.filter.median)}  p95 ${ms(r.filter.p95)}`,
    `  keystroke in the search to the page laid out (${r.keystroke.samples} keystrokes): median ${ms(r.keystroke.median)}  p95 ${ms(r.keystroke.p95)}  max ${ms(r.keystroke.max)}  (target: p95 under 16 ms)`,
    `  account opened with ${r.ledgerEntries} ledger entries, its ledger laid out: first open ${ms(r.open.first)}; ${r.open.samples} later opens: median ${ms(r.open.median)}  p95 ${ms(r.open.p95)}  max ${ms(r.open.max)}  (target: under 100 ms)`,
    `    ledger rows in the page: ${r.open.rowsInPage} of ${r.ledgerEntries}; the last entry shown when scrolled to the end: ${r.open.lastEntryReached ? 'yes' : 'no'}`,
  ].join('\n')
}

it('customers page: search with 5,000 customers and a ledger of 2,000 entries, in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__customersBench)
    const chromium = await page.evaluate((options) => window.__customersBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))

    // WebKitGTK may report the page loaded before its module has run: wait for the bench to appear.
    const webkit = await evaluateInWebKit<customers_bench_result>(
      url,
      `for (let i = 0; i < 600 && !window.__customersBench; i += 1) await new Promise((ok) => setTimeout(ok, 50))
       return await window.__customersBench.run(${JSON.stringify(OPTIONS)})`,
    )
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
  })
}, 600_000)
