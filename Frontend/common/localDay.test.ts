// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { addDays, addMonthsClamped, dayEnd, isDayText, localDayOf, localDayText, localMonthText, recordLocalDay } from './localDay'
import { ALL_DAYS, customRange, dayInRange, dayRange, monthRange, quarterRange, trailingDays, yearRange } from './localPeriod'

// Tests run in Asia/Karachi (UTC+5): at 00:30 local the UTC date is still yesterday.
describe('the local calendar day', () => {
  it.each([
    ['2026-12-01T00:30:00+05:00', '2026-12-01', '2026-12'],
    ['2026-11-30T23:59:59+05:00', '2026-11-30', '2026-11'],
    ['2026-12-31T19:30:00Z', '2027-01-01', '2027-01'],
  ])('%s is local day %s', (instant, day, month) => {
    expect(localDayText(new Date(instant))).toBe(day)
    expect(localMonthText(new Date(instant))).toBe(month)
  })

  it.each([
    ['2026-12-14', '2026-12-14'],
    ['2026-12-14T21:30:00Z', '2026-12-15'],
    ['2026-12-13T19:30:00.000Z', '2026-12-14'],
    [Date.parse('2026-12-14T00:30:00+05:00'), '2026-12-14'],
    ['2026-02-30', null],
    ['not a date', null],
    ['', null],
    [null, null],
  ])('localDayOf(%s) is %s', (value, day) => {
    expect(localDayOf(value)).toBe(day)
  })

  it('takes a record day from its instant first, the date-only text otherwise', () => {
    expect(recordLocalDay({ date: '2026-12-13', created_at: '2026-12-13T21:30:00Z' })).toBe('2026-12-14')
    expect(recordLocalDay({ date: '2026-12-13' })).toBe('2026-12-13')
    expect(recordLocalDay({})).toBeNull()
  })

  it('validates day texts', () => {
    expect(isDayText('2028-02-29')).toBe(true)
    expect(isDayText('2027-02-29')).toBe(false)
    expect(isDayText('2026-1-5')).toBe(false)
  })

  it('steps days across month and year ends, and ends a day at its last millisecond', () => {
    expect(addDays('2026-12-31', 1)).toBe('2027-01-01')
    expect(addDays('2026-03-01', -1)).toBe('2026-02-28')
    expect(dayEnd('2026-12-14')!.toISOString()).toBe('2026-12-14T18:59:59.999Z')
  })

  it.each([
    ['2026-01-31', 1, '2026-02-28'],
    ['2028-01-31', 1, '2028-02-29'],
    ['2026-01-31', 2, '2026-03-31'],
    ['2026-05-15', -5, '2025-12-15'],
    ['2028-02-29', 12, '2029-02-28'],
  ])('%s plus %i months is %s', (day, months, expected) => {
    expect(addMonthsClamped(day, months)).toBe(expected)
  })
})

describe('periods as local day ranges', () => {
  const today = '2026-01-14'
  it.each([
    ['today', dayRange(today), '2026-01-14', '2026-01-14'],
    ['yesterday', dayRange(today, -1), '2026-01-13', '2026-01-13'],
    ['previous 3 days', trailingDays(today, 3), '2026-01-12', '2026-01-14'],
    ['previous 7 days', trailingDays(today, 7), '2026-01-08', '2026-01-14'],
    ['this month', monthRange(today), '2026-01-01', '2026-01-31'],
    ['last month in January', monthRange(today, -1), '2025-12-01', '2025-12-31'],
    ['this quarter', quarterRange('2026-05-20'), '2026-04-01', '2026-06-30'],
    ['this year', yearRange(today), '2026-01-01', '2026-12-31'],
  ])('%s', (_name, range, from, to) => {
    expect(range).toEqual({ from, to })
  })

  it('keeps bounds inclusive, drops undated records from bounded ranges only', () => {
    const range = trailingDays(today, 3)
    expect(dayInRange('2026-01-12', range)).toBe(true)
    expect(dayInRange('2026-01-11', range)).toBe(false)
    expect(dayInRange('2026-01-15', range)).toBe(false)
    expect(dayInRange(null, range)).toBe(false)
    expect(dayInRange(null, ALL_DAYS)).toBe(true)
  })

  it('reads a typed range with open sides', () => {
    expect(customRange('', '2026-01-10')).toEqual({ from: null, to: '2026-01-10' })
    expect(dayInRange('2025-01-01', customRange('', '2026-01-10'))).toBe(true)
    expect(dayInRange('2026-01-05', customRange('2026-01-10', '2026-01-01'))).toBe(false)
    expect(customRange('junk', undefined)).toEqual(ALL_DAYS)
  })
})
