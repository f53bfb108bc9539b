import { defineStore } from 'pinia'
import { ref } from 'vue'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { localDayText } from '@/common/localDay'
import { logFailure } from '@/session/failureLog'
import { replyList } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { action_result } from './types'
import type { customer_payment, customer_payment_body } from './customerRecords'
import * as service from './customerService'

export const DEFAULT_REVERSAL_REASON = 'Payment reversed by user'

/** A khata transaction as the customer screens hand it over. */
export interface khata_transaction {
  customer_id?: number | string | null
  amount?: number | string
  payment_method?: string
  method?: string
  date?: string
  description?: string
  notes?: string
  branch_id?: number | string | null
  [field: string]: unknown
}

const isRecord = (value: unknown): value is customer_payment => !!value && typeof value === 'object' && !Array.isArray(value)

const isSet = (value: unknown) => value !== undefined && value !== null && value !== ''

function firstSet<T>(...values: (T | undefined | null)[]): T | undefined {
  return values.find((value) => isSet(value)) ?? undefined
}

/** The payment body for a customer's account; fields the screen adds (such as `type`) are not sent. */
export function paymentBody(transaction: khata_transaction): customer_payment_body {
  const body: customer_payment_body = {
    amount: transaction.amount as number,
    payment_method: firstSet(transaction.payment_method, transaction.method) ?? 'Cash',
    // The shop's calendar day: at 00:30 in Karachi the UTC date is still yesterday.
    date: firstSet(transaction.date) ?? localDayText(),
    notes: firstSet(transaction.description, transaction.notes) ?? 'Khata Payment',
  }
  if (isSet(transaction.branch_id)) body.branch_id = transaction.branch_id as number | string
  return body
}

/**
 * Payments received on customers' accounts: the list, recording one and
 * reversing one. Online only; replies that arrive after the session changed
 * hands are dropped.
 */
export const useKhataStore = defineStore('khata', () => {
  const transactions = ref<customer_payment[]>([])

  async function fetchTransactions(): Promise<void> {
    const stillCurrent = captureSession()
    let body: unknown
    try {
      body = await service.getCustomerPayments()
    } catch {
      try {
        body = await service.getKhataTransactions()
      } catch (error) {
        logFailure('Error fetching khata transactions:', error)
        return
      }
    }
    if (stillCurrent()) transactions.value = replyList<customer_payment>(body)
  }

  /** `key`: the operation's Idempotency-Key, the same for every retry of the same payment. */
  async function addTransaction(transaction: khata_transaction, key?: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const reply = isSet(transaction.customer_id)
        ? await service.recordCustomerPayment(transaction.customer_id as number | string, paymentBody(transaction), key)
        : await service.addKhataTransaction(transaction)
      // A success without a body (204, or an empty 201) still recorded the payment; only records join the list.
      if (stillCurrent() && isRecord(reply)) transactions.value = [reply, ...transactions.value]
      return { success: true, data: reply }
    } catch (error) {
      logFailure('Error adding khata transaction:', error)
      return { success: false, message: serverMessage(error, MessageFrom.fieldErrorsOrErrorOrMessage, 'Failed to add khata transaction'), error }
    }
  }

  async function deleteTransaction(id: customer_payment['id'], reason = DEFAULT_REVERSAL_REASON, key?: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const reply = await service.reverseCustomerPayment(id, reason || DEFAULT_REVERSAL_REASON, key)
      if (stillCurrent() && isRecord(reply)) transactions.value = transactions.value.map((t) => (t.id === id ? reply : t))
      return { success: true, data: reply }
    } catch (error) {
      logFailure('Error reversing khata transaction:', error)
      return { success: false, message: serverMessage(error, MessageFrom.errorOrMessage, 'Failed to reverse transaction'), error }
    }
  }

  function reset(): void {
    transactions.value = []
  }

  return { transactions, fetchTransactions, addTransaction, deleteTransaction, reset }
})

registerDataStoreReset('khata', () => useKhataStore().reset())
