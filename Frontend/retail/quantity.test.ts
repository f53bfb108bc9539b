// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { formatMilli, normalizeQuantity, parseMilli } from './quantity'

describe('milli-unit quantities', () => {
  it.each([
    ['2', {}, 2000],
    [0.25, {}, 250],
    [' 1.5 ', {}, 1500],
    ['0.001', {}, 1],
    ['-2.5', { allowNegative: true }, -2500],
    ['0', { allowNegative: true, minMilli: 0 }, 0],
    ['0.0', { minMilli: 0 }, 0],
  ])('parses %j with %j as %d', (text, options, value) => {
    expect(parseMilli(text, options)).toBe(value)
  })

  it.each([
    ['', 'Quantity cannot be empty.'],
    [null, 'Quantity cannot be empty.'],
    ['abc', "Invalid quantity format 'abc'. Must be a valid positive numeric value."],
    ['-1', "Invalid quantity format '-1'. Must be a valid positive numeric value."],
    ['1e3', "Invalid quantity format '1e3'. Must be a valid positive numeric value."],
    ['1.2345', "Quantity '1.2345' exceeds maximum allowed scale of 3 decimal places."],
    ['99999999999999999', "Quantity whole number '99999999999999999' exceeds safe integer range."],
    ['0', 'Quantity must be at least 0.001.'],
    ['0.0004', "Quantity '0.0004' exceeds maximum allowed scale of 3 decimal places."],
  ])('refuses %j: %s', (text, message) => {
    expect(() => parseMilli(text)).toThrow(message)
  })

  it.each([
    [2500, '2.500'],
    [-5, '-0.005'],
    [0, '0.000'],
    [1234.9, '1.234'],
    [-1234.9, '-1.234'],
  ])('formats %d as %s', (value, text) => {
    expect(formatMilli(value)).toBe(text)
  })

  it('refuses to format what is not a finite number and normalises to three decimals', () => {
    expect(() => formatMilli(Number.NaN)).toThrow('Invalid milli-unit value: NaN')
    expect(normalizeQuantity(2)).toBe('2.000')
    expect(normalizeQuantity('0.25')).toBe('0.250')
  })
})
