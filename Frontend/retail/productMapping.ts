import type { alternate_barcode, attribute, product, product_wire, variation } from './types'

/** Turns wire products into the client form the catalogue and the local cache hold. */

type loose = Record<string, unknown>

function present(value: unknown): boolean {
  return value !== null && value !== undefined
}

/** A finite number from a number or numeric text; undefined otherwise. */
function numberFrom(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value)
    return Number.isFinite(n) ? n : undefined
  }
  return undefined
}

/** A plain or grouped number ("1250", "1,250", "125,000", "1,25,000.50"), optionally negative. */
const PRICE_TEXT = /^-?(?:\d+|\d{1,3}(?:,\d{3})+|\d{1,2}(?:,\d{2})*,\d{3})(?:\.\d+)?$/

/** A price as a finite number: a number, or numeric text with or without digit grouping; undefined otherwise. */
export function priceFrom(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined
  if (typeof value !== 'string') return undefined
  const text = value.trim()
  if (!PRICE_TEXT.test(text)) return undefined
  const n = Number(text.replace(/,/g, ''))
  return Number.isFinite(n) ? n : undefined
}

/**
 * The selling price from the names in turn: the first readable price that is
 * not 0, else 0 when one of them reads as 0. Null when none can be read: such
 * a product must not be sold at a price nobody set.
 */
export function sellingPriceFrom(...values: unknown[]): number | null {
  const readable = values.map(priceFrom).filter((n): n is number => n !== undefined)
  if (readable.length === 0) return null
  return readable.find((n) => n !== 0) ?? 0
}

/** The client price fields: the price (0 when unreadable) and the mark of an unreadable one. */
function priceFields(...values: unknown[]): Pick<product, 'price' | 'priceUnreadable'> {
  const price = sellingPriceFrom(...values)
  return price === null ? { price: 0, priceUnreadable: true } : { price }
}

/** A number when present and neither 0 nor empty, trying the names in turn; else the fallback. */
function firstNonZero(fallback: number, ...values: unknown[]): number {
  for (const value of values) {
    const n = numberFrom(value)
    if (n !== undefined && n !== 0) return n
  }
  return fallback
}

/** true, 1, "1" and "true" (any case) are true; everything else is false. */
export function truthFlag(value: unknown): boolean {
  if (typeof value === 'string') return ['1', 'true'].includes(value.trim().toLowerCase())
  return value === true || value === 1
}

function nameOf(value: unknown): string {
  if (typeof value === 'string') return value
  if (value && typeof value === 'object') return String((value as loose).name ?? '')
  return ''
}

/** A list, or the list in a JSON text; anything else is an empty list. Invalid JSON throws. */
function listFrom<T>(value: unknown): T[] {
  const parsed = typeof value === 'string' ? JSON.parse(value) : value
  return Array.isArray(parsed) ? (parsed as T[]) : []
}

function alternateBarcodesOf(wire: product_wire): (alternate_barcode | string)[] {
  if (Array.isArray(wire.alternate_barcodes)) return wire.alternate_barcodes
  if (Array.isArray(wire.barcodes)) {
    return wire.barcodes
      .filter((entry) => String(entry?.barcode_type ?? '').toLowerCase() === 'alternate')
      .map((entry) => entry.barcode)
  }
  return []
}

/** Fields that the fetch and the write reply read the same way. */
function sharedFields(wire: product_wire) {
  return {
    alternateBarcodes: alternateBarcodesOf(wire),
    allowFractional: truthFlag(wire.allow_fractional),
    saleUnit: wire.sale_unit ?? null,
    conversionFactor: firstNonZero(1, wire.conversion_factor),
    wholesalePrice: present(wire.wholesale_price) ? numberFrom(wire.wholesale_price) ?? null : null,
    image: wire.image ?? '',
  }
}

function isInactive(value: unknown): boolean {
  return value === 0 || value === false
}

/** The client form of one listed product; null (with a warning) for a record without an id. */
export function productFromWire(wire: product_wire): product | null {
  if (!wire || typeof wire !== 'object' || !present(wire.id) || wire.id === '') {
    console.warn('[RetailStore] Skipping a product without an id:', wire)
    return null
  }
  const category = wire.category
  const attributes = listFrom<attribute>(wire.attributes)
  return {
    id: wire.id as number | string,
    name: wire.name || 'Unnamed Product',
    categoryId: present(wire.category_id)
      ? (wire.category_id as number | string)
      : category && typeof category === 'object'
        ? (category.id ?? null)
        : null,
    category:
      category && typeof category === 'object'
        ? (category.name ?? '')
        : typeof category === 'string'
          ? category
          : (wire.category_name ?? ''),
    subcategory: nameOf(wire.subcategory),
    brand: nameOf(wire.brand),
    sku: wire.sku ?? '',
    barcode: wire.barcode ?? '',
    ...sharedFields(wire),
    cost: firstNonZero(0, wire.cost_price, wire.cost),
    ...priceFields(wire.selling_price, wire.price),
    stock: present(wire.stock) ? numberFrom(wire.stock) ?? 0 : 0,
    minStock: firstNonZero(0, wire.min_stock, wire.minStock),
    unit: wire.unit || 'pcs',
    description: wire.description ?? '',
    active: !isInactive(wire.is_active),
    attributes,
    variations: listFrom<variation>(wire.variations),
    hasVariations: truthFlag(wire.has_variations) || attributes.length > 0,
    // Kept when the server has them, so that writing the product back never clears them.
    ...(present(wire.max_stock) && numberFrom(wire.max_stock) !== undefined ? { maxStock: numberFrom(wire.max_stock) } : {}),
    ...(typeof wire.expected_sell_date === 'string' && wire.expected_sell_date ? { expected_sell_date: wire.expected_sell_date } : {}),
  }
}

/** Client forms of a product list reply, in order; records without an id are left out. Throws on a non-list. */
export function productsFromWire(reply: unknown): product[] {
  if (!Array.isArray(reply)) throw new TypeError('The product list reply is not a list.')
  const products: product[] = []
  for (const wire of reply) {
    const mapped = productFromWire(wire as product_wire)
    if (mapped) products.push(mapped)
  }
  return products
}

/** The client record after a create or update, from the server's reply and the form's input. */
export function productFromWriteReply(reply: product_wire, input: loose): product {
  const fromObject = (value: unknown): string | undefined =>
    value && typeof value === 'object' ? String((value as loose).name ?? '') : undefined
  const number = (value: unknown): number => numberFrom(value) ?? 0
  return {
    id: reply.id as number | string,
    name: reply.name as string,
    sku: reply.sku as string,
    description: reply.description as string,
    category: fromObject(reply.category) ?? String(input.category ?? ''),
    subcategory: fromObject(reply.subcategory) ?? String(input.subcategory ?? ''),
    brand: fromObject(reply.brand) ?? String(input.brand ?? ''),
    ...sharedFields(reply),
    cost: number(reply.cost_price),
    ...priceFields(reply.selling_price),
    stock: number(reply.stock),
    minStock: number(reply.min_stock),
    maxStock: number(reply.max_stock),
    unit: reply.unit as string,
    active: !isInactive(reply.is_active),
    hasVariations: truthFlag(input.hasVariations),
    attributes: Array.isArray(input.attributes) ? (input.attributes as attribute[]) : [],
    variations: Array.isArray(input.variations) ? (input.variations as variation[]) : [],
  }
}
