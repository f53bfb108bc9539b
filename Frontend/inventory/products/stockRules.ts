import { groupedAmount, groupedMoney } from '@/common/amountText'
import { decimalText, roundHalfUp, subtract, toNumber } from '@/common/decimal'
import { compareKeys, sortRows } from '@/common/sorting'
import type { brand, category, product, subcategory } from '@/retail/types'
import { INDEXED_FROM, rowsWithText } from '@/common/textIndex'
import { ExactTotal, unitsAt } from './exactTotal'

/**
 * The inventory page's reading of the catalogue: lenient numbers, the stock
 * threshold and status, the margin, the nine stock figures, and the column
 * filters with the sort. Rows are prepared once per catalogue so that a
 * keystroke in a filter only compares prepared values.
 */

/** A number, or numeric text; anything missing or not a number counts as 0. */
export function lenient(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN
  return Number.isFinite(n) ? n : 0
}

const present = (value: unknown) => value !== undefined && value !== null

export const costOf = (p: product): number => lenient(present(p.cost) ? p.cost : p.purchasePrice)
export const priceOf = (p: product): number => lenient(present(p.price) ? p.price : p.sellingPrice)
export const stockOf = (p: product): number => lenient(p.stock)

/** The reorder threshold: the product's minimum, or 10 when it has none. */
export function thresholdOf(p: product): number {
  return lenient(p.minStock) || 10
}

export const isInactive = (p: product): boolean => p.active === false || p.is_active === false || p.is_active === 0

export type stock_status = 'in_stock' | 'low_stock' | 'out_of_stock'

/** The pill of a row: out at exactly 0, low at or under the threshold (negative stock too), else in stock. */
export function stockStatus(stock: number, threshold: number): stock_status {
  if (stock === 0) return 'out_of_stock'
  return stock <= threshold ? 'low_stock' : 'in_stock'
}

/** The band a product counts in for the figures and the stock filters; a negative stock counts in none. */
export function stockBand(stock: number, threshold: number): stock_status | null {
  if (stock === 0) return 'out_of_stock'
  if (stock < 0) return null
  return stock <= threshold ? 'low_stock' : 'in_stock'
}

export const STATUS_LABELS: Record<stock_status, string> = {
  in_stock: 'In Stock',
  low_stock: 'Low Stock',
  out_of_stock: 'Out of Stock',
}

/** (price - cost) / price as a percentage; 0 when either is 0 or less. */
export function marginOf(cost: number, price: number): number {
  if (cost <= 0 || price <= 0) return 0
  // The difference is exact: in whole paisa when both prices have at most two decimals, else as decimals.
  const c = unitsAt(cost, 2)
  const p = unitsAt(price, 2)
  if (c !== null && p !== null) return ((p - c) * 100) / p
  return (toNumber(subtract(price, cost)) * 100) / price
}

/** A margin with one decimal and the percent sign ("33.3%"). */
export function marginText(margin: number): string {
  return `${decimalText(roundHalfUp(Number.isFinite(margin) ? margin : 0, 1))}%`
}

/** One product as the table and the filters read it. */
export interface product_row {
  product: product
  /** name, SKU and barcode, lower-cased, one per line */
  search: string
  category: string
  subcategory: string
  brand: string
  cost: number
  price: number
  margin: number
  stock: number
  threshold: number
  status: stock_status
  band: stock_status | null
  inactive: boolean
  /** the name's place in the locale's order (equal names share it); NaN without a name */
  nameRank: number
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value))

export function prepareRows(products: readonly product[]): product_row[] {
  const rows = products.map((p) => {
    const cost = costOf(p)
    const price = priceOf(p)
    const stock = stockOf(p)
    const threshold = thresholdOf(p)
    return {
      product: p,
      // A typed filter never holds a line break, so it cannot match across two fields.
      search: `${text(p.name)}\n${text(p.sku)}\n${text(p.barcode)}`.toLowerCase(),
      category: text(p.category),
      subcategory: text(p.subcategory),
      brand: text(p.brand),
      cost,
      price,
      margin: marginOf(cost, price),
      stock,
      threshold,
      status: stockStatus(stock, threshold),
      band: stockBand(stock, threshold),
      inactive: isInactive(p),
      nameRank: NaN,
    }
  })
  // The names are put in the locale's order once per catalogue; sorting by name then compares numbers.
  let rank = 0
  let previous: string | null = null
  for (const row of sortRows(rows, (r) => text(r.product.name))) {
    const name = text(row.product.name)
    if (name === '') continue
    if (previous !== null && compareKeys(previous, name) !== 0) rank += 1
    row.nameRank = rank
    previous = name
  }
  return rows
}

