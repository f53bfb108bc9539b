import { add, decimal, multiply, sum, type Decimal } from '@/common/decimal'

/**
 * An exact running total of many decimals, fast enough for a whole catalogue
 * on every change: values with few decimals are added as integer units in a
 * float while that stays exact, and only the rare value that does not fit
 * goes through the decimal arithmetic.
 */

const POWERS = [1, 10, 100, 1000, 10_000, 100_000, 1_000_000]
const SAFE = 2 ** 53

/** The value as whole units of 10^-scale when it has at most `scale` decimals; else null. */
export function unitsAt(value: number, scale: number): number | null {
  const factor = POWERS[scale]
  const units = Math.round(value * factor)
  return Number.isSafeInteger(units) && units / factor === value ? units : null
}

export class ExactTotal {
  private small = 0
  private big = 0n
  private rest: Decimal[] = []

  constructor(private readonly scale: number) {}

  private addUnits(units: number): void {
    if (Math.abs(this.small) + Math.abs(units) >= SAFE) {
      this.big += BigInt(this.small)
      this.small = 0
    }
    this.small += units
  }

  add(value: number): void {
    const units = unitsAt(value, this.scale)
    if (units === null) this.rest.push(decimal(value))
    else this.addUnits(units)
  }

  /** Adds a times b, where a has at most `scaleA` and b at most `scale - scaleA` decimals on the fast path. */
  addProduct(a: number, b: number, scaleA: number): void {
    const x = unitsAt(a, scaleA)
    const y = x === null ? null : unitsAt(b, this.scale - scaleA)
    const product = x === null || y === null ? NaN : x * y
    if (Number.isSafeInteger(product)) this.addUnits(product)
    else this.rest.push(multiply(a, b))
  }

  value(): Decimal {
    return add({ units: this.big + BigInt(this.small), scale: this.scale }, sum(this.rest))
  }
}
