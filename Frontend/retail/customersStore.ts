import { defineStore } from 'pinia'
import { ref } from 'vue'
import { fieldErrors, serverMessage } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { replyList } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { action_result } from './types'
import type { customer } from './customerRecords'
import * as service from './customerService'

/**
 * Customers with credit accounts, for the customer screens and the counter's
 * customer pick. Online only: nothing here is cached on the device. Replies
 * that arrive after the session changed hands are dropped.
 */
export const useCustomersStore = defineStore('customers', () => {
  const customers = ref<customer[]>([])

  /** Refills the list; a failure keeps the list as it was and is reported, so a screen can say so. */
  async function fetchCustomers(): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const list = replyList<customer>(await service.getCustomers())
      if (stillCurrent()) customers.value = list
      return { success: true }
    } catch (error) {
      logFailure('Error fetching customers:', error)
      return { success: false, message: serverMessage(error, 'M', 'Failed to fetch customers') }
    }
  }

  /** A refused write's result: the message, and the server's messages per field when it sent them. */
  function refusal(error: unknown, message: string): action_result {
    const errors = fieldErrors(error)
    return Object.keys(errors).length ? { success: false, message, errors } : { success: false, message }
  }

  async function addCustomer(body: Record<string, unknown>): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = await service.createCustomer(body)
      if (stillCurrent()) customers.value = [record, ...customers.value]
      return { success: true, data: record }
    } catch (error) {
      logFailure('Error adding customer:', error)
      return refusal(error, serverMessage(error, 'EM', 'Failed to add customer'))
    }
  }

  async function updateCustomer(id: customer['id'], body: Record<string, unknown>): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = await service.updateCustomer(id, body)
      if (stillCurrent()) customers.value = customers.value.map((c) => (c.id === id ? record : c))
      return { success: true }
    } catch (error) {
      logFailure('Error updating customer:', error)
      return refusal(error, serverMessage(error, 'M', 'Failed to update customer'))
    }
  }

  async function deleteCustomer(id: customer['id']): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      await service.deleteCustomer(id)
      if (stillCurrent()) customers.value = customers.value.filter((c) => c.id !== id)
      return { success: true }
    } catch (error) {
      logFailure('Error deleting customer:', error)
      return { success: false, message: 'Failed to delete customer' }
    }
  }

  /** Records a payment on the account, then reloads the list so that balances show the payment. */
  async function recordCustomerPayment(customerId: customer['id'], body: Record<string, unknown>): Promise<action_result> {
    try {
      const reply = await service.recordCustomerPayment(customerId, body)
      await fetchCustomers()
      return { success: true, data: reply }
    } catch (error) {
      logFailure('Error recording customer payment:', error)
      return { success: false, message: serverMessage(error, 'EEM', 'Failed to record payment') }
    }
  }

  async function fetchCustomerLedger(customerId: customer['id']): Promise<action_result> {
    try {
      return { success: true, data: await service.getCustomerLedger(customerId) }
    } catch (error) {
      logFailure('Error fetching customer ledger:', error)
      return { success: false, message: serverMessage(error, 'M', 'Failed to fetch customer ledger') }
    }
  }

  function reset(): void {
    customers.value = []
  }

  return { customers, fetchCustomers, addCustomer, updateCustomer, deleteCustomer, recordCustomerPayment, fetchCustomerLedger, reset }
})

registerDataStoreReset('customers', () => useCustomersStore().reset())
