import { expect } from 'vitest'
import type { Locator, Page } from 'playwright-core'

/**
 * The API cut off in the middle of a job: the page's requests to /api/v1 meet
 * no reply, a server error, an ended session or a refusal from then on (the
 * pages themselves still load: the same test server serves both). Beside it,
 * a record of every success the page ever claimed and of every browser
 * dialog it raised, kept across the reload an ended session causes.
 */

export type failure_kind = 'no reply' | '500' | '422' | '401'

/** A Laravel-shaped refusal of one field. */
export interface refusal {
  field: string
  message: string
}

const API = '**/api/v1/**'
export const SERVER_ERROR = 'Server Error'
export const NO_REPLY = 'the server did not reply. Check the connection and try again.'
export const NAME_TAKEN: refusal = { field: 'name', message: 'The name has already been taken.' }

export interface cut_options {
  /** the field the refusal names */
  refused?: refusal
  /** only requests of these methods are cut (all when missing): reads that come first still get through */
  methods?: readonly string[]
}

/** How many requests each page's cuts have met so far. */
const met = new WeakMap<Page, number>()

/** The requests the page's cuts have met (failed or answered in their place) so far. */
export function requestsCut(page: Page): number {
  return met.get(page) ?? 0
}

export async function cutApi(page: Page, kind: failure_kind, options: cut_options = {}): Promise<void> {
  const refused = options.refused ?? NAME_TAKEN
  await page.unroute(API)
  await page.route(API, (route) => {
    if (options.methods && !options.methods.includes(route.request().method())) return route.fallback()
    met.set(page, requestsCut(page) + 1)
    if (kind === 'no reply') return route.abort('connectionrefused')
    const [status, body] =
      kind === '500'
        ? [500, { message: SERVER_ERROR }]
        : kind === '401'
          ? [401, { message: 'Unauthenticated.' }]
          : [422, { message: refused.message, errors: { [refused.field]: [refused.message] } }]
    return route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(body) })
  })
}

export async function restoreApi(page: Page): Promise<void> {
  await page.unroute(API)
}

const CLAIMS_KEY = 'e2e-claimed'

/**
 * Records, from the page's first script on, each of `claims` that ever shows
 * in the document (a toast, a banner, a dialog's text), even for a moment.
 */
export async function watchClaims(page: Page, claims: readonly string[]): Promise<void> {
  await page.addInitScript(
    ([key, phrases]) => {
      const record = (text: string | null) => {
        if (!text) return
        const found = phrases.filter((p) => text.includes(p))
        if (!found.length) return
        const seen = new Set<string>(JSON.parse(sessionStorage.getItem(key) ?? '[]'))
        for (const p of found) seen.add(p)
        sessionStorage.setItem(key, JSON.stringify([...seen]))
      }
      new MutationObserver((mutations) => {
        for (const m of mutations) {
          if (m.type === 'characterData') record(m.target.textContent)
          else m.addedNodes.forEach((node) => record(node.textContent))
        }
      }).observe(document, { subtree: true, childList: true, characterData: true })
    },
    [CLAIMS_KEY, claims] as const,
  )
}

/** The claims the page showed so far. */
export async function claimed(page: Page): Promise<string[]> {
  return page.evaluate((key) => JSON.parse(sessionStorage.getItem(key) ?? '[]') as string[], CLAIMS_KEY)
}

/** Answers every browser dialog: confirms and prompts accepted (a prompt with its own text), the texts kept in order. */
export function answerDialogs(page: Page): string[] {
  const texts: string[] = []
  page.on('dialog', (dialog) => {
    texts.push(dialog.message())
    void dialog.accept(dialog.type() === 'prompt' ? dialog.defaultValue() : undefined)
  })
  return texts
}

/** One change of a screen, as a table row of a failure test. */
export interface change {
  name: string
  /** opens the form (or finds the row) and types what the change carries */
  start(page: Page): Promise<void>
  submit(page: Page): Promise<void>
  /** what was typed (or the row) is still there */
  kept(page: Page): Promise<void>
  /** the message each failure shows */
  says(kind: failure_kind): string
  /** where the message shows: in the page (the default) or in the browser's alert */
  alert?: boolean
  /** where the message must show (a dialog that covers the page, a field): the page when missing */
  shownIn?(page: Page, kind: failure_kind): Locator
  /** closes what `start` opened (Escape by default, when a dialog is open) */
  finish?(page: Page): Promise<void>
  cut?: cut_options
  /**
   * The failures met, in order (no reply, 500, 422 when missing). A create
   * that looks for itself in the server's list after a lost reply meets no
   * reply last: a later press reads that list before it sends anything.
   */
  kinds?: readonly failure_kind[]
}

