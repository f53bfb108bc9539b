import { describe, expect, it } from 'vitest'
import { countOf, themOrIt, thereAre } from './plural'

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

describe('a sentence about a count', () => {
  it.each([
    [1, 'There is 1 in-transit transfer', 'it'],
    [2, 'There are 2 in-transit transfers', 'them'],
    [0, 'There are 0 in-transit transfers', 'them'],
    [11, 'There are 11 in-transit transfers', 'them'],
  ])('for %d reads %j and then %j', (count, sentence, pronoun) => {
    expect([thereAre(count, 'in-transit transfer'), themOrIt(count)]).toEqual([sentence, pronoun])
  })
})
