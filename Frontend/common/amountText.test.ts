import { describe, expect, it } from 'vitest'
import {
  clockTime,
  dayMonthYear,
  exactPkr,
  figureCount,
  figurePkr,
  groupedAmount,
  groupedMoney,
  groupedPkr,
  groupedRs,
  localDate,
  localDateTime,
  localeAmount,
  localePkr,
  localeRs,
  localMoment,
  localClock,
  localClockSeconds,
  localDay,
  localShortDate,
  monthDayYear,
  monthDayYearClock,
  monthYear,
  pkDayMonthYear,
  rsMinTwoDecimals,
  rupees,
  usAmount,
  usMoney,
  usPkr,
  usQuantity,
  wholePkr,
} from './amountText'
import { sum } from './decimal'

describe('en-US figures', () => {
  it.each([
    [1234.5, '1,234.50'],
    [0.1 + 0.2, '0.30'],
    [1234567.005, '1,234,567.01'],
    ['99.999', '100.00'],
    [-1500.4, '-1,500.40'],
    [-0.001, '0.00'],
    [null, '0.00'],
    ['abc', '–'],
    [NaN, '–'],
  ])('amount %j reads %j', (value, text) => {
    expect(usAmount(value)).toBe(text)
  })

  it.each([
    [2.5, '2.5'],
    ['2.500', '2.5'],
    [1200, '1,200'],
    [0.1 + 0.2, '0.3'],
    [0.1255, '0.126'],
    [12345.0004, '12,345'],
    [0, '0'],
    [undefined, '0'],
  ])('quantity %j reads %j', (value, text) => {
    expect(usQuantity(value)).toBe(text)
  })
})

describe('groupedMoney', () => {
  it.each([
    [1250, '1,250.00'],
    [3407.995, '3,408.00'],
    [0.005, '0.01'],
    [-0.5, '-0.50'],
    [-0.004, '0.00'],
    [12500000.1, '12,500,000.10'],
  ])('%s prints %s', (value, text) => {
    expect(groupedMoney(value)).toBe(text)
  })

  it('prints an exact sum without binary residue', () => {
    expect(groupedMoney(sum([989.81, 331.59, 123.6]))).toBe('1,445.00')
    expect(groupedMoney(sum([0.1, 0.2]))).toBe('0.30')
  })
})

describe('rupees as the counter shows them', () => {
  // Formatted once per value and then kept: every call, first or later, must read the same.
  const cases: [unknown, string][] = [
    [1250, '1,250'],
    [399.5, '399.5'],
    ['1234.565', '1,234.57'],
    [0.1 + 0.2, '0.3'],
    [-1500.4, '-1,500.4'],
    [0, '0'],
    [-0, '0'],
    [-0.001, '0'],
    [-0.005, '-0.01'],
  ]
  it.each(cases)('%s reads %s on its first and later calls', (value, text) => {
    expect([rupees(value), rupees(value), rupees(value)]).toEqual([text, text, text])
  })

  it('keeps reading right past the number of texts it keeps', () => {
    const values = Array.from({ length: 12_000 }, (_, i) => i * 7 + 0.25)
    const expected = values.map((v) => new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 }).format(v))
    expect(values.map(rupees)).toEqual(expected)
    expect(values.map(rupees)).toEqual(expected)
  })
})

