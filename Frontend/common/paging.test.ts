import { describe, expect, it } from 'vitest'
import { pageButtons, pageRows, pageWindow, pageWindowButtons } from './paging'

describe('paging', () => {
  it.each([
    [20, 1, [1, 2, 3, 4, 5, '...', 20]],
    [20, 4, [1, 2, 3, 4, 5, '...', 20]],
    [20, 10, [1, '...', 9, 10, 11, '...', 20]],
    [20, 17, [1, '...', 16, 17, 18, 19, 20]],
    [20, 18, [1, '...', 16, 17, 18, 19, 20]],
    [7, 4, [1, 2, 3, 4, 5, 6, 7]],
    [1, 1, [1]],
  ])('%i pages at page %i', (pages, page, expected) => {
    expect(pageButtons(pages, page)).toEqual(expected)
  })

  it('shows the last partial page and its footer figures', () => {
    expect(pageWindow(120, 50, 3)).toMatchObject({ pages: 3, page: 3, first: 101, last: 120, start: 100, end: 120 })
    expect(pageRows(Array.from({ length: 120 }, (_, i) => i + 1), 50, 3)).toHaveLength(20)
  })

  it('keeps the page within the pages there are', () => {
    expect(pageWindow(0, 25, 4)).toMatchObject({ pages: 1, page: 1, first: 0, last: 0 })
    expect(pageWindow(30, 25, 9).page).toBe(2)
    expect(pageWindow(30, 25, 0).page).toBe(1)
  })
})

describe('sliding window of page buttons', () => {
  it.each([
    [12, 7, [1, '...', 5, 6, 7, 8, 9, '...', 12]],
    [12, 1, [1, 2, 3, '...', 12]],
    [12, 4, [1, 2, 3, 4, 5, 6, '...', 12]],
    [12, 10, [1, '...', 8, 9, 10, 11, 12]],
    [12, 3, [1, 2, 3, 4, 5, '...', 12]],
    [5, 3, [1, 2, 3, 4, 5]],
    [4, 1, [1, 2, 3, 4]],
    [1, 1, [1]],
  ])('%i pages at page %i', (pages, page, expected) => {
    expect(pageWindowButtons(pages, page, 2)).toEqual(expected)
  })
})
