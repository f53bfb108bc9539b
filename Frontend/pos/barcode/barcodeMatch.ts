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

function alternateMatch(p: product, key: string): code_match | null {
  if (!Array.isArray(p.alternateBarcodes)) return null
  for (const entry of p.alternateBarcodes as (alternate_barcode | string | null)[]) {
    if (entry !== null && typeof entry === 'object') {
      if (normal(entry.barcode) !== key) continue
      const multiplier = packMultiplier(entry.multiplier)
      return { product: p, multiplier, label: entry.label ? String(entry.label) : `Master Carton (${multiplier} units)` }
    }
    if (normal(entry) === key) return { product: p, multiplier: 1, label: null }
  }
  return null
}

export function findByCode(products: readonly product[], code: string): code_match | null {
  const key = normal(code)
  if (key === '') return null
  const byBarcode = products.find((p) => normal(p.barcode) === key)
  if (byBarcode) return { product: byBarcode, multiplier: 1, label: null }
  const bySku = products.find((p) => normal(p.sku) === key)
  if (bySku) return { product: bySku, multiplier: 1, label: null }
  for (const p of products) {
    const found = alternateMatch(p, key)
    if (found) return found
  }
  return null
}
