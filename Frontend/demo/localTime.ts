/**
 * Calendar arithmetic of the sandbox, in the local time zone of the page
 * (the shop's, Asia/Karachi). Timestamps are stored as ISO text in UTC,
 * calendar days as YYYY-MM-DD text.
 */

export function pad2(n: number): string {
  return String(n).padStart(2, '0')
}

export function daysInMonth(year: number, month: number): number {
  return new Date(year, month + 1, 0).getDate()
}

/** The local calendar day of a moment as YYYY-MM-DD. */
export function localDateText(moment: Date): string {
  return `${moment.getFullYear()}-${pad2(moment.getMonth() + 1)}-${pad2(moment.getDate())}`
}

/** YYYY-MM-DD from calendar numbers (month 0 to 11). */
export function dateText(year: number, month: number, day: number): string {
  return `${year}-${pad2(month + 1)}-${pad2(day)}`
}

/** The UTC calendar day of a moment, as the server stamps records it makes. */
export function utcDateText(moment: Date): string {
  return moment.toISOString().slice(0, 10)
}

/** A local wall-clock moment as ISO text (UTC). */
export function localIso(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): string {
  return new Date(year, month, day, hour, minute, second).toISOString()
}

/** A record's moment: `created_at`, else `date`; NaN when neither reads as a time. */
export function recordTime(record: { created_at?: unknown; date?: unknown }): number {
  const value = record.created_at || record.date
  return typeof value === 'string' || typeof value === 'number' ? new Date(value).getTime() : NaN
}

/** Its local calendar date as YYYY-MM-DD; empty input gives ""; text that is no date comes back unchanged. */
export function formatLocalDate(value: Date | string | number | null | undefined): string {
  if (value === null || value === undefined || value === '') return ''
  const moment = value instanceof Date ? value : new Date(value)
  return Number.isNaN(moment.getTime()) ? String(value) : localDateText(moment)
}
