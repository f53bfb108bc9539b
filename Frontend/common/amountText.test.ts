import { describe, expect, it } from 'vitest'
import { usAmount, usQuantity } from './amountText'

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
