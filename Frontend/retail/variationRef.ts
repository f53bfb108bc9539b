import { findVariationOf, sameValues, valuesOf } from '@/common/variationMatch'
import { formatMilli, parseMilli } from './quantity'
import type { sale_item, variation, variation_ref } from './types'

/**
 * Which variation of a product a cart line, a sale line or a stock decrement
 * is: the variation's SKU and its chosen values (size, colour…). Sale lines
 * carry it as `variation_sku` and `variation_attributes`, after the line's
 * own keys, so a server that reads them lowers that variation's stock and a
 * server that ignores them gets the sale as before.
 */

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value))

/** The reference of a catalogue variation: its SKU ("" when it has none) and a copy of its values as text. */
export function variationRefOf(v: Pick<variation, 'sku' | 'attributes'>): variation_ref {
  return { sku: text(v.sku), attributes: valuesOf(v.attributes) }
}

/**
 * The variation a reference names among a product's variations: by its SKU
 * when no other variation of the product has it, else by exactly its values
 * (a variation's SKU may also be changed in the catalogue after the sale;
 * its values still name it).
 */
export function findVariation(
  variations: readonly variation[] | undefined | null,
  ref: Partial<variation_ref> | null | undefined,
): variation | undefined {
  return findVariationOf<variation>(variations, ref)
}

/**
 * Whether two references name the same variation (both none counts as the
 * same): the one variation both name among the product's `variations` when
 * the list names one for each, else the same SKU and the same values. A
 * label is never compared: "Box / Mint" + "Lemon" and "Box" + "Mint / Lemon"
 * read alike and are two sizes.
 */
export function sameVariation(
  a: Partial<variation_ref> | null | undefined,
  b: Partial<variation_ref> | null | undefined,
  variations?: readonly variation[] | null,
): boolean {
  if (!a || !b) return !a && !b
  const [named, other] = [findVariation(variations, a), findVariation(variations, b)]
  if (named && other) return named === other
  return text(a.sku).trim() === text(b.sku).trim() && sameValues(a.attributes, b.attributes)
}

/** The reference a sale line carries, or null when it names no variation. */
export function variationRefOfLine(line: { variation_sku?: unknown; variation_attributes?: unknown }): variation_ref | null {
  const sku = text(line.variation_sku)
  const attributes = valuesOf(line.variation_attributes)
  if (sku === '' && Object.keys(attributes).length === 0) return null
  return { sku, attributes }
}

/**
 * The product's variations after a sale of `soldMilli` thousandths of the one
 * `ref` names: that variation's stock lowered, never below 0. Null when the
 * sale names no variation the product lists, or its stock is not kept or
 * cannot be read: the variations then stay as they are.
 */
export function variationsAfterSale(
  variations: readonly variation[] | undefined | null,
  ref: Partial<variation_ref> | null | undefined,
  soldMilli: number,
): variation[] | null {
  const sold = findVariation(variations, ref)
  if (!sold || sold.stock === undefined || sold.stock === null) return null
  let left: number
  try {
    left = Math.max(0, parseMilli(sold.stock, { allowNegative: true, minMilli: 0 }) - soldMilli)
  } catch {
    return null
  }
  return variations!.map((v) => (v === sold ? { ...v, stock: Number(formatMilli(left)) } : v))
}

/** The keys a sale line names its variation by, after the line's own keys. */
export function variationKeysOf(ref: variation_ref): Pick<sale_item, 'variation_sku' | 'variation_attributes'> {
  return { variation_sku: text(ref.sku), variation_attributes: valuesOf(ref.attributes) }
}
