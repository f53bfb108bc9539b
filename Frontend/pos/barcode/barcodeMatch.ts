import type { alternate_barcode, product } from '@/retail/types'

/**
 * What a scanned or typed code names among the loaded products: the
 * product's own barcode first, then its SKU, then a pack barcode. Codes are
 * compared whole, trimmed and without regard to case, so a scanner that adds
 * a space or a cashier who types in lower case still finds the product, while
 * a short code never picks a product whose code merely starts with it.
 */

export interface code_match {
  product: product
  /** units the code stands for: the pack's multiplier, 1 for the product's own codes */
  multiplier: number
  /** the pack's name; null for the product's own barcode, its SKU and a plain-text alternate */
  label: string | null
}

const normal = (value: unknown): string => (value === null || value === undefined ? '' : String(value)).trim().toLowerCase()

/** A pack's multiplier as a number; missing, zero or not a number counts as one unit. */
function packMultiplier(value: unknown): number {
  const n = Number(value)
  return value === null || value === undefined || !Number.isFinite(n) || n === 0 ? 1 : n
}

/** An alternate entry's code and what it stands for. */
function alternateMatch(p: product, entry: alternate_barcode | string | null): [string, code_match] {
  if (entry !== null && typeof entry === 'object') {
    const multiplier = packMultiplier(entry.multiplier)
    return [normal(entry.barcode), { product: p, multiplier, label: entry.label ? String(entry.label) : `Master Carton (${multiplier} units)` }]
  }
  return [normal(entry), { product: p, multiplier: 1, label: null }]
}

/** Every code of a catalogue, normalised, each naming the first product (and pack) that has it. */
interface code_index {
  barcode: Map<string, product>
  sku: Map<string, product>
  alternate: Map<string, code_match>
}

function buildCodeIndex(products: readonly product[]): code_index {
  const index: code_index = { barcode: new Map(), sku: new Map(), alternate: new Map() }
  const keepFirst = <T>(map: Map<string, T>, code: string, value: T) => {
    if (code !== '' && !map.has(code)) map.set(code, value)
  }
  for (const p of products) {
    keepFirst(index.barcode, normal(p.barcode), p)
    keepFirst(index.sku, normal(p.sku), p)
    if (!Array.isArray(p.alternateBarcodes)) continue
    for (const entry of p.alternateBarcodes as (alternate_barcode | string | null)[]) keepFirst(index.alternate, ...alternateMatch(p, entry))
  }
  return index
}

// A catalogue is replaced, never changed in place, so its index holds for as long as the list does.
const indexes = new WeakMap<readonly product[], code_index>()

/**
 * The codes of a catalogue, made once per list: a scan then costs three map
 * reads instead of normalising every code of 20,000 products while the
 * cashier waits for the line.
 */
export function codeIndexOf(products: readonly product[]): code_index {
  let index = indexes.get(products)
  if (!index) {
    index = buildCodeIndex(products)
    indexes.set(products, index)
  }
  return index
}

export function findByCode(products: readonly product[], code: string): code_match | null {
  const key = normal(code)
  if (key === '') return null
  const index = codeIndexOf(products)
  const byBarcode = index.barcode.get(key)
  if (byBarcode) return { product: byBarcode, multiplier: 1, label: null }
  const bySku = index.sku.get(key)
  if (bySku) return { product: bySku, multiplier: 1, label: null }
  const pack = index.alternate.get(key)
  return pack ? { ...pack } : null
}
