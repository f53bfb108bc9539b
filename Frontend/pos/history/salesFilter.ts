import { recordLocalDay, type DayText } from '@/common/localDay'
import { ALL_DAYS, customRange, dayInRange, dayRange, monthRange, trailingDays, type DayRange } from '@/common/localPeriod'
import type { PeriodOption } from '@/common/ui/PeriodSelect.vue'
import type { sale } from '@/retail/types'
import { INDEXED_FROM, rowsWithText, textIndexOf } from '@/common/textIndex'
import { customerNameOf, customerPhoneOf } from './saleView'

/**
 * The history's filters, all in the page over the whole list the server
 * sent: status, period (local calendar days) and a search of invoice
 * number, customer name or phone.
 */

export const STATUS_OPTIONS = [
  { value: 'all', label: 'All Statuses' },
  { value: 'completed', label: 'Completed' },
  { value: 'partially_returned', label: 'Partially Returned' },
  { value: 'returned', label: 'Fully Returned' },
  { value: 'cancelled', label: 'Cancelled' },
] as const

export const PERIOD_OPTIONS: readonly PeriodOption[] = [
  { value: 'all', label: 'All Time' },
  { value: 'today', label: 'Today' },
  { value: 'yesterday', label: 'Yesterday' },
  { value: 'last_3_days', label: 'Previous 3 Days' },
  { value: 'last_7_days', label: 'Previous 7 Days' },
  { value: 'this_month', label: 'This Month' },
  { value: 'last_month', label: 'Last Month' },
  { value: 'custom', label: 'Custom Duration...' },
]

export const PAGE_SIZES = [25, 50, 100, 200] as const

export interface sales_criteria {
  search: string
  status: string
  period: string
  from: string
  to: string
}

/** The days a period keeps, as of `today`. This month runs to today; later days belong to no named period. */
export function periodDays(period: string, today: DayText, from = '', to = ''): DayRange {
  switch (period) {
    case 'today':
      return dayRange(today)
    case 'yesterday':
      return dayRange(today, -1)
    case 'last_3_days':
      return trailingDays(today, 3)
    case 'last_7_days':
      return trailingDays(today, 7)
    case 'this_month':
      return { from: monthRange(today).from, to: today }
    case 'last_month':
      return monthRange(today, -1)
    case 'custom':
      return customRange(from, to)
    default:
      return ALL_DAYS
  }
}

/** A sale with the texts the filters compare, worked out once per list rather than per keystroke. */
export interface indexed_sale {
  sale: sale
  day: DayText | null
  status: string
  /** invoice number, customer name and phone, lower case, apart by a character no one can type */
  text: string
}

const APART = '\u0000'

const textOf = (entry: indexed_sale): string => entry.text

export function indexSales(sales: readonly sale[] | null | undefined): indexed_sale[] {
  const entries = (sales ?? []).map((sale) => ({
    sale,
    day: recordLocalDay(sale),
    status: String(sale.status ?? '').toLowerCase(),
    text: [String(sale.invoice_number ?? ''), customerNameOf(sale), customerPhoneOf(sale)].join(APART).toLowerCase(),
  }))
  // A long history's one string of texts is made with the list, so that the first keystroke does not wait for it.
  if (entries.length >= INDEXED_FROM) textIndexOf(entries, textOf, APART)
  return entries
}

function keptEntries(entries: readonly indexed_sale[], criteria: sales_criteria, lowered: string, today: DayText): readonly indexed_sale[] {
  const status = criteria.status
  const range = criteria.period === 'all' ? ALL_DAYS : periodDays(criteria.period, today, criteria.from, criteria.to)
  const bounded = range.from !== null || range.to !== null
  // A custom range with neither date keeps only sales that have a day at all.
  const needsDay = criteria.period !== 'all'
  // A long list is searched through one string of every sale's text (see `rowsWithText`); the other filters then look at the matches.
  const searched = lowered ? rowsWithText(entries, textOf, lowered, APART) : entries
  if (status === 'all' && !needsDay) return searched
  const kept: indexed_sale[] = []
  for (const entry of searched) {
    if (status !== 'all' && entry.status !== status) continue
    if (needsDay && (entry.day === null || (bounded && !dayInRange(entry.day, range)))) continue
    kept.push(entry)
  }
  return kept
}

const searchOf = (criteria: sales_criteria) => criteria.search.trim().toLowerCase()

/** The sales that pass every filter, in the order received. */
export function filterSales(index: readonly indexed_sale[], criteria: sales_criteria, today: DayText): sale[] {
  return keptEntries(index, criteria, searchOf(criteria), today).map((entry) => entry.sale)
}

/**
 * `filterSales` for a search typed letter by letter: while only the search
 * grows (the last one still inside it), the sales kept for the last one are
 * the only ones that can still match, so only they are looked at again. When
 * the answer holds the same sales as the last one (a longer search that
 * still matches them all, or no filter at all), the same array is given back,
 * so nothing that shows it redraws and no list of every sale is made again.
 */
export function createSalesFilter(): typeof filterSales {
  // The whole list is what the history shows most often: on opening and after every cleared search.
  let everything: { index: readonly indexed_sale[]; sales: sale[] } | null = null
  let last: {
    index: readonly indexed_sale[]
    criteria: sales_criteria
    lowered: string
    today: DayText
    kept: readonly indexed_sale[]
    sales: sale[]
  } | null = null
  const whole = (index: readonly indexed_sale[]): sale[] => {
    if (everything?.index !== index) everything = { index, sales: index.map((entry) => entry.sale) }
    return everything.sales
  }
  return (index, criteria, today) => {
    const lowered = searchOf(criteria)
    if (lowered === '' && criteria.status === 'all' && criteria.period === 'all') {
      last = { index, criteria: { ...criteria }, lowered, today, kept: index, sales: whole(index) }
      return last.sales
    }
    const within =
      last !== null &&
      last.index === index &&
      last.today === today &&
      last.criteria.status === criteria.status &&
      last.criteria.period === criteria.period &&
      last.criteria.from === criteria.from &&
      last.criteria.to === criteria.to &&
      lowered.includes(last.lowered)
    // A long list of last matches is searched again through the whole list's one string, which is quicker.
    const kept = keptEntries(within && last!.kept.length < INDEXED_FROM ? last!.kept : index, criteria, lowered, today)
    // Within the last ones, as many means the same sales in the same order.
    const sales = within && kept.length === last!.kept.length ? last!.sales : kept.map((entry) => entry.sale)
    last = { index, criteria: { ...criteria }, lowered, today, kept, sales }
    return sales
  }
}
