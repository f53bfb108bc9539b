import { add, toNumber } from '@/common/decimal'
import { groupedAmount } from '@/common/amountText'
import type { FlashKind } from '@/common/flash'
import { useOnceOnly, type OnceOnly } from '@/common/onceOnly'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import type { product } from '@/retail/types'
import { lenient, costOf, stockOf } from './stockRules'
import { PRODUCT_GONE, STOCK_UNREADABLE, currentProduct, stockMoved, stockText, type catalogue_writer } from './serverStock'

/**
 * Quick restock: the stock the server has now plus the quantity, at the
 * entered unit cost (the product's cost when the box is 0 or empty).
 *
 * The write sets the stock as a figure, so one sent twice would add twice.
 * It carries the operation's key, and when its reply is lost the product is
 * read again: the figure sent means it was recorded; the figure it was
 * built on means it was not, and it may be sent again (built anew on what
 * the server has then); anything else cannot tell, and the user is told so.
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

/** What one send of the restock wrote: the product as it was, and the stock sent. */
interface restock_write {
  before: product
  stock: number
}

/** A check before the write that failed: nothing was sent. */
class NotSent extends Error {}

export function restockUndecided(before: product, quantity: number, now: product): string {
  return (
    `No reply from the server, and the stock of ${shortDataText(before.name, OPTION_NAME_CHARACTERS)} has changed since: it was ${stockText(stockOf(before), before.unit)} ` +
    `before the restock of ${groupedAmount(quantity)} and is now ${stockText(stockOf(now), now.unit)}, so it cannot be told whether the restock was recorded. ` +
    'Check the stock before restocking again.'
  )
}

function doneMessage(quantity: number, name: string): string {
  return `Restocked ${groupedAmount(quantity)} units for ${shortDataText(name, OPTION_NAME_CHARACTERS)}!`
}

/**
 * Null when there is nothing to do (no quantity above 0): the dialog stays as it is.
 * `once` is the dialog's operation: a retry of the same restock keeps its key.
 */
export async function quickRestock(store: catalogue_writer, request: restock_request, once: OnceOnly = useOnceOnly()): Promise<page_outcome | null> {
  const quantity = lenient(request.quantity)
  if (!(quantity > 0)) return null
  const enteredCost = lenient(request.unitCost)
  let refusal = ''
  const result = await once.run<restock_write>({
    fingerprint: { id: request.productId, quantity, enteredCost },
    async send(attempt) {
      const found = await currentProduct(store, request.productId)
      if ('problem' in found) throw new NotSent(found.problem)
      const before = found.product
      const stock = toNumber(add(stockOf(before), quantity))
      const cost = enteredCost === 0 ? costOf(before) : enteredCost
      attempt.memo.write = { before, stock } satisfies restock_write
      const result = await store.updateProduct(before.id, { ...before, stock, cost }, attempt.key)
      if (!result.success) {
        refusal = result.message || 'Error updating product.'
        throw result.error ?? new Error(refusal)
      }
      return { before, stock }
    },
    async reread(attempt) {
      const sent = attempt.memo.write as restock_write
      const found = await currentProduct(store, request.productId)
      if ('problem' in found) {
        if (found.problem === STOCK_UNREADABLE) throw new Error(found.problem)
        return { undecided: PRODUCT_GONE }
      }
      const now = stockOf(found.product)
      if (now === sent.stock) return { found: sent }
      if (now === stockOf(sent.before)) return { absent: true }
      return { undecided: restockUndecided(sent.before, quantity, found.product) }
    },
  })
  if (result.kind === 'failed') {
    const message = result.error instanceof NotSent ? result.error.message : refusal || 'Error updating product.'
    return { done: false, kind: 'error', message }
  }
  // No reply: the dialog says what the product's stock showed.
  if (result.kind !== 'recorded') return { done: false, kind: 'info', message: '' }
  const { before, stock } = result.value
  let message = doneMessage(quantity, before.name)
  const moved = !result.reread && stockMoved(request.shownStock, before)
  if (moved) {
    message += ` The stock had changed to ${stockText(stockOf(before), before.unit)} since it was shown; it is now ${stockText(stock, before.unit)}.`
  }
  return { done: true, kind: moved ? 'warning' : 'success', message }
}
