import type { category_share, prepared_expense } from '../expenseFigures'

export interface category_listing extends category_share {
  /** expenses that use the name */
  uses: number
  /** in the business's category list (a name only expenses still carry is not) */
  listed: boolean
}

/**
 * Every category of the list and every name expenses carry: those with
 * expenses first, largest first, then the unused ones in list order. Only an
 * unused category of the list can be deleted.
 */
export function categoryListing(categories: readonly string[], shares: readonly category_share[], entries: readonly prepared_expense[]): category_listing[] {
  const uses = new Map<string, number>()
  for (const e of entries) uses.set(e.category, (uses.get(e.category) ?? 0) + 1)
  const listed = new Set(categories)
  const rows: category_listing[] = shares.map((s) => ({ ...s, uses: uses.get(s.name) ?? 0, listed: listed.has(s.name) }))
  const shown = new Set(rows.map((r) => r.name))
  for (const name of categories) {
    if (!shown.has(name)) rows.push({ name, amount: 0, percentage: 0, uses: 0, listed: true })
  }
  return rows
}
