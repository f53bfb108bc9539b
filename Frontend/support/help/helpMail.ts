import { mailtoLink } from '@/common/contactLinks'
import { openExternal, type handover } from '@/common/externalAddress'
import { SUPPORT_CONTACT } from './supportContact'

/**
 * The help centre's way to reach support. There is no support endpoint, so a
 * contact request or an issue report becomes an e-mail in the user's own mail
 * application (in the desktop shell a mailto: address goes to the system's
 * default handler, which says whether an application took it), addressed to
 * the configured support address or to no one; the user sends it from there.
 */

export interface contact_form {
  store: string
  phone: string
  category: string
  message: string
}

export interface issue_form {
  module: string
  description: string
}

export const CONTACT_CATEGORIES = [
  { value: 'POS & Printing', label: 'POS & Thermal Printing' },
  { value: 'Barcode & Scanner', label: 'Barcode & Scanner Setup' },
  { value: 'Inventory & Stock', label: 'Inventory & Stock Inconsistency' },
  { value: 'Khata & Ledgers', label: 'Khata & Customer Balances' },
  { value: 'General Question', label: 'General How-To Question' },
] as const

export const ISSUE_MODULES = [
  { value: 'POS', label: 'Sales & POS' },
  { value: 'Inventory', label: 'Inventory & Products' },
  { value: 'Khata', label: 'Customer Khata' },
  { value: 'Suppliers', label: 'Suppliers & Payables' },
  { value: 'Reports', label: 'Reports & Analytics' },
  { value: 'Printing', label: 'Receipt Printing' },
  { value: 'Other', label: 'Other' },
] as const

export const emptyContactForm = (): contact_form => ({ store: '', phone: '', category: 'POS & Printing', message: '' })
export const emptyIssueForm = (): issue_form => ({ module: 'POS', description: '' })

function labelOf(options: readonly { value: string; label: string }[], value: string): string {
  return options.find((o) => o.value === value)?.label ?? value
}

/** A mailto: address (with no recipient when `to` is empty); subject and body are encoded so no typed text changes the address. */
export function mailtoAddress(to: string, subject: string, body: string): string {
  if (to.trim() === '') return `mailto:?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`
  return mailtoLink(to, { subject, body }) ?? ''
}

export function contactMail(form: contact_form, to: string = SUPPORT_CONTACT.email): string {
  const category = labelOf(CONTACT_CATEGORIES, form.category)
  const body = [`Store / Branch: ${form.store.trim()}`, `Contact: ${form.phone.trim()}`, `Issue category: ${category}`, '', form.message.trim()].join('\n')
  return mailtoAddress(to, `Support request: ${category} – ${form.store.trim()}`, body)
}

export function issueMail(form: issue_form, to: string = SUPPORT_CONTACT.email): string {
  const area = labelOf(ISSUE_MODULES, form.module)
  const body = [`Affected page / feature: ${area}`, '', 'What happened:', form.description.trim()].join('\n')
  return mailtoAddress(to, `Issue report: ${area}`, body)
}

/** Hands the address to the mail application: the shell's default handler, or the browser's. */
export function openMail(address: string): Promise<handover> {
  return openExternal(address)
}
