// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { nextDueDate } from './recurringSchedule'

const TODAY = '2026-12-14'

describe('the next due date of a paid recurring expense', () => {
  it.each([
    ['Weekly', '2026-12-28', '2027-01-04'],
    ['Weekly', '2028-02-26', '2028-03-04'],
    ['Monthly', '2026-01-15', '2026-02-15'],
    ['Monthly', '2026-01-31', '2026-02-28'],
    ['Monthly', '2028-01-31', '2028-02-29'],
    ['Monthly', '2026-02-28', '2026-03-31'],
    ['Monthly', '2026-03-31', '2026-04-30'],
    ['Monthly', '2026-04-30', '2026-05-31'],
    ['Monthly', '2026-12-31', '2027-01-31'],
    ['monthly', '2026-11-15', '2026-12-15'],
    ['Yearly', '2028-02-29', '2029-02-28'],
    ['Yearly', '2029-02-28', '2030-02-28'],
    ['Yearly', '2031-02-28', '2032-02-29'],
    ['Yearly', '2026-07-10', '2027-07-10'],
    ['Quarterly', '2026-01-31', '2026-03-02'],
    [null, '2026-12-14', '2027-01-13'],
  ])('%s from %s is %s', (frequency, due, next) => {
    expect(nextDueDate(due, frequency, TODAY)).toBe(next)
  })

  it('counts from today when the stored date names no day', () => {
    expect(nextDueDate('2026-02-30', 'Weekly', TODAY)).toBe('2026-12-21')
    expect(nextDueDate(null, 'Monthly', TODAY)).toBe('2027-01-14')
  })

  it('keeps a month-end schedule on month ends through a year', () => {
    let due = '2026-01-31'
    const seen: string[] = []
    for (let i = 0; i < 4; i++) seen.push((due = nextDueDate(due, 'Monthly', TODAY)))
    expect(seen).toEqual(['2026-02-28', '2026-03-31', '2026-04-30', '2026-05-31'])
  })
})
