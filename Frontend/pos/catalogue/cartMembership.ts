import { DEFAULT_PACK, lineIdFor } from '@/retail/cartRules'
import type { cart_item } from '@/retail/types'

/** Whether the cart holds the line of this product and pack label. */
export function isInCart(cart: readonly Pick<cart_item, 'cartItemId' | 'id'>[], productId: number | string, label: string = DEFAULT_PACK): boolean {
  const key = lineIdFor(productId, label || DEFAULT_PACK)
  return cart.some((line) => String(line.cartItemId ?? line.id) === key)
}
