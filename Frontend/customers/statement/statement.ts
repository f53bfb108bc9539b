import type { customer } from '@/retail/customerRecords'
import { dayMonthYear, localePkr } from '@/common/amountText'
import { openExternal, type handover, type open_options } from '@/common/externalAddress'
import { balanceOf, creditLimitOf, purchasesOf } from '../customerReading'

/**
 * The account statement sent to a customer through the messaging service's
 * click-to-chat link: a short text made from the customer record alone.
 */

/** The messaging service's send address; the link adds `phone` (when known) and `text`, in that order. */
export const CHAT_SEND_URL = 'https://api.whatsapp.com/send'

const RULE = '-'.repeat(24)

/** The number for the link: digits only, a leading 0 becoming Pakistan's 92; "" when there is no digit. */
export function statementPhone(phone: unknown): string {
  const digits = String(phone ?? '').replace(/\D/g, '')
  return digits.startsWith('0') ? `92${digits.slice(1)}` : digits
}

export function statementText(c: customer, today: Date = new Date()): string {
  const balance = balanceOf(c)
  return [
    '*ACCOUNT STATEMENT - QIVO*',
    `Customer: ${c.name ?? ''}`,
    `Phone: ${c.phone || 'N/A'}`,
    `Date: ${dayMonthYear(today)}`,
    RULE,
    `Total Purchases: ${localePkr(purchasesOf(c))}`,
    `Khata Balance (Due): ${localePkr(balance)}`,
    `Credit Limit: ${localePkr(creditLimitOf(c))}`,
    `Status: ${balance > 0 ? 'Payment Outstanding' : 'Account Settled / Clear'}`,
    RULE,
    'Thank you for your business!',
  ].join('\n')
}

export function statementLink(c: customer, today: Date = new Date()): string {
  const phone = statementPhone(c.phone)
  const text = `text=${encodeURIComponent(statementText(c, today))}`
  return `${CHAT_SEND_URL}?${phone ? `phone=${phone}&` : ''}${text}`
}

/**
 * Opens the statement in a new window that cannot reach back into this page;
 * the desktop shell hands it to the default browser.
 */
export function sendStatement(
  c: customer,
  open: (address: string, options: open_options) => Promise<handover> = openExternal,
): Promise<handover> {
  return open(statementLink(c), { newWindow: true })
}

/** What the user is told when the statement did not go out; null when it did (or the browser was asked). */
export function statementNotSent(outcome: handover): string | null {
  if (outcome === 'too_long') return "This statement is too long to send through WhatsApp. Shorten the customer's name or phone number, then send it again."
  if (outcome === 'not_opened') return 'WhatsApp could not be opened: no web browser took the statement.'
  return null
}
