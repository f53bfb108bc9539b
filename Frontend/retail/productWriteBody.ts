import type { brand, category, subcategory } from './types'

/**
 * Multipart bodies of the product create ("/products") and update
 * ("/products/{id}") requests. After the catalogue fields come, when the
 * input carries them, the primary `barcode`, `expected_sell_date`,
 * `has_variations` and the `attributes` and `variations` lists as JSON text.
 */

type loose = Record<string, unknown>

export interface name_lookups {
  categories: readonly category[]
  brands: readonly brand[]
  subcategories: readonly subcategory[]
}

function set(value: unknown): boolean {
  return value !== null && value !== undefined && value !== ''
}

/** The id of the first record whose name is exactly the text. */
function idByName(records: readonly { id: unknown; name?: unknown }[], name: unknown): unknown {
  if (!set(name)) return undefined
  return records.find((record) => record.name === name)?.id
}

function numberOr(value: unknown, fallback: number): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN
  return Number.isFinite(n) ? n : fallback
}

function isFile(value: unknown): value is Blob {
  return typeof Blob !== 'undefined' && value instanceof Blob
}

export function productWriteBody(input: loose, lookups: name_lookups, mode: 'create' | 'update'): FormData {
  const form = new FormData()
  const put = (key: string, value: unknown) => {
    if (isFile(value)) form.append(key, value)
    else form.append(key, String(value))
  }
  const update = mode === 'update'
  if (update) put('_method', 'PUT')
  put('name', input.name ?? '')

  const categoryId = idByName(lookups.categories, input.category)
  const brandId = idByName(lookups.brands, input.brand)
  const subcategoryId = idByName(lookups.subcategories, input.subcategory)
  if (categoryId !== undefined) put('category_id', categoryId)
  if (!update && set(input.category)) put('category', input.category)
  if (brandId !== undefined) put('brand_id', brandId)
  if (!update && set(input.brand)) put('brand', input.brand)
  if (subcategoryId !== undefined) put('subcategory_id', subcategoryId)
  if (!update && set(input.subcategory)) put('subcategory', input.subcategory)
  if (update && 'brand' in input) put('brand', input.brand ?? '')

  put('sku', input.sku ?? '')
  put('description', input.description ?? '')
  put('cost_price', update ? (input.cost ?? input.purchasePrice ?? 0) : numberOr(input.cost, 0))
  put('selling_price', update ? (input.price ?? input.sellingPrice ?? 0) : numberOr(input.price, 0))
  if (set(input.wholesalePrice)) put('wholesale_price', input.wholesalePrice)
  else if (input.wholesale_price !== undefined) put('wholesale_price', input.wholesale_price ?? '')
  put('allow_fractional', input.allowFractional === true || input.allow_fractional === true ? 1 : 0)
  const saleUnit = input.saleUnit ?? input.sale_unit
  if (set(saleUnit)) put('sale_unit', saleUnit)
  const conversion = input.conversionFactor ?? input.conversion_factor
  if (set(conversion)) put('conversion_factor', conversion)
  const alternates = input.alternateBarcodes ?? input.alternate_barcodes
  if (alternates !== undefined && alternates !== null) {
    put('alternate_barcodes', typeof alternates === 'string' ? alternates : JSON.stringify(alternates))
  }
  put('stock', update ? (input.stock ?? 0) : numberOr(input.stock, 0))
  put('min_stock', input.minStock ?? 0)
  if (update) put('max_stock', input.maxStock ?? 0)
  else if (set(input.maxStock)) put('max_stock', input.maxStock)
  put('unit', input.unit || 'pcs')
  const inactive = (value: unknown) => value === false || value === 0
  put('is_active', update ? (input.active === true ? 1 : 0) : inactive(input.active) || inactive(input.is_active) ? 0 : 1)

  if (isFile(input.imageFile)) put('image', input.imageFile)
  else if (typeof input.image_url === 'string' && input.image_url.startsWith('data:')) put('image_base64', input.image_url)
  else {
    const address = [input.image_url, input.imagePreview, input.image].find(set)
    if (address !== undefined) put('image_url', address)
  }

  // The primary barcode, the sell-by date and the variation matrix travel
  // too, so that what the form saved is what the next fetch reads back.
  if (set(input.barcode)) put('barcode', input.barcode)
  if (set(input.expected_sell_date)) put('expected_sell_date', input.expected_sell_date)
  const variationFlag = 'has_variations' in input ? input.has_variations : 'hasVariations' in input ? input.hasVariations : undefined
  if (variationFlag !== undefined) put('has_variations', variationFlag === true || variationFlag === 1 || variationFlag === '1' ? 1 : 0)
  for (const key of ['attributes', 'variations'] as const) {
    const value = input[key]
    if (Array.isArray(value)) put(key, JSON.stringify(value))
    else if (typeof value === 'string') put(key, value)
  }
  return form
}
