import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { record_id, supplier_body, supplier_payment_body } from './records'

/** Requests of suppliers and the payments made to them; each returns the reply (body, or body and status). */

const supplierPath = (id: record_id) => `/suppliers/${pathSegment(id)}`

export async function getSuppliers(): Promise<unknown> {
  return (await apiClient.get('/suppliers')).data
}

export async function createSupplier(body: supplier_body): Promise<unknown> {
  return (await apiClient.post('/suppliers', body)).data
}

export async function updateSupplier(id: record_id, body: supplier_body): Promise<unknown> {
  return (await apiClient.put(supplierPath(id), body)).data
}

export async function deleteSupplier(id: record_id): Promise<unknown> {
  return (await apiClient.delete(supplierPath(id))).data
}

export async function getSupplierPayments(id: record_id): Promise<unknown> {
  return (await apiClient.get(`${supplierPath(id)}/payments`)).data
}

/** Resolves on any success status; a reply without a body (201, 204) is a recorded payment too. */
export async function recordSupplierPayment(id: record_id, body: supplier_payment_body, key?: string): Promise<unknown> {
  return (await apiClient.post(`${supplierPath(id)}/payments`, body, keyedRequest(key))).data
}

export async function reverseSupplierPayment(paymentId: record_id, key?: string): Promise<unknown> {
  return (await apiClient.post(`/supplier-payments/${pathSegment(paymentId)}/reverse`, undefined, keyedRequest(key))).data
}
