import { amountOf } from '@/common/money'

/** The add and edit customer forms, their one local check and the bodies they send. */

export type new_customer_type = 'regular' | 'business'

export interface add_customer_form {
  name: string
  phone: string
  email: string
  type: new_customer_type
  address: string
  /** number fields give a number, or "" when cleared */
  creditLimit: number | string
  openingBalance: number | string
}

export function emptyAddForm(): add_customer_form {
  return { name: '', phone: '', email: '', type: 'regular', address: '', creditLimit: 0, openingBalance: 0 }
}

export const CUSTOMER_TYPES: readonly { value: new_customer_type; label: string }[] = [
  { value: 'regular', label: 'Regular' },
  { value: 'business', label: 'Business / B2B' },
]

export const NAME_AND_PHONE_REQUIRED = 'Name and Phone are required.'

export function lacksNameOrPhone(form: Pick<add_customer_form, 'name' | 'phone'>): boolean {
  return form.name.trim() === '' || form.phone.trim() === ''
}

/** The create body: the opening balance is also the balance the account starts with. */
export function addCustomerBody(form: add_customer_form): Record<string, unknown> {
  const opening = amountOf(form.openingBalance)
  return {
    name: form.name.trim(),
    phone: form.phone.trim(),
    email: form.email.trim(),
    address: form.address.trim(),
    credit_limit: amountOf(form.creditLimit),
    opening_balance: opening,
    balance: opening,
    type: form.type,
  }
}

export interface edit_customer_form {
  name: string
  phone: string
}

export function editCustomerBody(form: edit_customer_form): Record<string, unknown> {
  return { name: form.name.trim(), phone: form.phone.trim() }
}

/**
 * Splits a refusal's field messages into those shown under a field of the
 * form and the rest, which join the dialog's alert.
 */
export function placeFieldErrors(
  errors: unknown,
  fields: readonly string[],
): { byField: Record<string, string>; other: string[] } {
  const byField: Record<string, string> = {}
  const other: string[] = []
  if (errors && typeof errors === 'object') {
    for (const [name, texts] of Object.entries(errors as Record<string, string[]>)) {
      const text = (Array.isArray(texts) ? texts : [texts]).join(' ')
      if (fields.includes(name)) byField[name] = text
      else other.push(text)
    }
  }
  return { byField, other }
}
