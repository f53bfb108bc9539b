import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import type { alternate_barcode, product, variation } from '@/retail/types'
import { lenient, marginOf } from '../products/stockRules'
import { attributeValues, uniqueCode, type attribute_row } from './variationMatrix'

/**
 * The product form's one object: the empty form, the form filled from a
 * product, the record handed to the store, and the checks before saving:
 * the required fields and codes (SKU, barcodes, variant SKUs) that another
 * product already uses.
 */

export const UNITS = ['Piece (pcs)', 'Kilogram (kg)', 'Kg', 'Liter (ltr)', 'Box', 'Pack', 'Dozen'] as const
export const REQUIRED_FIELDS = 'Please fill Product Name, SKU, and Selling Price.'

export type alternate_entry = alternate_barcode | string

export interface product_form {
  id: number | string | null
  name: string
  sku: string
  barcode: string
  brand: string
  category: string
  subcategory: string
  purchasePrice: number | string
  sellingPrice: number | string
  stock: number | string
  minStock: number | string
  expectedSellDate: string
  unit: string
  description: string
  image: File | null
  imagePreview: string
  active: boolean
  allowFractional: boolean
  saleUnit: string
  conversionFactor: number | string
  newAlternateBarcode: string
  alternateBarcodes: alternate_entry[]
  hasVariations: boolean
  attributes: attribute_row[]
  variations: variation[]
}

/** A code as codes are matched at the counter: trimmed and without regard to case. */
export const normalCode = (code: unknown): string => String(code ?? '').trim().toLowerCase()

/** The text of an alternate barcode entry (a pack record or a plain code). */
export const alternateCode = (entry: unknown): string =>
  entry !== null && typeof entry === 'object' ? String((entry as { barcode?: unknown }).barcode ?? '') : String(entry ?? '')

/** Codes (SKUs, barcodes, pack barcodes, variant SKUs) of the catalogue, each with the name of the product using it. */
export type code_owners = Map<string, string>

/** The codes of every product except the one being edited. */
export function catalogueCodes(products: readonly product[], exceptId: unknown = null): code_owners {
  const owners: code_owners = new Map()
  const except = exceptId === null || exceptId === undefined ? null : String(exceptId)
  const note = (code: unknown, name: string) => {
    const key = normalCode(code)
    if (key && !owners.has(key)) owners.set(key, name)
  }
  for (const p of products) {
    if (except !== null && String(p.id) === except) continue
    const name = String(p.name ?? '')
    note(p.sku, name)
    note(p.barcode, name)
    for (const entry of Array.isArray(p.alternateBarcodes) ? p.alternateBarcodes : []) note(alternateCode(entry), name)
    for (const row of Array.isArray(p.variations) ? p.variations : []) note(row?.sku, name)
  }
  return owners
}

/** "SKU-" and a whole number from 1000 to 9999 that no product uses yet. */
export function randomSku(taken: (code: string) => boolean, random: () => number = Math.random): string {
  for (let attempt = 0; attempt < 200; attempt += 1) {
    const sku = `SKU-${1000 + Math.floor(random() * 9000)}`
    if (!taken(normalCode(sku))) return sku
  }
  // Nearly every number is used: the first free one after a random start.
  return uniqueCode(`SKU-${1000 + Math.floor(random() * 9000)}`, (code) => taken(normalCode(code)))
}

export function emptyForm(sku: string): product_form {
  return {
    id: null,
    name: '',
    sku,
    barcode: '',
    brand: '',
    category: '',
    subcategory: '',
    purchasePrice: 0,
    sellingPrice: 0,
    stock: 0,
    minStock: 5,
    expectedSellDate: '',
    unit: 'Piece (pcs)',
    description: '',
    image: null,
    imagePreview: '',
    active: true,
    allowFractional: false,
    saleUnit: '',
    conversionFactor: 1,
    newAlternateBarcode: '',
    alternateBarcodes: [],
    hasVariations: false,
    attributes: [],
    variations: [],
  }
}

