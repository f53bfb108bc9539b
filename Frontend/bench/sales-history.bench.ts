import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import { recordFigure, type bench_engine } from './support/figures'
import { freshLoadsText, inFreshChromiumPages, inFreshWebKitPages } from './support/freshLoads'
import { stats } from './support/timing'
import { MARLUNE_BUSINESS_ID, seedUsers } from '../e2e/fake-server/routes/auth'
import type { FakeServer } from '../e2e/fake-server/server'
import type { sales_bench_options, sales_bench_result } from './pages/sales-history/main'

/**
 * The sales history with 20,000 sales, in Chromium and in WebKitGTK: the
 * first render of the screen over the list (target: WebKitGTK under 400 ms
 * and at most 1.5 times Chromium), a keystroke in the search field until the
 * page of rows is laid out (target: p95 under 8 ms, half a frame), a change
 * of period and of page of 200 rows (target: p95 within a 16 ms frame).
 * Prints figures and keeps them for make bench's summary; it does not pass
 * or fail.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/sales-history', import.meta.url))
const SALES = 20_000
const NAMES = ['Ayesha Khan', 'Bilal Traders', 'Sana Iqbal', 'Usman Tariq', 'Hina Qureshi']

const ms = (value: number) => `${value.toFixed(2)} ms`

/** A year of a busy shop: newest first, one in five on khata with a named customer and phone. */
function seedSales(server: FakeServer): void {
  const now = Date.now()
  server.db.sales = Array.from({ length: SALES }, (_, i) => {
    const khata = i % 5 === 0
    const name = NAMES[i % NAMES.length]
    return {
      id: i + 1,
      business_id: MARLUNE_BUSINESS_ID,
      invoice_number: `INV-${String(i + 1).padStart(8, '0')}`,
      created_at: new Date(now - i * 26 * 60_000).toISOString(),
      customer: khata ? { id: (i % 40) + 1, name, phone: `0300-12${String(i % 100000).padStart(5, '0')}` } : null,
      customer_name: khata ? name : 'Walk-in Customer',
      status: ['completed', 'completed', 'completed', 'partially_returned', 'returned', 'cancelled'][i % 6],
      payment_method: khata ? 'Khata' : i % 3 ? 'Cash' : 'Online',
      subtotal: 2900, discount: 0, tax: 290, total: 3190, due_amount: khata ? 1190 : 0,
      items: [
        { id: i * 2 + 1, product_name: 'Tapal Danedar 950g', quantity: 2, unit_price: 1450, total: 2900, returned_quantity: 0 },
      ],
    }
  })
}

function report(engine: string, r: sales_bench_result, firstRenders: number[]): string {
  return [
    `${engine} at ${r.viewport} (${r.userAgent})`,
    `  ${r.sales} sales fetched in ${ms(r.fetchMs)}; first render of the screen over them to its first rows laid out ${freshLoadsText(firstRenders)} (target: WebKitGTK < 400 ms and <= 1.5x Chromium), in this run's page ${ms(r.firstRenderMs)}`,
    `  keystroke in the search field to the page of rows laid out (${r.keystroke.samples}): median ${ms(r.keystroke.median)}  p95 ${ms(r.keystroke.p95)}  max ${ms(r.keystroke.max)}  (target: p95 < 8 ms); of which script: median ${ms(r.keystroke.script.median)}  p95 ${ms(r.keystroke.script.p95)}`,
    `  change of period to the page of rows laid out (${r.period.samples}): median ${ms(r.period.median)}  p95 ${ms(r.period.p95)}  max ${ms(r.period.max)}  (target: p95 < 16 ms); of which script: median ${ms(r.period.script.median)}  p95 ${ms(r.period.script.p95)}`,
    `  the filter alone over all ${r.sales} sales (${r.filter.samples}): median ${ms(r.filter.median)}  p95 ${ms(r.filter.p95)}  max ${ms(r.filter.max)}; the list prepared for it once ${ms(r.filter.indexMs)}`,
    `  200 rows a page ("${r.page200.summary}", ${r.page200.rowsDrawn} rows in the document): first page ${ms(r.page200.first)}; next pages (${r.page200.samples}): median ${ms(r.page200.median)}  p95 ${ms(r.page200.p95)}  max ${ms(r.page200.max)}  (target: p95 < 16 ms)`,
  ].join('\n')
}

function record(engine: bench_engine, r: sales_bench_result, firstRenders: number[]): void {
  if (firstRenders.length) {
    recordFigure('sales history, 20,000 sales: first render (median of fresh loads)', engine, stats(firstRenders).median, engine === 'WebKitGTK' ? { below: 400, timesChromium: 1.5 } : undefined)
  }
  recordFigure('sales history, 20,000 sales: keystroke, p95', engine, r.keystroke.p95, { below: 8 })
  recordFigure('sales history: period change, p95', engine, r.period.p95, { below: 16 })
  recordFigure('sales history: next page of 200, p95', engine, r.page200.p95, { below: 16 })
}

it('sales history with 20,000 sales in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ server, browser, page, url }) => {
    seedSales(server)
    const owner = seedUsers().find((u) => u.role === 'Business Owner')!
    const { password: _secret, ...user } = owner
    const options = (): sales_bench_options => ({
      keystrokes: 400,
      periodChanges: 140,
      pages: 90,
      session: { token: server.issueToken(owner.id), user: JSON.stringify(user), businessId: String(MARLUNE_BUSINESS_ID) },
    })
    await page.goto(url)
    await page.waitForFunction(() => !!window.__salesBench)
    const chromium = await page.evaluate((o) => window.__salesBench!.run(o), options())
    const chromiumFirst = await inFreshChromiumPages(browser, url, '__salesBench', 'firstRender', options())
    console.log(report('Chromium', chromium, chromiumFirst))
    record('Chromium', chromium, chromiumFirst)

    // The load event can come before the page's module has run: wait for it.
    const webkit = await evaluateInWebKit<sales_bench_result>(
      url,
      `while (!window.__salesBench) await new Promise((r) => setTimeout(r, 20)); return await window.__salesBench.run(${JSON.stringify(options())})`,
    )
    const webkitFirst = webkit.ok ? await inFreshWebKitPages(url, '__salesBench', 'firstRender', options()) : []
    console.log(webkit.ok ? report('WebKitGTK', webkit.value, webkitFirst) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) record('WebKitGTK', webkit.value, webkitFirst)
  })
}, 600_000)
