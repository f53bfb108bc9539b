import { add, toNumber } from '@/common/decimal'
import { groupedAmount } from '@/common/amountText'
import type { FlashKind } from '@/common/flash'
import { lenient, costOf, stockOf } from './stockRules'
import { currentProduct, stockMoved, stockText, type catalogue_writer } from './serverStock'

/**
 * Quick restock: the stock the server has now plus the quantity, at the
 * entered unit cost (the product's cost when the box is 0 or empty).
 */

export interface restock_request {
  productId: number | string
  quantity: unknown
  unitCost: unknown
  /** the stock the dialog showed */
  shownStock: number
}

export interface page_outcome {
  /** false: the dialog stays open */
  done: boolean
  kind: FlashKind
  message: string
}

/** Null when there is nothing to do (no quantity above 0): the dialog stays as it is. */
export async function quickRestock(store: catalogue_writer, request: restock_request): Promise<page_outcome | null> {
  const quantity = lenient(request.quantity)
  if (!(quantity > 0)) return null
  const found = await currentProduct(store, request.productId)
  if ('problem' in found) return { done: false, kind: 'error', message: found.problem }
  const current = found.product
  const stock = toNumber(add(stockOf(current), quantity))
  const enteredCost = lenient(request.unitCost)
  const cost = enteredCost === 0 ? costOf(current) : enteredCost
  const result = await store.updateProduct(current.id, { ...current, stock, cost })
  if (!result.success) return { done: false, kind: 'error', message: result.message || 'Error updating product.' }
  let message = `Restocked ${groupedAmount(quantity)} units for ${current.name}!`
  if (stockMoved(request.shownStock, current)) {
    message += ` The stock had changed to ${stockText(stockOf(current), current.unit)} since it was shown; it is now ${stockText(stock, current.unit)}.`
  }
  return { done: true, kind: stockMoved(request.shownStock, current) ? 'warning' : 'success', message }
}
