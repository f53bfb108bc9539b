import { it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit } from './support/webkit'
import type { demo_bench_options, demo_bench_result } from './pages/demo-sandbox/main'

/**
 * The demo sandbox behind the real shared client: generation of the seven
 * months, demo request latency (multi-branch mode), and the share of the
 * origin's local storage the two documents take, in Chromium and in
 * WebKitGTK. Prints figures and ratios; it does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/demo-sandbox', import.meta.url))
const OPTIONS: demo_bench_options = { warmup: 3, rounds: 30 }
// WebKit's documented quota is 5 MB per origin; counted at two bytes a character at worst.
const WEBKIT_QUOTA_BYTES = 5 * 1000 * 1000

// The step timed from the request to the reply's data in the caller's hands, as a screen waits for it.
const WHOLE_HISTORY = 'GET /sales (whole history)'
const WHOLE_HISTORY_TARGET = '  (request to data in hand; target: under 16 ms)'

const ms = (value: number) => `${value.toFixed(2)} ms`
const pct = (value: number) => `${(value * 100).toFixed(1)} %`

function report(engine: string, r: demo_bench_result): string {
  const s = r.storage
  const lines = [
    `${engine} (${r.userAgent})`,
    `  generation of seven months: single median ${ms(r.generation.single.median)}, multi median ${ms(r.generation.multi.median)} (max ${ms(r.generation.multi.max)}); ` +
      `fresh multi document ${ms(r.generation.freshMultiDocument.median)}  (target: under 100 ms)`,
    `  storage: documents ${s.documents.map((d) => `${d.mode} ${d.storedChars.toLocaleString('en')} chars (plain JSON ${d.plainJsonChars.toLocaleString('en')})`).join(', ')}`,
    `           together ${s.usedChars.toLocaleString('en')} chars = ${(s.usedUtf16Bytes / 1e6).toFixed(2)} MB as UTF-16; ` +
      `an empty origin takes ${s.emptyCapacityChars.toLocaleString('en')} chars -> ${pct(s.shareOfQuota)} of the quota (target: at most 60 %)`,
    `  first request (builds and stores the multi document): ${ms(r.firstRequestMs)}; ${r.salesInDocument} sales in the document after the run`,
    `  first whole sales history, before any reply left copies made ahead: ${ms(r.firstWholeHistoryMs)}  (target: under 16 ms)`,
    `  demo requests, document kept in memory: median ${ms(r.kept.all.median)}  p95 ${ms(r.kept.all.p95)}  max ${ms(r.kept.all.max)}  (target: p95 under 5 ms)`,
    `    reads p95 ${ms(r.kept.reads.p95)}, writes p95 ${ms(r.kept.writes.p95)}; folding the journal into the document (after the reply, ` +
      `once per 24 changes): median ${ms(r.wholeWrite.median)}, p95 ${ms(r.wholeWrite.p95)}; ` +
      `${r.kept.wholeWrites.all} folds in the run, ${r.kept.wholeWrites.insideRequests} of them inside a timed request`,
    `    a change's reply to the next frame: median ${ms(r.kept.replyToFrame.plain.median)}  p95 ${ms(r.kept.replyToFrame.plain.p95)}; ` +
      (r.kept.replyToFrame.afterFold
        ? `${r.kept.replyToFrame.folds} frames waited for a fold: median ${ms(r.kept.replyToFrame.afterFold.median)}  max ${ms(r.kept.replyToFrame.afterFold.max)}`
        : 'no frame waited for a fold'),
    ...r.kept.steps.map(
      (step) => `    ${step.label.padEnd(36)} median ${ms(step.median)}  p95 ${ms(step.p95)}${step.label === WHOLE_HISTORY ? WHOLE_HISTORY_TARGET : ''}`,
    ),
    `  demo requests, document read afresh each time: median ${ms(r.afresh.all.median)}  p95 ${ms(r.afresh.all.p95)}  ` +
      `(${(r.afresh.all.p95 / r.kept.all.p95).toFixed(1)}x the p95 kept in memory)`,
  ]
  return lines.join('\n')
}

it('demo sandbox: generation, request latency and storage share in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ server, page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__demoBench)
    const chromium = await page.evaluate((options) => window.__demoBench!.run(options), OPTIONS)
    console.log(report('Chromium', chromium))
    const apiRequests = server.requests.length
    console.log(`  API requests that reached the server during the run: ${apiRequests}`)

    const webkit = await evaluateInWebKit<demo_bench_result>(
      url,
      `return await window.__demoBench.run(${JSON.stringify(OPTIONS)})`,
    )
    if (webkit.ok) {
      console.log(report('WebKitGTK', webkit.value))
      console.log(
        `  against WebKit's documented 5 MB at two bytes a character: ${pct(webkit.value.storage.usedUtf16Bytes / WEBKIT_QUOTA_BYTES)}`,
      )
    } else {
      console.log(`WebKitGTK: not measured: ${webkit.reason}`)
      console.log(`  the Chromium documents as UTF-16 against WebKit's documented 5 MB: ${pct(chromium.storage.usedUtf16Bytes / WEBKIT_QUOTA_BYTES)}`)
    }
  })
}, 600_000)
