import { describe, expect, it } from 'vitest'
import { groupedMoney, rupees, usAmount, usQuantity } from './amountText'
import { sum } from './decimal'

describe('en-US figures', () => {
  it.each([
    [1234.5, '1,234.50'],
    [0.1 + 0.2, '0.30'],
    [1234567.005, '1,234,567.01'],
    ['99.999', '100.00'],
    [-1500.4, '-1,500.40'],
    [-0.001, '0.00'],
    [null, '0.00'],
    ['abc', '0.00'],
  ])('amount %j reads %j', (value, text) => {
    expect(usAmount(value)).toBe(text)
  })

  it.each([
    [2.5, '2.5'],
    ['2.500', '2.5'],
    [1200, '1,200'],
    [0.1 + 0.2, '0.3'],
    [0.1255, '0.126'],
    [12345.0004, '12,345'],
    [0, '0'],
    [undefined, '0'],
  ])('quantity %j reads %j', (value, text) => {
    expect(usQuantity(value)).toBe(text)
  })
})

describe('groupedMoney', () => {
  it.each([
    [1250, '1,250.00'],
    [3407.995, '3,408.00'],
    [0.005, '0.01'],
    [-0.5, '-0.50'],
    [-0.004, '0.00'],
    [12500000.1, '12,500,000.10'],
  ])('%s prints %s', (value, text) => {
    expect(groupedMoney(value)).toBe(text)
  })

  it('prints an exact sum without binary residue', () => {
    expect(groupedMoney(sum([989.81, 331.59, 123.6]))).toBe('1,445.00')
    expect(groupedMoney(sum([0.1, 0.2]))).toBe('0.30')
  })
})

describe('rupees as the counter shows them', () => {
  // Formatted once per value and then kept: every call, first or later, must read the same.
  const cases: [unknown, string][] = [
    [1250, '1,250'],
    [399.5, '399.5'],
    ['1234.565', '1,234.57'],
    [0.1 + 0.2, '0.3'],
    [-1500.4, '-1,500.4'],
    [0, '0'],
    [-0, '0'],
    [-0.001, '0'],
    [-0.005, '-0.01'],
  ]
  it.each(cases)('%s reads %s on its first and later calls', (value, text) => {
    expect([rupees(value), rupees(value), rupees(value)]).toEqual([text, text, text])
  })

  it('keeps reading right past the number of texts it keeps', () => {
    const values = Array.from({ length: 12_000 }, (_, i) => i * 7 + 0.25)
    const expected = values.map((v) => new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 }).format(v))
    expect(values.map(rupees)).toEqual(expected)
    expect(values.map(rupees)).toEqual(expected)
  })
})
