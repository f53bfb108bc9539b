import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { lenient, stockOf } from '../products/stockRules'
import type { page_outcome } from '../products/quickRestock'
import { currentProduct, stockMoved, stockText, type catalogue_writer } from '../products/serverStock'
import { duplicateCode, missingFields, productRecord, type code_owners, type product_form } from './productFormModel'

/**
 * Saving the product form. An edit builds on the server's current stock:
 * the figure the user typed when they changed the stock box, else the
 * server's own figure, so that sales made meanwhile are never overwritten.
 */

export interface save_context {
  /** codes of the other products, with their names */
  owners: code_owners
  /** codes the product had when the form opened */
  kept: ReadonlySet<string>
  /** whether the user changed the stock box */
  stockTouched: boolean
  /** the stock the form showed when it opened */
  shownStock: number
}

export async function saveProductForm(store: catalogue_writer, form: product_form, context: save_context): Promise<page_outcome> {
  const refusal = missingFields(form) ?? duplicateCode(form, context.owners, context.kept)
  if (refusal) return { done: false, kind: 'error', message: refusal }
  const editing = form.id !== null && form.id !== undefined
  try {
    const record = productRecord(form)
    if (!editing) {
      const result = await store.addProduct(record)
      if (!result.success) return { done: false, kind: 'error', message: result.message || 'Error saving product.' }
      return { done: true, kind: 'success', message: 'Product added to inventory successfully!' }
    }
    const found = await currentProduct(store, form.id)
    if ('problem' in found) return { done: false, kind: 'error', message: found.problem }
    const serverStock = stockOf(found.product)
    const moved = stockMoved(context.shownStock, found.product)
    record.stock = context.stockTouched ? lenient(form.stock) : serverStock
    // The form has no stock ceiling: the server's stays as it is.
    if (found.product.maxStock !== undefined) record.maxStock = found.product.maxStock
    const result = await store.updateProduct(form.id as number | string, record)
    if (!result.success) return { done: false, kind: 'error', message: result.message || 'Error updating product.' }
    if (!moved) return { done: true, kind: 'success', message: 'Product updated successfully!' }
    const unit = found.product.unit
    const note = context.stockTouched
      ? `The stock had changed to ${stockText(serverStock, unit)} since the form opened; your figure of ${stockText(record.stock as number, unit)} was saved.`
      : `The stock had changed to ${stockText(serverStock, unit)} since the form opened (it showed ${stockText(context.shownStock, unit)}); that figure was kept.`
    return { done: true, kind: 'warning', message: `Product updated successfully! ${note}` }
  } catch (error) {
    logFailure('Error saving product:', error)
    return { done: false, kind: 'error', message: serverMessage(error, MessageFrom.message, 'Error saving product.') }
  }
}
