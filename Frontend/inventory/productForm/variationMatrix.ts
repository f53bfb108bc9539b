import type { variation } from '@/retail/types'

/**
 * The variation matrix of the product form: every combination of the
 * attribute values, first attribute varying slowest. Rows the user already
 * edited survive a change of the attributes when they stand for the same
 * values; new rows get a SKU made from the product's SKU and the values,
 * made unique against the matrix and the catalogue.
 */

export interface attribute_row {
  name: string
  valuesText: string
}

/** "S, M ,, L" -> ["S", "M", "L"] */
export function attributeValues(valuesText: string): string[] {
  return String(valuesText ?? '')
    .split(',')
    .map((value) => value.trim())
    .filter((value) => value !== '')
}

/** Every combination as a map from attribute name to value, in row order; rows without values are left out. */
export function combinations(rows: readonly attribute_row[]): Record<string, string>[] {
  const usable = rows.map((row) => ({ name: row.name, values: attributeValues(row.valuesText) })).filter((row) => row.values.length > 0)
  if (usable.length === 0) return []
  let combos: Record<string, string>[] = [{}]
  for (const row of usable) {
    const next: Record<string, string>[] = []
    for (const combo of combos) for (const value of row.values) next.push({ ...combo, [row.name]: value })
    combos = next
  }
  return combos
}

/** The values of a combination, sorted as text and joined with "|": the same values give the same key. */
export function combinationKey(attributes: Record<string, string> | undefined): string {
  return Object.values(attributes ?? {})
    .map(String)
    .sort()
    .join('|')
}

/** A value's part of a variant SKU: ASCII letters and digits only, upper-cased, at most 4 characters. */
export function valueCode(value: string): string {
  return value.replace(/[^A-Za-z0-9]/g, '').toUpperCase().slice(0, 4)
}

/** The first of base, base-2, base-3, … that is not taken. */
export function uniqueCode(base: string, taken: (code: string) => boolean): string {
  if (!taken(base)) return base
  let n = 2
  while (taken(`${base}-${n}`)) n += 1
  return `${base}-${n}`
}

export interface matrix_input {
  hasVariations: boolean
  attributes: readonly attribute_row[]
  variations: readonly variation[]
  sku: string
  sellingPrice: unknown
}

const normal = (code: unknown) => String(code ?? '').trim().toLowerCase()

/**
 * The matrix after a change of the switch or the attributes.
 * `usedElsewhere` says whether a code (trimmed, lower-cased) belongs to another product.
 */
export function regenerateMatrix(form: matrix_input, usedElsewhere: (code: string) => boolean = () => false): variation[] {
  if (!form.hasVariations || form.attributes.length === 0) return []
  const combos = combinations(form.attributes)
  if (combos.length === 0) return []

  const previous = [...form.variations]
  const kept = new Map<number, variation>()
  combos.forEach((combo, index) => {
    const key = combinationKey(combo)
    const at = previous.findIndex((row) => row && combinationKey(row.attributes) === key)
    if (at < 0) return
    kept.set(index, { ...previous[at], attributes: combo })
    previous.splice(at, 1)
  })

  const inMatrix = new Set([...kept.values()].map((row) => normal(row.sku)))
  const taken = (code: string) => inMatrix.has(normal(code)) || usedElsewhere(normal(code))
  const price = Number(form.sellingPrice)
  return combos.map((combo, index) => {
    const stays = kept.get(index)
    if (stays) return stays
    const sku = uniqueCode(`${form.sku}-${Object.values(combo).map(valueCode).join('-')}`, taken)
    inMatrix.add(normal(sku))
    return { sku, attributes: combo, price: Number.isFinite(price) ? price : 0, stock: 10 }
  })
}
