import { decimal, decimalText, roundHalfUp, type Decimal } from '@/common/decimal'
import type { supplier } from './records'

/**
 * How the supplier and purchase screens read amounts from records (a number,
 * or the numeric text a server may send for a decimal column) and write them.
 */

/** The value as a number when it is one (or numeric text); null when it is missing or not a number. */
export function amountOrNull(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value)
    return Number.isFinite(n) ? n : null
  }
  return null
}

/** The first value that is a number (a present 0 counts; missing and non-numeric values fall through), else 0. */
export function firstAmount(...values: unknown[]): number {
  for (const value of values) {
    const n = amountOrNull(value)
    if (n !== null) return n
  }
  return 0
}

/**
 * What the business owes a supplier: `balance`, else `payable`, else
 * `current_balance` (the demo sandbox keeps only the last), 0 when none.
 */
export function supplierOwed(s: supplier | null | undefined): number {
  return s ? firstAmount(s.balance, s.payable, s.current_balance) : 0
}

/** Whole-number digits grouped by threes with commas, the en-US way ("1234567" -> "1,234,567"). */
function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ',')
}

/** Exact amount with en-US grouping and exactly two decimals ("1,234.50"). */
export function usMoney(value: number | Decimal): string {
  const text = decimalText(roundHalfUp(decimal(value), 2))
  const negative = text.startsWith('-')
  const [whole, fraction] = (negative ? text.slice(1) : text).split('.')
  const grouped = groupThousands(whole) + '.' + fraction
  return negative && grouped !== '0.00' ? '-' + grouped : grouped
}

/** An amount grouped the web view's default way ("45,000"), rounded to two decimals at most. */
export function localeMoney(value: unknown): string {
  const n = amountOrNull(value) ?? 0
  return Number(decimalText(roundHalfUp(decimal(n), 2))).toLocaleString()
}
