import type { Locator, Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'

/**
 * Helpers of the browser tests of writes whose reply is lost. Each flow runs
 * against a server that honours `Idempotency-Key` and against one that
 * ignores it: with the key ignored, only the page's re-read keeps the
 * operation from being recorded twice.
 */

export const KEY_MODES = [
  ['honouring', true],
  ['ignoring', false],
] as const

/** The Idempotency-Key of each request to one route, in order. */
export function keysSent(server: FakeServer, method: string, path: string): unknown[] {
  return server.requestsTo(method, path).map((r) => r.headers['idempotency-key'])
}

/** What a dialog or form says of an operation whose reply was lost. */
export function outcomeNotice(scope: Page | Locator): Locator {
  return scope.getByTestId('outcome-notice')
}

export const NOT_RECORDED = 'It was not recorded. You can send it again.'
export const CHECK_FAILED = 'No reply from the server, and what it holds could not be read'
