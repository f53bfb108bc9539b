import type { DayText } from '@/common/localDay'
import {
  ALL_DAYS,
  customRange,
  dayInRange,
  dayRange,
  monthRange,
  quarterRange,
  trailingDays,
  yearRange,
  type DayRange,
} from '@/common/localPeriod'
import { INDEXED_FROM, rowsWithText, textIndexOf } from '@/common/textIndex'
import type { PeriodOption } from '@/common/ui/PeriodSelect.vue'
import type { prepared_expense } from '../expenseFigures'

/**
 * The expense ledger's filters, applied on the client to the whole list:
 * search, category, method and a period of local calendar days.
 */

export type ledger_period = 'all' | 'today' | 'yesterday' | 'this_week' | 'this_month' | 'last_month' | 'this_quarter' | 'this_year' | 'custom'

export interface ledger_filter {
  search: string
  category: string
  method: string
  period: ledger_period
  from: string
  to: string
}

export const LEDGER_PAGE_SIZE = 8

export function emptyLedgerFilter(): ledger_filter {
  return { search: '', category: '', method: '', period: 'all', from: '', to: '' }
}

export function isFiltered(filter: ledger_filter): boolean {
  const start = emptyLedgerFilter()
  return (Object.keys(start) as (keyof ledger_filter)[]).some((key) => filter[key] !== start[key])
}

export function periodOptions(today: DayText): PeriodOption[] {
  return [
    { value: 'all', label: 'All Time' },
    { value: 'today', label: 'Today' },
    { value: 'yesterday', label: 'Yesterday' },
    { value: 'this_week', label: 'This Week (Last 7 Days)' },
    { value: 'this_month', label: 'This Month' },
    { value: 'last_month', label: 'Last Month' },
    { value: 'this_quarter', label: 'This Quarter (3 Months)' },
    { value: 'this_year', label: `This Year (${today.slice(0, 4)})` },
    { value: 'custom', label: 'Custom Date Range' },
  ]
}

/** The local days a period covers, bounds included. */
export function periodRange(period: ledger_period, today: DayText, from = '', to = ''): DayRange {
  switch (period) {
    case 'today':
      return dayRange(today)
    case 'yesterday':
      return dayRange(today, -1)
    case 'this_week':
      return trailingDays(today, 7)
    case 'this_month':
      return monthRange(today)
    case 'last_month':
      return monthRange(today, -1)
    case 'this_quarter':
      return quarterRange(today)
    case 'this_year':
      return yearRange(today)
    case 'custom':
      return customRange(from, to)
    default:
      return ALL_DAYS
  }
}

/** Between an expense's description and reference in its search text: a character no one can type, so no match spans both. */
const APART = '\u0000'

const searchTextOf = (e: prepared_expense): string => e.description + APART + e.reference

/**
 * Makes a long list's search text with the list (see `rowsWithText`), so
 * that the first keystroke of a search does not wait for it.
 */
export function prepareLedgerSearch(entries: readonly prepared_expense[]): void {
  if (entries.length >= INDEXED_FROM) textIndexOf(entries, searchTextOf, APART)
}

/**
 * The entries that pass every filter, in list order: the search in the
 * description or the reference, the category, the method (any capitals; an
 * expense without one never passes) and the period (an expense whose day
 * cannot be read always passes).
 */
export function filterLedger(entries: readonly prepared_expense[], filter: ledger_filter, today: DayText): prepared_expense[] {
  const search = filter.search.trim().toLowerCase()
  const category = filter.category
  const method = filter.method.toLowerCase()
  const range = periodRange(filter.period, today, filter.from, filter.to)
  const bounded = range.from !== null || range.to !== null
  // A long list is searched in one string of every expense's texts; the other filters then look at the matches.
  const indexed = search !== '' && !search.includes(APART)
  const searched = indexed ? rowsWithText(entries, searchTextOf, search, APART) : entries
  const out: prepared_expense[] = []
  for (const e of searched) {
    if (search && !indexed && !e.description.includes(search) && !e.reference.includes(search)) continue
    if (category && e.category !== category) continue
    if (method && e.method !== method) continue
    if (bounded && e.periodDay !== null && !dayInRange(e.periodDay, range)) continue
    out.push(e)
  }
  return out
}
