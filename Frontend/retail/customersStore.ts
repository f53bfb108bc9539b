import { defineStore } from 'pinia'
import { failureMessage, fieldErrors, MessageFrom, serverMessage } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { replyList } from '@/session/replyEnvelope'
import { registerDataStoreReset } from '@/session/storeRegistry'
import { createRecordList } from './recordList'
import type { action_result } from './types'
import type { customer } from './customerRecords'
import * as service from './customerService'

export const NO_CUSTOMER_RECORD_MESSAGE =
  'The server did not answer with the customer record. Reload the customer list before adding the customer again.'

/** The customer a create or update reply carries, bare or wrapped in `data`; null when the reply holds no record. */
export function customerRecordOf(body: unknown): customer | null {
  const isRecord = (value: unknown): value is customer => {
    if (!value || typeof value !== 'object' || Array.isArray(value)) return false
    const id = (value as { id?: unknown }).id
    return (typeof id === 'number' && Number.isFinite(id)) || (typeof id === 'string' && id.trim() !== '')
  }
  if (isRecord(body)) return body
  const data = body && typeof body === 'object' ? (body as { data?: unknown }).data : undefined
  return isRecord(data) ? data : null
}

/**
 * Customers with credit accounts, for the customer screens and the counter's
 * customer pick. Online only: nothing here is cached on the device. Replies
 * that arrive after the session changed hands are dropped.
 */
export const useCustomersStore = defineStore('customers', () => {
  /** A refused write's result: the message, and the server's messages per field when it sent them. */
  function refusal(error: unknown, message: string): action_result {
    const errors = fieldErrors(error)
    return Object.keys(errors).length ? { success: false, message, errors } : { success: false, message }
  }

  const list = createRecordList<customer, Record<string, unknown>>(
    { list: service.getCustomers, create: service.createCustomer, update: service.updateCustomer, remove: service.deleteCustomer },
    { plural: 'customers', singular: 'customer' },
    {
      readList: replyList<customer>,
      // Only a record joins the list: a reply of the whole list (or nothing) must not become a "customer".
      readRecord: customerRecordOf,
      missingRecord: NO_CUSTOMER_RECORD_MESSAGE,
      loadFallback: 'Failed to fetch customers',
      failure(error, fallback, action) {
        switch (action) {
          case 'load':
            return { success: false, message: serverMessage(error, MessageFrom.message, fallback) }
          case 'add':
            return refusal(error, failureMessage(error, MessageFrom.fieldErrorsOrMessage, fallback))
          case 'update':
            return refusal(error, failureMessage(error, MessageFrom.message, fallback))
          case 'remove':
            // The server's reason (money still owed) tells the user what to do; the fixed sentence alone would not.
            return { success: false, message: failureMessage(error, MessageFrom.message, fallback) }
        }
      },
    },
  )
  const customers = list.records

  /** Refills the list; a failure keeps the list as it was and is reported, so a screen can say so. */
  async function fetchCustomers(): Promise<action_result> {
    return list.load()
  }

  async function updateCustomer(id: customer['id'], body: Record<string, unknown>): Promise<action_result> {
    const result = await list.update(id, body)
    return result.success ? { success: true } : result
  }

  /** Records a payment on the account, then reloads the list so that balances show the payment. */
  async function recordCustomerPayment(customerId: customer['id'], body: Record<string, unknown>): Promise<action_result> {
    try {
      const reply = await service.recordCustomerPayment(customerId, body)
      await fetchCustomers()
      return { success: true, data: reply }
    } catch (error) {
      logFailure('Error recording customer payment:', error)
      return { success: false, message: serverMessage(error, MessageFrom.fieldErrorsOrErrorOrMessage, 'Failed to record payment') }
    }
  }

  async function fetchCustomerLedger(customerId: customer['id']): Promise<action_result> {
    try {
      return { success: true, data: await service.getCustomerLedger(customerId) }
    } catch (error) {
      logFailure('Error fetching customer ledger:', error)
      return { success: false, message: serverMessage(error, MessageFrom.message, 'Failed to fetch customer ledger') }
    }
  }

  return {
    customers,
    fetchCustomers,
    addCustomer: list.add,
    updateCustomer,
    deleteCustomer: list.remove,
    recordCustomerPayment,
    fetchCustomerLedger,
    reset: list.reset,
  }
})

registerDataStoreReset('customers', () => useCustomersStore().reset())