// The values a server sends or leaves out, for the tables below: each variant keeps the text its screens show.
describe('figures with the web view\'s grouping, "–" when missing (dashboard and reports)', () => {
  it.each([
    // value, figurePkr, figurePkr with two decimals, wholePkr, figureCount
    [0, 'PKR 0', 'PKR 0.00', 'PKR 0', '0'],
    [-0, 'PKR 0', 'PKR 0.00', 'PKR 0', '0'],
    [-0.5, 'PKR -0.5', 'PKR -0.50', 'PKR -1', '-0.5'],
    [0.005, 'PKR 0.005', 'PKR 0.005', 'PKR 0', '0.005'],
    [-0.004, 'PKR -0.004', 'PKR -0.004', 'PKR 0', '-0.004'],
    [-0.0004, 'PKR 0', 'PKR 0.00', 'PKR 0', '0'],
    [99.995, 'PKR 99.995', 'PKR 99.995', 'PKR 100', '99.995'],
    [0.1 + 0.2, 'PKR 0.3', 'PKR 0.30', 'PKR 0', '0.3'],
    [-1234.5, 'PKR -1,234.5', 'PKR -1,234.50', 'PKR -1,235', '-1,234.5'],
    [123456789012.345, 'PKR 123,456,789,012.345', 'PKR 123,456,789,012.345', 'PKR 123,456,789,012', '123,456,789,012.345'],
    [1e21, 'PKR 1,000,000,000,000,000,000,000', 'PKR 1,000,000,000,000,000,000,000.00', 'PKR 1,000,000,000,000,000,000,000', '1,000,000,000,000,000,000,000'],
    ['12.50', 'PKR 12.5', 'PKR 12.50', 'PKR 13', '12.5'],
    ['1e3', 'PKR 1,000', 'PKR 1,000.00', 'PKR 1,000', '1,000'],
    [' 45 ', 'PKR 45', 'PKR 45.00', 'PKR 45', '45'],
    [NaN, '–', '–', '–', '–'],
    [Infinity, '–', '–', '–', '–'],
    [-Infinity, '–', '–', '–', '–'],
    [undefined, '–', '–', '–', '–'],
    [null, '–', '–', '–', '–'],
    ['', '–', '–', '–', '–'],
    ['1,250', '–', '–', '–', '–'],
    ['abc', '–', '–', '–', '–'],
  ])('%j reads %s, %s, %s and %s', (value, pkr, pkr2, whole, count) => {
    expect([figurePkr(value), figurePkr(value, true), wholePkr(value), figureCount(value)]).toEqual([pkr, pkr2, whole, count])
  })
})

describe('amounts with the web view\'s grouping to the paisa, 0 when not given (customers, suppliers)', () => {
  it.each([
    [0, '0'],
    [-0, '0'],
    [-0.5, '-0.5'],
    [0.005, '0.01'],
    [-0.005, '-0.01'],
    [-0.004, '0'],
    [1.005, '1.01'],
    [99.995, '100'],
    [0.1 + 0.2, '0.3'],
    [-1234.5, '-1,234.5'],
    [123456789012.345, '123,456,789,012.35'],
    [1e21, '1,000,000,000,000,000,000,000'],
    ['12.50', '12.5'],
    ['1e3', '1,000'],
    [' 45 ', '45'],
    [undefined, '0'],
    [null, '0'],
    ['', '0'],
  ])('%j reads %s', (value, text) => {
    expect([localeAmount(value), localePkr(value), localeRs(value)]).toEqual([text, `PKR ${text}`, `Rs ${text}`])
  })

  it.each([NaN, Infinity, '1,250', 'abc'])('%j, given but no number, reads "–" without a currency', (value) => {
    expect([localeAmount(value), localePkr(value), localeRs(value)]).toEqual(['–', '–', '–'])
  })
})

describe('exact rupees, whole without decimals and others with two (expenses)', () => {
  it.each([
    [18500, 'PKR 18,500'],
    [650.5, 'PKR 650.50'],
    ['1234567.125', 'PKR 1,234,567.13'],
    [0.1 + 0.2, 'PKR 0.30'],
    ['abc', '–'],
    [null, 'PKR 0'],
  ])('%j is written %s', (value, text) => {
    expect(exactPkr(value)).toBe(text)
  })

  it.each([
    [0, 'PKR 0'],
    [-0, 'PKR 0'],
    [-0.5, 'PKR -0.50'],
    [0.005, 'PKR 0.01'],
    [-0.005, 'PKR -0.01'],
    [-0.004, 'PKR 0'],
    [99.995, 'PKR 100'],
    [123456789012.345, 'PKR 123,456,789,012.35'],
    [1e21, 'PKR 1,000,000,000,000,000,000,000'],
    ['12.50', 'PKR 12.50'],
    ['1e3', 'PKR 1,000'],
    [' 45 ', 'PKR 45'],
    [NaN, '–'],
    [Infinity, '–'],
    [undefined, 'PKR 0'],
    ['', 'PKR 0'],
    ['1,250', '–'],
    [{ units: 1234565n, scale: 3 }, 'PKR 1,234.57'],
    [{ units: -4n, scale: 3 }, 'PKR 0'],
  ])('edge %s is written %s', (value, text) => {
    expect(exactPkr(value)).toBe(text)
  })
})

