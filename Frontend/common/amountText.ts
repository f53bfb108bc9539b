import { decimal, decimalText, roundHalfUp, type Decimal } from './decimal'
import { amountOrNull, exactAmountOrNull, roundMoney } from './money'

/**
 * Money and date texts, one named variant for each form a screen shows. The
 * variants differ on purpose (grouping locale, decimals, what a missing
 * figure reads as), so a screen picks its form by name and never writes one.
 *
 * Two rules hold in every variant: a figure that is given but is no finite
 * number (NaN, an infinity, text that reads as no number) shows as MISSING,
 * never as "NaN", "∞" or an invented 0; and a figure that shows as zero never
 * carries a minus sign. Only a figure that was not given at all (nothing, or
 * blank text) reads as each variant says, 0 or MISSING.
 */

/** How a figure the server's reply does not carry, or that is no finite number, is shown: never as an invented 0. */
export const MISSING = '–'

const notGiven = (value: unknown) => value === undefined || value === null || (typeof value === 'string' && value.trim() === '')

/** The figure as a finite number: `absent` when it was not given, null when what was given is no finite number. */
function finiteFigure(value: unknown, absent: number | null): number | null {
  return notGiven(value) ? absent : amountOrNull(value)
}

const isDecimal = (value: unknown): value is Decimal => value !== null && typeof value === 'object' && 'units' in value

/** An exact figure, or null for a number that is none (NaN, an infinity). */
const exactFigure = (value: number | Decimal): Decimal | null => (isDecimal(value) ? value : Number.isFinite(value) ? decimal(value) : null)

/**
 * The figure in the formatter's form, where a negative figure that rounds to
 * zero in that form reads as zero ("0", not "-0"). Compared as texts, so the
 * rule holds whatever the locale's digits and minus sign.
 */
function unsignedZero(format: Intl.NumberFormat, n: number): string {
  if (n > 0 || Object.is(n, 0)) return format.format(n)
  const zero = format.format(0)
  return format.format(-n) === zero ? zero : format.format(n)
}

// One formatter for every figure: making one per call costs more than the formatting.
const EN_PK = new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 })
const GROUPING = new Intl.NumberFormat('en-PK')

/** Rupees as the counter shows them: en-PK digit grouping, no fixed decimals (1,250 or 399.5); 0 when not given. */
export function rupees(value: unknown): string {
  const n = finiteFigure(value, 0)
  if (n === null) return MISSING
  // Rounded to the paisa before formatting, so what shows is the rounded
  // figure (rounding never yields a minus zero).
  const rounded = roundMoney(n, 2)
  // A screen shows the same few hundred prices over and over (the counter's
  // cards on every search): formatting is what costs, so each text is kept.
  let text = RUPEE_TEXTS.get(rounded)
  if (text === undefined) {
    if (RUPEE_TEXTS.size >= RUPEE_TEXTS_KEPT) RUPEE_TEXTS.clear()
    text = EN_PK.format(rounded)
    RUPEE_TEXTS.set(rounded, text)
  }
  return text
}
const RUPEE_TEXTS = new Map<number, string>()
const RUPEE_TEXTS_KEPT = 5000

/** An exact decimal with en-PK digit grouping and only the decimals it needs ("12,500", "0.3", "1,234.125"). */
export function groupedAmount(value: number | Decimal): string {
  const figure = exactFigure(value)
  if (figure === null) return MISSING
  const exact = decimalText(figure)
  const negative = exact.startsWith('-')
  const [whole, fraction = ''] = (negative ? exact.slice(1) : exact).split('.')
  const kept = fraction.replace(/0+$/, '')
  const text = GROUPING.format(BigInt(whole)) + (kept ? '.' + kept : '')
  return negative && text !== '0' ? '-' + text : text
}

const EN_US_GROUPING = new Intl.NumberFormat('en-US')

/** Exact decimal text ("-1234.50") with the formatter's grouping of its whole part ("-1,234.50"). */
function groupWhole(exact: string, grouping: Intl.NumberFormat): string {
  const negative = exact.startsWith('-')
  const [whole, fraction] = (negative ? exact.slice(1) : exact).split('.')
  const text = grouping.format(BigInt(whole)) + (fraction ? '.' + fraction : '')
  return negative && /[1-9]/.test(text) ? '-' + text : text
}

const usGrouped = (exact: string) => groupWhole(exact, EN_US_GROUPING)

/** An exact amount to exactly two decimals (halves up), with en-PK digit grouping ("1,250.00", "-0.50"). */
export function groupedMoney(value: number | Decimal): string {
  const figure = exactFigure(value)
  return figure === null ? MISSING : groupWhole(decimalText(roundHalfUp(figure, 2)), GROUPING)
}

