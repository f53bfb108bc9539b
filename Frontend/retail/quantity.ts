/**
 * Quantities of offline records: integers of thousandths (milli-units) while
 * computing, text with exactly three decimals when stored ("2.500").
 */

export interface parse_options {
  allowNegative?: boolean
  /** least value in milli-units (default 1, i.e. 0.001) */
  minMilli?: number
}

/** Parses a quantity into milli-units; throws with the user-facing reason. */
export function parseMilli(quantity: unknown, options: parse_options = {}): number {
  const { allowNegative = false, minMilli = 1 } = options
  const text = quantity === null || quantity === undefined ? '' : String(quantity).trim()
  if (text === '') throw new Error('Quantity cannot be empty.')
  const format = allowNegative ? /^(-?)(\d+)(?:\.(\d+))?$/ : /^()(\d+)(?:\.(\d+))?$/
  const match = format.exec(text)
  if (!match) throw new Error(`Invalid quantity format '${text}'. Must be a valid positive numeric value.`)
  const [, sign, whole, fraction = ''] = match
  if (fraction.length > 3) throw new Error(`Quantity '${text}' exceeds maximum allowed scale of 3 decimal places.`)
  if (Number(whole) > Number.MAX_SAFE_INTEGER) {
    throw new Error(`Quantity whole number '${whole}' exceeds safe integer range.`)
  }
  const magnitude = Number(whole) * 1000 + Number(fraction.padEnd(3, '0'))
  const value = sign === '-' ? -magnitude : magnitude + 0
  if (!allowNegative && value < minMilli) throw new Error('Quantity must be at least 0.001.')
  return value
}

/** Milli-units as three-decimal text: 2500 -> "2.500", -5 -> "-0.005". */
export function formatMilli(value: number): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new Error(`Invalid milli-unit value: ${value}`)
  const whole = Math.trunc(value)
  const magnitude = Math.abs(whole)
  const text = `${Math.trunc(magnitude / 1000)}.${String(magnitude % 1000).padStart(3, '0')}`
  return whole < 0 ? `-${text}` : text
}

/** A positive quantity of at least 0.001 as three-decimal text (2 -> "2.000"). */
export function normalizeQuantity(quantity: unknown): string {
  return formatMilli(parseMilli(quantity))
}

/** Decimals written after the first "." of a quantity, as the user typed it. */
export function decimalPlaces(quantity: unknown): number {
  const text = String(quantity ?? '').trim()
  const dot = text.indexOf('.')
  return dot < 0 ? 0 : text.length - dot - 1
}