describe('exact amounts with en-US grouping and two decimals (purchasing, reorder)', () => {
  it.each([
    [0, '0.00'],
    [-0, '0.00'],
    [-0.5, '-0.50'],
    [0.005, '0.01'],
    [-0.005, '-0.01'],
    [-0.004, '0.00'],
    [1.005, '1.01'],
    [99.995, '100.00'],
    [0.1 + 0.2, '0.30'],
    [-1234.5, '-1,234.50'],
    [123456789012.345, '123,456,789,012.35'],
    [1e21, '1,000,000,000,000,000,000,000.00'],
    [{ units: 1234565n, scale: 3 }, '1,234.57'],
    [{ units: -4n, scale: 3 }, '0.00'],
  ])('%s reads %s', (value, text) => {
    expect(usMoney(value)).toBe(text)
    if (typeof value === 'number') expect([usAmount(value), usPkr(value)]).toEqual([text, `PKR ${text}`])
  })

  it.each([
    [1234.5, 'PKR 1,234.50'],
    ['98765.125', 'PKR 98,765.13'],
    [0.1 + 0.2, 'PKR 0.30'],
    [null, 'PKR 0.00'],
  ])('with PKR %j reads %j', (value, text) => {
    expect(usPkr(value)).toBe(text)
  })

  it.each([
    [2.5, '2.5'],
    ['12.000', '12'],
    [1500.1255, '1,500.126'],
  ])('quantity %j reads %j', (value, text) => {
    expect(usQuantity(value)).toBe(text)
  })

  it('writes a number that is none as not available', () => {
    expect([usMoney(NaN), usAmount(NaN), usPkr(NaN), usPkr(Infinity)]).toEqual(['–', '–', '–', '–'])
  })

  it('writes the exact decimal it is given', () => {
    expect(groupedPkr({ units: 1234125n, scale: 3 })).toBe('PKR 1,234.125')
    expect(groupedPkr(12500)).toBe('PKR 12,500')
    expect(groupedRs(49835.004)).toBe('Rs. 49,835.004')
    expect(groupedRs({ units: 100000000000000000000n, scale: 0 })).toBe('Rs. 100,000,000,000,000,000,000')
  })
})

describe('the drawer\'s figures: en-PK grouping, at least two decimals', () => {
  it.each([
    [0, 'Rs. 0.00'],
    [1250, 'Rs. 1,250.00'],
    [125000.5, 'Rs. 125,000.50'],
    [99.125, 'Rs. 99.125'], // at least two decimals, never fewer than the figure has
  ])('%j → %s', (value, text) => {
    expect(rsMinTwoDecimals(value)).toBe(text)
  })

  it.each([
    [-0, 'Rs. 0.00'],
    [-0.0004, 'Rs. 0.00'],
    [-0.5, 'Rs. -0.50'],
    [-0.004, 'Rs. -0.004'],
    [0.1 + 0.2, 'Rs. 0.30'],
    [123456789012.345, 'Rs. 123,456,789,012.345'],
    [1e21, 'Rs. 1,000,000,000,000,000,000,000.00'],
    ['12.50', 'Rs. 12.50'],
    ['1e3', 'Rs. 1,000.00'],
    [undefined, 'Rs. 0.00'],
    [null, 'Rs. 0.00'],
    ['', 'Rs. 0.00'],
    [NaN, '–'],
    ['abc', '–'],
    [Infinity, '–'],
    [-Infinity, '–'],
  ])('edge %j → %s', (value, text) => {
    expect(rsMinTwoDecimals(value)).toBe(text)
  })
})