/**
 * Closes the toasts that say `message`, as a click on them would, when any
 * shows. The click is the page's own, on the toast itself: one that ends by
 * itself meanwhile takes the click with it instead of handing it to what lay
 * beneath, and a toast already gone is nothing to wait for.
 */
async function closeToasts(page: Page, message: string): Promise<void> {
  const toasts = page.locator('.Toastify__toast').filter({ has: page.getByText(message, { exact: true }) })
  await toasts.evaluateAll((found) => found.forEach((toast) => (toast as HTMLElement).click()))
  await expect.poll(() => toasts.count()).toBe(0)
}

/**
 * Meets each of `kinds` in turn on one change: the API is cut, the change
 * sent, its message awaited where it shows, and what was typed checked.
 * The API comes back only once the cut has met the change's request: a page
 * slow to send it would otherwise find the API restored, and the change
 * would reach the server.
 */
export async function meetFailures(page: Page, item: change, said: string[], kinds: readonly failure_kind[] = item.kinds ?? ['no reply', '500', '422']): Promise<void> {
  await item.start(page)
  for (const kind of kinds) {
    const alertsBefore = said.length
    await cutApi(page, kind, item.cut)
    const message = item.says(kind)
    // A toast shows for three seconds, which the submit's own wait can
    // outlast on a busy machine: a message not on screen yet is looked for
    // from before the submit on. One still shown beside its card from the
    // last change (the same words) is looked for after it, as before.
    const where = item.alert ? undefined : (item.shownIn?.(page, kind) ?? page.locator('body')).getByText(message).first()
    const shown = where && !(await where.isVisible()) ? where.waitFor() : undefined
    const cutBefore = requestsCut(page)
    await item.submit(page)
    await expect.poll(() => requestsCut(page), { timeout: 15_000 }).toBeGreaterThan(cutBefore)
    if (item.alert) await expect.poll(() => said.slice(alertsBefore), { timeout: 15_000 }).toContain(message)
    else await (shown ?? where!.waitFor())
    await item.kept(page)
    await restoreApi(page)
    // Read, a toast is closed, as the user would with a click: it may lie over the button of the next try.
    await closeToasts(page, message)
  }
  if (item.finish) await item.finish(page)
  else if (await page.locator('.app-dialog-backdrop').count()) {
    await page.keyboard.press('Escape')
    await page.locator('.app-dialog-backdrop').waitFor({ state: 'detached' })
  }
}

/**
 * An ended session in the middle of a change: the welcome screen, the
 * stored session gone, and no success claimed on the way. Nor is any browser
 * dialog (of those `answerDialogs` keeps in `said`) raised: the page is
 * leaving, and one raised then would hold the navigation with no page left
 * to answer it.
 */
export async function meetEndedSession(page: Page, item: change, said: string[]): Promise<void> {
  await item.start(page)
  await cutApi(page, '401', item.cut)
  const dialogsBefore = said.length
  await item.submit(page)
  await page.waitForURL((url) => url.pathname === '/welcome', { timeout: 15_000 })
  await page.locator('.welcome').waitFor()
  await expect(page.evaluate(() => localStorage.getItem('qivo_token'))).resolves.toBeNull()
  await expect(claimed(page)).resolves.toEqual([])
  expect(said.slice(dialogsBefore)).toEqual([])
  await restoreApi(page)
}

/**
 * What a change shows for each failure when it reads the server's message:
 * its own failure sentence and the missing reply; the server's message of
 * the error; the refusal's field message.
 */
export function serverSays(lead: string, refused: refusal = NAME_TAKEN): (kind: failure_kind) => string {
  return (kind) => (kind === 'no reply' ? `${lead}: ${NO_REPLY}` : kind === '500' ? SERVER_ERROR : refused.message)
}

/** What a change shows after a fixed prefix ("Activation failed: "): the missing reply, the server's message, the refusal. */
export function prefixSays(prefix: string, refused: refusal = NAME_TAKEN): (kind: failure_kind) => string {
  return (kind) => prefix + (kind === 'no reply' ? NO_REPLY : kind === '500' ? SERVER_ERROR : refused.message)
}
