import { apiClient } from '@/session/apiClient'
import { logFailure } from '@/session/failureLog'
import { returnPolicyOf, type settings } from './receiptSettings'

/**
 * What a printed slip (the counter's receipt, a reprint) says about the shop
 * itself: its name, and under it the address and phone the business keeps in
 * its receipt template, and the return policy at the foot. Read once from the
 * business settings; a line the settings do not carry is left out, never
 * filled with a sample.
 */

export interface shop_details {
  address: string
  phone: string
  /** the tax registration (NTN) the template carries */
  taxNumber: string
  returnPolicy: string
}

export interface shop_heading {
  /** the store name as printed (upper case) */
  name: string
  /** the address, then "Tel: " and the phone, then the tax number; only those the shop has */
  lines: string[]
}

export const NO_SHOP_DETAILS: Readonly<shop_details> = Object.freeze({ address: '', phone: '', taxNumber: '', returnPolicy: '' })

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '')

/** The shop's details in a GET "/settings" reply (the template's `address`, `phone` and `taxNumber`). */
export function shopDetailsOf(body: unknown): shop_details {
  if (!body || typeof body !== 'object') return { ...NO_SHOP_DETAILS }
  const template = (body as settings).receipt_settings
  const fields = template && typeof template === 'object' ? template : {}
  return { address: text(fields.address), phone: text(fields.phone), taxNumber: text(fields.taxNumber), returnPolicy: returnPolicyOf(body) }
}

/** Reads the shop's details from the server; a failed read prints no address, phone or policy. */
export async function loadShopDetails(): Promise<shop_details> {
  try {
    return shopDetailsOf((await apiClient.get('/settings')).data)
  } catch (error) {
    logFailure('Failed to load canonical receipt settings:', error)
    return { ...NO_SHOP_DETAILS }
  }
}

export function shopHeading(storeName: string, details: Pick<shop_details, 'address' | 'phone'> & Partial<Pick<shop_details, 'taxNumber'>>): shop_heading {
  const lines: string[] = []
  if (details.address) lines.push(details.address)
  if (details.phone) lines.push(`Tel: ${details.phone}`)
  if (details.taxNumber) lines.push(`NTN / Tax ID: ${details.taxNumber}`)
  return { name: storeName.toUpperCase(), lines }
}
