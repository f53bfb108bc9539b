import { amountOrNull } from '@/common/money'
import type { supplier } from './records'

/**
 * How the supplier and purchase screens read amounts from records (a number,
 * or the numeric text a server may send for a decimal column).
 */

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
