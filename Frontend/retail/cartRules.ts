import { add, decimal, roundHalfUp, toNumber, type Decimal } from '@/common/decimal'
import { amountOf } from '@/common/money'
import { decimalPlaces } from './quantity'
import type { action_result, cart_item, product, variation } from './types'
import { findVariation, sameVariation, variationRefOf } from './variationRef'

/**
 * The rules of the counter's cart: one line per product and pack (a carton,
 * a single pack, a variation such as 5 kg), the stock limit over all of a
 * product's lines, whole and fractional quantities and price overrides. The
 * functions change the given cart list in place and report refusals as
 * messages.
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

/** Pack labels that name the product's own unit: the card's "Default" and the scan's "Single Pack". */
const PLAIN_PACKS = new Set(['', DEFAULT_PACK, 'Default'])

/** Whether a pack label says nothing beyond the product itself (one unit of it). */
export function isPlainPack(packType: unknown): boolean {
  return PLAIN_PACKS.has(typeof packType === 'string' ? packType.trim() : '')
}

/**
 * Whether the line is of this product's pack `packType` and no variation:
 * its pack makes the same line id (a line without a pack is known by its id).
 */
function isPackLine(line: cart_item, productId: string, packType: string): boolean {
  if (line.variation || lineProductId(line) !== productId) return false
  const wanted = lineIdFor(productId, packType)
  return line.packType ? lineIdFor(productId, line.packType) === wanted : lineKey(line) === wanted
}

/**
 * The line an add of this product, pack and variation grows. A variation's
 * line is found by the variation itself (among the product's `variations`
 * when given), never by its label. Any other add grows the line of the same
 * pack, or a line of the product's own unit when the add is one too (a scan
 * after the card added the item counts on the same line).
 */
export function matchingLine(
  cart: readonly cart_item[],
  productId: number | string,
  packType: string,
  variation: Pick<variation, 'sku' | 'attributes'> | null = null,
  variations: readonly variation[] | null = null,
): cart_item | undefined {
  const id = String(productId)
  if (variation) {
    const ref = variationRefOf(variation)
    return cart.find((line) => line.variation && lineProductId(line) === id && sameVariation(line.variation, ref, variations))
  }
  const pack = packType || DEFAULT_PACK
  const same = cart.find((line) => isPackLine(line, id, pack))
  if (same || !isPlainPack(pack)) return same
  return cart.find((line) => !line.variation && lineProductId(line) === id && isPlainPack(line.packType))
}

/** The lines of a product, or of one of its variations, whose units come off the same stock. */
function linesSharingStock(
  cart: readonly cart_item[],
  productId: string,
  variation: Pick<variation, 'sku' | 'attributes'> | null,
  variations: readonly variation[] | null = null,
): cart_item[] {
  const ref = variation ? variationRefOf(variation) : null
  return cart.filter((line) => lineProductId(line) === productId && (!ref || sameVariation(line.variation, ref, variations)))
}

/**
 * A line id no other line holds: the product's id and the pack label, with
 * "#2", "#3"… after it when another line (a size whose values read the same
 * once joined) already has it.
 */
function freeLineId(cart: readonly cart_item[], productId: number | string, packType: string): string {
  const base = lineIdFor(productId, packType)
  const taken = new Set(cart.map(lineKey))
  let id = base
  for (let n = 2; taken.has(id); n += 1) id = `${base}#${n}`
  return id
}

/** The units of those lines, leaving out one line (the one being changed). */
function unitsOn(lines: readonly cart_item[], except: cart_item | null = null) {
  return lines.filter((line) => line !== except).reduce((units, line) => add(units, decimal(amountOf(line.quantity))), decimal(0))
}

export function isFractional(item: { allowFractional?: unknown; allow_fractional?: unknown } | undefined): boolean {
  return item?.allowFractional === true || item?.allow_fractional === true
}

function hasStockFigure(item: { stock?: unknown } | undefined): boolean {
  return item?.stock !== null && item?.stock !== undefined
}

