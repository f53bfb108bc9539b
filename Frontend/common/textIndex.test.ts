// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { rowsContaining, textIndex } from './textIndex'

describe('rows found through the text index', () => {
  const texts = ['basmati rice\nrice-5', 'tea\ntea-9', '', 'rose syrup\nsyr-1\n5550003', 'tea tea tea', 'rice']
  const index = textIndex(texts, '\n')
  const places = texts.map((_, i) => i)

  it.each<[string, string, number[]]>([
    ['a text in several rows', 'rice', [0, 5]],
    ['a text several times in one row, counted once', 'tea', [1, 4]],
    ['the very first characters', 'basm', [0]],
    ['the very last characters', 'ice', [0, 5]],
    ['the end of one row and the start of the next do not join', 'ricetea', []],
    ['nor do two fields of one row', 'rice-5tea', []],
    ['a text found only after the empty row', '5550003', [3]],
    ['a row made of the same text twice', 'tea tea', [4]],
    ['nothing', 'xyz', []],
  ])('%s', (_label, search, rows) => {
    expect(rowsContaining(index, places, search)).toEqual(rows)
    // the same rows a look at each row finds
    expect(texts.flatMap((text, i) => (text.includes(search) ? [i] : []))).toEqual(rows)
  })

  // One character goes through each row's letters and digits; any other character through the text.
  it.each<[string, string, number[]]>([
    ['a letter of several rows', 'e', [0, 1, 3, 4, 5]],
    ['a letter at the very start', 'b', [0]],
    ['a letter at the very end', 'p', [3]],
    ['a digit', '5', [0, 3]],
    ['a digit only once, in the last field', '3', [3]],
    ['a letter in no row', 'z', []],
    ['a capital in no row: letters are not folded', 'R', []],
    ['a character that is neither', '-', [0, 1, 3]],
    ['a space', ' ', [0, 3, 4]],
  ])('one character: %s', (_label, search, rows) => {
    expect(rowsContaining(index, places, search)).toEqual(rows)
    expect(texts.flatMap((text, i) => (text.includes(search) ? [i] : []))).toEqual(rows)
  })

  it.each([
    ['a text holding the separator', 'rice\nrice'],
    ['an empty text', ''],
  ])('leaves %s to a look at each row', (_label, search) => {
    expect(rowsContaining(index, places, search)).toBeNull()
  })

  it('finds nothing in no rows', () => {
    expect(rowsContaining(textIndex([], '\n'), [], 'a')).toEqual([])
  })
})
