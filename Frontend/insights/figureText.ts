/**
 * How the dashboard and the reports write figures: rupees as "PKR " and the
 * number in the web view's own number format (digit grouping, at most three
 * decimals), counts plain. A figure the server's reply does not carry is
 * shown as missing, never as an invented 0.
 */

export const MISSING = '–'

const AMOUNT = new Intl.NumberFormat(undefined, { maximumFractionDigits: 3 })
const AMOUNT_2 = new Intl.NumberFormat(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 3 })
const WHOLE = new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 })
const DATE_TIME = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' })

/** The value as a number, or null when it is missing or not a number. */
export function figureOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value)
    return Number.isFinite(n) ? n : null
  }
  return null
}

/** "PKR 12,500.5"; with `twoDecimals` at least two decimals ("PKR 12,500.50"). */
export function pkr(value: unknown, twoDecimals = false): string {
  const n = figureOf(value)
  return n === null ? MISSING : `PKR ${(twoDecimals ? AMOUNT_2 : AMOUNT).format(n)}`
}

/** A plain figure (a count, units), grouped. */
export function count(value: unknown): string {
  const n = figureOf(value)
  return n === null ? MISSING : AMOUNT.format(n)
}

/** Rupees with no decimals ("PKR 1,235"). */
export function wholePkr(value: unknown): string {
  const n = figureOf(value)
  return n === null ? MISSING : `PKR ${WHOLE.format(n)}`
}

/** The first of the values that is present (not missing and not null). */
export function firstPresent(...values: unknown[]): unknown {
  return values.find((value) => value !== undefined && value !== null)
}

const DAY_ONLY = /^\d{4}-\d{2}-\d{2}$/

/** A moment the server sent, as the shop's local date and time; a plain calendar day stays as written. */
export function localMoment(value: unknown): string {
  if (value === undefined || value === null || value === '') return MISSING
  const text = String(value)
  if (DAY_ONLY.test(text)) return text
  const moment = new Date(text)
  return Number.isNaN(moment.getTime()) ? text : DATE_TIME.format(moment)
}
