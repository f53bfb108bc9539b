/**
 * tel: and mailto: links made from a phone number or an e-mail address as a
 * record holds it. Only a plain number or a plain address becomes a link,
 * rebuilt from its parts and encoded, so that no stored text adds
 * recipients, attachments or fields to it; anything else gets no link.
 */

const PHONE = /^\+?[\d\s().-]+$/
/** Longer than any phone number. */
const MAX_PHONE_DIGITS = 20
/** An address's local part as mail allows it unquoted, and a domain of letter, digit and hyphen labels. */
const LOCAL_PART = /^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*$/
const DOMAIN = /^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\.)+[A-Za-z]{2,}$/
const MAX_ADDRESS = 254

const textOf = (value: unknown) => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '')

/** "tel:" and the number's digits, a leading "+" kept; null for anything but a plain phone number. */
export function telLink(phone: unknown): string | null {
  const text = textOf(phone)
  if (!PHONE.test(text)) return null
  const digits = text.replace(/\D/g, '')
  if (digits === '' || digits.length > MAX_PHONE_DIGITS) return null
  return `tel:${text.startsWith('+') ? '+' : ''}${digits}`
}

export interface mail_fields {
  subject?: string
  body?: string
}

/** "mailto:" and the address, with the subject and body given; null for anything but a plain address. */
export function mailtoLink(address: unknown, fields: mail_fields = {}): string | null {
  const text = textOf(address)
  const at = text.lastIndexOf('@')
  if (text.length > MAX_ADDRESS || at < 1) return null
  const local = text.slice(0, at)
  const domain = text.slice(at + 1)
  if (!LOCAL_PART.test(local) || !DOMAIN.test(domain)) return null
  const query = Object.entries(fields)
    .filter(([, value]) => value !== undefined)
    .map(([name, value]) => `${name}=${encodeURIComponent(value as string)}`)
    .join('&')
  return `mailto:${encodeURIComponent(local)}@${domain}${query ? `?${query}` : ''}`
}
