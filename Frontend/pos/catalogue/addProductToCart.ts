import type { ToastService } from '@/common/toast'
import type { action_result, cart_item, product } from '@/retail/types'
import { findSelectedVariation, type attribute_choice } from './attributeChoice'
import { getVariationLabel, getVariationPrice, getVariationSku } from './cardValues'
import { hasVariations, isInactive } from './productFlags'

/** Adding a product from its card: the card's refusals, then the cart's own rules. */

export interface card_cart {
  cart: cart_item[]
  addToCart(p: product, packType?: string, quantity?: unknown, price?: unknown): action_result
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
  if (hasVariations(p)) {
    const v = findSelectedVariation(p, chosen)
    if (v && Number(v.stock) <= 0) {
      toast.error('Selected variation is out of stock.')
      return false
    }
  } else if (Number(p.stock) <= 0) {
    toast.error('Product is out of stock.')
    return false
  }
  const result = target.addToCart(p, getVariationLabel(p, chosen), Math.max(1, cardQuantity), getVariationPrice(p, chosen))
  if (!result.success) {
    toast.error(result.message ?? 'Could not add product to cart')
    return false
  }
  const last = target.cart[target.cart.length - 1]
  if (last && last.productId === String(p.id)) last.sku = getVariationSku(p, chosen)
  return true
}