/** An exact amount with en-US grouping and exactly two decimals, halves up ("1,234.50"). */
export function usMoney(value: number | Decimal): string {
  const figure = exactFigure(value)
  return figure === null ? MISSING : usGrouped(decimalText(roundHalfUp(figure, 2)))
}

/** An amount with en-US grouping and exactly two decimals, exact, halves up ("1,234.50"); 0 when not given. */
export function usAmount(value: unknown): string {
  const n = finiteFigure(value, 0)
  return n === null ? MISSING : usMoney(n)
}

/** "PKR " and the amount with en-US grouping and two decimals ("PKR 1,234.50"); PKR 0.00 when not given. */
export function usPkr(value: unknown): string {
  const text = usAmount(value)
  return text === MISSING ? MISSING : `PKR ${text}`
}

/** A quantity with en-US grouping and 0 to 3 decimals, exact ("2.5", "1,200", "0.125"); 0 when not given. */
export function usQuantity(value: unknown): string {
  const n = finiteFigure(value, 0)
  if (n === null) return MISSING
  return usGrouped(decimalText(roundHalfUp(decimal(n), 3)).replace(/0+$/, '').replace(/\.$/, ''))
}

/** "PKR " and an exact amount with only the decimals it needs, en-PK grouping ("PKR 12,500", "PKR 1,234.125"). */
export function groupedPkr(value: number | Decimal): string {
  const text = groupedAmount(value)
  return text === MISSING ? MISSING : `PKR ${text}`
}

/** "Rs. " and an exact amount with only the decimals it needs, en-PK grouping ("Rs. 49,835.004"): a figure the user compares to the paisa. */
export function groupedRs(value: number | Decimal): string {
  const text = groupedAmount(value)
  return text === MISSING ? MISSING : `Rs. ${text}`
}

/**
 * "PKR " and the amount exact to the paisa, en-PK grouping: whole rupees
 * without decimals, others with two ("PKR 18,500", "PKR 650.50"); PKR 0 when
 * not given.
 */
export function exactPkr(value: unknown): string {
  const exact = isDecimal(value) ? value : notGiven(value) ? decimal(0) : exactAmountOrNull(value)
  if (exact === null) return MISSING
  const text = groupedAmount(roundHalfUp(exact, 2))
  const point = text.indexOf('.')
  return `PKR ${point >= 0 && text.length - point === 2 ? text + '0' : text}`
}

// At least two decimals and at most three, as a number's own en-PK text with two minimum decimals reads.
const RS_MIN_TWO = new Intl.NumberFormat('en-PK', { minimumFractionDigits: 2, maximumFractionDigits: 3 })

/** "Rs. " and the number with en-PK grouping and at least two decimals ("Rs. 1,250.00", "Rs. 99.125"); not given reads 0. */
export function rsMinTwoDecimals(value: unknown): string {
  const n = finiteFigure(value, 0)
  return n === null ? MISSING : `Rs. ${unsignedZero(RS_MIN_TWO, n)}`
}

// The figures below follow the web view's own locale; one formatter serves each form.
const LOCALE_AMOUNT = new Intl.NumberFormat(undefined, { maximumFractionDigits: 2 })

/** An amount grouped by the web view's locale, to the paisa, halves up (12,500 or 1,500.5); 0 when not given. */
export function localeAmount(value: unknown): string {
  const n = finiteFigure(value, 0)
  // Rounded to the paisa first (exactly, halves up, never to a minus zero), so the formatter only groups.
  return n === null ? MISSING : LOCALE_AMOUNT.format(roundMoney(n, 2))
}

/** "PKR " and the amount grouped by the web view's locale ("PKR 45,000"). */
export function localePkr(value: unknown): string {
  const text = localeAmount(value)
  return text === MISSING ? MISSING : `PKR ${text}`
}

/** "Rs " and the amount grouped by the web view's locale ("Rs 45,000"). */
export function localeRs(value: unknown): string {
  const text = localeAmount(value)
  return text === MISSING ? MISSING : `Rs ${text}`
}

const FIGURE = new Intl.NumberFormat(undefined, { maximumFractionDigits: 3 })
const FIGURE_2 = new Intl.NumberFormat(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 3 })
const WHOLE_FIGURE = new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 })

/** "PKR 12,500.5" in the web view's locale, at most three decimals; with `twoDecimals` at least two ("PKR 12,500.50"); missing reads "–". */
export function figurePkr(value: unknown, twoDecimals = false): string {
  const n = amountOrNull(value)
  return n === null ? MISSING : `PKR ${unsignedZero(twoDecimals ? FIGURE_2 : FIGURE, n)}`
}

/** Rupees with no decimals in the web view's locale ("PKR 1,235"); missing reads "–". */
export function wholePkr(value: unknown): string {
  const n = amountOrNull(value)
  return n === null ? MISSING : `PKR ${unsignedZero(WHOLE_FIGURE, n)}`
}

