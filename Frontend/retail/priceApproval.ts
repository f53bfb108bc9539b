import { rupees } from '@/common/amountText'
import { amountOf } from '@/common/money'
import { countOf } from '@/common/plural'
import { isSellablePrice, lineProductId } from './cartRules'
import type { action_result, cart_item, product } from './types'
import { findVariation } from './variationRef'

/**
 * Lines priced by a cashier with an approver's credentials. Only the server
 * can check those credentials, so while such a line stays at that price its
 * sale is posted with the approval or not at all, and never queued on the
 * device. The need ends when the line's price goes back to the catalogue's
 * (for its pricing mode) or the line leaves the cart.
 */

/** Whether the line is at a price that only an approver's credentials let it be sold at. */
export function awaitsApproval(line: Pick<cart_item, 'price' | 'approverPrice'>): boolean {
  return typeof line.approverPrice === 'number' && Number(line.price) === line.approverPrice
}

export function linesAwaitingApproval(cart: readonly cart_item[]): cart_item[] {
  return cart.filter(awaitsApproval)
}

const sellable = (price: unknown): number | null => (isSellablePrice(price) ? amountOf(price) : null)

/**
 * The line's catalogue price for its pricing mode, as adding it from its card
 * or the retail/wholesale switch sets it: the wholesale price on a wholesale
 * line, else its variation's price, else the product's (the price the line
 * was added with when the catalogue no longer lists the product). Null when
 * the catalogue gives no price it may be sold at.
 */
export function cataloguePriceOf(line: cart_item, p: product | undefined): number | null {
  if (line.pricingMode === 'wholesale') {
    const wholesale = p ? p.wholesalePrice : line.wholesalePrice
    if (wholesale !== null && wholesale !== undefined) return sellable(wholesale)
  }
  if (line.variation) return sellable(findVariation(p?.variations, line.variation)?.price)
  if (!p) return sellable(line.unitPrice)
  return p.priceUnreadable === true ? null : sellable(p.price)
}

const nameOf = (line: cart_item) => line.name || `Product ${lineProductId(line)}`

/** Gives a line its catalogue price back: no longer overridden, no approval needed. */
export function restoreCataloguePrice(
  cart: cart_item[],
  lineId: string | number,
  findProduct: (id: string) => product | undefined,
): action_result {
  const line = cart.find((item) => String(item.cartItemId ?? item.id) === String(lineId))
  if (!line) return { success: false, message: 'Item not found in cart.' }
  const price = cataloguePriceOf(line, findProduct(lineProductId(line)))
  if (price === null) {
    return { success: false, message: `The catalogue gives no price to sell "${nameOf(line)}" at. Approve its price again, or remove the line.` }
  }
  line.price = price
  delete line.approverPrice
  delete line.priceOverridden
  return { success: true, price }
}

/**
 * Why a sale whose lines still need an approval that is no longer at hand
 * (an attempt used it, or a hold set it aside) is refused, and the two ways on. After an
 * attempt that got no reply the server may hold that sale: it says so.
 */
export function approvalGoneMessage(lines: readonly cart_item[], earlierNoReply: boolean): string {
  const [first] = lines
  const what =
    lines.length === 1
      ? `Not sold: "${nameOf(first)}" at Rs ${rupees(first.price)} needs a manager's approval again. Approve it again once the server can be reached, or use the catalogue price.`
      : `Not sold: "${nameOf(first)}" and ${countOf(lines.length - 1, 'other line')} need a manager's approval again. Approve again once the server can be reached, or use the catalogue prices.`
  const earlier = earlierNoReply ? ' An earlier attempt got no reply: once the server answers, look for it in the sales history first.' : ''
  return what + earlier
}