export type sort_choice = 'name_asc' | 'name_desc' | 'price_high' | 'price_low' | 'stock_high' | 'stock_low'

export interface product_filters {
  nameOrSku: string
  category: string
  brand: string
  minCost: string
  minPrice: string
  marginRange: '' | 'gt50' | 'gt30' | 'lt15'
  stockRange: '' | 'in_stock' | 'low_stock' | 'out_of_stock' | 'high_stock'
  status: '' | stock_status | 'active' | 'inactive'
  sortBy: sort_choice
}

export function emptyFilters(): product_filters {
  return { nameOrSku: '', category: '', brand: '', minCost: '', minPrice: '', marginRange: '', stockRange: '', status: '', sortBy: 'name_asc' }
}

const FILTER_KEYS = ['nameOrSku', 'category', 'brand', 'minCost', 'minPrice', 'marginRange', 'stockRange', 'status'] as const

/** Whether any filter (not the sort) holds a value. */
export function anyFilterSet(filters: product_filters): boolean {
  return FILTER_KEYS.some((key) => String(filters[key] ?? '') !== '')
}

/**
 * The rows in the order of a number each, ties in the order given and rows
 * without one (NaN) last either way: `sortRows`'s order for numbers. The
 * numbers are sorted as a typed array, natively with no comparison called
 * back, and each row then goes to its number's place: a sort of 20,000 rows
 * that called a comparison back took the shell's engine 15 to 35 ms, more
 * than a sort change's frame.
 */
function rowsByNumber(rows: readonly product_row[], key: (row: product_row) => number, direction: 'asc' | 'desc'): product_row[] {
  const count = rows.length
  const keys = new Float64Array(count)
  // Whether every number is a whole one from 0 to a few times the rows' count, as names' ranks and most stock counts are.
  const smallWholes = 4 * count + 16
  let small = true
  for (let i = 0; i < count; i++) {
    const value = key(rows[i])
    keys[i] = value
    if (small && !Number.isNaN(value) && !(Number.isInteger(value) && value >= 0 && value <= smallWholes)) small = false
  }
  if (small) return rowsBySmallWhole(rows, keys, direction)
  // The distinct numbers in ascending order (a typed array's sort puts NaN last).
  const distinct = keys.slice().sort()
  let ranks = 0
  for (let i = 0; i < count; i++) {
    const value = distinct[i]
    if (Number.isNaN(value)) break
    if (ranks === 0 || value !== distinct[ranks - 1]) distinct[ranks++] = value
  }
  // Each row's place among them (the rows without a number after the last), then as many slots per place as rows.
  const rankOf = new Int32Array(count)
  const starts = new Int32Array(ranks + 2)
  for (let i = 0; i < count; i++) {
    const value = keys[i]
    let rank = ranks
    if (!Number.isNaN(value)) {
      let low = 0
      let high = ranks - 1
      while (low < high) {
        const middle = (low + high) >> 1
        if (distinct[middle] < value) low = middle + 1
        else high = middle
      }
      rank = direction === 'asc' ? low : ranks - 1 - low
    }
    rankOf[i] = rank
    starts[rank + 1] += 1
  }
  for (let rank = 1; rank < starts.length; rank++) starts[rank] += starts[rank - 1]
  const order = new Int32Array(count)
  for (let i = 0; i < count; i++) order[starts[rankOf[i]]++] = i
  const ordered: product_row[] = []
  for (let i = 0; i < count; i++) ordered.push(rows[order[i]])
  return ordered
}

