import type { customer } from '@/retail/customerRecords'
import type { action_result } from '@/retail/types'
import { normalizePhone } from './phoneNumber'

/** The counter's quick-add form; opening balance and credit limit are left to the customer screens. */
export interface quick_add_form {
  name: string
  phone: string
  secondary_phone: string
  address: string
}

/** Body of POST /customers from the counter, keys in this order. */
export interface quick_add_body {
  name: string
  phone: string
  secondary_phone: string | null
  address: string | null
}

export function emptyQuickAddForm(): quick_add_form {
  return { name: '', phone: '', secondary_phone: '', address: '' }
}

/** A name of 2 characters and a phone of 7, both without surrounding blanks. */
export function quickAddFormValid(form: quick_add_form): boolean {
  return form.name.trim().length >= 2 && form.phone.trim().length >= 7
}

/** The phone is sent as typed (trimmed): the server keeps what the shop wrote. */
export function quickAddBody(form: quick_add_form): quick_add_body {
  const optional = (value: string) => value.trim() || null
  return {
    name: form.name.trim(),
    phone: form.phone.trim(),
    secondary_phone: optional(form.secondary_phone),
    address: optional(form.address),
  }
}

/** The record to select after a create: the reply's customer, else its data, else one made from the body. */
export function createdCustomer(result: action_result, body: quick_add_body): customer {
  const record = (result.customer ?? result.data) as customer | undefined
  if (record && typeof record === 'object') return record
  // the body's empty optional fields stay null, as the server would store them
  return { id: result.id as customer['id'], ...body } as unknown as customer
}

/** Too short to be a whole number: a number still being typed is not a duplicate yet. */
const SHORTEST_COMPARED_PHONE = 10

/** The existing customer whose primary phone is the same number as `phone`, however either was written. */
export function duplicateCustomer(list: readonly customer[] | null | undefined, phone: string): customer | null {
  const wanted = normalizePhone(phone)
  if (wanted.length < SHORTEST_COMPARED_PHONE) return null
  return (list ?? []).find((record) => {
    const own = normalizePhone(record.phone)
    return own !== '' && own === wanted
  }) ?? null
}
