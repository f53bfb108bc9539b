// @vitest-environment node
import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from 'axios'
import { describe, expect, it } from 'vitest'
import { keyedRequest, outcomeUnknown, refusedByServer } from './requestOutcome'

const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig
const replied = (status: number) =>
  new AxiosError('failed', 'ERR_BAD_RESPONSE', config, {}, { status, statusText: '', data: {}, headers: {}, config })
const unanswered = (code: string) => new AxiosError('failed', code, config, {})

describe('what a failed write tells', () => {
  it.each<[string, unknown, boolean, boolean]>([
    ['connection cut, no reply', unanswered('ERR_NETWORK'), true, false],
    ['timed out', unanswered('ECONNABORTED'), true, false],
    ['bad gateway', replied(502), true, false],
    ['service unavailable', replied(503), true, false],
    ['gateway timeout', replied(504), true, false],
    ['a server fault', replied(500), false, false],
    ['a refusal', replied(422), false, true],
    ['already reversed', replied(409), false, true],
    ['cancelled by the page', new AxiosError('canceled', 'ERR_CANCELED', config, {}), false, false],
    ['never sent: refused before leaving', new AxiosError('read only', 'ERR_VIEW_AS_READ_ONLY', config), false, false],
    ['not a request error', new Error('bug'), false, false],
  ])('%s', (_case, error, unknown, refused) => {
    expect(outcomeUnknown(error)).toBe(unknown)
    expect(refusedByServer(error)).toBe(refused)
  })

  it('sends the key as the Idempotency-Key header, and nothing without one', () => {
    expect(keyedRequest('k-1')).toEqual({ headers: { 'Idempotency-Key': 'k-1' } })
    expect(keyedRequest(undefined)).toEqual({})
  })
})
