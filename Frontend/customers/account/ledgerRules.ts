import type { customer, ledger_entry } from '@/retail/customerRecords'
import { localDayOf } from '@/common/localDay'
import type { recorded_record } from '@/common/recordMatch'
import { amountOf, sumMoney } from '@/common/money'
import { localePkr } from '@/common/amountText'

/** How the account reads the ledger reply and its entries. The server owns every balance in it. */

export interface ledger_reading {
  entries: ledger_entry[]
  /** the account record sent with the entries, whose fields freshen the shown customer */
  customer: customer | null
}

const isRecord = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value)

/** A bare list is the entries; {ledger, customer} gives both; anything else no entries. */
export function readLedger(reply: unknown): ledger_reading {
  if (Array.isArray(reply)) return { entries: reply as ledger_entry[], customer: null }
  if (isRecord(reply) && Array.isArray(reply.ledger)) {
    return { entries: reply.ledger as ledger_entry[], customer: isRecord(reply.customer) ? (reply.customer as customer) : null }
  }
  return { entries: [], customer: null }
}

export type ledger_filter = 'all' | 'sales' | 'payments' | 'voided'

export const LEDGER_FILTERS: readonly { value: ledger_filter; label: string }[] = [
  { value: 'all', label: 'All' },
  { value: 'sales', label: 'Credit Sales' },
  { value: 'payments', label: 'Payments' },
  { value: 'voided', label: 'Reversals' },
]

export function isVoided(entry: ledger_entry): boolean {
  return entry.status === 'voided' || entry.type === 'Payment Voided'
}

const FILTER_TESTS: Record<ledger_filter, (entry: ledger_entry) => boolean> = {
  all: () => true,
  sales: (e) => e.type === 'Credit Sale' || amountOf(e.debit) > 0,
  payments: (e) => e.type === 'Payment Received' || (e.is_payment === true && e.status !== 'voided'),
  voided: isVoided,
}

/** The entries the chosen filter keeps, in the server's order. */
export function filterLedger(entries: readonly ledger_entry[], filter: ledger_filter): ledger_entry[] {
  return filter === 'all' ? entries.slice() : entries.filter(FILTER_TESTS[filter])
}

/** Paid back and still standing: credits of entries that are neither voided nor a voided payment. */
export function paymentsSettled(entries: readonly ledger_entry[]): number {
  return sumMoney(
    entries.filter((e) => e.status !== 'voided' && e.type !== 'Payment Voided' && amountOf(e.credit) > 0).map((e) => amountOf(e.credit)),
  )
}

export interface entry_badge {
  label: string
  tone: 'sale' | 'payment' | 'voided' | 'other'
}

export function entryBadge(entry: ledger_entry): entry_badge {
  // The badge names the entry's type; a received payment later voided says so in the Action column ("Reversed").
  if (entry.type === 'Credit Sale') return { label: 'Credit Sale', tone: 'sale' }
  if (entry.type === 'Payment Received') return { label: 'Payment', tone: 'payment' }
  if (isVoided(entry)) return { label: 'Voided', tone: 'voided' }
  return { label: entry.type ? String(entry.type) : 'Transaction', tone: 'other' }
}

/** What the Action column offers: a payment still posted can be reversed; a voided entry says so. */
export function entryAction(entry: ledger_entry): 'reverse' | 'reversed' | 'none' {
  if (entry.is_payment === true && entry.status === 'posted') return 'reverse'
  return isVoided(entry) ? 'reversed' : 'none'
}

/** The entry's day: its `date`, else the shop's calendar day of `created_at`, else "—". */
export function entryDate(entry: ledger_entry): string {
  if (entry.date) return String(entry.date)
  return localDayOf(entry.created_at) ?? '—'
}

/** The payment a ledger line stands for: `payment_id`; else an id "payment-57" names 57; else the id. */
export function reversalPaymentId(entry: ledger_entry): string | number {
  if (entry.payment_id !== undefined && entry.payment_id !== null && entry.payment_id !== '') return entry.payment_id
  if (typeof entry.id === 'string' && entry.id.startsWith('payment-')) return entry.id.slice('payment-'.length)
  return entry.id
}

/** The amount the reversal summary shows: `credit`, else `amount`, else 0. */
export function reversalAmount(entry: ledger_entry): number {
  return amountOf(entry.credit ?? entry.amount)
}

/** The reason a reversal dialog starts with. */
export const DEFAULT_REVERSAL_REASON = 'Mistaken entry / adjustment'

/** A ledger line as the table shows it, worked out once per load rather than once per render. */
export interface ledger_row {
  key: string
  index: number
  entry: ledger_entry
  date: string
  badge: entry_badge
  reference: string
  notes: string
  method: string
  debit: string
  credit: string
  running: string
  owed: boolean
  action: 'reverse' | 'reversed' | 'none'
}

const amountShown = (value: unknown) => (amountOf(value) > 0 ? localePkr(value) : '—')

export function ledgerRow(entry: ledger_entry, index: number): ledger_row {
  return {
    key: `${entry.id}-${index}`,
    index,
    entry,
    date: entryDate(entry),
    badge: entryBadge(entry),
    reference: entry.reference ? String(entry.reference) : '—',
    notes: entry.notes ? String(entry.notes) : '—',
    method: entry.payment_method ? String(entry.payment_method) : '',
    debit: amountShown(entry.debit),
    credit: amountShown(entry.credit),
    running: localePkr(entry.running_balance ?? 0),
    owed: amountOf(entry.running_balance) > 0,
    action: entryAction(entry),
  }
}

/** Payments received, in the fields a payment whose reply was lost is looked for by (the ledger is one customer's). */
export function ledgerPayments(entries: readonly ledger_entry[], customerId: unknown): recorded_record[] {
  return entries
    .filter((e) => e.is_payment === true || e.type === 'Payment Received')
    .map((e) => ({ id: reversalPaymentId(e), party: customerId, amount: e.credit, method: e.payment_method, reference: e.notes, createdAt: e.created_at }))
}

/** The ledger entry of a payment, found by the payment's id. */
export function paymentEntry(entries: readonly ledger_entry[], paymentId: string | number): ledger_entry | undefined {
  return entries.find((e) => String(reversalPaymentId(e)) === String(paymentId))
}
