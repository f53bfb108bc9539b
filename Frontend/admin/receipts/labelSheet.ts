import JsBarcode from 'jsbarcode'
import { amountOf } from '@/common/money'

/**
 * The sticker sheet of one catalogue product: copies of its name, price and
 * code, each with a scannable Code 128 barcode of that code.
 */

export interface label_product {
  id: number | string
  name: string
  sku?: string | null
  barcode?: string | null
  price?: unknown
}

export interface sticker {
  id: string
  name: string
  sku: string
  barcode: string
  price: number
}

export const MIN_LABELS = 1
export const MAX_LABELS = 100
export const DEFAULT_LABELS = 24

export interface label_count {
  count: number
  /** set when the typed number was above the most a sheet holds */
  clamped: boolean
}

/** The sticker count typed: a whole number from 1 to 100; empty, 0 or not a number gives 1, above 100 gives 100. */
export function labelCount(input: unknown): label_count {
  const typed = Number.parseInt(String(input ?? ''), 10)
  if (!Number.isFinite(typed) || typed < MIN_LABELS) return { count: MIN_LABELS, clamped: false }
  if (typed > MAX_LABELS) return { count: MAX_LABELS, clamped: true }
  return { count: typed, clamped: false }
}

const filled = (value: unknown): value is string => typeof value === 'string' && value.trim() !== ''

/** The code a sticker carries: the barcode, else the SKU, else "PROD-" and the product id. */
export function stickerCode(product: label_product): string {
  if (filled(product.barcode)) return product.barcode.trim()
  if (filled(product.sku)) return product.sku.trim()
  return `PROD-${product.id}`
}

/** The sheet for the chosen product; empty when no product is chosen or it is not in the catalogue. */
export function buildSheet(products: readonly label_product[], chosenId: unknown, count: number): sticker[] {
  if (chosenId === null || chosenId === undefined || chosenId === '') return []
  const product = products.find((p) => String(p.id) === String(chosenId))
  if (!product) return []
  const template = {
    name: product.name,
    sku: filled(product.sku) ? product.sku.trim() : `SKU-${product.id}`,
    barcode: stickerCode(product),
    price: amountOf(product.price),
  }
  return Array.from({ length: count }, (_, index) => ({ id: `${product.id}_${index}`, ...template }))
}

export interface barcode_drawing {
  /** width of the view box in modules, quiet zones included */
  width: number
  /** the bars as [x, width] in modules */
  bars: [number, number][]
}

/** Quiet zone on each side, in modules: a scanner needs white before the start and after the stop symbol. */
export const QUIET_MODULES = 10

/**
 * The most characters a sticker's barcode carries, as GS1-128 allows: a
 * longer code could not be scanned off a sticker, and a sheet of its bars
 * (hundreds of thousands for a code of some thousand characters) held the
 * page. Such a code is printed as text alone.
 */
export const MAX_BARCODE_CHARACTERS = 48

/** The Code 128 bars of a code; null when the code cannot be written in Code 128 (not plain ASCII, empty, or too long for a sticker). */
export function code128Drawing(code: string): barcode_drawing | null {
  if (!code || code.length > MAX_BARCODE_CHARACTERS) return null
  const target: { encodings?: { data: string }[] } = {}
  let valid = true
  try {
    JsBarcode(target, code, { format: 'CODE128', valid: (ok: boolean) => (valid = ok) })
  } catch {
    return null
  }
  const modules = target.encodings?.map((encoding) => encoding.data).join('') ?? ''
  if (!valid || !modules) return null
  const bars: [number, number][] = []
  for (let i = 0; i < modules.length; ) {
    if (modules[i] !== '1') {
      i++
      continue
    }
    let end = i
    while (modules[end] === '1') end++
    bars.push([QUIET_MODULES + i, end - i])
    i = end
  }
  return { width: modules.length + 2 * QUIET_MODULES, bars }
}
