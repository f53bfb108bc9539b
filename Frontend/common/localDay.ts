/**
 * The shop's calendar. "Today", "this month" and every period of the back
 * office are days of the local calendar (the page's time zone, the shop's),
 * never the UTC date: at 00:30 in Karachi the UTC date is still yesterday.
 * Days travel as year-month-day text, which also sorts and compares as text.
 */

export type DayText = string

const DAY_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/

function pad2(n: number): string {
  return String(n).padStart(2, '0')
}

/** The local calendar day of a moment as YYYY-MM-DD. */
export function localDayText(moment: Date = new Date()): DayText {
  return `${moment.getFullYear()}-${pad2(moment.getMonth() + 1)}-${pad2(moment.getDate())}`
}

/** The local calendar month of a moment as YYYY-MM. */
export function localMonthText(moment: Date = new Date()): string {
  return localDayText(moment).slice(0, 7)
}

/** True for a year-month-day text naming a real calendar day. */
export function isDayText(value: unknown): value is DayText {
  if (typeof value !== 'string') return false
  const match = DAY_TEXT.exec(value)
  if (!match) return false
  const day = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]))
  return localDayText(day) === value
}

/** Local midnight at the start of a day text; null when the text names no day. */
export function dayStart(day: DayText): Date | null {
  if (!isDayText(day)) return null
  const [y, m, d] = day.split('-').map(Number)
  return new Date(y, m - 1, d)
}

/** The last millisecond of a local day; null when the text names no day. */
export function dayEnd(day: DayText): Date | null {
  const start = dayStart(day)
  return start && new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1, 0, 0, 0, -1)
}

/** The day `days` calendar days after (before, when negative) the given one. */
export function addDays(day: DayText, days: number): DayText {
  const start = dayStart(day)
  if (!start) throw new RangeError(`Not a calendar day: ${day}`)
  return localDayText(new Date(start.getFullYear(), start.getMonth(), start.getDate() + days))
}

/** The day `months` calendar months away, its day kept where that month has it, else the month's last day. */
export function addMonthsClamped(day: DayText, months: number): DayText {
  const start = dayStart(day)
  if (!start) throw new RangeError(`Not a calendar day: ${day}`)
  const first = new Date(start.getFullYear(), start.getMonth() + months, 1)
  const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate()
  return localDayText(new Date(first.getFullYear(), first.getMonth(), Math.min(start.getDate(), last)))
}

/**
 * The local day a record value stands for: a year-month-day text is that
 * calendar day as written; a timestamp (ISO text, epoch milliseconds, Date)
 * is the local day of its instant. Null when the value reads as neither.
 */
export function localDayOf(value: unknown): DayText | null {
  if (value === null || value === undefined || value === '') return null
  if (typeof value === 'string' && DAY_TEXT.test(value)) return isDayText(value) ? value : null
  const moment = value instanceof Date ? value : typeof value === 'string' || typeof value === 'number' ? new Date(value) : null
  return moment && !Number.isNaN(moment.getTime()) ? localDayText(moment) : null
}

/**
 * The local day of a record that carries both a creation instant and a
 * date: the instant when there is one (the day the shop saw it happen),
 * else the date-only text read as the local calendar day.
 */
export function recordLocalDay(record: { created_at?: unknown; date?: unknown } | null | undefined): DayText | null {
  if (!record) return null
  return localDayOf(record.created_at) ?? localDayOf(record.date)
}
