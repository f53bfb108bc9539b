/**
 * Sorting of table rows on the client: numbers by value, text by the
 * en-PK collation ignoring case, missing values last in either direction.
 * The sort is stable, so rows of equal keys keep the order they came in.
 */

export type SortDirection = 'asc' | 'desc'

const collator = new Intl.Collator('en-PK', { sensitivity: 'base', numeric: true })

function missing(value: unknown): boolean {
  return value === null || value === undefined || value === '' || (typeof value === 'number' && Number.isNaN(value))
}

/** Compares two sort keys ascending; missing keys are equal to each other. */
export function compareKeys(a: unknown, b: unknown): number {
  if (typeof a === 'number' && typeof b === 'number') return a - b
  return collator.compare(String(a), String(b))
}

/** A new array of the rows in the order of `key`, missing keys last. */
export function sortRows<T>(rows: readonly T[], key: (row: T) => unknown, direction: SortDirection = 'asc'): T[] {
  const sign = direction === 'asc' ? 1 : -1
  const keyed = rows.map((row, index) => ({ row, index, value: key(row) }))
  keyed.sort((x, y) => {
    const mx = missing(x.value)
    const my = missing(y.value)
    if (mx || my) return mx === my ? x.index - y.index : mx ? 1 : -1
    return sign * compareKeys(x.value, y.value) || x.index - y.index
  })
  return keyed.map((entry) => entry.row)
}

/** The next state of a sortable column head: a new column starts ascending, the same column flips. */
export function nextSort(current: { key: string; direction: SortDirection }, key: string): { key: string; direction: SortDirection } {
  if (current.key !== key) return { key, direction: 'asc' }
  return { key, direction: current.direction === 'asc' ? 'desc' : 'asc' }
}
