import { add, decimal, roundHalfUp, toNumber } from '@/common/decimal'
import { amountOf } from '@/common/money'
import { decimalPlaces } from './quantity'
import type { action_result, cart_item, product } from './types'

/**
 * The rules of the counter's cart: one line per product, the stock limit,
 * whole and fractional quantities, packs and price overrides. The functions
 * change the given cart list in place and report refusals as messages.
 */

export const DEFAULT_PACK = 'Single Pack'
/** The limit of a product whose stock is not tracked. */
export const UNTRACKED_STOCK = 999999

type product_like = Partial<product> & { id: number | string; allow_fractional?: unknown }

export function lineIdFor(productId: number | string, packType: string): string {
  return `${productId}_${packType.replace(/\s+/g, '_')}`
}

/** The product a line belongs to: its `productId` (else `id`) up to the first "_". */
export function lineProductId(line: Pick<cart_item, 'productId' | 'id'>): string {
  return String(line.productId ?? line.id).split('_')[0]
}

function lineKey(line: cart_item): string {
  return String(line.cartItemId ?? line.id)
}

export function isFractional(item: { allowFractional?: unknown; allow_fractional?: unknown } | undefined): boolean {
  return item?.allowFractional === true || item?.allow_fractional === true
}

/** The stock of a product as a limit: its number, or the untracked limit when it has none. */
function stockLimit(item: { stock?: unknown } | undefined): number {
  if (item?.stock === null || item?.stock === undefined) return UNTRACKED_STOCK
  return amountOf(item.stock)
}

/** Whole quantities round halves up; fractional ones keep 3 decimals. */
function roundQuantity(value: number, fractional: boolean): number {
  return toNumber(roundHalfUp(value, fractional ? 3 : 0))
}

/** A quantity to add: 0 or not a number counts as 1; never below the smallest unit. */
export function addQuantity(quantity: unknown, fractional: boolean): number {
  const raw = Number(quantity)
  const n = raw === 0 || !Number.isFinite(raw) ? 1 : roundQuantity(raw, fractional)
  return Math.max(n, fractional ? 0.001 : 1)
}

function newLine(p: product_like, lineId: string, packType: string, quantity: number, price: number): cart_item {
  return {
    cartItemId: lineId,
    id: lineId,
    productId: String(p.id),
    name: p.name ?? '',
    sku: p.sku ?? '',
    barcode: p.barcode ?? '',
    alternateBarcodes: p.alternateBarcodes ?? [],
    allowFractional: isFractional(p),
    saleUnit: p.saleUnit ?? null,
    wholesalePrice: p.wholesalePrice ?? null,
    pricingMode: 'retail',
    price,
    unitPrice: amountOf(p.price),
    cost: amountOf(p.cost),
    stock: stockLimit(p),
    packType,
    unit: p.unit || 'pcs',
    image: p.image ?? '',
    quantity,
  }
}

/** A price that may be charged: a finite number of 0 or more. */
export function isSellablePrice(price: unknown): boolean {
  const n = typeof price === 'string' && price.trim() === '' ? NaN : Number(price)
  return Number.isFinite(n) && n >= 0
}

/**
 * Why a product cannot be sold at its catalogue price, naming it; null when it
 * can. A price nobody could read, or one below zero, is never charged as 0.
 */
export function unsellablePriceMessage(p: { name?: unknown; price?: unknown; priceUnreadable?: unknown }): string | null {
  const name = String(p.name ?? '') || 'This product'
  if (p.priceUnreadable === true || !Number.isFinite(Number(p.price))) {
    return `"${name}" has no readable selling price and cannot be sold. Correct its price in the catalogue.`
  }
  if (Number(p.price) < 0) return `"${name}" has a selling price below zero and cannot be sold. Correct its price in the catalogue.`
  return null
}

function unitsAvailable(limit: number): action_result {
  return { success: false, message: `Only ${limit} units available.` }
}

export function addToCart(
  cart: cart_item[],
  p: product_like,
  packType: string = DEFAULT_PACK,
  quantity: unknown = 1,
  price: unknown = null,
): action_result {
  const refused = unsellablePriceMessage(p)
  if (refused) return { success: false, message: refused }
  if (price !== null && price !== undefined && !isSellablePrice(price)) {
    return { success: false, message: unsellablePriceMessage({ name: p.name, price }) ?? undefined }
  }
  const pack = packType || DEFAULT_PACK
  const lineId = lineIdFor(p.id, pack)
  const limit = stockLimit(p)
  const unitPrice = price !== null && price !== undefined ? amountOf(price) : amountOf(p.price)
  const fractional = isFractional(p)
  const n = addQuantity(quantity, fractional)

  const same = cart.find((line) => lineKey(line) === lineId)
  if (same) {
    // The current price and pack apply even when the added quantity is refused.
    same.price = unitPrice
    same.packType = pack
    const next = add(decimal(amountOf(same.quantity)), decimal(n))
    if (limit > 0 && toNumber(next) > limit) return unitsAvailable(limit)
    same.quantity = fractional ? toNumber(roundHalfUp(next, 3)) : toNumber(next)
    return { success: true }
  }
  const other = cart.find((line) => lineProductId(line) === String(p.id))
  if (other) {
    other.cartItemId = lineId
    other.packType = pack
    other.price = unitPrice
    other.quantity = n
    return { success: true }
  }
  if (limit > 0) {
    cart.push(newLine(p, lineId, pack, n, unitPrice))
    return { success: true }
  }
  return { success: false, message: 'Out of stock.' }
}

export function updateCartQuantity(
  cart: cart_item[],
  findProduct: (id: string) => product_like | undefined,
  lineId: string | number,
  value: unknown,
): action_result {
  const index = cart.findIndex((line) => lineKey(line) === String(lineId))
  if (index < 0) return { success: true }
  const line = cart[index]
  const p = findProduct(lineProductId(line))
  const fractional = isFractional(p) || line.allowFractional === true
  if (decimalPlaces(value) > 3) return { success: false, message: 'Quantity cannot exceed 3 decimal places.' }
  const raw = typeof value === 'string' && value.trim() === '' ? 0 : Number(value)
  const limit = p ? stockLimit(p) : amountOf(line.stock) || UNTRACKED_STOCK
  if (!Number.isFinite(raw)) return unitsAvailable(limit)
  const n = roundQuantity(raw, fractional)
  if (n <= 0) {
    cart.splice(index, 1)
    return { success: true }
  }
  if (n > limit) return unitsAvailable(limit)
  line.quantity = n
  return { success: true }
}

export function removeFromCart(cart: cart_item[], lineId: string | number): void {
  for (let i = cart.length - 1; i >= 0; i -= 1) {
    if (lineKey(cart[i]) === String(lineId)) cart.splice(i, 1)
  }
}

export function overrideItemPrice(cart: cart_item[], lineId: string | number, price: unknown): action_result {
  const line = cart.find((item) => lineKey(item) === String(lineId))
  if (!line) return { success: false, message: 'Item not found in cart.' }
  const value = typeof price === 'string' && price.trim() === '' ? NaN : Number(price)
  if (!Number.isFinite(value) || value < 0) return { success: false, message: 'Price must be a number of 0 or more.' }
  line.price = value
  line.priceOverridden = true
  return { success: true }
}
