import { describe, expect, it } from 'vitest'
import { groupedMoney, usAmount, usQuantity } from './amountText'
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
