import type { customer } from '@/retail/customerRecords'
import type { khata_transaction } from '@/retail/khataStore'
import { localDayText } from '@/common/localDay'
import { localePkr } from '@/common/amountText'
import { balanceOf, owes } from '../customerReading'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'

/** The payment dialog's choices and checks, and the transaction it hands to the khata store. */

export type payment_method = 'Cash' | 'Online'

export interface payment_form {
  customerId: customer['id'] | null
  /** as typed; the number field gives text or a number */
  amount: string | number
  method: payment_method
  date: string
  notes: string
}

/** The customer the dialog starts with when none is given: the first who owes, else the first. */
export function defaultPaymentCustomer(list: readonly customer[]): customer | null {
  return list.find(owes) ?? list[0] ?? null
}

/** The amount offered for a customer: the whole balance owed, else nothing. */
export function amountOffered(c: customer | null): string {
  return c && owes(c) ? String(balanceOf(c)) : ''
}

/** A fresh form for the customer (none: no customer and no amount); the date is the shop's today. */
export function freshPaymentForm(c: customer | null): payment_form {
  return { customerId: c ? c.id : null, amount: amountOffered(c), method: 'Cash', date: localDayText(), notes: '' }
}

export function customerOptionLabel(c: customer): string {
  // The name and phone are cut so that the amount due stays in view.
  return `${shortDataText(c.name, OPTION_NAME_CHARACTERS)} (${shortDataText(c.phone, OPTION_NAME_CHARACTERS) || 'No Phone'}) — Due: ${localePkr(balanceOf(c))}`
}

export const NO_CUSTOMER = 'Please select a customer.'
export const BAD_AMOUNT = 'Please enter a valid payment amount greater than zero.'
export const PAISA_ONLY = 'Please enter the amount in rupees with at most 2 decimals.'

const AMOUNT_TEXT = /^\d*(\.\d*)?$/

/** The amount as a number of rupees, or the message that refuses it. */
export function readPaymentAmount(value: string | number): { amount: number } | { error: string } {
  const text = String(value ?? '').trim()
  const amount = Number(text)
  if (!text || !AMOUNT_TEXT.test(text) || !Number.isFinite(amount) || amount <= 0) return { error: BAD_AMOUNT }
  // Rupees and paisa: a third decimal is a typing slip the server would round away unseen.
  if ((text.split('.')[1] ?? '').replace(/0+$/, '').length > 2) return { error: PAISA_ONLY }
  return { amount }
}

/** What the khata store posts for the form: the notes say how the money came. */
export function paymentTransaction(form: payment_form, amount: number): khata_transaction {
  const method = form.method || 'Cash'
  const notes = form.notes.trim()
  return {
    customer_id: form.customerId,
    type: 'got',
    amount,
    payment_method: method,
    date: form.date || localDayText(),
    notes: notes ? `${notes} (${method})` : `Payment received (${method})`,
  }
}
