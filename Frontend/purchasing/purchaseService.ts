import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { hub_purchase_body, purchase_page_body, record_id } from './records'

/** Requests of purchases; each returns the reply body. Query values travel as parameters, never in the path. */

const purchasePath = (id: record_id) => `/purchases/${pathSegment(id)}`

export async function getPurchases(): Promise<unknown> {
  return (await apiClient.get('/purchases')).data
}

/** The purchases of one supplier (its profile). */
export async function getSupplierPurchases(supplierId: record_id): Promise<unknown> {
  return (await apiClient.get('/purchases', { params: { supplier_id: supplierId } })).data
}

/** What this supplier charged for this product last time. */
export async function getLastPrice(supplierId: record_id, productId: record_id): Promise<unknown> {
  return (await apiClient.get('/purchases', { params: { action: 'last-price', supplier_id: supplierId, product_id: productId } })).data
}

/** `key`: the Idempotency-Key of the purchase, the same for every retry of it. */
export async function createPurchase(body: purchase_page_body | hub_purchase_body | Record<string, unknown>, key?: string): Promise<unknown> {
  return (await apiClient.post('/purchases', body, keyedRequest(key))).data
}

export async function updatePurchase(id: record_id, body: purchase_page_body | hub_purchase_body | Record<string, unknown>): Promise<unknown> {
  return (await apiClient.put(purchasePath(id), body)).data
}

export async function deletePurchase(id: record_id): Promise<unknown> {
  return (await apiClient.delete(purchasePath(id))).data
}
