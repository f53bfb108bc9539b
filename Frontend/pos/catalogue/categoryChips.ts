import type { category, product } from '@/retail/types'
import { categoryNameOf } from './productFlags'

/** The category chips above the product grid and which of them is active. */

export const ALL_PRODUCTS = 'All Products'
export const ALL = 'All'

/** "All Products", then the category records' names, then the products' own category names; each name once, ignoring case. */
export function categoryChips(categories: readonly (category | string)[], products: readonly Pick<product, 'category'>[]): string[] {
  const chips = [ALL_PRODUCTS]
  const seen = new Set(['all products', 'all'])
  const take = (value: unknown) => {
    const name = categoryNameOf(value)
    const key = name.toLowerCase()
    if (!name || seen.has(key)) return
    seen.add(key)
    chips.push(name)
  }
  for (const record of categories) take(record)
  // A catalogue names a few categories over and over: a value met before is skipped before it is trimmed and lower-cased.
  const met = new Set<unknown>()
  for (const p of products) {
    if (met.has(p.category)) continue
    met.add(p.category)
    take(p.category)
  }
  return chips
}

export function isChipActive(chosen: string, chip: string): boolean {
  if (chosen === ALL && chip === ALL_PRODUCTS) return true
  return chosen.toLowerCase() === chip.toLowerCase()
}

/** The chosen category a chip stands for: "All Products" means all. */
export function categoryOfChip(chip: string): string {
  return chip === ALL_PRODUCTS ? ALL : chip
}
