import { DEFAULT_PACK, matchingLine } from '@/retail/cartRules'
import type { cart_item, variation } from '@/retail/types'

/**
 * Whether the cart holds the line this product and pack label would be added
 * to; for a chosen variation, the line of that variation, whatever its label.
 */
export function isInCart(
  cart: readonly cart_item[],
  productId: number | string,
  label: string = DEFAULT_PACK,
  variation: variation | null = null,
  variations: readonly variation[] | null = null,
): boolean {
  return matchingLine(cart, productId, label || DEFAULT_PACK, variation, variations) !== undefined
}