/**
 * `rowsByNumber` for whole numbers from 0 to a few times the rows' count:
 * each number is its own place, so no sort is needed (a sort by name took
 * 6 to 7 ms of a sort change's frame).
 */
function rowsBySmallWhole(rows: readonly product_row[], keys: Float64Array, direction: 'asc' | 'desc'): product_row[] {
  const count = rows.length
  let highest = 0
  for (let i = 0; i < count; i++) if (keys[i] > highest) highest = keys[i]
  // Places 0 to highest for the numbers, the one after for the rows without a number.
  const placeOf = new Int32Array(count)
  const starts = new Int32Array(highest + 3)
  for (let i = 0; i < count; i++) {
    const value = keys[i]
    const place = Number.isNaN(value) ? highest + 1 : direction === 'asc' ? value : highest - value
    placeOf[i] = place
    starts[place + 1] += 1
  }
  for (let place = 1; place < starts.length; place++) starts[place] += starts[place - 1]
  const ordered: product_row[] = new Array(count)
  for (let i = 0; i < count; i++) ordered[starts[placeOf[i]]++] = rows[i]
  return ordered
}

/** The rows in the order of a sort choice; ties keep the catalogue's order. */
export function sortedRows(rows: readonly product_row[], sortBy: sort_choice): product_row[] {
  switch (sortBy) {
    case 'name_desc':
      return rowsByNumber(rows, (r) => r.nameRank, 'desc')
    case 'price_high':
      return rowsByNumber(rows, (r) => r.price, 'desc')
    case 'price_low':
      return rowsByNumber(rows, (r) => r.price, 'asc')
    case 'stock_high':
      return rowsByNumber(rows, (r) => r.stock, 'desc')
    case 'stock_low':
      return rowsByNumber(rows, (r) => r.stock, 'asc')
    default:
      return rowsByNumber(rows, (r) => r.nameRank, 'asc')
  }
}

/** A filter box's number; null when it is empty or not a number (the step is then skipped). */
function minimum(value: string): number | null {
  if (String(value ?? '').trim() === '') return null
  const n = Number(value)
  return Number.isFinite(n) ? n : null
}

function inBand(row: product_row, band: product_filters['stockRange'] | product_filters['status']): boolean {
  return row.band === band
}

const searchOf = (filters: product_filters) => String(filters.nameOrSku ?? '').trim().toLowerCase()

// A typed filter never holds a line break, so it cannot match from one row into the next.
const rowSearchText = (row: product_row): string => row.search

/** The column filters applied in order to rows already in the chosen order. */
export function filterRows(sorted: readonly product_row[], filters: product_filters): product_row[] {
  const search = searchOf(filters)
  const category = filters.category
  const brand = filters.brand
  const minCost = minimum(filters.minCost)
  const minPrice = minimum(filters.minPrice)
  const { marginRange, stockRange, status } = filters
  const rows = search ? rowsWithText(sorted, rowSearchText, search, '\n') : sorted
  if (!category && !brand && minCost === null && minPrice === null && !marginRange && !stockRange && !status) return rows === sorted ? sorted.slice() : (rows as product_row[])
  const shown: product_row[] = []
  for (const row of rows) {
    if (category && row.category !== category && row.subcategory !== category) continue
    if (brand && row.brand !== brand) continue
    if (minCost !== null && !(row.cost >= minCost)) continue
    if (minPrice !== null && !(row.price >= minPrice)) continue
    if (marginRange === 'gt50' && !(row.margin >= 50)) continue
    if (marginRange === 'gt30' && !(row.margin >= 30)) continue
    if (marginRange === 'lt15' && !(row.margin < 15)) continue
    if (stockRange === 'high_stock' ? !(row.stock >= 50) : stockRange && !inBand(row, stockRange)) continue
    if (status === 'active' ? row.inactive : status === 'inactive' ? !row.inactive : status && !inBand(row, status)) continue
    shown.push(row)
  }
  return shown
}

