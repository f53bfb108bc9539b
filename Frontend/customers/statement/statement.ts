import type { customer } from '@/retail/customerRecords'
import { dayMonthYear, localePkr } from '@/common/amountText'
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
 * the desktop shell hands such windows to the default browser.
 */
export function sendStatement(c: customer, open: typeof window.open = window.open.bind(window)): void {
  open(statementLink(c), '_blank', 'noopener,noreferrer')
}
