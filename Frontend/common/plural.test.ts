import { describe, expect, it } from 'vitest'
import { countOf } from './plural'

describe('a count with its noun', () => {
  it.each([
    [0, 'product', '0 products', undefined],
    [1, 'product', '1 product', undefined],
    [2, 'order', '2 orders', undefined],
    [1.5, 'item', '1.5 items', undefined],
    [1, 'entry', '1 entry', 'entries'],
    [12, 'entry', '12 entries', 'entries'],
  ])('%d %s reads %j', (count, singular, expected, plural) => {
    expect(countOf(count, singular, plural)).toBe(expected)
  })
})
