import { DEFAULT_PACK, matchingLine } from '@/retail/cartRules'
import type { cart_item } from '@/retail/types'

/** Whether the cart holds the line this product and pack label would be added to. */
export function isInCart(cart: readonly cart_item[], productId: number | string, label: string = DEFAULT_PACK): boolean {
  return matchingLine(cart, productId, label || DEFAULT_PACK) !== undefined
}
