/**
 * How the sandbox reads the loosely typed values of request bodies and stored
 * records: numbers that may arrive as text, the system's 1/0 flags, and ids
 * that are compared as text everywhere.
 */

/** The value as a finite number, or `fallback` when it is missing, empty or not a number. */
export function numberOr(value: unknown, fallback: number): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : fallback
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value)
    return Number.isFinite(n) ? n : fallback
  }
  return fallback
}

/** A number that counts only when it is present and not 0 ("1 when missing or 0"). */
export function nonZeroOr(value: unknown, fallback: number): number {
  const n = numberOr(value, 0)
  return n === 0 ? fallback : n
}

/** True/1/"1"/"true" and false/0/"0"/"false"; anything else is undefined. */
export function flagValue(value: unknown): boolean | undefined {
  if (value === true || value === 1 || value === '1' || value === 'true') return true
  if (value === false || value === 0 || value === '0' || value === 'false') return false
  return undefined
}

/** Ids are compared as text, so "7" finds the record with id 7. */
export function sameId(a: unknown, b: unknown): boolean {
  return a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b)
}

/** A present value: neither missing nor null. */
export function isGiven(value: unknown): boolean {
  return value !== undefined && value !== null
}

/** The first of the values that is present and not empty text. */
export function firstGiven(...values: unknown[]): unknown {
  return values.find((value) => isGiven(value) && value !== '')
}

export function textOr(value: unknown, fallback: string): string {
  return isGiven(value) && value !== '' ? String(value) : fallback
}