/** The stock of a product or variation as a limit: its number, or the untracked limit when it has none. */
function stockLimit(item: { stock?: unknown } | undefined): number {
  return hasStockFigure(item) ? amountOf(item!.stock) : UNTRACKED_STOCK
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

/** Whether `units` on `line` (none for a new line) and the other lines together come to more than `limit`. */
function beyond(lines: readonly cart_item[], line: cart_item | null, units: Decimal, limit: number): boolean {
  return toNumber(add(unitsOn(lines, line), units)) > limit
}

export function addToCart(
  cart: cart_item[],
  p: product_like,
  packType: string = DEFAULT_PACK,
  quantity: unknown = 1,
  price: unknown = null,
  variation: variation | null = null,
): action_result {
  const refused = unsellablePriceMessage(p)
  if (refused) return { success: false, message: refused }
  if (price !== null && price !== undefined && !isSellablePrice(price)) {
    return { success: false, message: unsellablePriceMessage({ name: p.name, price }) ?? undefined }
  }
  const pack = packType || DEFAULT_PACK
  const id = String(p.id)
  const variations = Array.isArray(p.variations) ? p.variations : null
  // A variation's units come off its own stock and the product's; any other line's off the product's.
  const limit = stockLimit(variation ?? p)
  const productLimit = variation ? stockLimit(p) : 0
  const unitPrice = price !== null && price !== undefined ? amountOf(price) : amountOf(p.price)
  const fractional = isFractional(p)
  const n = addQuantity(quantity, fractional)
  const productLines = linesSharingStock(cart, id, null)
  const sharing = variation ? linesSharingStock(cart, id, variation, variations) : productLines

  /** The refusal of `units` on `line` (null: a new line), or null when the stock allows them. */
  function overStock(line: cart_item | null, units: Decimal): action_result | null {
    // A first line of a pack is held by the card's stepper; a variation's line is held here always.
    if (limit > 0 && (line || variation || sharing.length > 0) && beyond(sharing, line, units, limit)) return unitsAvailable(limit)
    if (productLimit > 0 && beyond(productLines, line, units, productLimit)) return unitsAvailable(productLimit)
    return null
  }

  const same = matchingLine(cart, p.id, pack, variation, variations)
  if (same) {
    // The current price applies even when the added quantity is refused.
    same.price = unitPrice
    if (isPackLine(same, id, pack)) same.packType = pack
    const next = add(decimal(amountOf(same.quantity)), decimal(n))
    const refusal = overStock(same, next)
    if (refusal) return refusal
    same.quantity = fractional ? toNumber(roundHalfUp(next, 3)) : toNumber(next)
    return { success: true }
  }
  // Another pack or variation of a product in the cart gets a line of its own, within what is left of the stock.
  const refusal = overStock(null, decimal(n))
  if (refusal) return refusal
  if (limit > 0 || !hasStockFigure(variation ?? p)) {
    const line = newLine(p, freeLineId(cart, p.id, pack), pack, n, unitPrice)
    if (variation) {
      line.variation = variationRefOf(variation)
      line.stock = limit
      if (line.variation.sku !== '') line.sku = line.variation.sku
    }
    cart.push(line)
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
  const id = lineProductId(line)
  const p = findProduct(id)
  const variations = Array.isArray(p?.variations) ? p.variations : null
  const fractional = isFractional(p) || line.allowFractional === true
  if (decimalPlaces(value) > 3) return { success: false, message: 'Quantity cannot exceed 3 decimal places.' }
  const raw = typeof value === 'string' && value.trim() === '' ? 0 : Number(value)
  // A variation line is held to its variation's stock; one the catalogue no longer lists, to the stock it was added with.
  const held = line.variation ? findVariation(variations, line.variation) : p
  const limit = held ? stockLimit(held) : amountOf(line.stock) || UNTRACKED_STOCK
  if (!Number.isFinite(raw)) return unitsAvailable(limit)
  const n = roundQuantity(raw, fractional)
  if (n <= 0) {
    cart.splice(index, 1)
    return { success: true }
  }
  if (beyond(linesSharingStock(cart, id, line.variation ?? null, variations), line, decimal(n), limit)) return unitsAvailable(limit)
  // All of the product's lines together are held to the product's stock as well.
  const productLimit = line.variation && p ? stockLimit(p) : 0
  if (productLimit > 0 && beyond(linesSharingStock(cart, id, null), line, decimal(n), productLimit)) return unitsAvailable(productLimit)
  line.quantity = n
  return { success: true }
}

export function removeFromCart(cart: cart_item[], lineId: string | number): void {
  for (let i = cart.length - 1; i >= 0; i -= 1) {
    if (lineKey(cart[i]) === String(lineId)) cart.splice(i, 1)
  }
}

/**
 * Sets a line's price by hand. `byApprover`: set with an approver's
 * credentials, so the line keeps needing them while it stays at this price;
 * the own override of someone who may set prices needs none, also for a line
 * a cashier had overridden.
 */
export function overrideItemPrice(cart: cart_item[], lineId: string | number, price: unknown, byApprover = false): action_result {
  const line = cart.find((item) => lineKey(item) === String(lineId))
  if (!line) return { success: false, message: 'Item not found in cart.' }
  const value = typeof price === 'string' && price.trim() === '' ? NaN : Number(price)
  if (!Number.isFinite(value) || value < 0) return { success: false, message: 'Price must be a number of 0 or more.' }
  line.price = value
  line.priceOverridden = true
  if (byApprover) line.approverPrice = value
  else delete line.approverPrice
  return { success: true }
}
