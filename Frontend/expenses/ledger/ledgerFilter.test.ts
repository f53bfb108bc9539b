// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { localDayText } from '@/common/localDay'
import { prepareExpenses } from '../expenseFigures'
import type { expense } from '../expenseRecords'
import { emptyLedgerFilter, filterLedger, isFiltered, periodOptions, prepareLedgerSearch, periodRange, type ledger_filter, type ledger_period } from './ledgerFilter'

describe('period presets', () => {
  // Each case is the local day the clock shows; 00:30 on the 1st is still the last day of the month before in UTC.
  it.each<[string, Date, ledger_period, string | null, string | null]>([
    ['00:30 on 1 March, this month', new Date(2026, 2, 1, 0, 30), 'this_month', '2026-03-01', '2026-03-31'],
    ['00:30 on 1 March, last month', new Date(2026, 2, 1, 0, 30), 'last_month', '2026-02-01', '2026-02-28'],
    ['00:30 on 1 March, yesterday', new Date(2026, 2, 1, 0, 30), 'yesterday', '2026-02-28', '2026-02-28'],
    ['00:30 on 1 March, today', new Date(2026, 2, 1, 0, 30), 'today', '2026-03-01', '2026-03-01'],
    ['January, last month', new Date(2027, 0, 10, 12), 'last_month', '2026-12-01', '2026-12-31'],
    ['a Wednesday, this week', new Date(2026, 11, 16, 9), 'this_week', '2026-12-10', '2026-12-16'],
    ['a Thursday, this week', new Date(2026, 11, 17, 9), 'this_week', '2026-12-11', '2026-12-17'],
    ['00:30 on 1 January, this year', new Date(2027, 0, 1, 0, 30), 'this_year', '2027-01-01', '2027-12-31'],
    ['00:30 on 1 January, last month', new Date(2027, 0, 1, 0, 30), 'last_month', '2026-12-01', '2026-12-31'],
    ['1 April, this quarter', new Date(2026, 3, 1, 0, 30), 'this_quarter', '2026-04-01', '2026-06-30'],
    ['31 March, this quarter', new Date(2026, 2, 31, 23, 59), 'this_quarter', '2026-01-01', '2026-03-31'],
    ['all time', new Date(2026, 2, 1), 'all', null, null],
  ])('%s', (_case, clock, period, from, to) => {
    expect(periodRange(period, localDayText(clock))).toEqual({ from, to })
  })

  it('label this year with the local year, which at 00:30 on 1 January UTC has not reached', () => {
    const today = localDayText(new Date(2027, 0, 1, 0, 30))
    expect(periodOptions(today).find((o) => o.value === 'this_year')!.label).toBe('This Year (2027)')
  })
})

describe('the ledger filter', () => {
  const rows: expense[] = [
    { id: 1, date: '2026-03-01', description: 'K-Electric bill', reference: 'REC-88', category: 'Utilities', method: 'BANK', amount: 100 },
    { id: 2, date: '2026-02-28', description: 'Tea', reference: '', category: 'Tea', method: 'Cash', amount: 20 },
    { id: 3, date: null, created_at: '2026-02-28T19:30:00Z', description: 'Milk', category: 'Tea', method: 'bank', amount: 5 },
    { id: 4, date: 'soon', description: 'Undated', category: 'Tea', amount: 1 },
    { id: 5, date: '2026-03-15', description: 'Rent', reference: 'rent-mar', category: 'Rent', method: 'Online', amount: 900 },
  ]
  const entries = prepareExpenses(rows)
  const today = '2026-03-20'
  const ids = (filter: Partial<ledger_filter>) => filterLedger(entries, { ...emptyLedgerFilter(), ...filter }, today).map((e) => e.record.id)

  it.each<[string, Partial<ledger_filter>, number[]]>([
    ['no filter', {}, [1, 2, 3, 4, 5]],
    ['search in the description, any capitals', { search: '  ELECTRIC ' }, [1]],
    ['search in the reference', { search: 'rent-' }, [5]],
    ['category', { category: 'Tea' }, [2, 3, 4]],
    ['"Bank Transfer" matches Bank in any capitals; no method never passes', { method: 'Bank' }, [1, 3]],
    // Expense 3 has no date: its creation at 00:30 local on 1 March counts; expense 4 names no day and always passes.
    ['this month from its first local moment', { period: 'this_month' }, [1, 3, 4, 5]],
    ['last month', { period: 'last_month' }, [2, 4]],
    ['custom range with only a from-date', { period: 'custom', from: '2026-03-02' }, [4, 5]],
    ['custom range with only a to-date', { period: 'custom', to: '2026-02-28' }, [2, 4]],
    ['custom range with both dates empty', { period: 'custom' }, [1, 2, 3, 4, 5]],
    ['every filter at once', { search: 'tea', category: 'Tea', method: 'cash', period: 'last_month' }, [2]],
  ])('%s', (_case, filter, expected) => {
    expect(ids(filter)).toEqual(expected)
  })

  it('counts as filtered while any value differs from its start', () => {
    expect(isFiltered(emptyLedgerFilter())).toBe(false)
    expect(isFiltered({ ...emptyLedgerFilter(), period: 'today' })).toBe(true)
    expect(isFiltered({ ...emptyLedgerFilter(), to: '2026-03-01' })).toBe(true)
  })
})

describe('the search over a long ledger', () => {
  // Long enough to be searched through one string of every expense's texts.
  const rows: expense[] = Array.from({ length: 1500 }, (_, i) => ({
    id: i + 1,
    date: '2026-03-01',
    description: ['Tea', 'Shop rent', 'K-Electric bill', 'Carrier bags'][i % 4] + (i % 7 === 0 ? ` ${i}` : ''),
    reference: i % 3 === 0 ? '' : `BAG-${i}`,
    category: 'Misc',
    method: 'Cash',
    amount: 10,
  }))
  const entries = prepareExpenses(rows)
  prepareLedgerSearch(entries)
  const looked = (search: string) =>
    rows.filter((r) => String(r.description).toLowerCase().includes(search) || String(r.reference).toLowerCase().includes(search)).map((r) => r.id)

  it.each<[string, string, string]>([
    ['one letter', 'k', 'k'],
    ['one digit', '7', '7'],
    ['a word in any capitals', 'RENT', 'rent'],
    ['a reference', 'bag-14', 'bag-14'],
    // "Tea" followed by the reference "BAG-…": no expense holds "teabag" in one of its two texts.
    ['the end of a description and the start of its reference are not one text', 'teabag', 'teabag'],
    ['nothing found', 'xyz', 'xyz'],
  ])('%s', (_case, search, lowered) => {
    expect(filterLedger(entries, { ...emptyLedgerFilter(), search }, '2026-03-20').map((e) => e.record.id)).toEqual(looked(lowered))
  })
})

