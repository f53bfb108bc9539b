import { DemoRequestError } from './requestError'
import { roundMoney } from '@/common/money'

/**
 * Named periods ("today", "last_30_days", ...) turned into a time range and
 * the range before it, and the comparison of a period's total with the
 * previous one. Ranges include both ends: 00:00:00 of the first day to
 * 23:59:59 of the last.
 */

export interface PeriodRange {
  startDate: Date
  endDate: Date
  prevStartDate: Date
  prevEndDate: Date
}

export interface comparison {
  current: number
  previous: number
  change_percentage: number | null
  state: 'increase' | 'decrease' | 'neutral' | 'new'
}

const startOf = (y: number, m: number, d: number) => new Date(y, m, d, 0, 0, 0)
const endOf = (y: number, m: number, d: number) => new Date(y, m, d, 23, 59, 59)

function range(start: Date, end: Date, prevStart: Date, prevEnd: Date): PeriodRange {
  return { startDate: start, endDate: end, prevStartDate: prevStart, prevEndDate: prevEnd }
}

const CUSTOM_DATE = /^(\d{4})-(\d{2})-(\d{2})$/

/** A YYYY-MM-DD text as its local day; a clear refusal for anything that is not a real date. */
function customDay(text: string): [number, number, number] {
  const match = CUSTOM_DATE.exec(text.trim())
  const [year, month, day] = match ? [Number(match[1]), Number(match[2]) - 1, Number(match[3])] : [NaN, NaN, NaN]
  const check = new Date(year, month, day)
  if (!match || check.getFullYear() !== year || check.getMonth() !== month || check.getDate() !== day) {
    throw new DemoRequestError(400, `Invalid custom date "${text}": write dates as YYYY-MM-DD.`)
  }
  return [year, month, day]
}

export function resolvePeriodRange(
  preset: string = 'this_month',
  from?: string | null,
  to?: string | null,
  now: Date = new Date(),
): PeriodRange {
  const Y = now.getFullYear()
  const M = now.getMonth()
  const D = now.getDate()
  switch (preset) {
    case 'today':
      return range(startOf(Y, M, D), endOf(Y, M, D), startOf(Y, M, D - 1), endOf(Y, M, D - 1))
    case 'yesterday':
      return range(startOf(Y, M, D - 1), endOf(Y, M, D - 1), startOf(Y, M, D - 2), endOf(Y, M, D - 2))
    case 'last_7_days':
    // The reports' "This Week" is the week up to today, as on the expense page.
    case 'this_week':
      return range(startOf(Y, M, D - 6), endOf(Y, M, D), startOf(Y, M, D - 13), endOf(Y, M, D - 7))
    case 'last_30_days':
      return range(startOf(Y, M, D - 29), endOf(Y, M, D), startOf(Y, M, D - 59), endOf(Y, M, D - 30))
    case 'last_month':
    case 'previous_month':
      return range(startOf(Y, M - 1, 1), endOf(Y, M, 0), startOf(Y, M - 2, 1), endOf(Y, M - 1, 0))
    case 'last_3_months':
      return range(startOf(Y, M - 2, 1), endOf(Y, M, D), startOf(Y, M - 5, 1), endOf(Y, M - 2, 0))
    case 'last_6_months':
      return range(startOf(Y, M - 5, 1), endOf(Y, M, D), startOf(Y, M - 11, 1), endOf(Y, M - 5, 0))
    case 'this_quarter': {
      const Q = M - (M % 3)
      return range(startOf(Y, Q, 1), endOf(Y, M, D), startOf(Y, Q - 3, 1), endOf(Y, Q, 0))
    }
    case 'this_year':
      return range(startOf(Y, 0, 1), endOf(Y, M, D), startOf(Y - 1, 0, 1), endOf(Y - 1, M, D))
    case 'last_year':
      return range(startOf(Y - 1, 0, 1), endOf(Y - 1, 11, 31), startOf(Y - 2, 0, 1), endOf(Y - 2, 11, 31))
    case 'all':
    case 'all_time':
      return range(startOf(1970, 0, 1), endOf(Y, M, D), startOf(1970, 0, 1), endOf(Y, M, D))
  }
  if (preset === 'custom' && from && to) {
    const start = startOf(...customDay(from))
    const end = endOf(...customDay(to))
    const prevEnd = new Date(start.getTime() - 1000)
    const prevStart = new Date(prevEnd.getTime() - (end.getTime() - start.getTime()))
    return range(start, end, prevStart, prevEnd)
  }
  return range(startOf(Y, M, 1), endOf(Y, M, D), startOf(Y, M - 1, 1), endOf(Y, M, 0))
}

/** True when the moment (ms) lies in the range, both ends included. */
export function withinRange(time: number, start: Date, end: Date): boolean {
  return time >= start.getTime() && time <= end.getTime()
}

const CANONICAL_ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/

/**
 * A filter keeping the records whose moment (`created_at`, else `date`) lies
 * in the range. Timestamps in the form the sandbox writes them compare as
 * text, which spares parsing thousands of dates per request.
 */
export function inRange(start: Date, end: Date): (record: { created_at?: unknown; date?: unknown }) => boolean {
  const from = start.toISOString()
  const to = end.toISOString()
  return (record) => {
    const moment = record.created_at || record.date
    if (typeof moment === 'string' && moment.length === 24 && CANONICAL_ISO.test(moment)) return moment >= from && moment <= to
    const time = typeof moment === 'string' || typeof moment === 'number' ? new Date(moment).getTime() : NaN
    return withinRange(time, start, end)
  }
}

export function compareMetric(current: unknown, previous: unknown): comparison {
  const c = roundMoney(Number(current ?? 0) || 0, 2)
  const p = roundMoney(Number(previous ?? 0) || 0, 2)
  if (p === 0 && c === 0) return { current: c, previous: p, change_percentage: 0, state: 'neutral' }
  if (p === 0 && c > 0) return { current: c, previous: 0, change_percentage: null, state: 'new' }
  const change = ((c - p) / p) * 100
  return {
    current: c,
    previous: p,
    change_percentage: roundMoney(change, 1),
    state: change > 0 ? 'increase' : change < 0 ? 'decrease' : 'neutral',
  }
}
