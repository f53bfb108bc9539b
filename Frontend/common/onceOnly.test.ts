// @vitest-environment node
import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from 'axios'
import { describe, expect, it, vi } from 'vitest'
import {
  CHECK_FAILED_TEXT,
  CHECK_FAILED_UNTYPED_TEXT,
  CHECKING_TEXT,
  NOT_RECORDED_TEXT,
  UNTYPED_WORDS,
  useOnceOnly,
  type once_attempt,
  type reread_result,
} from './onceOnly'

const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig
const noReply = () => new AxiosError('Network Error', 'ERR_NETWORK', config, {})
const answered = (status: number, message = 'Refused') =>
  new AxiosError(message, 'ERR_BAD_REQUEST', config, {}, { status, statusText: '', data: { message }, headers: {}, config })

/**
 * A server as the operation sees it: each send answers the next scripted
 * outcome ('ok', or an error to throw), and records it when told to; the
 * re-read finds what was recorded (unless it lags behind).
 */
function fakeServer(script: (Error | 'ok' | 'commit-then-cut')[], reads: (Error | 'look' | 'lagging')[] = []) {
  const sent: once_attempt[] = []
  const recorded: string[] = []
  return {
    sent,
    recorded,
    send: vi.fn(async (attempt: once_attempt) => {
      sent.push(attempt)
      const next = script.shift() ?? 'ok'
      if (next instanceof Error) throw next
      recorded.push(attempt.key)
      if (next === 'commit-then-cut') throw noReply()
      return `receipt-${recorded.length}`
    }),
    reread: vi.fn(async (attempt: once_attempt): Promise<reread_result<string>> => {
      const next = reads.shift() ?? 'look'
      if (next instanceof Error) throw next
      if (next === 'lagging') return { absent: true }
      return recorded.includes(attempt.key) ? { found: 'found-on-server' } : { absent: true }
    }),
  }
}