/**
 * `filterRows` for a name typed letter by letter: while only the name or SKU
 * filter grows (the last text still inside it) over the same ordered rows,
 * the rows kept last time are the only ones that can still match, so only
 * they are looked at again. When many were kept, the whole list's index is
 * searched instead, which costs less than looking at each of them.
 */
export function createRowsFilter(): typeof filterRows {
  let last: { sorted: readonly product_row[]; filters: product_filters; search: string; shown: product_row[] } | null = null
  return (sorted, filters) => {
    const search = searchOf(filters)
    const before = last
    const narrower =
      before !== null &&
      before.sorted === sorted &&
      before.shown.length < INDEXED_FROM &&
      search.includes(before.search) &&
      FILTER_KEYS.every((key) => key === 'nameOrSku' || String(before.filters[key] ?? '') === String(filters[key] ?? ''))
    const shown = filterRows(narrower ? before.shown : sorted, filters)
    last = { sorted, filters: { ...filters }, search, shown }
    return shown
  }
}

export interface stock_figure {
  key: string
  title: string
  value: string
  sub: string
  icon: string
  tone: 'indigo' | 'teal' | 'green' | 'amber' | 'red' | 'slate'
}

/** The nine figures above the table, from the whole catalogue (never the filtered rows). */
export function stockFigures(
  rows: readonly product_row[],
  categories: readonly category[],
  subcategories: readonly subcategory[],
  brands: readonly brand[],
): stock_figure[] {
  const onHand = new ExactTotal(3)
  const assets = new ExactTotal(5)
  const retail = new ExactTotal(5)
  let inStock = 0
  let low = 0
  let out = 0
  for (const row of rows) {
    onHand.add(row.stock)
    assets.addProduct(row.cost, row.stock, 2)
    retail.addProduct(row.price, row.stock, 2)
    if (row.band === 'in_stock') inStock += 1
    else if (row.band === 'low_stock') low += 1
    else if (row.band === 'out_of_stock') out += 1
  }
  return [
    { key: 'total', title: 'Total Products', value: groupedAmount(rows.length), sub: 'Unique SKUs', icon: 'bi-box-seam', tone: 'indigo' },
    { key: 'on-hand', title: 'Stock on Hand', value: groupedAmount(onHand.value()), sub: 'Physical units', icon: 'bi-stack', tone: 'slate' },
    { key: 'in-stock', title: 'In Stock', value: groupedAmount(inStock), sub: 'Healthy levels', icon: 'bi-check2-circle', tone: 'green' },
    { key: 'low-stock', title: 'Low Stock', value: groupedAmount(low), sub: 'Needs reorder', icon: 'bi-exclamation-triangle', tone: 'amber' },
    { key: 'out-of-stock', title: 'Out of Stock', value: groupedAmount(out), sub: 'Zero inventory', icon: 'bi-x-octagon', tone: 'red' },
    { key: 'assets', title: 'Asset Valuation', value: `PKR ${groupedMoney(assets.value())}`, sub: 'Cost price sum', icon: 'bi-safe', tone: 'teal' },
    { key: 'retail', title: 'Retail Value', value: `PKR ${groupedMoney(retail.value())}`, sub: 'Sales potential', icon: 'bi-graph-up-arrow', tone: 'indigo' },
    {
      key: 'categories',
      title: 'Categories',
      value: groupedAmount(categories.length + subcategories.length),
      sub: `${categories.length} Main, ${subcategories.length} Subs`,
      icon: 'bi-diagram-3',
      tone: 'slate',
    },
    { key: 'brands', title: 'Partner Brands', value: groupedAmount(brands.length), sub: 'Brand partners', icon: 'bi-award', tone: 'teal' },
  ]
}

/** What a `filter` (else `stock`) value of the address presets, or null for any other value. */
export function stockPreset(value: unknown): 'low_stock' | 'out_of_stock' | 'in_stock' | null {
  const v = typeof value === 'string' ? value : ''
  if (['low-stock', 'low_stock', 'low'].includes(v)) return 'low_stock'
  if (['out-of-stock', 'out_of_stock'].includes(v)) return 'out_of_stock'
  if (['in-stock', 'in_stock'].includes(v)) return 'in_stock'
  return null
}
