import type { action_result, product } from '@/retail/types'
import { groupedAmount } from '@/common/amountText'
import { stockOf } from './stockRules'

/**
 * Stock is written to the server as an absolute figure, so before the page
 * writes it the catalogue is read again: sales, returns and transfers
 * recorded since the page loaded are then part of the figure it builds on.
 */

/** What the page needs of the retail store's catalogue actions. */
export interface catalogue_writer {
  fetchProducts(): Promise<boolean>
  findProductById(id: unknown): product | undefined
  updateProduct(id: number | string, product: Record<string, unknown>, key?: string): Promise<action_result>
  addProduct(product: Record<string, unknown>): Promise<action_result>
}

export const STOCK_UNREADABLE = "The product's current stock could not be read from the server, so nothing was saved. Check the connection and try again."
export const PRODUCT_GONE = 'This product is no longer in the catalogue; it may have been deleted elsewhere. Nothing was saved.'

/** The product as the server has it now, or the reason it cannot be known. */
export async function currentProduct(store: catalogue_writer, id: unknown): Promise<{ product: product } | { problem: string }> {
  if (!(await store.fetchProducts())) return { problem: STOCK_UNREADABLE }
  const product = store.findProductById(id)
  return product ? { product } : { problem: PRODUCT_GONE }
}

/** "12.5 kg" */
export function stockText(stock: number, unit: unknown): string {
  return `${groupedAmount(stock)} ${String(unit ?? '').trim() || 'pcs'}`
}

/** Whether the server's stock moved away from the figure the user was shown. */
export function stockMoved(shown: number, current: product): boolean {
  return stockOf(current) !== shown
}
