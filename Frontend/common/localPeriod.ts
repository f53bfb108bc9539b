import { addDays, isDayText, localDayText, type DayText } from './localDay'

/**
 * Periods of the back office as inclusive ranges of local calendar days.
 * Each screen maps its own period names onto these builders; a filter keeps
 * a record when its local day lies in the range. An open side is null.
 */
export interface DayRange {
  from: DayText | null
  to: DayText | null
}

/** No limit on either side. */
export const ALL_DAYS: DayRange = Object.freeze({ from: null, to: null })

/** One day, `offset` days from today (0 today, -1 yesterday). */
export function dayRange(today: DayText, offset = 0): DayRange {
  const day = addDays(today, offset)
  return { from: day, to: day }
}

/** The last `days` days ending with today: 3 gives today and the two days before it. */
export function trailingDays(today: DayText, days: number): DayRange {
  return { from: addDays(today, -(days - 1)), to: today }
}

function monthDays(year: number, month: number): DayRange {
  const first = new Date(year, month, 1)
  const last = new Date(year, month + 1, 0)
  return { from: localDayText(first), to: localDayText(last) }
}

function parts(today: DayText): [number, number] {
  return [Number(today.slice(0, 4)), Number(today.slice(5, 7)) - 1]
}

/** A whole calendar month, `offset` months from this one (0 this month, -1 last month). */
export function monthRange(today: DayText, offset = 0): DayRange {
  const [year, month] = parts(today)
  return monthDays(year, month + offset)
}

/** The calendar quarter that holds today (January to March, April to June, ...). */
export function quarterRange(today: DayText): DayRange {
  const [year, month] = parts(today)
  const first = month - (month % 3)
  return { from: monthDays(year, first).from, to: monthDays(year, first + 2).to }
}

/** 1 January to 31 December of today's year. */
export function yearRange(today: DayText): DayRange {
  const [year] = parts(today)
  return { from: `${year}-01-01`, to: `${year}-12-31` }
}

/** A range typed by the user: an empty or unreadable side is open. */
export function customRange(from: string | null | undefined, to: string | null | undefined): DayRange {
  return { from: isDayText(from) ? from : null, to: isDayText(to) ? to : null }
}

/** True when the day lies in the range, bounds included. A missing day lies in no bounded range. */
export function dayInRange(day: DayText | null, range: DayRange): boolean {
  if (range.from === null && range.to === null) return true
  if (day === null) return false
  return (range.from === null || day >= range.from) && (range.to === null || day <= range.to)
}
