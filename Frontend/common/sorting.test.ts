// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { nextSort, sortRows } from './sorting'

describe('sortRows', () => {
  const rows = [
    { name: 'banana', price: 30 },
    { name: 'Apple', price: 120 },
    { name: 'cherry', price: null },
    { name: 'apple', price: 5 },
    { name: 'Item 10', price: 7 },
    { name: 'Item 9', price: 7 },
  ]
  it('orders text without regard to case, numbers in text by value, and is stable', () => {
    expect(sortRows(rows, (r) => r.name).map((r) => r.name)).toEqual(['Apple', 'apple', 'banana', 'cherry', 'Item 9', 'Item 10'])
  })
  it('orders numbers by value and puts missing values last both ways', () => {
    expect(sortRows(rows, (r) => r.price).map((r) => r.price)).toEqual([5, 7, 7, 30, 120, null])
    expect(sortRows(rows, (r) => r.price, 'desc').map((r) => r.price)).toEqual([120, 30, 7, 7, 5, null])
  })
  it('starts a new column ascending and flips the same one', () => {
    expect(nextSort({ key: 'name', direction: 'asc' }, 'name')).toEqual({ key: 'name', direction: 'desc' })
    expect(nextSort({ key: 'name', direction: 'desc' }, 'price')).toEqual({ key: 'price', direction: 'asc' })
  })
})
