import { describe, expect, it } from 'vitest'
import { rowWindow } from './fixedRows'

describe('the window of rows in view', () => {
  it.each([
    ['at the top', 20_000, 0, { first: 0, last: 16, padTop: 0, padBottom: 19_984 * 50 }],
    ['halfway down', 20_000, 500_000, { first: 9994, last: 10_016, padTop: 9994 * 50, padBottom: 9984 * 50 }],
    ['at the very end', 20_000, 999_500, { first: 19_984, last: 20_000, padTop: 19_984 * 50, padBottom: 0 }],
    ['a short list', 3, 0, { first: 0, last: 3, padTop: 0, padBottom: 0 }],
    ['a list that shrank under the scroll position', 5, 90_000, { first: 5, last: 5, padTop: 250, padBottom: 0 }],
    ['no rows', 0, 0, { first: 0, last: 0, padTop: 0, padBottom: 0 }],
  ])('%s', (_label, count, scrollTop, window) => {
    // 50 px rows, 500 px of scroller, 6 rows more on each side
    expect(rowWindow(count, 50, scrollTop, 500, 6)).toEqual(window)
  })
})
