import { compare, decimal, decimalText, divideRounded, EXACT_POWERS, multiply, roundHalfUp, subtract, sum, toNumber, type Decimal } from './decimal'

/**
 * Money is a plain number of rupees, computed exactly from the decimals it is
 * written with. Line totals round to 2 decimals, the sales tax (10 % of the
 * subtotal before the bill discount) to whole rupees, halves up.
 */

export const SALES_TAX_RATE = 0.1
/** How the tax line of a bill and its receipt is headed. */
export const SALES_TAX_LABEL = 'VAT (10%)'

/** A number, or 0 when the value is not a finite number. */
export function amountOf(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN
  return Number.isFinite(n) ? n : 0
}

/** The value as a number when it is one (or numeric text); null when it is missing or not a number. */
export function amountOrNull(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value)
    return Number.isFinite(n) ? n : null
  }
  return null
}

const ZERO: Decimal = { units: 0n, scale: 0 }
const NUMBER_TEXT = /^[+-]?(\d+\.?\d*|\.\d+)$/

/** The amount as an exact decimal: a number as it prints, decimal text as written, anything else 0. */
export function amountDecimal(value: unknown): Decimal {
  if (typeof value === 'number') return Number.isFinite(value) ? decimal(value) : ZERO
  if (typeof value === 'string' && NUMBER_TEXT.test(value.trim())) return decimal(value.trim())
  return ZERO
}

/**
 * The amount as an exact decimal when it reads as a finite number (decimal
 * text as written, a number as it prints), null when it does not.
 */
export function exactAmountOrNull(value: unknown): Decimal | null {
  if (typeof value === 'string' && NUMBER_TEXT.test(value.trim())) return decimal(value.trim())
  const n = amountOrNull(value)
  return n === null ? null : decimal(n)
}

/** Rounds rupees to `digits` decimals, halves up. */
export function roundMoney(value: number, digits = 2): number {
  // A number that already is the nearest double to a decimal of at most `digits` places is its own
  // rounding; most amounts are, and the exact decimal arithmetic below costs far more than this test.
  const ten = EXACT_POWERS[digits]
  if (ten !== undefined) {
    const units = Math.round(value * ten)
    if (Math.abs(units) <= Number.MAX_SAFE_INTEGER && units / ten === value) return value + 0
  }
  return toNumber(roundHalfUp(value, digits))
}

/** Unit price times quantity, exact and unrounded. */
export function lineAmount(price: number, quantity: number): Decimal {
  return multiply(price, quantity)
}

/** Unit price times quantity, rounded to 2 decimals. */
export function lineTotal(price: number, quantity: number): number {
  return toNumber(roundHalfUp(lineAmount(price, quantity), 2))
}

/** The exact sum of price times quantity over the lines, unrounded. */
export function linesSubtotal(lines: Iterable<{ price: unknown; quantity: unknown }>): number {
  const amounts: Decimal[] = []
  for (const line of lines) amounts.push(lineAmount(amountOf(line.price), amountOf(line.quantity)))
  return toNumber(sum(amounts))
}

/** The exact sum of amounts. */
export function sumMoney(values: Iterable<number>): number {
  return toNumber(sum(values))
}

/** 10 % of the subtotal, to whole rupees with halves up (1005 -> 101). */
export function salesTax(subtotal: number): number {
  return toNumber(roundHalfUp(multiply(subtotal, SALES_TAX_RATE), 0))
}

/** Subtotal less discount plus tax, never below 0. */
export function grandTotal(subtotal: number, discount: number, tax: number): number {
  const total = subtract(subtotal, subtract(discount, tax))
  return compare(total, 0) < 0 ? 0 : toNumber(total)
}

export interface sale_totals {
  subtotal: number
  discount: number
  tax: number
  total: number
}

/** Totals of a bill: tax on the subtotal before the bill discount. */
export function saleTotals(subtotal: unknown, discount: unknown): sale_totals {
  const s = amountOf(subtotal)
  const d = amountOf(discount)
  const tax = salesTax(s)
  return { subtotal: s, discount: d, tax, total: grandTotal(s, d, tax) }
}

/** Money as text with exactly two decimals, exact ("145.00"). */
export function moneyText(value: number | Decimal): string {
  return decimalText(roundHalfUp(decimal(value), 2))
}

/** part / whole x 100, exact, rounded to `digits` decimals (halves up); null when the whole is 0. */
export function percentage(part: number | Decimal, whole: number | Decimal, digits: number): Decimal | null {
  return compare(whole, 0) === 0 ? null : divideRounded(multiply(part, 100), whole, digits)
}