/** A plain figure (a count, units) in the web view's locale, at most three decimals; missing reads "–". */
export function figureCount(value: unknown): string {
  const n = amountOrNull(value)
  return n === null ? MISSING : unsignedZero(FIGURE, n)
}

// Dates and times. A fixed locale where the screen's text is a fixed form ("5 Mar 2026"),
// the web view's own where the screen shows a moment the way the device writes one.

const DAY_MONTH_YEAR = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' })
const PK_DAY_MONTH_YEAR = new Intl.DateTimeFormat('en-PK', { year: 'numeric', month: 'short', day: 'numeric' })
const MONTH_DAY_YEAR = new Intl.DateTimeFormat('en-US', { month: 'short', day: '2-digit', year: 'numeric' })
const MONTH_YEAR = new Intl.DateTimeFormat('en-US', { month: 'short', year: 'numeric' })
const CLOCK_TIME = new Intl.DateTimeFormat('en-US', { hour: 'numeric', minute: '2-digit' })
const MONTH_DAY_YEAR_CLOCK = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric', hour: 'numeric', minute: '2-digit', hour12: true })
const MOMENT = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' })

/** "5 Mar 2026" (en-GB). */
export function dayMonthYear(moment: Date): string {
  return DAY_MONTH_YEAR.format(moment)
}

/** "5 Mar 2026" as en-PK writes it. */
export function pkDayMonthYear(moment: Date): string {
  return PK_DAY_MONTH_YEAR.format(moment)
}

/** "Oct 10, 2023" (en-US, two-digit day). */
export function monthDayYear(moment: Date): string {
  return MONTH_DAY_YEAR.format(moment)
}

/** "Jan 2023" (en-US). */
export function monthYear(moment: Date): string {
  return MONTH_YEAR.format(moment)
}

/** "10:45 AM" (en-US). */
export function clockTime(moment: Date): string {
  return CLOCK_TIME.format(moment)
}

/** "Dec 5, 2026, 9:07 PM" (en-US; recent ICU puts a narrow no-break space before PM). */
export function monthDayYearClock(moment: Date): string {
  return MONTH_DAY_YEAR_CLOCK.format(moment)
}

/**
 * A form of the web view's own locale, its formatter made on first use and
 * kept: `toLocaleDateString` and its kin make a formatter on every call, which
 * costs far more than the formatting (a table's rows redrawn on a keystroke
 * spent most of the keystroke there).
 */
function localForm(options?: Intl.DateTimeFormatOptions): (moment: Date) => string {
  let format: Intl.DateTimeFormat | null = null
  // A formatter refuses an invalid date, which the Date methods write as such.
  return (moment) => (Number.isNaN(moment.getTime()) ? 'Invalid Date' : (format ??= new Intl.DateTimeFormat(undefined, options)).format(moment))
}

/** The date as the web view writes one ("3/5/2026" in en-US), as `toLocaleDateString()` does. */
export const localDay = localForm()

/** "Mar 5, 2026" in the web view's locale. */
export const localShortDate = localForm({ month: 'short', day: 'numeric', year: 'numeric' })

/** Hours and minutes, two digits each, in the web view's locale ("09:05 PM" in en-US). */
export const localClock = localForm({ hour: '2-digit', minute: '2-digit' })

/** Hours, minutes and seconds, two digits each, in the web view's locale. */
export const localClockSeconds = localForm({ hour: '2-digit', minute: '2-digit', second: '2-digit' })

/** Date and time as `toLocaleString()` writes them. */
const localDayAndTime = localForm({ year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric' })

const missingTime = (value: unknown) => value === undefined || value === null || value === ''

/**
 * A timestamp as the web view writes a date; "N/A" without one. A text that
 * is no date reads `unreadable` when given, else as received.
 */
export function localDate(value: unknown, unreadable?: string): string {
  if (missingTime(value)) return 'N/A'
  const moment = new Date(value as string)
  if (Number.isNaN(moment.getTime())) return unreadable ?? String(value)
  return localDay(moment)
}

/** A timestamp as the web view writes a date and time; `missing` without one, the text as received when it is no time. */
export function localDateTime(value: string | null | undefined, missing: string): string {
  if (!value) return missing
  const moment = new Date(value)
  return Number.isNaN(moment.getTime()) ? value : localDayAndTime(moment)
}

const DAY_ONLY = /^\d{4}-\d{2}-\d{2}$/

/** A moment the server sent, as the web view's medium date and short time; a plain calendar day stays as written; missing reads "–". */
export function localMoment(value: unknown): string {
  if (missingTime(value)) return MISSING
  const text = String(value)
  if (DAY_ONLY.test(text)) return text
  const moment = new Date(text)
  return Number.isNaN(moment.getTime()) ? text : MOMENT.format(moment)
}
