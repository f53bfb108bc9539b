// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { ExactTotal, add, compare, decimal, decimalText, divideRounded, roundHalfUp, sum, toNumber } from './decimal'
import { grandTotal, lineTotal, linesSubtotal, moneyText, percentage, roundMoney, saleTotals, salesTax } from './money'

describe('sale totals are exact for decimal inputs', () => {
  it.each([
    // lines, discount, subtotal, tax, total
    [[[989.81, 1], [331.59, 1], [123.6, 1]], 0, 1445, 145, 1590],
    [[[1005, 1]], 100, 1005, 101, 1006],
    [[[33.333, 3]], 0, 99.999, 10, 109.999],
    [[[0.1, 1], [0.2, 1]], 0, 0.3, 0, 0.3],
    [[[4.95, 1]], 0, 4.95, 0, 4.95],
    [[[5, 1]], 0, 5, 1, 6],
    [[[14.99, 0.333]], 0, 4.99167, 0, 4.99167],
    [[[100, 2]], 500, 200, 20, 0],
  ])('lines %j less %d: subtotal %d, tax %d, total %d', (lines, discount, subtotal, tax, total) => {
    const s = linesSubtotal(lines.map(([price, quantity]) => ({ price, quantity })))
    expect(s).toBe(subtotal)
    expect(saleTotals(s, discount)).toEqual({ subtotal, discount, tax, total })
  })

  it.each([
    [1.005, 1, 1.01],
    [33.333, 3, 100],
    [2.675, 1, 2.68],
    [19.99, 3, 59.97],
    [0.125, 1, 0.13],
  ])('line total of %d x %d is %d', (price, quantity, total) => {
    expect(lineTotal(price, quantity)).toBe(total)
  })

  it('rounds the tax half up on the exact subtotal, not its float', () => {
    expect(989.81 + 331.59 + 123.6).not.toBe(1445)
    expect(salesTax(1445)).toBe(145)
    expect(salesTax(1444.99)).toBe(144)
  })

  it('never lets the grand total fall below 0 and reads bad amounts as 0', () => {
    expect(grandTotal(10, 50, 1)).toBe(0)
    expect(saleTotals('abc', null)).toEqual({ subtotal: 0, discount: 0, tax: 0, total: 0 })
  })
})