const has = (p: object, key: string) => Object.prototype.hasOwnProperty.call(p, key)
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value))
const set = (value: unknown) => value !== null && value !== undefined && value !== ''
const copy = <T>(value: T): T => JSON.parse(JSON.stringify(value ?? null)) as T

function alternatesOf(p: product): alternate_entry[] {
  if (Array.isArray(p.alternateBarcodes)) return copy(p.alternateBarcodes)
  if (Array.isArray(p.alternate_barcodes)) return copy(p.alternate_barcodes as alternate_entry[])
  if (Array.isArray(p.barcodes)) {
    return (p.barcodes as { barcode?: unknown; barcode_type?: unknown }[])
      .filter((entry) => entry?.barcode_type === 'ALTERNATE' || entry?.barcode_type === 'alternate')
      .map((entry) => textOf(entry.barcode))
  }
  return []
}

export function formFromProduct(p: product): product_form {
  const flagOf = (value: unknown) => value === true || value === 1 || value === '1'
  return {
    id: p.id,
    name: textOf(p.name),
    sku: textOf(p.sku),
    barcode: textOf(p.barcode),
    brand: textOf(p.brand),
    category: textOf(p.category),
    subcategory: textOf(p.subcategory),
    purchasePrice: has(p, 'cost') ? lenient(p.cost) : lenient(p.purchasePrice),
    sellingPrice: has(p, 'price') ? lenient(p.price) : lenient(p.sellingPrice),
    stock: lenient(p.stock),
    minStock: set(p.minStock) ? lenient(p.minStock) : 5,
    expectedSellDate: textOf(p.expected_sell_date),
    unit: textOf(p.unit) || 'Piece (pcs)',
    description: textOf(p.description),
    image: null,
    imagePreview: textOf(p.image),
    active: has(p, 'is_active') ? p.is_active !== false && p.is_active !== 0 : has(p, 'active') ? p.active !== false : true,
    allowFractional: flagOf(p.allow_fractional) || flagOf(p.allowFractional),
    saleUnit: textOf(p.sale_unit ?? p.saleUnit),
    conversionFactor: set(p.conversion_factor) ? lenient(p.conversion_factor) : set(p.conversionFactor) ? lenient(p.conversionFactor) : 1,
    newAlternateBarcode: '',
    alternateBarcodes: alternatesOf(p),
    hasVariations: !!p.hasVariations,
    attributes: (Array.isArray(p.attributes) ? p.attributes : []).map((a) => ({
      name: textOf(a?.name),
      valuesText: (Array.isArray(a?.values) ? a.values : []).join(', '),
    })),
    variations: copy(Array.isArray(p.variations) ? p.variations : []),
  }
}

/** The live margin of the form's cost and selling price. */
export function formMargin(form: Pick<product_form, 'purchasePrice' | 'sellingPrice'>): number {
  return marginOf(lenient(form.purchasePrice), lenient(form.sellingPrice))
}

/** The refusal of a form that lacks its name, SKU or a selling price above 0; null when it has them. */
export function missingFields(form: product_form): string | null {
  const price = lenient(form.sellingPrice)
  return !form.name.trim() || !form.sku.trim() || price === 0 ? REQUIRED_FIELDS : null
}

