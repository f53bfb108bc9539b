import { monthDayYear, monthYear } from '@/common/amountText'
import type { ledger_entry } from '@/retail/customerRecords'
import { dayStart } from '@/common/localDay'
import { amountOf, sumMoney } from '@/common/money'
import { entryDate } from '../account/ledgerRules'

/** The customer profile's ledger lines, newest first, and the period's totals. */

export interface profile_line {
  key: string
  date: string
  title: string
  /** the payment method's label beside the title, on payments */
  method: string
  detail: string
  debit: number
  credit: number
  balance: number
}

/** Two initials of the name ("Zainab Bibi" gives ZB), "C" without a name. */
export function initialsOf(name: unknown): string {
  const words = String(name ?? '').trim().split(/\s+/).filter(Boolean)
  if (!words.length) return 'C'
  return (words[0][0] + (words.length > 1 ? words[words.length - 1][0] : '')).toUpperCase()
}

/** A day of the ledger as "Oct 10, 2023"; text that names no day is shown as it stands. */
export function profileDate(day: string): string {
  const start = dayStart(day)
  return start ? monthDayYear(start) : day
}

/** "Customer since Jan 2023" from the account's opening time; "" when unknown. */
export function customerSince(createdAt: unknown): string {
  if (typeof createdAt !== 'string' || !createdAt) return ''
  const moment = new Date(createdAt)
  if (Number.isNaN(moment.getTime())) return ''
  return `Customer since ${monthYear(moment)}`
}

function lineOf(entry: ledger_entry, index: number): profile_line {
  const reference = entry.reference ? String(entry.reference) : ''
  const isPayment = entry.type === 'Payment Received'
  return {
    key: `${entry.id}-${index}`,
    date: profileDate(entryDate(entry)),
    title: entry.type === 'Credit Sale' && reference ? `Credit Sale - ${reference}` : String(entry.type || 'Transaction'),
    method: isPayment && entry.payment_method ? String(entry.payment_method).toUpperCase() : '',
    detail: isPayment ? reference : String(entry.notes ?? ''),
    debit: amountOf(entry.debit),
    credit: amountOf(entry.credit),
    balance: amountOf(entry.running_balance),
  }
}

export function profileLines(entries: readonly ledger_entry[]): profile_line[] {
  return entries.map(lineOf).reverse()
}

export interface profile_totals {
  debit: number
  credit: number
  /** the balance after the newest entry */
  balance: number
}

export function profileTotals(entries: readonly ledger_entry[]): profile_totals {
  return {
    debit: sumMoney(entries.map((e) => amountOf(e.debit))),
    credit: sumMoney(entries.map((e) => amountOf(e.credit))),
    balance: entries.length ? amountOf(entries[entries.length - 1].running_balance) : 0,
  }
}
