import { localDayOf } from '@/common/localDay'
import type { financial_account } from '@/retail/registerRecords'
import { localePkr } from '@/common/amountText'
import { amountOrNull, sumMoney } from '@/common/money'
import { supplierOwed } from '../amounts'
import type { purchase, record_id, supplier, supplier_payment, supplier_payment_body, supplier_payment_method } from '../records'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'

/** Supplier payments: the dialog's defaults and body, the accounts offered, the history rows, the reversal question. */

export const SUPPLIER_PAYMENT_METHODS: readonly { value: supplier_payment_method; label: string }[] = [
  { value: 'cash', label: 'Cash' },
  { value: 'bank_transfer', label: 'Bank Transfer' },
  { value: 'cheque', label: 'Cheque' },
  { value: 'online', label: 'Online / Card' },
]

export interface payment_form {
  supplier_id: record_id | null
  purchase_id: record_id | null
  /** '' while the field is empty */
  amount: number | string
  payment_method: supplier_payment_method
  financial_account_id: record_id | null
  notes: string
}

/**
 * A fresh dialog: the given supplier, else the open profile's, else the
 * first supplier; a purchase's due amount when a purchase is paid.
 */
export function openPaymentForm(
  given: { supplier?: supplier | null; purchase?: purchase | null },
  profile: supplier | null,
  suppliers: readonly supplier[],
): payment_form {
  const chosen = given.supplier ?? profile ?? suppliers[0] ?? null
  return {
    supplier_id: chosen ? chosen.id : null,
    purchase_id: given.purchase ? given.purchase.id : null,
    amount: given.purchase ? (amountOrNull(given.purchase.due_amount) ?? 0) : 0,
    payment_method: 'cash',
    financial_account_id: null,
    notes: '',
  }
}

/** Another supplier makes the payment one on account: it no longer pays the purchase. */
export function withSupplier(form: payment_form, supplierId: record_id | null): payment_form {
  return { ...form, supplier_id: supplierId, purchase_id: null }
}

export const PAYMENT_REFUSAL = 'Please select a supplier and enter a valid positive payment amount.'

export function paymentProblem(form: payment_form): string | null {
  const amount = typeof form.amount === 'string' && form.amount.trim() === '' ? null : amountOrNull(form.amount)
  if (form.supplier_id === null || form.supplier_id === '' || amount === null || amount <= 0) return PAYMENT_REFUSAL
  return null
}

export function paymentBody(form: payment_form): supplier_payment_body {
  return {
    amount: amountOrNull(form.amount) ?? 0,
    payment_method: form.payment_method,
    purchase_id: form.purchase_id,
    financial_account_id: form.financial_account_id,
    notes: form.notes,
  }
}

/** Every account except those marked inactive with the value false (an `is_active` of 0 is still offered). */
export function offeredAccounts(accounts: readonly financial_account[]): financial_account[] {
  return accounts.filter((a) => a.is_active !== false)
}

/** "Main Cash Drawer (Bal: PKR 12,000)": `current_balance`, else `balance` (the demo sends only the latter). */
export function accountLabel(a: financial_account): string {
  return `${shortDataText(a.name, OPTION_NAME_CHARACTERS)} (Bal: ${localePkr(amountOrNull(a.current_balance) ?? a.balance)})`
}

export function supplierPaymentLabel(s: supplier): string {
  return `${shortDataText(s.name, OPTION_NAME_CHARACTERS)} (Outstanding: ${localePkr(supplierOwed(s))})`
}

export interface payment_row {
  id: record_id
  receipt: string
  date: string
  amount: string
  method: string
  account: string
  notes: string
  reversed: boolean
}

/** A reversed payment paid nothing: the history marks it "Reversed" and no total counts it. */
export const isReversed = (p: supplier_payment): boolean => p.status === 'reversed'

/** What was paid to the supplier: the amounts of the standing payments of its history. */
export function paymentsSettled(payments: readonly supplier_payment[]): number {
  return sumMoney(payments.filter((p) => !isReversed(p)).map((p) => amountOrNull(p.amount) ?? 0))
}

export function paymentRow(p: supplier_payment): payment_row {
  const text = (value: unknown) => (value === null || value === undefined || value === '' ? null : String(value))
  return {
    id: p.id,
    receipt: `#${text(p.payment_number) ?? text(p.receipt_number) ?? String(p.id)}`,
    // The day the shop made the payment: an instant is read on the local calendar, never as its UTC date.
    date: text(p.payment_date) ?? localDayOf(p.created_at) ?? text(p.date) ?? '',
    amount: localePkr(p.amount),
    method: text(p.payment_method)?.toUpperCase() ?? 'Cash',
    account: text(p.financial_account?.name) ?? 'Main Cash',
    notes: text(p.notes) ?? '-',
    reversed: isReversed(p),
  }
}

export function reversalQuestion(p: supplier_payment): string {
  const number = p.payment_number === null || p.payment_number === undefined || p.payment_number === '' ? p.id : p.payment_number
  return `Are you sure you want to reverse payment #${shortDataText(number, OPTION_NAME_CHARACTERS)} of ${localePkr(p.amount)}?`
}
