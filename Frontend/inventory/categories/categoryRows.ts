import type { category, product, subcategory } from '@/retail/types'

/**
 * The categories section's two-level list: categories in the store's order,
 * each followed by the subcategories that belong to it, then the
 * subcategories that belong to none; with its five filters, the product
 * counts and the row images.
 */

export type category_kind = 'parent' | 'sub'

export interface category_row {
  id: number | string
  name: string
  displayName: string
  image: string
  level: 0 | 1
  isParent: boolean
  rawType: category_kind
  type: 'Parent Category' | 'Sub-Category'
  parentCategoryName: string
  parentId: number | string | null
  description: string
  status: boolean
  productCount: number
  childCount: number
  uniqueKey: string
}

export interface category_filters {
  search: string
  type: '' | category_kind
  parent: string
  subcategory: string
  status: '' | 'active' | 'inactive'
}

export function emptyCategoryFilters(): category_filters {
  return { search: '', type: '', parent: '', subcategory: '', status: '' }
}

export function anyCategoryFilterSet(filters: category_filters): boolean {
  return Object.values(filters).some((value) => value !== '')
}

/** Active unless `status` is 0 or false or `is_active` is 0. */
export function isActiveRecord(record: { status?: unknown; is_active?: unknown }): boolean {
  return !(record.status === 0 || record.status === false || record.status === '0' || record.is_active === 0 || record.is_active === '0')
}

interface usage {
  count: number
  /** the image of the first counted product that has one */
  image: string
}

/** What the list needs of the products, gathered in one pass. */
export interface product_usage {
  byCategory: Map<string, usage>
  bySubcategory: Map<string, usage>
  /** "category\nsubcategory" pairs named together by some product */
  pairs: Set<string>
}

export function productUsage(products: readonly product[]): product_usage {
  const byCategory = new Map<string, usage>()
  const bySubcategory = new Map<string, usage>()
  const pairs = new Set<string>()
  const count = (map: Map<string, usage>, name: string, image: unknown) => {
    const entry = map.get(name) ?? { count: 0, image: '' }
    entry.count += 1
    if (!entry.image && typeof image === 'string' && image.trim()) entry.image = image
    map.set(name, entry)
  }
  for (const p of products) {
    const categoryName = String(p.category ?? '')
    const subName = String(p.subcategory ?? '')
    count(byCategory, categoryName, p.image)
    count(bySubcategory, subName, p.image)
    if (subName) pairs.add(`${categoryName}\n${subName}`)
  }
  return { byCategory, bySubcategory, pairs }
}

const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value))

/** Whether a subcategory belongs to a category: by its id, its embedded category, else by the products that name both. */
export function belongsTo(sub: subcategory, cat: category, usage: product_usage): boolean {
  if (sub.category_id !== null && sub.category_id !== undefined && String(sub.category_id) === String(cat.id)) return true
  const embedded = sub.category
  if (embedded && typeof embedded === 'object' && (String(embedded.id) === String(cat.id) || embedded.name === cat.name)) return true
  return usage.pairs.has(`${cat.name}\n${sub.name}`)
}

/** The subcategories the subcategory filter offers: those of the chosen parent, else all. */
export function subcategoryChoices(parentName: string, categories: readonly category[], subcategories: readonly subcategory[], usage: product_usage): subcategory[] {
  if (!parentName) return [...subcategories]
  const parent = categories.find((c) => c.name === parentName)
  return parent ? subcategories.filter((s) => belongsTo(s, parent, usage)) : []
}

const imageOf = (record: Record<string, unknown>, used: usage | undefined) =>
  textOf(record.image) || textOf(record.icon) || used?.image || ''

function categoryRow(cat: category, childCount: number, usage: product_usage): category_row {
  const used = usage.byCategory.get(cat.name)
  return {
    id: cat.id,
    name: cat.name,
    displayName: cat.name,
    image: imageOf(cat, used),
    level: 0,
    isParent: true,
    rawType: 'parent',
    type: 'Parent Category',
    parentCategoryName: '',
    parentId: null,
    description: textOf(cat.description),
    status: isActiveRecord(cat),
    productCount: used?.count ?? 0,
    childCount,
    uniqueKey: `cat-${cat.id}`,
  }
}

function subcategoryRow(sub: subcategory, parentName: string, parentId: number | string | null, usage: product_usage, under = ''): category_row {
  const used = usage.bySubcategory.get(sub.name)
  return {
    id: sub.id,
    name: sub.name,
    displayName: `— ${sub.name}`,
    image: imageOf(sub, used),
    level: 1,
    isParent: false,
    rawType: 'sub',
    type: 'Sub-Category',
    parentCategoryName: parentName,
    parentId,
    description: textOf(sub.description),
    status: isActiveRecord(sub),
    productCount: used?.count ?? 0,
    childCount: 0,
    // A subcategory listed under two categories needs a key per place.
    uniqueKey: under ? `sub-${sub.id}-${under}` : `sub-${sub.id}`,
  }
}

export function categoryRows(
  categories: readonly category[],
  subcategories: readonly subcategory[],
  usage: product_usage,
  filters: category_filters,
): category_row[] {
  const search = filters.search.trim().toLowerCase()
  const contains = (...texts: string[]) => !search || texts.some((t) => t.toLowerCase().includes(search))
  const statusPasses = (row: category_row) => !filters.status || (filters.status === 'active') === row.status
  const subPasses = (row: category_row, ...alsoSearched: string[]) =>
    statusPasses(row) && (!filters.subcategory || row.name === filters.subcategory) && contains(row.name, row.description, ...alsoSearched)

  const rows: category_row[] = []
  const attached = new Set<subcategory>()
  for (const cat of categories) {
    const own = subcategories.filter((s) => belongsTo(s, cat, usage))
    for (const s of own) attached.add(s)
    if (filters.parent && cat.name !== filters.parent) continue
    const catRow = categoryRow(cat, own.length, usage)
    const catPasses = statusPasses(catRow) && contains(catRow.name, catRow.description)
    const subRows = own.map((s) => subcategoryRow(s, cat.name, cat.id, usage, String(cat.id))).filter((row) => subPasses(row, cat.name))
    if (filters.type === 'parent') {
      if (!filters.subcategory && catPasses) rows.push(catRow)
    } else if (filters.type === 'sub') {
      rows.push(...subRows)
    } else if (filters.subcategory) {
      if (subRows.length > 0) rows.push(catRow, ...subRows)
    } else {
      if (catPasses) rows.push(catRow)
      rows.push(...subRows)
    }
  }
  if (filters.parent || filters.type === 'parent') return rows
  for (const sub of subcategories) {
    if (attached.has(sub)) continue
    const embedded = sub.category && typeof sub.category === 'object' ? textOf(sub.category.name) : ''
    const row = subcategoryRow(sub, embedded || 'Unassigned', sub.category_id ?? null, usage)
    if (subPasses(row)) rows.push(row)
  }
  return rows
}
