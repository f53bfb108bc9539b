// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { budgetBar } from './expenseText'
import {
  averagePerDay,
  budgetUtilization,
  categoryShares,
  inMonth,
  largestCategory,
  prepareExpenses,
  quotientText,
  remainingBudget,
  totalOf,
  totalOnDay,
} from './expenseFigures'
import { decimal } from '@/common/decimal'
import { localDayText } from '@/common/localDay'
import type { expense } from './expenseRecords'

let nextId = 1
const e = (date: string | null, amount: number | string, category = 'Rent', extra: Partial<expense> = {}): expense => ({ id: nextId++, date, amount, category, ...extra })

describe('the day and month figures', () => {
  // 00:30 on 1 March in Karachi is still 28 February in UTC.
  const justAfterMidnight = new Date(2026, 2, 1, 0, 30)
  const list = prepareExpenses([
    e('2026-03-01', 100.1),
    e('2026-03-01', 200.2),
    e('2026-02-28', 5000),
    e(null, 999, 'Rent', { created_at: '2026-03-01T00:10:00+05:00' }),
    e('2026-03-01T19:30:00Z', 7), // 00:30 on 2 March in Karachi
  ])

  it('count the local day and month, not the UTC date, and add exactly', () => {
    const today = localDayText(justAfterMidnight)
    expect(today).toBe('2026-03-01')
    expect(totalOnDay(list, today)).toBe(300.3)
    expect(totalOf(inMonth(list, today.slice(0, 7)))).toBe(307.3)
    expect(totalOf(inMonth(list, '2026-02'))).toBe(5000)
  })

  it('leave an expense without date out of every day and month, but not out of the category shares', () => {
    expect(categoryShares(list)[0]).toEqual({ name: 'Rent', amount: 6306.3, percentage: '100.0' })
  })

  it.each([
    [300.3, 1, '300.30'],
    [1000, 3, '333.33'],
    [2000, 3, '666.67'],
    [0, 14, '0.00'],
  ])('average %d over %d days as %s', (total, day, text) => {
    expect(averagePerDay(total, day)).toBe(text)
  })
})

describe('the budget', () => {
  it.each([
    [300000, 285000, '100.0', 0],
    [285000, 285000, '100.0', 0],
    [284999, 285000, '100.0', 1],
    [242250, 285000, '85.0', 42750],
    [242251, 285000, '85.0', 42749],
    [0.1 + 0.2, 285000, '0.0', 284999.7],
    [1000, 0, 0, 0],
  ])('with %d spent of %d is %j used and %d left', (spent, limit, used, left) => {
    expect(budgetUtilization(spent, limit)).toBe(used)
    expect(remainingBudget(limit, spent)).toBe(left)
  })

  it.each([
    ['85.0', false],
    ['85.1', true],
    ['100.0', true],
    [0, false],
  ])('bar at %j is red: %j', (utilization, danger) => {
    expect(budgetBar(utilization).danger).toBe(danger)
  })

  it('never draws a bar wider than the track', () => {
    expect(budgetBar('250').width).toBe('100%')
  })
})

describe('categories', () => {
  it('share the grand total with one decimal, largest first, exact at the half', () => {
    const shares = categoryShares(prepareExpenses([e('2026-03-02', 1, 'Tea'), e('2026-03-02', 15, 'Rent'), e('2026-03-02', '0.00', 'Fuel')]))
    // 1 / 16 = 6.25 % rounds up to 6.3; 15 / 16 = 93.75 % to 93.8.
    expect(shares).toEqual([
      { name: 'Rent', amount: 15, percentage: '93.8' },
      { name: 'Tea', amount: 1, percentage: '6.3' },
      { name: 'Fuel', amount: 0, percentage: '0.0' },
    ])
  })

  it('give the number 0 as the share while nothing was spent', () => {
    expect(categoryShares(prepareExpenses([e('2026-03-02', 0, 'Tea')]))).toEqual([{ name: 'Tea', amount: 0, percentage: 0 }])
  })

  it.each([
    ['equal sums: the first met wins', [['Tea', 50], ['Rent', 30], ['Rent', 20]], { name: 'Tea', amount: 50 }],
    ['a later larger sum takes the lead', [['Tea', 50], ['Rent', 30], ['Rent', 20.01]], { name: 'Rent', amount: 50.01 }],
    ['nothing above 0', [['Tea', 0]], { name: 'N/A', amount: 0 }],
    ['no expenses', [], { name: 'N/A', amount: 0 }],
  ] as const)('largest category: %s', (_case, rows, largest) => {
    expect(largestCategory(prepareExpenses(rows.map(([c, a]) => e('2026-03-02', a, c))))).toEqual(largest)
  })
})

describe('figures as text', () => {
  it.each([
    ['paisa', [0.1, 0.2, '1250.50'], 1250.8],
    ['a third decimal', [0.1, 0.2, '0.005'], 0.305],
    ['beyond the exact range of whole paisa', [9e13, 0.01], 90000000000000.01],
  ])('totals with %s exactly', (_case, amounts, total) => {
    expect(totalOf(prepareExpenses(amounts.map((amount) => e('2026-03-02', amount))))).toBe(total)
  })

  it('divides exactly, rounding halves up', () => {
    expect(quotientText(decimal(1), decimal(8), 2)).toBe('0.13')
    expect(quotientText(decimal(-1), decimal(8), 2)).toBe('-0.13')
    expect(() => quotientText(decimal(1), decimal(0), 2)).toThrow(RangeError)
  })
})
