import { expect } from 'vitest'
import type { BrowserContext, Page, Request } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'

/**
 * "Nothing else happens" checks (a scan presses no button, a cancelled
 * prompt sends nothing) read the page and the server once the application
 * has finished reacting to what the test did, instead of after a fixed time
 * that a loaded machine may not honour.
 */

/** The requests each tracked context's pages have sent and not yet seen answered. */
const unanswered = new WeakMap<BrowserContext, Set<Request>>()

/** Counts the requests of the context's pages from now on (`newContext` does it for every context). */
export function trackRequests(context: BrowserContext): void {
  const open = new Set<Request>()
  unanswered.set(context, open)
  context.on('request', (request) => open.add(request))
  context.on('requestfinished', (request) => open.delete(request))
  context.on('requestfailed', (request) => open.delete(request))
}

/** Resolves after the page has run its queued work and drawn a frame. */
export function nextFrame(page: Page): Promise<void> {
  return page.evaluate(() => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))))
}

/**
 * Waits until the page has handled the events already sent to it, drawn a
 * frame, and no request of its context (nor of `server`) is still waiting
 * for its answer; then once more, since an answer may start more work.
 * Requests the page starts in reaction to an event are sent before that
 * frame, so one a fault made would be counted here.
 */
export async function settled(page: Page, server?: FakeServer): Promise<void> {
  const open = unanswered.get(page.context())
  if (!open) throw new Error('settled: the page was not opened through newContext/newPage, so its requests are not counted')
  const waiting = () => open.size + (server?.busy ?? 0)
  for (;;) {
    await nextFrame(page)
    if (waiting() === 0) return
    await expect.poll(waiting, { timeout: 20_000 }).toBe(0)
  }
}
