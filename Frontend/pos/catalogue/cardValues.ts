import { amountOf } from '@/common/money'
import type { product } from '@/retail/types'
import { findSelectedVariation, type attribute_choice } from './attributeChoice'
import { hasVariations } from './productFlags'

/** What a product card shows and adds for the chosen attributes: price, stock, SKU and pack label. */

export const DEFAULT_LABEL = 'Default'

type card_product = Pick<product, 'variations' | 'price' | 'stock' | 'sku'>

export function getVariationPrice(p: card_product, chosen: attribute_choice = {}): number {
  if (!hasVariations(p)) return amountOf(p.price)
  const v = findSelectedVariation(p, chosen)
  return v ? amountOf(v.price) : amountOf(p.price)
}

export function getVariationStock(p: card_product, chosen: attribute_choice = {}): number {
  if (!hasVariations(p)) return amountOf(p.stock)
  const v = findSelectedVariation(p, chosen)
  return v ? amountOf(v.stock) : 0
}

export function getVariationSku(p: card_product, chosen: attribute_choice = {}): string {
  if (!hasVariations(p)) return p.sku || 'PRD'
  return findSelectedVariation(p, chosen)?.sku ?? p.sku
}

/** The SKU a card shows: the chosen size's, the product's own when it has no sizes or none is chosen. */
export function cardSku(p: card_product, chosen: attribute_choice = {}): string {
  return hasVariations(p) ? getVariationSku(p, chosen) : p.sku
}

/** The pack label of the cart line: the chosen values joined by " / ", or "Default". */
export function getVariationLabel(p: card_product, chosen: attribute_choice = {}): string {
  if (!hasVariations(p)) return DEFAULT_LABEL
  const values = Object.values(chosen).filter((value) => value !== undefined && value !== null && String(value) !== '')
  return values.length > 0 ? values.join(' / ') : DEFAULT_LABEL
}

/** What a card shows in place of a price it must not sell at; null when the price is sound. */
export function priceProblemLabel(p: Pick<product, 'price'> & { priceUnreadable?: unknown }): string | null {
  if (p.priceUnreadable === true || !Number.isFinite(Number(p.price))) return 'Price not readable'
  return Number(p.price) < 0 ? 'Price below zero' : null
}

/** Gross margin in whole percent of the price, or null when the price or the cost is 0 or missing. */
export function marginPercent(price: unknown, cost: unknown): number | null {
  const p = amountOf(price)
  const c = amountOf(cost)
  if (p === 0 || c === 0) return null
  return Math.round(((p - c) / p) * 100)
}
