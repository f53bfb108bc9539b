// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { compareMetric, inRange, resolvePeriodRange } from './periods'
import { at } from './sandbox.testkit'
import { localDateText } from './localTime'

/** A range as four local "YYYY-MM-DD HH:MM:SS" texts. */
function texts(preset: string, now: Date, from?: string, to?: string): string[] {
  const r = resolvePeriodRange(preset, from, to, now)
  const show = (d: Date) => `${localDateText(d)} ${d.toTimeString().slice(0, 8)}`
  return [show(r.startDate), show(r.endDate), show(r.prevStartDate), show(r.prevEndDate)]
}

describe('period presets', () => {
  // Wednesday 15 July 2026, 14:20 in Karachi.
  const now = at(2026, 7, 15, 14, 20)
  it.each([
    ['today', '2026-07-15', '2026-07-15', '2026-07-14', '2026-07-14'],
    ['yesterday', '2026-07-14', '2026-07-14', '2026-07-13', '2026-07-13'],
    ['last_7_days', '2026-07-09', '2026-07-15', '2026-07-02', '2026-07-08'],
    ['this_week', '2026-07-09', '2026-07-15', '2026-07-02', '2026-07-08'],
    ['this_quarter', '2026-07-01', '2026-07-15', '2026-04-01', '2026-06-30'],
    ['last_30_days', '2026-06-16', '2026-07-15', '2026-05-17', '2026-06-15'],
    ['last_month', '2026-06-01', '2026-06-30', '2026-05-01', '2026-05-31'],
    ['previous_month', '2026-06-01', '2026-06-30', '2026-05-01', '2026-05-31'],
    ['last_3_months', '2026-05-01', '2026-07-15', '2026-02-01', '2026-04-30'],
    ['last_6_months', '2026-02-01', '2026-07-15', '2025-08-01', '2026-01-31'],
    ['this_year', '2026-01-01', '2026-07-15', '2025-01-01', '2025-07-15'],
    ['last_year', '2025-01-01', '2025-12-31', '2024-01-01', '2024-12-31'],
    ['all', '1970-01-01', '2026-07-15', '1970-01-01', '2026-07-15'],
    ['all_time', '1970-01-01', '2026-07-15', '1970-01-01', '2026-07-15'],
    ['this_month', '2026-07-01', '2026-07-15', '2026-06-01', '2026-06-30'],
    ['no_such_preset', '2026-07-01', '2026-07-15', '2026-06-01', '2026-06-30'],
  ])('%s runs from %s to %s after %s to %s', (preset, start, end, prevStart, prevEnd) => {
    expect(texts(preset, now)).toEqual([`${start} 00:00:00`, `${end} 23:59:59`, `${prevStart} 00:00:00`, `${prevEnd} 23:59:59`])
  })

  it('crosses month and year ends', () => {
    expect(texts('last_7_days', at(2027, 3, 3))).toEqual(['2027-02-25 00:00:00', '2027-03-03 23:59:59', '2027-02-18 00:00:00', '2027-02-24 23:59:59'])
    expect(texts('last_3_months', at(2027, 2, 10)).slice(0, 1)).toEqual(['2026-12-01 00:00:00'])
    expect(texts('this_year', at(2028, 2, 29))[3]).toBe('2027-03-01 23:59:59')
    expect(texts('this_quarter', at(2027, 2, 10))).toEqual(['2027-01-01 00:00:00', '2027-02-10 23:59:59', '2026-10-01 00:00:00', '2026-12-31 23:59:59'])
  })

  it('measures a custom range and the equally long range before it', () => {
    expect(texts('custom', now, '2026-03-01', '2026-03-10')).toEqual(['2026-03-01 00:00:00', '2026-03-10 23:59:59', '2026-02-19 00:00:00', '2026-02-28 23:59:59'])
    expect(texts('custom', now, '2026-03-01')).toEqual(texts('this_month', now))
  })

  it.each(['2026-02-30', '2026-13-01', 'yesterday', '01/03/2026'])('refuses the custom date %j with a clear message', (bad) => {
    expect(() => resolvePeriodRange('custom', bad, '2026-03-10', now)).toThrow(/Invalid custom date .*YYYY-MM-DD/)
    expect(() => resolvePeriodRange('custom', '2026-03-01', bad, now)).toThrow(expect.objectContaining({ status: 400 }))
  })

  it('ends a range at 23:59:59.000, so a record at 23:59:59.500 lies outside', () => {
    const { startDate, endDate } = resolvePeriodRange('today', null, null, now)
    const keep = inRange(startDate, endDate)
    const stamped = (ms: number) => ({ created_at: new Date(at(2026, 7, 15, 23, 59).getTime() + ms).toISOString() })
    expect([keep(stamped(59_000)), keep(stamped(59_500))]).toEqual([true, false])
    expect([keep({ created_at: at(2026, 7, 15).toISOString() }), keep({ created_at: new Date(at(2026, 7, 15).getTime() - 1).toISOString() })]).toEqual([true, false])
    // Other forms of a moment are read as dates: an offset time, a calendar day.
    expect([keep({ created_at: '2026-07-15T23:30:00+05:00' }), keep({ date: '2026-07-15' }), keep({ date: '2026-07-16' })]).toEqual([true, true, false])
  })
})

describe('compareMetric', () => {
  it.each([
    [1500, 1000, { current: 1500, previous: 1000, change_percentage: 50, state: 'increase' }],
    [800, 1000, { current: 800, previous: 1000, change_percentage: -20, state: 'decrease' }],
    [500, 0, { current: 500, previous: 0, change_percentage: null, state: 'new' }],
    [0, 0, { current: 0, previous: 0, change_percentage: 0, state: 'neutral' }],
    [1000.004, 1000, { current: 1000, previous: 1000, change_percentage: 0, state: 'neutral' }],
    [1001, 3000, { current: 1001, previous: 3000, change_percentage: -66.6, state: 'decrease' }],
    [undefined, 250.005, { current: 0, previous: 250.01, change_percentage: -100, state: 'decrease' }],
  ])('compares %j with %j', (current, previous, expected) => {
    const result = compareMetric(current, previous)
    expect(result).toEqual(expected)
    expect(Object.keys(result)).toEqual(['current', 'previous', 'change_percentage', 'state'])
  })
})
