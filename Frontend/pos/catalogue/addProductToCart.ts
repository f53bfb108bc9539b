import type { ToastService } from '@/common/toast'
import { matchingLine } from '@/retail/cartRules'
import type { action_result, cart_item, product, variation } from '@/retail/types'
import { findSelectedVariation, type attribute_choice } from './attributeChoice'
import { getVariationLabel, getVariationPrice, getVariationSku } from './cardValues'
import { hasVariations, isInactive, variationsOf } from './productFlags'

/** Adding a product from its card: the card's refusals, then the cart's own rules. */

export interface card_cart {
  cart: cart_item[]
  addToCart(p: product, packType?: string, quantity?: unknown, price?: unknown, variation?: variation | null): action_result
}

/** Adds the card's choice and quantity; returns whether a line was added or grown. */
export function addProductToCart(
  p: product,
  chosen: attribute_choice,
  cardQuantity: number,
  target: card_cart,
  toast: Pick<ToastService, 'error'>,
): boolean {
  if (isInactive(p)) {
    toast.error('Product is inactive and cannot be sold.')
    return false
  }
  const chosenVariation = hasVariations(p) ? (findSelectedVariation(p, chosen) ?? null) : null
  if (chosenVariation && Number(chosenVariation.stock) <= 0) {
    toast.error('Selected variation is out of stock.')
    return false
  }
  if (!hasVariations(p) && Number(p.stock) <= 0) {
    toast.error('Product is out of stock.')
    return false
  }
  const label = getVariationLabel(p, chosen)
  // The chosen variation goes with the line: it has a line of its own and is held to its own stock.
  const result = target.addToCart(p, label, Math.max(1, cardQuantity), getVariationPrice(p, chosen), chosenVariation)
  if (!result.success) {
    toast.error(result.message ?? 'Could not add product to cart')
    return false
  }
  // The line added or grown, not merely the last one: another pack of the product may stand after it.
  const line = matchingLine(target.cart, p.id, label, chosenVariation, variationsOf(p))
  if (line) line.sku = getVariationSku(p, chosen)
  return true
}