// Every money text, whatever its form: a given figure that is no finite number reads "–", and zero has no sign.
describe('every money variant', () => {
  const variants: [string, (value: never) => string][] = [
    ['rupees', rupees],
    ['usAmount', usAmount],
    ['usPkr', usPkr],
    ['usMoney', usMoney],
    ['usQuantity', usQuantity],
    ['groupedMoney', groupedMoney],
    ['groupedAmount', groupedAmount],
    ['groupedPkr', groupedPkr],
    ['groupedRs', groupedRs],
    ['exactPkr', exactPkr],
    ['rsMinTwoDecimals', rsMinTwoDecimals],
    ['localeAmount', localeAmount],
    ['localePkr', localePkr],
    ['localeRs', localeRs],
    ['figurePkr', figurePkr],
    ['figurePkr with two decimals', (value) => figurePkr(value, true)],
    ['wholePkr', wholePkr],
    ['figureCount', figureCount],
  ]
  const numbersOnly = new Set(['usMoney', 'groupedMoney', 'groupedAmount', 'groupedPkr', 'groupedRs'])

  it.each(variants)('%s writes NaN and the infinities as "–"', (name, write) => {
    const values: unknown[] = numbersOnly.has(name) ? [NaN, Infinity, -Infinity] : [NaN, Infinity, -Infinity, 'Infinity', '-1e999', 'NaN']
    expect(values.map((value) => write(value as never))).toEqual(values.map(() => '–'))
  })

  it.each(variants)('%s writes minus zero as zero, and a minus sign only before a digit that is not zero', (_name, write) => {
    expect(write(-0 as never)).toBe(write(0 as never))
    for (const value of [-0, -0.0000001, '-0.00', -0.0004, -0.004, -0.4]) {
      const text = write(value as never)
      if (/[-\u2212]/.test(text)) expect(text).toMatch(/[1-9]/)
    }
  })
})

describe('dates', () => {
  const spaced = (text: string) => text.replace(/[\u202f\u00a0]/g, ' ')

  // Karachi is 5 hours ahead of UTC: a timestamp late in the UTC day is the next local day.
  it.each([
    ['2026-03-05', '3/5/2026', '3/5/2026'],
    ['2026-03-05T23:30:00Z', '3/6/2026', '3/6/2026'],
    ['later', 'N/A', 'later'],
    ['12.50', 'N/A', '12.50'],
    ['', 'N/A', 'N/A'],
    [null, 'N/A', 'N/A'],
    [undefined, 'N/A', 'N/A'],
  ])('local date of %j reads %s (customers) and %s (staff)', (value, customers, staff) => {
    expect([localDate(value, 'N/A'), localDate(value)]).toEqual([customers, staff])
  })

  it.each([
    ['2026-03-05', '2026-03-05'],
    ['2026-03-05T10:00:00Z', 'Mar 5, 2026, 3:00 PM'],
    ['2026-03-05 10:00:00', 'Mar 5, 2026, 10:00 AM'],
    ['later', 'later'],
    ['', '–'],
    [null, '–'],
    [undefined, '–'],
  ])('the moment %j reads %s', (value, text) => {
    expect(localMoment(value)).toBe(text)
  })

  it.each([
    ['2026-03-05T10:00:00Z', '3/5/2026, 3:00:00 PM'],
    ['later', 'later'],
    ['', 'missing'],
    [null, 'missing'],
  ])('date and time of %j read %s', (value, text) => {
    expect(localDateTime(value, 'missing')).toBe(text)
  })

  it('writes a day in each fixed form', () => {
    const day = new Date(2026, 8, 5, 21, 7)
    // Some ICU versions put a narrow no-break space before AM/PM: the tables read it as a space.
    expect([dayMonthYear(day), pkDayMonthYear(day), monthDayYear(day), monthYear(day), clockTime(day), monthDayYearClock(day)].map(spaced)).toEqual([
      '5 Sept 2026',
      '5 Sept 2026',
      'Sep 05, 2026',
      'Sep 2026',
      '9:07 PM',
      'Sep 5, 2026, 9:07 PM',
    ])
  })

  it.each([
    new Date(2026, 0, 1, 0, 0, 0),
    new Date(2026, 8, 5, 21, 7, 3),
    new Date(2026, 11, 31, 12, 30, 59),
    new Date(Number.NaN),
  ])('writes %s as the Date methods of the web view do', (moment) => {
    expect(localDay(moment)).toBe(moment.toLocaleDateString())
    expect(localShortDate(moment)).toBe(moment.toLocaleDateString(undefined, { month: 'short', day: 'numeric', year: 'numeric' }))
    expect(localClock(moment)).toBe(moment.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }))
    expect(localClockSeconds(moment)).toBe(moment.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', second: '2-digit' }))
    if (!Number.isNaN(moment.getTime())) expect(localDateTime(moment.toISOString(), '')).toBe(moment.toLocaleString())
  })

  it('writes a day and a time the web view\'s way', () => {
    const day = new Date(2026, 8, 5, 21, 7, 3)
    expect([localDay(day), localShortDate(day), localClock(day), localClockSeconds(day)].map(spaced)).toEqual([
      '9/5/2026',
      'Sep 5, 2026',
      '09:07 PM',
      '09:07:03 PM',
    ])
  })
})
