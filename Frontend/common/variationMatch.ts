import { ownEntries, ownField } from './ownFields'

/**
 * Which variation of a product (1 kg, 5 kg, Tin or Pouch…) a sale line, a
 * cart line or a stock change names: one rule for the page, the demo
 * sandbox and the test server, so that all of them lower the same size.
 *
 * A variation is named by its SKU when no other variation of the product
 * has that SKU; otherwise (a SKU two variations share, one the catalogue
 * no longer has, or none) by exactly its chosen values. Attribute names and
 * values are data: compared as text, own fields only.
 */

export interface variation_like {
  sku?: unknown
  attributes?: unknown
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value))
const skuOf = (v: variation_like | null | undefined) => text(v?.sku).trim()

/** A variation's chosen values as text, keyed by attribute name: a fresh record of its own fields. */
export function valuesOf(attributes: unknown): Record<string, string> {
  return Object.fromEntries(ownEntries(attributes).map(([name, value]) => [name, text(value)]))
}

/** Whether two sets of chosen values are the same: the same names, each with the same text. */
export function sameValues(a: unknown, b: unknown): boolean {
  const left = ownEntries(a)
  const right = valuesOf(b)
  return left.length === Object.keys(right).length && left.every(([name, value]) => Object.hasOwn(right, name) && text(value) === ownField(right, name))
}

/**
 * The variation `wanted` names among a product's variations: the one with
 * its SKU when that SKU is the product's only one of that code, else the
 * one with exactly its values (of several, the one that has its SKU too).
 * None when neither names one: a sale line is never put on a size it may
 * not be.
 */
export function findVariationOf<T extends variation_like>(variations: unknown, wanted: variation_like | null | undefined): T | undefined {
  if (!wanted || !Array.isArray(variations)) return undefined
  const list = (variations as unknown[]).filter((v): v is T => v !== null && typeof v === 'object')
  const sku = skuOf(wanted)
  if (sku !== '') {
    const withSku = list.filter((v) => skuOf(v) === sku)
    if (withSku.length === 1) return withSku[0]
  }
  if (ownEntries(wanted.attributes).length === 0) return undefined
  const byValues = list.filter((v) => sameValues(v.attributes, wanted.attributes))
  return byValues.find((v) => skuOf(v) === sku) ?? byValues[0]
}
