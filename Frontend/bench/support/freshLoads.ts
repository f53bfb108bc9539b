import type { Browser } from 'playwright-core'
import { newPage } from '../../e2e/support/browser'
import { stats } from './timing'
import { evaluateInWebKit } from './webkit'

/**
 * Figures of a screen's first render or first open, one sample per page load.
 * A single load moved by a third from one run to the next (the counter's
 * first render read 92 to 125 ms in Chromium), so such a figure is the median
 * of several loads, each fresh: in Chromium a context of its own, with no
 * code cache of an earlier load; in WebKitGTK a process of its own.
 */

/** Fresh page loads per engine: each gives one sample. */
export const FRESH_LOADS = 5

/** `window[name][method](options)` of a bench page, in `loads` fresh Chromium pages: one sample each. */
export async function inFreshChromiumPages(browser: Browser, url: string, name: string, method: string, options: unknown, loads = FRESH_LOADS): Promise<number[]> {
  const samples: number[] = []
  for (let i = 0; i < loads; i += 1) {
    const fresh = await newPage(browser)
    try {
      await fresh.page.goto(url)
      await fresh.page.waitForFunction((global) => !!(window as unknown as Record<string, unknown>)[global], name)
      samples.push(
        await fresh.page.evaluate(
          ([global, call, given]) => (window as unknown as Record<string, Record<string, (o: unknown) => Promise<number>>>)[global][call](given),
          [name, method, options] as const,
        ),
      )
    } finally {
      await fresh.context.close()
    }
  }
  return samples
}

/** The same in `loads` WebKitGTK processes; a load that fails gives no sample. */
export async function inFreshWebKitPages(url: string, name: string, method: string, options: unknown, loads = FRESH_LOADS): Promise<number[]> {
  const samples: number[] = []
  const global = JSON.stringify(name)
  for (let i = 0; i < loads; i += 1) {
    // WebKitGTK may report the page loaded before its module has run: wait for the bench to appear.
    const outcome = await evaluateInWebKit<number>(
      url,
      `for (let i = 0; i < 600 && !window[${global}]; i += 1) await new Promise((ok) => setTimeout(ok, 50))\nreturn await window[${global}][${JSON.stringify(method)}](${JSON.stringify(options)})`,
    )
    if (outcome.ok) samples.push(outcome.value)
  }
  return samples
}

/** The median of the samples and each sample, for a bench's report. */
export function freshLoadsText(samples: readonly number[]): string {
  if (samples.length === 0) return 'not measured'
  return `median ${stats(samples).median.toFixed(2)} ms in ${samples.length} fresh loads (${samples.map((v) => v.toFixed(0)).join(', ')})`
}
