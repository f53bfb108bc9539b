import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedDb } from './fake-server/seed'
import type { FakeRegisterSession } from './fake-server/routes/register'
import { eventually, openCounter, shopProduct, toastWith } from './support/counterPage'
import { KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'

/**
 * Day open and day close at the counter against a server that loses
 * replies: an opening or closing saved whose reply was cut is read back from
 * the current session and shown as done, once, whether the server honours
 * the key or not; one the server never got is said so in the dialog and
 * sent again under its key; a refusal keeps the float as typed.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const TEA = shopProduct(2, 'Tapal Danedar 950g', 1450)

const sessions = () => (suite.server.db.register_sessions ?? []) as FakeRegisterSession[]
const badge = (page: Page) => page.locator('.register-badge').innerText()

async function typeFloat(page: Page, float: string) {
  await page.locator('#btn-day-open').click()
  await page.locator('#input-day-open-float').fill(float)
  return page.locator('#day-open-dialog')
}

describe.each(KEY_MODES)('against a server %s the key', (_mode, honours) => {
  it('an opening and a closing whose replies were cut are read back from the current session, each done once', async () => {
    suite.server.honoursIdempotencyKeys = honours
    const { page, server } = await openCounter(suite, [TEA])
    const open = await typeFloat(page, '5000')
    server.fault('POST', '/cash-register-sessions/open', { kind: 'commit-then-cut' })
    await page.locator('#btn-confirm-day-open').dblclick()
    await toastWith(page, 'Cash register session opened successfully!').waitFor()
    await open.waitFor({ state: 'detached' })
    await eventually(() => badge(page)).toBe('Register Open (Session #1)')

    await page.locator('#btn-day-close').click()
    await page.locator('#input-day-close-counted').fill('5000')
    server.fault('POST', '/cash-register-sessions/close', { kind: 'commit-then-cut' })
    await page.locator('#btn-confirm-day-close').click()
    await toastWith(page, 'Cash register session closed successfully!').waitFor()
    await eventually(() => badge(page)).toBe('Register Closed')
    expect(sessions().map((s) => [s.status, s.opening_float])).toEqual([['closed', 5000]])
    expect([server.requestsTo('POST', '/cash-register-sessions/open'), server.requestsTo('POST', '/cash-register-sessions/close')].map((r) => r.length)).toEqual([1, 1])
  })
})

describe('a day open sent again', () => {
  it('is refused with the float kept; an opening the server never got is said so, then made once under one key', async () => {
    const { page, server } = await openCounter(suite, [TEA])
    const dialog = await typeFloat(page, '5000')
    server.fault('POST', '/cash-register-sessions/open', { kind: 'fail-before', status: 422, body: { message: 'A register session is already open for this branch.', errors: { session: ['A register session is already open for this branch.'] } } })
    await page.locator('#btn-confirm-day-open').click()
    await toastWith(page, 'A register session is already open for this branch.').waitFor()
    expect(await page.locator('#input-day-open-float').inputValue()).toBe('5000')

    server.fault('POST', '/cash-register-sessions/open', { kind: 'fail-before', status: 504 })
    await page.locator('#btn-confirm-day-open').click()
    await outcomeNotice(dialog).filter({ hasText: NOT_RECORDED }).waitFor()
    expect(sessions()).toEqual([])
    await page.locator('#btn-confirm-day-open').click()
    await dialog.waitFor({ state: 'detached' })
    const [refused, lost, retried] = keysSent(server, 'POST', '/cash-register-sessions/open')
    expect([retried === lost, lost === refused]).toEqual([true, false])
    expect(sessions()).toHaveLength(1)
  })
})
