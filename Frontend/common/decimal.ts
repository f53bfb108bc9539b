/**
 * Exact decimal arithmetic for money and quantities. Binary floating point
 * turns 989.81 + 331.59 + 123.60 into 1444.9999999999998, which would round
 * a 10 % tax of 144.5 down instead of up; here every number is read as the
 * decimal it prints as and kept as an integer count of 10^-scale units.
 */
export interface Decimal {
  readonly units: bigint
  readonly scale: number
}

const DECIMAL_TEXT = /^([+-])?(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/i

// Powers of ten are asked for constantly (every add aligns two scales): the common ones are made once.
const POWERS: bigint[] = Array.from({ length: 32 }, (_, i) => 10n ** BigInt(i))

function pow10(n: number): bigint {
  return n < POWERS.length ? POWERS[n] : 10n ** BigInt(n)
}

/** Reads a finite number (as the shortest text that prints it) or a decimal text. */
export function decimal(value: number | string | Decimal): Decimal {
  if (typeof value === 'object') return value
  if (Number.isSafeInteger(value)) return { units: BigInt(value), scale: 0 }
  const text = typeof value === 'number' ? String(value) : value.trim()
  if (typeof value === 'number' && !Number.isFinite(value)) throw new RangeError(`Not a finite number: ${text}`)
  const match = DECIMAL_TEXT.exec(text)
  if (!match || (match[2] === '' && (match[3] ?? '') === '')) throw new RangeError(`Not a decimal number: ${text}`)
  const [, sign, whole, fraction = '', exponent = '0'] = match
  let scale = fraction.length - Number(exponent)
  let units = BigInt((whole || '0') + fraction)
  if (scale < 0) {
    units *= pow10(-scale)
    scale = 0
  }
  return { units: sign === '-' ? -units : units, scale }
}

function aligned(a: Decimal, b: Decimal): [bigint, bigint, number] {
  if (a.scale === b.scale) return [a.units, b.units, a.scale]
  const scale = Math.max(a.scale, b.scale)
  return [a.units * pow10(scale - a.scale), b.units * pow10(scale - b.scale), scale]
}

export function add(a: number | Decimal, b: number | Decimal): Decimal {
  const [x, y, scale] = aligned(decimal(a), decimal(b))
  return { units: x + y, scale }
}

export function subtract(a: number | Decimal, b: number | Decimal): Decimal {
  const [x, y, scale] = aligned(decimal(a), decimal(b))
  return { units: x - y, scale }
}

export function multiply(a: number | Decimal, b: number | Decimal): Decimal {
  const x = decimal(a)
  const y = decimal(b)
  return { units: x.units * y.units, scale: x.scale + y.scale }
}

export function sum(values: Iterable<number | Decimal>): Decimal {
  let total: Decimal = { units: 0n, scale: 0 }
  for (const value of values) total = add(total, value)
  return total
}

export function compare(a: number | Decimal, b: number | Decimal): number {
  const [x, y] = aligned(decimal(a), decimal(b))
  return x < y ? -1 : x > y ? 1 : 0
}

/** Rounds to `digits` decimals, halves away from zero (2.5 -> 3, -2.5 -> -3). */
export function roundHalfUp(value: number | Decimal, digits: number): Decimal {
  const d = decimal(value)
  if (d.scale <= digits) return { units: d.units * pow10(digits - d.scale), scale: digits }
  const divisor = pow10(d.scale - digits)
  const magnitude = d.units < 0n ? -d.units : d.units
  let quotient = magnitude / divisor
  if ((magnitude % divisor) * 2n >= divisor) quotient += 1n
  return { units: d.units < 0n ? -quotient : quotient, scale: digits }
}

/** Below this many thousandths a running total is still an exact integer in a double. */
const MILLI_LIMIT = 2 ** 52

/**
 * A running exact total of many amounts, for long lists (a period's sales):
 * amounts with at most three decimals, the usual case, are added as whole
 * thousandths in a double, which is exact and a hundred times faster than
 * decimal arithmetic; any other amount is added exactly as a decimal.
 */
export class ExactTotal {
  private milli = 0
  private rest: Decimal = { units: 0n, scale: 0 }

  add(value: number): this {
    const scaled = Math.round(value * 1000)
    if (scaled / 1000 === value && Math.abs(scaled) < MILLI_LIMIT) {
      this.milli += scaled
      if (Math.abs(this.milli) >= MILLI_LIMIT) this.flush()
    } else {
      this.rest = add(this.rest, value)
    }
    return this
  }

  private flush(): void {
    this.rest = add(this.rest, { units: BigInt(this.milli), scale: 3 })
    this.milli = 0
  }

  /** The total as an exact decimal. */
  decimal(): Decimal {
    return add(this.rest, { units: BigInt(this.milli), scale: 3 })
  }

  /** The total as the nearest number (exact for any amount a shop handles). */
  value(): number {
    return toNumber(this.decimal())
  }
}

/** The exact decimal text, with exactly `scale` decimals ("-0.005", "12.500"). */
export function decimalText(value: Decimal): string {
  const negative = value.units < 0n
  const digits = (negative ? -value.units : value.units).toString().padStart(value.scale + 1, '0')
  const whole = digits.slice(0, digits.length - value.scale)
  const fraction = digits.slice(digits.length - value.scale)
  return (negative ? '-' : '') + whole + (value.scale > 0 ? '.' + fraction : '')
}

const SAFE_UNITS = BigInt(Number.MAX_SAFE_INTEGER)
/** 1 to 1e22: the powers of ten a double holds exactly. */
export const EXACT_POWERS: readonly number[] = Array.from({ length: 23 }, (_, i) => Number(`1e${i}`))

/** The nearest number to the exact decimal (99.999 stays 99.999). */
export function toNumber(value: Decimal): number {
  // Units and a power of ten that are both exact doubles divide to the nearest double, without text.
  const { units, scale } = value
  if (scale < EXACT_POWERS.length && units <= SAFE_UNITS && units >= -SAFE_UNITS) return Number(units) / EXACT_POWERS[scale] + 0
  return Number(decimalText(value)) + 0
}

/**
 * a / b rounded to `digits` decimals, halves away from zero, computed exactly
 * (1000 x 150 / 1500 is 100, 100 / 3 is 33.33); b must not be 0.
 */
export function divideRounded(a: number | Decimal, b: number | Decimal, digits: number): Decimal {
  const x = decimal(a)
  const y = decimal(b)
  if (y.units === 0n) throw new RangeError('Division by zero')
  // a / b = (x.units / 10^x.scale) / (y.units / 10^y.scale); scaled by 10^digits to keep `digits` decimals.
  const numerator = x.units * pow10(y.scale + digits)
  const denominator = y.units * pow10(x.scale)
  const negative = numerator < 0n !== denominator < 0n && numerator !== 0n
  const n = numerator < 0n ? -numerator : numerator
  const d = denominator < 0n ? -denominator : denominator
  let quotient = n / d
  if ((n % d) * 2n >= d) quotient += 1n
  return { units: negative ? -quotient : quotient, scale: digits }
}
