import { it } from 'vitest'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { withBenchPage } from './support/benchPage'
import { evaluateInWebKit, runBenchInWebKit } from './support/webkit'
import type { after_start_result, bench_options, bench_result } from './pages/offline-commit/main'

/**
 * Offline sale commit in Chromium and in WebKitGTK (the desktop shell's
 * engine), with 20,000 products and 5,000 queued
 * sales in the database, against a bare idb transaction writing the same
 * records; and the catalogue's mapping, index and lookups at 20,000 products.
 * Prints figures and ratios; it does not pass or fail on them.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/offline-commit', import.meta.url))
const OPTIONS: bench_options = { products: 20_000, queuedSales: 5_000, warmup: 20, rounds: 200 }

const ms = (value: number) => `${value.toFixed(2)} ms`

function report(engine: string, result: bench_result): string {
  const { catalogue, firstCommitMs, commit, bare, durability, ratio } = result
  return [
    `${engine} (${result.userAgent})`,
    `  Catalogue of ${catalogue.products} products: mapping ${ms(catalogue.mapMs)}, lookup maps ${ms(catalogue.indexMs)}, ` +
      `${catalogue.lookups} lookups by barcode, SKU and id ${ms(catalogue.lookupMs)}`,
    `  Offline sale commit, 5 lines (${OPTIONS.products} products, ${OPTIONS.queuedSales} queued sales, ${OPTIONS.rounds} rounds):`,
    `    atomic commit   median ${ms(commit.median)}  p95 ${ms(commit.p95)}  mean ${ms(commit.mean)}`,
    `    bare idb write  median ${ms(bare.median)}  p95 ${ms(bare.p95)}  mean ${ms(bare.mean)}  (the commit's own durability: default)`,
    `      asking relaxed durability  median ${ms(durability.relaxed.median)}  p95 ${ms(durability.relaxed.p95)};` +
      `  strict  median ${ms(durability.strict.median)}  p95 ${ms(durability.strict.p95)}  (${OPTIONS.rounds / 2} rounds each)`,
    `    first commit right after opening (${OPTIONS.queuedSales} invoice numbers held): ${ms(firstCommitMs)}  (target: under 50 ms)`,
    `    ratio           median ${ratio.median.toFixed(2)}x  p95 ${ratio.p95.toFixed(2)}x  (target: at most 2x)`,
  ].join('\n')
}

/**
 * The first sale after a start of the shell: one engine run fills the database
 * on disk, a second one over the same data (fresh web and storage processes)
 * opens it as the session does and commits the first sales.
 */
async function afterStartInWebKit(url: string): Promise<string> {
  const profile = await mkdtemp(join(tmpdir(), 'qivo-webkit-profile-'))
  try {
    const seeded = await evaluateInWebKit<true>(url, `return await window.__bench.seedOnly(${JSON.stringify(OPTIONS)})`, profile)
    if (!seeded.ok) return `  after a restart: not measured: ${seeded.reason}`
    const started = await evaluateInWebKit<after_start_result>(url, `return await window.__bench.firstAfterStart(${JSON.stringify(OPTIONS)})`, profile)
    if (!started.ok) return `  after a restart: not measured: ${started.reason}`
    const { openMs, firstCommitMs, nextCommitsMs } = started.value
    return [
      `  After a restart of the engine over the same data (fresh web and storage processes):`,
      `    database opened by the session ${ms(openMs)}; first sale committed ${ms(firstCommitMs)}  (target: under 50 ms);` +
        ` the next two ${nextCommitsMs.map(ms).join(', ')}`,
    ].join('\n')
  } finally {
    await rm(profile, { recursive: true, force: true })
  }
}

it('offline sale commit against a bare idb transaction, in Chromium and WebKitGTK', async () => {
  await withBenchPage(PAGE_DIR, async ({ page, url }) => {
    await page.goto(url)
    await page.waitForFunction(() => !!window.__bench)
    console.log(report('Chromium', await page.evaluate((options) => window.__bench!.run(options), OPTIONS)))

    const webkit = await runBenchInWebKit<bench_result>(url, '__bench', OPTIONS)
    console.log(webkit.ok ? report('WebKitGTK', webkit.value) : `WebKitGTK: not measured: ${webkit.reason}`)
    if (webkit.ok) console.log(await afterStartInWebKit(url))
  })
}, 600_000)
