import { amountOf, lineTotal, roundMoney, sumMoney } from '@/common/money'
import { DEFAULT_PACK } from '@/retail/cartRules'
import type { cart_item } from '@/retail/types'

/** What a cart line shows and asks for: its sub-line, amount, the quantity steps and retail/wholesale pricing. */

/** The items in a cart: the sum of the lines' quantities (lines of 3 and 2 count 5). */
export function cartItemCount(cart: readonly Pick<cart_item, 'quantity'>[]): number {
  return sumMoney(cart.map((line) => amountOf(line.quantity)))
}

export function lineKey(line: Pick<cart_item, 'cartItemId' | 'id'>): string {
  return String(line.cartItemId ?? line.id)
}

/** "Single Pack | Qty: 2", or "Default | Qty: 1.25 kg" for a line sold by weight. */
export function lineSubText(line: cart_item): string {
  const unit = line.allowFractional ? ` ${line.saleUnit || line.unit || ''}`.trimEnd() : ''
  return `${line.packType || DEFAULT_PACK} | Qty: ${line.quantity}${unit}`
}

export function lineAmount(line: Pick<cart_item, 'price' | 'quantity'>): number {
  return lineTotal(amountOf(line.price), amountOf(line.quantity))
}

/** The quantity "−" (direction -1) or "+" (1) asks for: a whole unit, or half a unit on a line sold by weight. */
export function steppedQuantity(line: Pick<cart_item, 'quantity' | 'allowFractional'>, direction: 1 | -1): number {
  const quantity = amountOf(line.quantity)
  if (!line.allowFractional) return quantity + direction
  return roundMoney(quantity + direction * 0.5, 3)
}

/** Whether the line offers the retail/wholesale switch. */
export function hasWholesalePrice(line: Pick<cart_item, 'wholesalePrice'>): boolean {
  return amountOf(line.wholesalePrice) !== 0
}

/**
 * Switches a line between its retail and wholesale price, in place. The
 * override mark stays: a line switched back after an override shows its
 * catalogue price and still reads "Overridden".
 */
export function togglePricingMode(line: cart_item): void {
  if (line.pricingMode === 'wholesale') {
    line.pricingMode = 'retail'
    const retail = amountOf(line.unitPrice)
    if (retail !== 0) line.price = retail
    return
  }
  line.pricingMode = 'wholesale'
  if (line.wholesalePrice !== null && line.wholesalePrice !== undefined) line.price = amountOf(line.wholesalePrice)
}
