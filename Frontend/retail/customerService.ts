import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { customer, customer_ledger, customer_payment, customer_payment_body } from './customerRecords'

/** Requests of customers' accounts and their payments; each returns the reply body. */

const customerPath = (id: string | number) => `/customers/${pathSegment(id)}`

export async function getCustomers(): Promise<unknown> {
  return (await apiClient.get('/customers')).data
}

export async function createCustomer(body: Record<string, unknown>): Promise<customer> {
  return (await apiClient.post<customer>('/customers', body)).data
}

export async function updateCustomer(id: string | number, body: Record<string, unknown>): Promise<customer> {
  return (await apiClient.put<customer>(customerPath(id), body)).data
}

export async function deleteCustomer(id: string | number): Promise<unknown> {
  return (await apiClient.delete(customerPath(id))).data
}

/** Also the khata store's payment with a customer: the body is sent as given, with the operation's key when there is one. */
export async function recordCustomerPayment(
  id: string | number,
  body: customer_payment_body | Record<string, unknown>,
  key?: string,
): Promise<customer_payment> {
  return (await apiClient.post<customer_payment>(`${customerPath(id)}/payments`, body, keyedRequest(key))).data
}

export async function getCustomerLedger(id: string | number): Promise<customer_ledger> {
  return (await apiClient.get<customer_ledger>(`${customerPath(id)}/ledger`)).data
}

export async function getCustomerPayments(): Promise<unknown> {
  return (await apiClient.get('/customer-payments')).data
}

/** The older list of khata transactions, asked when the payment list cannot be had. */
export async function getKhataTransactions(): Promise<unknown> {
  return (await apiClient.get('/khata')).data
}

/** A khata transaction without a customer account. */
export async function addKhataTransaction(transaction: Record<string, unknown>): Promise<customer_payment> {
  return (await apiClient.post<customer_payment>('/khata', transaction)).data
}

export async function reverseCustomerPayment(id: string | number, reason: string, key?: string): Promise<customer_payment> {
  return (await apiClient.post<customer_payment>(`/customer-payments/${pathSegment(id)}/reverse`, { reason }, keyedRequest(key))).data
}