/** The record handed to the store, keys in the order the store and the server expect them. */
export function productRecord(form: product_form): Record<string, unknown> {
  const cost = lenient(form.purchasePrice)
  const price = lenient(form.sellingPrice)
  const minStock = lenient(form.minStock)
  const factor = lenient(form.conversionFactor) || 1
  const saleUnit = form.saleUnit.trim() === '' ? null : form.saleUnit
  const sku = form.sku.trim()
  return {
    name: form.name.trim(),
    sku,
    barcode: form.barcode.trim() || sku,
    brand: form.brand,
    category: form.category,
    subcategory: form.subcategory,
    purchasePrice: cost,
    sellingPrice: price,
    cost,
    price,
    cost_price: cost,
    selling_price: price,
    stock: lenient(form.stock),
    minStock,
    min_stock: minStock,
    allowFractional: form.allowFractional,
    allow_fractional: form.allowFractional ? 1 : 0,
    saleUnit,
    sale_unit: saleUnit,
    conversionFactor: factor,
    conversion_factor: factor,
    alternateBarcodes: [...form.alternateBarcodes],
    alternate_barcodes: [...form.alternateBarcodes],
    expected_sell_date: form.expectedSellDate || null,
    unit: form.unit,
    description: form.description,
    imageFile: form.image,
    image_url: form.imagePreview || '',
    active: form.active,
    is_active: form.active,
    has_variations: form.hasVariations,
    // The store builds its own copy of the saved product from this flag.
    hasVariations: form.hasVariations,
    attributes: form.hasVariations
      ? form.attributes.map((row) => ({ name: row.name, values: attributeValues(row.valuesText) }))
      : [],
    variations: form.hasVariations ? form.variations : [],
  }
}

/** Codes the product had when the form opened: a code it already had is never refused again. */
export function ownCodes(form: product_form): Set<string> {
  return new Set(
    [form.sku, form.barcode, ...form.alternateBarcodes.map(alternateCode), ...form.variations.map((row) => row?.sku)]
      .map(normalCode)
      .filter((code) => code !== ''),
  )
}

/** A code or a product's name inside a message: its start, so that the message keeps to its place. */
const named = (text: unknown) => shortDataText(text, OPTION_NAME_CHARACTERS)

/**
 * Adds the typed alternate barcode; returns the refusal, or null when it was
 * added (or the box was empty, which is ignored).
 */
export function addAlternateBarcode(form: product_form, owners: code_owners, kept: ReadonlySet<string> = new Set()): string | null {
  const code = form.newAlternateBarcode.trim()
  if (!code) return null
  const key = normalCode(code)
  if (form.alternateBarcodes.some((entry) => normalCode(alternateCode(entry)) === key)) return `Barcode ${named(code)} already added.`
  const own = [form.sku, form.barcode || form.sku].map(normalCode)
  if (own.includes(key)) return `Barcode ${named(code)} is this product's own SKU or barcode.`
  if (owners.has(key) && !kept.has(key)) return `Barcode ${named(code)} is already used by ${named(owners.get(key))}.`
  form.alternateBarcodes.push(code)
  form.newAlternateBarcode = ''
  return null
}

/**
 * The first code of the form that another product uses, or that the form
 * uses twice, as a message; null when every code is free. Codes the product
 * already had when the form opened (`kept`) are not held against it.
 */
export function duplicateCode(form: product_form, owners: code_owners, kept: ReadonlySet<string> = new Set()): string | null {
  const usedBy = (code: string) => {
    const key = normalCode(code)
    return key && !kept.has(key) ? owners.get(key) : undefined
  }
  const sku = form.sku.trim()
  if (usedBy(sku) !== undefined) return `SKU ${named(sku)} is already used by ${named(usedBy(sku))}.`
  const barcode = form.barcode.trim()
  if (barcode && usedBy(barcode) !== undefined) return `Barcode ${named(barcode)} is already used by ${named(usedBy(barcode))}.`
  const seen = new Set([normalCode(sku), normalCode(barcode || sku)])
  for (const entry of form.alternateBarcodes) {
    const code = alternateCode(entry).trim()
    if (usedBy(code) !== undefined) return `Barcode ${named(code)} is already used by ${named(usedBy(code))}.`
    if (seen.has(normalCode(code))) return `Barcode ${named(code)} is used twice in this product.`
    seen.add(normalCode(code))
  }
  if (!form.hasVariations) return null
  for (const row of form.variations) {
    const code = String(row?.sku ?? '').trim()
    if (!code) continue
    if (usedBy(code) !== undefined) return `Variation SKU ${named(code)} is already used by ${named(usedBy(code))}.`
    if (seen.has(normalCode(code))) return `Variation SKU ${named(code)} is used twice in this product.`
    seen.add(normalCode(code))
  }
  return null
}
