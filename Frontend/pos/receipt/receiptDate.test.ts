// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { formatReceiptDate } from './receiptDate'

// Tests run in Asia/Karachi (UTC+5, no daylight saving).
const FIXED_NOW = new Date('2026-03-14T04:05:00Z')
const now = () => FIXED_NOW

describe('formatReceiptDate', () => {
  it.each([
    ['an evening sale', '2026-12-05T16:07:00Z', 'Dec 5, 2026, 9:07 PM'],
    ['just after midnight in Karachi, still the day before in UTC', '2026-01-01T19:00:30Z', 'Jan 2, 2026, 12:00 AM'],
    ['noon', '2026-07-20T07:00:00.000Z', 'Jul 20, 2026, 12:00 PM'],
    ['a server time with an offset', '2026-11-30T23:59:00+05:00', 'Nov 30, 2026, 11:59 PM'],
    ['a Date', new Date('2026-02-28T05:45:00Z'), 'Feb 28, 2026, 10:45 AM'],
    ['milliseconds since the epoch', Date.parse('2026-05-01T00:00:00Z'), 'May 1, 2026, 5:00 AM'],
  ])('%s', (_case, value, expected) => {
    expect(formatReceiptDate(value, now)).toBe(expected)
  })

  it.each([
    ['missing', undefined],
    ['null', null],
    ['empty', ''],
    ['blank', '   '],
    ['not a date', 'yesterday'],
    ['an invalid Date', new Date('nope')],
    ['an object', { at: '2026-12-05' }],
  ])('a %s value prints the current time', (_case, value) => {
    expect(formatReceiptDate(value, now)).toBe('Mar 14, 2026, 9:05 AM')
  })

  it('uses plain spaces only, so any printer font can print it', () => {
    expect(formatReceiptDate('2026-12-05T16:07:00Z', now)).toMatch(/^[\x20-\x7e]+$/)
  })
})
