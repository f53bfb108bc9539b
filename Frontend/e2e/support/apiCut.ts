import { expect } from 'vitest'
import type { Page } from 'playwright-core'

/**
 * The API cut off in the middle of a job: the page's requests to /api/v1 meet
 * no reply, a server error, an ended session or a refusal from then on (the
 * pages themselves still load: the same test server serves both). Beside it,
 * a record of every success the page ever claimed and of every browser
 * dialog it raised, kept across the reload an ended session causes.
 */

export type failure_kind = 'no reply' | '500' | '422' | '401'

/** The order a screen meets them in: the ended session last, since it leaves the screen. */
export const FAILURE_KINDS: readonly failure_kind[] = ['no reply', '500', '422', '401']

/** A Laravel-shaped refusal of one field. */
export interface refusal {
  field: string
  message: string
}

const API = '**/api/v1/**'
export const SERVER_ERROR = 'Server Error'
export const NO_REPLY = 'the server did not reply. Check the connection and try again.'

export interface cut_options {
  /** the field the refusal names */
  refused?: refusal
  /** only requests of these methods are cut (all when missing): reads that come first still get through */
  methods?: readonly string[]
}

export const NAME_TAKEN: refusal = { field: 'name', message: 'The name has already been taken.' }

export async function cutApi(page: Page, kind: failure_kind, options: cut_options = {}): Promise<void> {
  const refused = options.refused ?? NAME_TAKEN
  await page.unroute(API)
  await page.route(API, (route) => {
    if (options.methods && !options.methods.includes(route.request().method())) return route.fallback()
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

/**
 * After an ended session: the welcome screen, and no success claimed on the
 * way. (The test's stored session is written again by its start-up script on
 * every page, so the welcome screen itself is what shows the session ended.)
 */
export async function expectSessionEnded(page: Page): Promise<void> {
  await page.waitForURL((url) => url.pathname === '/welcome', { timeout: 15_000 })
  await page.locator('.welcome').waitFor()
  await expect(claimed(page)).resolves.toEqual([])
}
