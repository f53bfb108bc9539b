import type { category, product } from '@/retail/types'
import { INDEXED_FROM, rowsWithText } from '@/common/textIndex'
import { categoryNameOf, isInactive } from './productFlags'

/**
 * The products the grid shows for a category and a search text. The
 * lower-cased texts a search looks at are prepared once per catalogue
 * (`buildSearchIndex`), so a keystroke only scans prepared strings.
 */

export interface search_entry {
  product: product
  /** name, SKU, barcode and alternate barcodes, lower-cased, one per line */
  haystack: string
  /** the product's category name, trimmed and lower-cased */
  category: string
  categoryId: number | null
}

function alternateCode(entry: unknown): string {
  if (entry && typeof entry === 'object') return String((entry as { barcode?: unknown }).barcode ?? '')
  return String(entry ?? '')
}

const text = (value: unknown): string => String(value ?? '')

/**
 * Active products only, in catalogue order. Made as the counter opens with
 * the whole catalogue, so each product costs one string built in place and
 * one lower-casing; a category name shared by many products is lower-cased
 * once.
 */
export function buildSearchIndex(products: readonly product[]): search_entry[] {
  const index: search_entry[] = []
  const categories = new Map<unknown, string>()
  for (const p of products) {
    if (isInactive(p)) continue
    // A typed search never holds a line break, so it cannot match across two fields.
    let haystack = text(p.name) + '\n' + text(p.sku) + '\n' + text(p.barcode)
    if (Array.isArray(p.alternateBarcodes)) for (const entry of p.alternateBarcodes) haystack += '\n' + alternateCode(entry)
    let category = categories.get(p.category)
    if (category === undefined) {
      category = categoryNameOf(p.category).toLowerCase()
      categories.set(p.category, category)
    }
    const id = p.categoryId === null || p.categoryId === undefined || p.categoryId === '' ? NaN : Number(p.categoryId)
    index.push({ product: p, haystack: haystack.toLowerCase(), category, categoryId: Number.isFinite(id) ? id : null })
  }
  return index
}

const singular = (name: string) => (name.endsWith('s') ? name.slice(0, -1) : name)

/** Drinks matches Drink and the other way round. */
function sameCategory(name: string, chosen: string): boolean {
  return name !== '' && (name === chosen || singular(name) === singular(chosen))
}

function isAll(chosen: string): boolean {
  const c = chosen.trim()
  return c === '' || c === 'All' || c === 'All Products'
}

function chosenCategoryId(categories: readonly (category | string)[], chosen: string): number | null {
  const record = categories.find((c) => sameCategory(categoryNameOf(c).toLowerCase(), chosen))
  const id = record && typeof record === 'object' ? Number(record.id) : NaN
  return Number.isFinite(id) ? id : null
}

// A typed search never holds a line break, so it cannot match from one product into the next.
const haystackOf = (entry: search_entry): string => entry.haystack

function matchingEntries(
  entries: readonly search_entry[],
  categories: readonly (category | string)[],
  chosenCategory: string,
  search: string,
): search_entry[] {
  const all = isAll(chosenCategory)
  const chosen = chosenCategory.trim().toLowerCase()
  const chosenId = all ? null : chosenCategoryId(categories, chosen)
  const inCategory = (entry: search_entry) => all || sameCategory(entry.category, chosen) || (chosenId !== null && entry.categoryId === chosenId)
  if (!search) return entries.filter(inCategory)
  // A long list is searched through one string of every haystack (see `rowsWithText`); the category test then runs on the matches.
  const found = rowsWithText(entries, haystackOf, search, '\n')
  return all ? found : found.filter(inCategory)
}

const searchOf = (text: string) => text.trim().toLowerCase()

/** True when the category and the search leave every active product in the list. */
export function narrowsNothing(chosenCategory: string, searchText: string): boolean {
  return searchOf(searchText) === '' && isAll(chosenCategory)
}

/** The active products in catalogue order: the list when nothing narrows it, made without the search index. */
export function activeProducts(products: readonly product[]): product[] {
  return products.filter((p) => !isInactive(p))
}

export function filterProducts(
  index: readonly search_entry[],
  categories: readonly (category | string)[],
  chosenCategory: string,
  searchText: string,
): product[] {
  return matchingEntries(index, categories, chosenCategory, searchOf(searchText)).map((entry) => entry.product)
}

/**
 * `filterProducts` for a search typed letter by letter: a text that extends
 * the previous one only has to look through the previous matches. When the
 * list comes out as the one given last (a longer text that still matches
 * every product the shorter one did, or a text that matches the whole
 * catalogue), the same array is given back, so nothing that shows it redraws.
 */
export function createNarrowingFilter() {
  // The whole catalogue is what the grid shows most often (after every sale and every cleared search).
  let everything: { index: readonly search_entry[]; products: product[] } | null = null
  let last: {
    index: readonly search_entry[]
    categories: readonly unknown[]
    category: string
    search: string
    entries: search_entry[]
    products: product[]
  } | null = null
  const whole = (index: readonly search_entry[]): product[] => {
    if (everything?.index !== index) everything = { index, products: index.map((entry) => entry.product) }
    return everything.products
  }
  return (index: readonly search_entry[], categories: readonly (category | string)[], chosenCategory: string, searchText: string): product[] => {
    const search = searchOf(searchText)
    if (search === '' && isAll(chosenCategory)) {
      last = null
      return whole(index)
    }
    const extendsLast =
      last !== null &&
      last.index === index &&
      last.categories === categories &&
      last.category === chosenCategory &&
      last.search !== '' &&
      search.startsWith(last.search)
    // A long list of last matches is searched again through the whole catalogue's one string, which is quicker.
    const narrows = extendsLast && last!.entries.length < INDEXED_FROM
    const entries = matchingEntries(narrows ? last!.entries : index, categories, chosenCategory, search)
    // Matches of a narrowing text are a subset of the last ones, and of any text a subset of the catalogue: as many means the same.
    let products: product[]
    if (extendsLast && entries.length === last!.entries.length) products = last!.products
    else if (entries.length === index.length) products = whole(index)
    else products = entries.map((entry) => entry.product)
    last = { index, categories, category: chosenCategory, search, entries, products }
    return products
  }
}
