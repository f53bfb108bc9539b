// @vitest-environment node
import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from 'axios'
import { describe, expect, it } from 'vitest'
import { decimal } from '@/common/decimal'
import {
  ReadGap,
  accountOptionText,
  balanceUnread,
  readFailure,
  refundBlind,
  refundCheckFailed,
  refundFoundText,
  refundUndecided,
  returnCheckFailed,
  type read_failure,
} from './returnNotices'

const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig
const noReply = (code: string) => new AxiosError('failed', code, config, {})
const replied = (status: number) => new AxiosError('failed', 'ERR_BAD_RESPONSE', config, {}, { status, statusText: '', data: { message: 'Server Error' }, headers: {}, config })

describe('why a read failed', () => {
  it.each([
    ['no reply: the connection failed', noReply('ERR_NETWORK'), { why: 'the connection to the server failed', connection: true }],
    ['no reply in time', noReply('ECONNABORTED'), { why: 'the server did not answer in time', connection: false }],
    ['a timeout on the way', noReply('ETIMEDOUT'), { why: 'the server did not answer in time', connection: false }],
    ['a server fault', replied(500), { why: 'the server replied with error 500', connection: false }],
    ["a gateway's 502", replied(502), { why: 'the server replied with error 502', connection: false }],
    ['a refusal', replied(403), { why: 'the server replied with error 403', connection: false }],
    ['an answer without the figure', new ReadGap('the server listed Till without a balance'), { why: 'the server listed Till without a balance', connection: false }],
    ['a reply that held no list', new Error('The sales list could not be read.'), { why: "the server's reply could not be read", connection: false }],
  ])('%s', (_case, error, failure) => {
    expect(readFailure(error)).toEqual(failure)
  })

  const connection: read_failure = { why: 'the connection to the server failed', connection: true }
  const fault: read_failure = { why: 'the server replied with error 500', connection: false }
  it.each([
    ['the balance before a payout', (f: read_failure) => balanceUnread(85, 'Till', f)],
    ['the balance after a lost payout', (f: read_failure) => refundCheckFailed(85, 'Till', undefined, f)],
    ['the balance after a refused retry', (f: read_failure) => refundCheckFailed(85, 'Till', 'No refund left.', f)],
    ['the sale after a lost return', (f: read_failure) => returnCheckFailed(undefined, f)],
  ])('%s names the connection only when it failed, and says why', (_case, text) => {
    expect([text(connection).includes('connection'), text(fault).includes('connection')]).toEqual([true, false])
    expect(text(fault)).toContain('(the server replied with error 500)')
  })

  it('tells a refused retry from a lost reply', () => {
    expect(refundCheckFailed(85, 'Till', 'No refund left.', fault)).toMatch(/^The server refused to pay the refund of Rs\. 85 again \("No refund left\."\), and the balance of Till could not be read/)
    expect(refundCheckFailed(85, 'Till', undefined, fault)).toMatch(/^No reply came to the refund of Rs\. 85, and the balance of Till could not be read/)
  })
})

describe('the figures of a payout judged by its balance', () => {
  const figures = { amount: 400, account: 'Till', before: decimal('50235'), now: decimal('49835.004') }

  it('are shown exactly as read', () => {
    expect(refundUndecided(figures)).toContain('Rs. 50,235 before it was sent, Rs. 49,835.004 now.')
    expect(refundFoundText({ ...figures, now: decimal('49835.00') })).toContain('went from Rs. 50,235 to Rs. 49,835, lower by exactly the refund.')
  })

  it.each([
    ['no balance when it was sent', { kind: 'none' } as const, null, 'the server listed no balance for Till when it was sent, so whether the refund was recorded is not known.'],
    ['too large a balance', { kind: 'coarse', value: decimal(1e20) } as const, { kind: 'coarse', value: decimal(1e20) } as const, 'the balance of Till, Rs. 100,000,000,000,000,000,000, is too large a number for a change of Rs. 400 to show in it'],
    ['too large a balance read after', { kind: 'exact', value: decimal(5000) } as const, { kind: 'coarse', value: decimal(3e19) } as const, 'the balance of Till, Rs. 30,000,000,000,000,000,000, is too large'],
  ])('say plainly when nothing can tell: %s', (_case, before, now, said) => {
    const text = refundBlind({ amount: 400, account: 'Till', before, now })
    expect(text).toContain(said)
    expect(text).not.toMatch(/not recorded|unchanged/)
  })
})

describe('the account picker', () => {
  const till = (fields: Record<string, unknown>) => ({ id: 1, name: 'Till', type: 'cash', ...fields })

  it.each([
    ['the balance, exact', till({ balance: 49835.004 }), false, 'Till (CASH) — Balance: Rs. 49,835.004'],
    ['`current_balance` when the server lists only that', till({ current_balance: '1250.50' }), false, 'Till (CASH) — Balance: Rs. 1,250.5'],
    ['a null balance is not read, not Rs. 0', till({ balance: null }), false, 'Till (CASH) — balance not read'],
    ['no balance at all', till({}), true, 'Till (CASH) — balance not read'],
    ['a balance of 0 is one', till({ balance: 0, current_balance: 10 }), false, 'Till (CASH) — Balance: Rs. 0'],
    ['the last read balance when the read since failed', till({ balance: 50000 }), true, 'Till (CASH) — Balance: Rs. 50,000 (last read, not current)'],
  ])('shows %s', (_case, account, stale, text) => {
    expect(accountOptionText(account, stale)).toBe(text)
  })
})