describe('one operation sent once whatever the network does', () => {
  it('takes a write found on the server after a lost reply as recorded, without sending it again', async () => {
    const once = useOnceOnly()
    const server = fakeServer(['commit-then-cut'])
    expect(await once.run({ fingerprint: { amount: 111 }, ...server })).toEqual({ kind: 'recorded', value: 'found-on-server', reread: true })
    expect(server.sent).toHaveLength(1)
    expect(once.notice.value).toBeNull()
  })

  it('says a lost write was not recorded, and sends it again under the same key and press time', async () => {
    const once = useOnceOnly()
    const server = fakeServer([noReply()])
    expect(await once.run({ fingerprint: { amount: 111 }, ...server })).toEqual({ kind: 'unsettled' })
    expect(once.notice.value?.text).toBe(NOT_RECORDED_TEXT)
    expect(await once.run({ fingerprint: { amount: 111 }, ...server })).toMatchObject({ kind: 'recorded', reread: false })
    // Looked for once more before the second send.
    expect(server.reread).toHaveBeenCalledTimes(2)
    expect(server.sent.map((a) => a.key)).toEqual([server.sent[0].key, server.sent[0].key])
    expect(server.sent[1].pressedAt).toBe(server.sent[0].pressedAt)
  })

  it('shows that it is checking while the re-read runs', async () => {
    const once = useOnceOnly()
    let release!: (value: reread_result<string>) => void
    const running = once.run<string>({
      fingerprint: 1,
      send: async () => Promise.reject(noReply()),
      reread: () => new Promise((resolve) => (release = resolve)),
    })
    await vi.waitFor(() => expect(once.notice.value).toEqual({ tone: 'info', text: CHECKING_TEXT, busy: true }))
    expect(once.busy.value).toBe(true)
    // A second press while it checks sends nothing.
    expect(await once.run({ fingerprint: 1, send: async () => 'twice', reread: async () => ({ absent: true }) })).toEqual({ kind: 'busy' })
    release({ absent: true })
    await running
    expect(once.busy.value).toBe(false)
  })

  it('sends nothing again while what the server holds cannot be read', async () => {
    const once = useOnceOnly()
    const server = fakeServer([noReply()], [noReply(), noReply(), 'look'])
    await once.run({ fingerprint: 'x', ...server })
    expect(once.notice.value?.text).toBe(CHECK_FAILED_TEXT)
    expect(await once.run({ fingerprint: 'x', ...server })).toEqual({ kind: 'unsettled' })
    expect(server.sent).toHaveLength(1)
    // Readable again: not there, so it is sent, under the same key.
    expect(await once.run({ fingerprint: 'x', ...server })).toMatchObject({ kind: 'recorded', reread: false })
    expect(new Set(server.sent.map((a) => a.key)).size).toBe(1)
  })

  it('reads a refusal that follows a lost reply instead of believing it', async () => {
    const once = useOnceOnly()
    // Recorded but the reply was cut, and the first look came too early to see it; the retry is refused as already done.
    const server = fakeServer(['commit-then-cut', answered(422, 'This payment has already been reversed.')], ['lagging', 'lagging'])
    expect(await once.run({ fingerprint: 'reverse 42', ...server })).toEqual({ kind: 'unsettled' })
    expect(await once.run({ fingerprint: 'reverse 42', ...server })).toEqual({ kind: 'recorded', value: 'found-on-server', reread: true })
  })

  it.each<[string, Error, boolean]>([
    ['a refusal starts a new operation (new key) on the next press', answered(422), false],
    ['a server fault keeps the key for the retry', answered(500, 'Server Error'), true],
  ])('%s', async (_case, failure, sameKey) => {
    const once = useOnceOnly()
    const server = fakeServer([failure])
    const first = await once.run({ fingerprint: 'same', ...server })
    expect(first).toEqual({ kind: 'failed', error: failure })
    expect(once.notice.value).toBeNull()
    await once.run({ fingerprint: 'same', ...server })
    expect(server.sent[1].key === server.sent[0].key).toBe(sameKey)
    expect(server.reread).not.toHaveBeenCalled()
  })

  describe('an operation that keeps its doubt (money a gateway may still see booked)', () => {
    it.each<[string, (Error | 'ok' | 'commit-then-cut')[], (Error | 'look' | 'lagging')[], number, boolean]>([
      ['a refused retry after a lost reply read as not recorded is read again, and keeps the key', [noReply(), answered(422)], ['lagging', 'lagging', 'lagging'], 3, true],
      ['a refused retry after a server fault is read before it is believed, then starts anew', [answered(500), answered(422)], ['lagging'], 1, false],
    ])('%s', async (_case, script, reads, looks, sameKey) => {
      const once = useOnceOnly()
      const server = fakeServer(script, reads)
      const op = { fingerprint: 'refund 7', keepsDoubt: true, ...server }
      await once.run(op)
      expect(await once.run(op)).toEqual({ kind: 'failed', error: expect.objectContaining({ response: expect.objectContaining({ status: 422 }) }) })
      expect(server.reread).toHaveBeenCalledTimes(looks)
      await once.run(op)
      expect(server.sent[2].key === server.sent[0].key).toBe(sameKey)
    })

    it('reads a refused retry even when no read could tell before', async () => {
      const once = useOnceOnly()
      const send = vi.fn(async (_attempt: once_attempt): Promise<string> => Promise.reject(noReply()))
      const reread = vi.fn(async (): Promise<reread_result<string>> => ({ unknown: 'Not known.' }))
      await once.run({ fingerprint: 'payout', keepsDoubt: true, send, reread })
      send.mockRejectedValueOnce(answered(422, 'Nothing left to pay.'))
      expect(await once.run({ fingerprint: 'payout', keepsDoubt: true, send, reread })).toEqual({ kind: 'unsettled' })
      expect([reread.mock.calls.length, once.notice.value?.text]).toEqual([2, 'Not known.'])
      const keys = send.mock.calls.map(([attempt]) => attempt.key)
      expect(keys).toEqual([keys[0], keys[0]])
    })
  })

  it('makes a new key when anything in the operation changed, and after it was recorded', async () => {
    const once = useOnceOnly()
    const server = fakeServer([answered(500), 'ok', 'ok'])
    await once.run({ fingerprint: { amount: 111 }, ...server })
    await once.run({ fingerprint: { amount: 112 }, ...server })
    await once.run({ fingerprint: { amount: 112 }, ...server })
    expect(new Set(server.sent.map((a) => a.key)).size).toBe(3)
  })

  it('says when nothing can tell, and the next press sends it again under the same key without looking', async () => {
    const once = useOnceOnly()
    const send = vi.fn(async (_attempt: once_attempt): Promise<string> => Promise.reject(noReply()))
    const reread = vi.fn(async (): Promise<reread_result<string>> => ({ unknown: 'Whether the payout was made is not known.' }))
    expect(await once.run({ fingerprint: 'payout', send, reread })).toEqual({ kind: 'unsettled' })
    expect(once.notice.value).toEqual({ tone: 'warning', text: 'Whether the payout was made is not known.', busy: false })
    send.mockResolvedValueOnce('paid')
    expect(await once.run({ fingerprint: 'payout', send, reread })).toEqual({ kind: 'recorded', value: 'paid', reread: false })
    expect(reread).toHaveBeenCalledOnce()
    const keys = send.mock.calls.map(([attempt]) => attempt.key)
    expect(keys).toEqual([keys[0], keys[0]])
  })

  it('passes on what the re-read cannot decide', async () => {
    const once = useOnceOnly()
    const result = await once.run({
      fingerprint: 1,
      send: async () => Promise.reject(noReply()),
      reread: async () => ({ undecided: 'The stock changed meanwhile.' }),
    })
    expect(result).toEqual({ kind: 'unsettled' })
    expect(once.notice.value).toEqual({ tone: 'danger', text: 'The stock changed meanwhile.', busy: false })
    once.reset()
    expect(once.notice.value).toBeNull()
  })
})

