/**
 * Client-side paging of a list the page already holds: the page count, the
 * slice shown, the "Showing x to y of n" figures and the numbered buttons.
 */

export interface PageWindow {
  /** pages, at least 1 */
  pages: number
  /** the current page, kept within 1..pages */
  page: number
  /** 1-based position of the first row shown (0 when the list is empty) */
  first: number
  /** 1-based position of the last row shown */
  last: number
  count: number
  /** index range of the rows shown, for slice() */
  start: number
  end: number
}

export function pageCount(count: number, pageSize: number): number {
  return Math.max(1, Math.ceil(count / Math.max(1, pageSize)))
}

export function pageWindow(count: number, pageSize: number, page: number): PageWindow {
  const size = Math.max(1, pageSize)
  const pages = pageCount(count, size)
  const current = Math.min(Math.max(1, Math.floor(page) || 1), pages)
  const start = (current - 1) * size
  const end = Math.min(start + size, count)
  return { pages, page: current, first: count === 0 ? 0 : start + 1, last: end, count, start, end }
}

/** The rows of one page. */
export function pageRows<T>(rows: readonly T[], pageSize: number, page: number): T[] {
  const { start, end } = pageWindow(rows.length, pageSize, page)
  return rows.slice(start, end)
}

export type PageButton = number | '...'

/**
 * Numbered buttons for N pages around the current page P: all of them up to
 * 7 pages; else 1-5 … N near the start, 1 … N-4..N near the end, and
 * 1 … P-1 P P+1 … N in between.
 */
export function pageButtons(pages: number, page: number): PageButton[] {
  const n = Math.max(1, pages)
  const p = Math.min(Math.max(1, page), n)
  if (n <= 7) return Array.from({ length: n }, (_, i) => i + 1)
  if (p <= 4) return [1, 2, 3, 4, 5, '...', n]
  if (p >= n - 3) return [1, '...', n - 4, n - 3, n - 2, n - 1, n]
  return [1, '...', p - 1, p, p + 1, '...', n]
}

/**
 * Numbered buttons as a sliding window of `radius` pages on each side of the
 * current page P, with the first and last page kept reachable: page 7 of 12
 * with radius 2 gives 1 … 5 6 7 8 9 … 12. An ellipsis stands only for pages
 * left out (1 2 3 4 needs none).
 */
export function pageWindowButtons(pages: number, page: number, radius: number): PageButton[] {
  const n = Math.max(1, pages)
  const p = Math.min(Math.max(1, page), n)
  const from = Math.max(1, p - radius)
  const to = Math.min(n, p + radius)
  const buttons: PageButton[] = []
  if (from > 1) buttons.push(1)
  if (from > 2) buttons.push('...')
  for (let i = from; i <= to; i += 1) buttons.push(i)
  if (to < n - 1) buttons.push('...')
  if (to < n) buttons.push(n)
  return buttons
}