describe('decimal text and rounding', () => {
  it.each([
    [1e-7, 8, '0.00000010'],
    [1.5e21, 0, '1500000000000000000000'],
    [-2.5, 0, '-3'],
    [-0.005, 3, '-0.005'],
    [12.5, 3, '12.500'],
  ])('%d to %d decimals is %s', (value, digits, text) => {
    expect(decimalText(roundHalfUp(value, digits))).toBe(text)
  })

  it.each([
    ['amounts already at the decimals', [0, 5, 1445, 0.3, 4.95, -12.5, 99.999, 1e15, 123456789.12]],
    ['float residue', [0.1 + 0.2, 989.81 + 331.59 + 123.6, 1.1 * 3, -(0.7 + 0.1), 4.35 * 100]],
    ['halves', [1.005, 2.675, 0.125, -2.5, -0.005, 1.0049999999999999, 2.5]],
    ['negative zero, huge and tiny numbers', [-0, 2 ** 53 + 2, 1.5e21, 1e-7, -1e-9, Number.MAX_SAFE_INTEGER / 100]],
  ])('rounds %s as the exact decimal arithmetic does, to every number of decimals', (_, values) => {
    for (const value of values) {
      for (const digits of [0, 1, 2, 3]) {
        expect(Object.is(roundMoney(value, digits), toNumber(roundHalfUp(value, digits))), `${value} to ${digits}`).toBe(true)
      }
    }
  })

  it('rounds random amounts and their sums as the exact decimal arithmetic does', () => {
    let seed = 7
    const next = () => (seed = (seed * 16807) % 2147483647) / 2147483647
    let total = 0
    for (let i = 0; i < 5000; i++) {
      const amount = Math.round((next() - 0.3) * 10 ** (2 + (i % 5))) / 10 ** (i % 5)
      total += amount
      for (const value of [amount, total, amount * 0.17]) {
        expect(Object.is(roundMoney(value), toNumber(roundHalfUp(value, 2))), String(value)).toBe(true)
      }
    }
  })

  it('adds without float drift and writes money with two decimals', () => {
    expect(decimalText(add(0.1, 0.2))).toBe('0.3')
    expect(moneyText(add(decimal('1000.005'), 0))).toBe('1000.01')
    expect(moneyText(500)).toBe('500.00')
  })

  it.each([
    ['0.1', 0.1],
    ['-99.999', -99.999],
    ['9007199254740991', 9007199254740991],
    ['9007199254740993', 9007199254740992],
    ['0.0000000000000000000001', 1e-22],
    ['123456789012.3456789', 123456789012.3456789],
    ['-0.000', 0],
  ])('reads %s back as the nearest number', (text, expected) => {
    expect(Object.is(toNumber(decimal(text)), expected)).toBe(true)
  })

  it('reads any decimal as the nearest number, as its text would', () => {
    let seed = 20261214n
    for (let i = 0; i < 2000; i += 1) {
      seed = (seed * 6364136223846793005n + 1442695040888963407n) % 2n ** 64n
      // Up to 2^54 either way, past the doubles' exact integers; scales past the exact powers of ten.
      const units = (seed >> 10n) - 2n ** 53n
      const value = { units, scale: i % 26 }
      expect(toNumber(value)).toBe(Number(decimalText(value)))
    }
  })

  it('refuses what is not a decimal', () => {
    expect(() => decimal(Number.NaN)).toThrow()
    expect(() => decimal('1.2.3')).toThrow()
  })
})

describe('exact division', () => {
  it.each([
    [150000, 1500, 2, '100.00'],
    [100, 3, 2, '33.33'],
    [200, 3, 2, '66.67'],
    [-200, 3, 2, '-66.67'],
    [0.5, -1, 0, '-1'],
    [45.005, 1, 2, '45.01'],
    [1, 8, 2, '0.13'],
    [-1, 8, 2, '-0.13'],
    [1, -8, 2, '-0.13'],
    [0, 7, 2, '0.00'],
    [2, 3, 0, '1'],
    [5, 2, 0, '3'],
    [1000.5, 3, 1, '333.5'],
    [0.3, 0.1, 0, '3'],
  ])('%d / %d to %d decimals is %s', (a, b, digits, text) => {
    expect(decimalText(divideRounded(a, b, digits))).toBe(text)
  })

  it('refuses a zero divisor', () => {
    expect(() => divideRounded(1, 0, 2)).toThrow(RangeError)
  })

  it.each([
    // 0.4 x 100 is 40.00000000000001 in binary floating point; the exact share is 40.
    [400, 1000, 1, '40.0'],
    [450, 1000, 1, '45.0'],
    [807000, 3477500, 1, '23.2'],
    [478550, 3477500, 2, '13.76'],
    [-250, 1000, 2, '-25.00'],
  ])('%d of %d is %s %%', (part, whole, digits, text) => {
    expect(decimalText(percentage(part, whole, digits)!)).toBe(text)
  })

  it('has no percentage of nothing', () => {
    expect(percentage(5, 0, 1)).toBeNull()
  })
})

describe('running totals', () => {
  it('add up without binary residue, also past three decimals and beyond a double\'s exact range', () => {
    const values = [989.81, 331.59, 123.6, 0.1, 0.2, 1.005, -2.675, 14.99 * 0.333, 1e-7, 4503599627370.495, 4503599627370.495]
    const total = new ExactTotal()
    for (const value of values) total.add(value)
    expect(compare(total.decimal(), sum(values))).toBe(0)
    expect(total.value()).toBe(toNumber(sum(values)))
    expect(new ExactTotal().add(0.1).add(0.2).value()).toBe(0.3)
    expect(new ExactTotal().value()).toBe(0)
  })
})