describe('what the notices say of an operation', () => {
  const own = { checking: 'Checking the dispatch of ST-1…', notRecorded: 'The dispatch of ST-1 was not recorded.', checkFailed: 'The dispatch of ST-1 is not known.' }

  it.each([
    ['not found on the server', 'look', own.notRecorded, NOT_RECORDED_TEXT],
    ['not readable', noReply(), own.checkFailed, CHECK_FAILED_TEXT],
  ] as const)('%s: its own words, and the shared ones again for the next operation that has none', async (_case, read, ownText, sharedText) => {
    const once = useOnceOnly()
    await once.run({ fingerprint: 'dispatch', words: own, ...fakeServer([noReply()], [read]) })
    expect(once.notice.value?.text).toBe(ownText)
    await once.run({ fingerprint: 'restock', ...fakeServer([noReply()], [read]) })
    expect(once.notice.value?.text).toBe(sharedText)
  })

  it('its own words while it is checked', async () => {
    const once = useOnceOnly()
    let release!: (value: reread_result<string>) => void
    const running = once.run<string>({ fingerprint: 1, words: own, send: async () => Promise.reject(noReply()), reread: () => new Promise((resolve) => (release = resolve)) })
    await vi.waitFor(() => expect(once.notice.value).toEqual({ tone: 'info', text: own.checking, busy: true }))
    release({ absent: true })
    await running
  })

  it('of an action the user typed nothing for, claims nothing typed was kept', async () => {
    const once = useOnceOnly()
    await once.run({ fingerprint: 'reverse 42', words: UNTYPED_WORDS, ...fakeServer([noReply()], [noReply()]) })
    expect(once.notice.value).toEqual({ tone: 'danger', text: CHECK_FAILED_UNTYPED_TEXT, busy: false })
    expect(once.notice.value?.text).toContain('it is not known whether this was recorded')
    expect(once.notice.value?.text).not.toContain('entered')
  })
})
