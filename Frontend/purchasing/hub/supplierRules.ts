import { divideRounded, toNumber } from '@/common/decimal'
import { sumMoney } from '@/common/money'
import { amountOrNull } from '@/common/money'
import { firstAmount, supplierOwed } from '../amounts'
import type { supplier, supplier_body, supplier_payment } from '../records'
import { paymentsSettled } from './paymentRules'

/** The supplier directory's and profile's rules: codes, avatar colours, figures, filters. */

const pad4 = (n: number | string) => String(n).padStart(4, '0')

/** The supplier's code, else "SUP-" and its id padded to four digits. */
export function supplierCode(s: supplier): string {
  return s.code ? String(s.code) : `SUP-${pad4(s.id)}`
}

/** The code a new supplier gets: one above the largest "SUP-" number in use, or above the number of suppliers. */
export function nextSupplierCode(suppliers: readonly supplier[]): string {
  let largest = 0
  for (const s of suppliers) {
    for (const match of supplierCode(s).matchAll(/SUP-(\d+)/gi)) largest = Math.max(largest, Number(match[1]))
  }
  if (largest === 0) largest = suppliers.length
  return `SUP-${pad4(largest + 1)}`
}

export interface avatar_colors {
  background: string
  color: string
}

const AVATAR_PAIRS: readonly avatar_colors[] = [
  { background: '#e0e7ff', color: '#4338ca' },
  { background: '#fee2e2', color: '#b91c1c' },
  { background: '#dcfce7', color: '#15803d' },
  { background: '#fef3c7', color: '#b45309' },
  { background: '#f3e8ff', color: '#7e22ce' },
  { background: '#e0f2fe', color: '#0369a1' },
]

/** The same name always gets the same pair: a string hash of its UTF-16 code units. */
export function avatarColorFor(name: string | null | undefined): avatar_colors {
  const text = name ?? ''
  let v = 0
  // (v | 0) << 5 is W(W(v) x 32); v itself grows beyond 32 bits but stays an exact integer.
  for (let i = 0; i < text.length; i += 1) v = text.charCodeAt(i) + (((v | 0) << 5) - v)
  return AVATAR_PAIRS[Math.abs(v) % AVATAR_PAIRS.length]
}

/** The avatar's letter: the name's first letter in upper case, "S" without a name. */
export function avatarLetter(name: string | null | undefined): string {
  return name ? name.charAt(0).toUpperCase() : 'S'
}

export interface directory_figures {
  totalPurchases: number
  activeSuppliers: number
  totalPayables: number
  purchaseOrders: number
  averagePurchase: number
}

export function directoryFigures(suppliers: readonly supplier[]): directory_figures {
  const totalPurchases = sumMoney(suppliers.map((s) => firstAmount(s.total_purchases)))
  const purchaseOrders = sumMoney(suppliers.map((s) => firstAmount(s.purchases_count)))
  return {
    totalPurchases,
    activeSuppliers: suppliers.length,
    totalPayables: sumMoney(suppliers.map(supplierOwed)),
    purchaseOrders,
    averagePurchase: purchaseOrders > 0 ? toNumber(divideRounded(totalPurchases, purchaseOrders, 0)) : 0,
  }
}

export type balance_filter = 'all' | 'debt' | 'settled'

export const hasDebt = (s: supplier): boolean => supplierOwed(s) > 0

export function balanceCounts(suppliers: readonly supplier[]): Record<balance_filter, number> {
  const debt = suppliers.filter(hasDebt).length
  return { all: suppliers.length, debt, settled: suppliers.length - debt }
}

/** What the directory search looks in, read once per list. */
export interface supplier_row {
  supplier: supplier
  lower: string
  phone: string
  debt: boolean
}

export function supplierRows(suppliers: readonly supplier[]): supplier_row[] {
  return suppliers.map((s) => ({
    supplier: s,
    lower: [s.name, s.email, s.address, supplierCode(s)].map((v) => String(v ?? '').toLowerCase()).join('\u0000'),
    phone: String(s.phone ?? ''),
    debt: hasDebt(s),
  }))
}

export function filterSupplierRows(rows: readonly supplier_row[], filter: balance_filter, search: string): supplier[] {
  const text = search.trim().toLowerCase()
  const out: supplier[] = []
  for (const row of rows) {
    if (filter === 'debt' && !row.debt) continue
    if (filter === 'settled' && row.debt) continue
    if (text !== '' && !row.lower.includes(text) && !row.phone.includes(text)) continue
    out.push(row.supplier)
  }
  return out
}

export interface profile_figures {
  billed: number
  outstanding: number
  /** null while the payment history is not known (loading, or its load failed) */
  settled: number | null
}

/**
 * Billed, owed, and settled: the sum of the payments the history lists, so
 * that the figure and the history agree (billed less owed would count
 * opening balances and money paid at receipt, and miss payments on account).
 */
export function profileFigures(s: supplier, payments: readonly supplier_payment[] | null): profile_figures {
  return { billed: firstAmount(s.total_purchases), outstanding: supplierOwed(s), settled: payments ? paymentsSettled(payments) : null }
}

/** A profile tab's label: the count of its list once loaded; none while the list is null (loading, or its load failed). */
export function profileTabLabel(title: string, list: readonly unknown[] | null): string {
  return list ? `${title} (${list.length})` : title
}

export interface supplier_form {
  id: supplier['id'] | null
  code: string
  name: string
  phone: string
  email: string
  address: string
}

export function newSupplierForm(suppliers: readonly supplier[]): supplier_form {
  return { id: null, code: nextSupplierCode(suppliers), name: '', phone: '', email: '', address: '' }
}

export function editSupplierForm(s: supplier): supplier_form {
  const text = (value: unknown) => (value === null || value === undefined ? '' : String(value))
  return { id: s.id, code: supplierCode(s), name: text(s.name), phone: text(s.phone), email: text(s.email), address: text(s.address) }
}

/** Why the form cannot be saved, or null. */
export function supplierFormProblem(form: supplier_form): string | null {
  return form.name.trim() === '' || form.phone.trim() === '' ? 'Please provide supplier name and phone number.' : null
}

export function supplierBody(form: supplier_form): supplier_body {
  return { code: form.code, name: form.name.trim(), phone: form.phone.trim(), email: form.email.trim(), address: form.address.trim() }
}

/** A number of orders, 0 when missing. */
export function ordersOf(s: supplier): number {
  return amountOrNull(s.purchases_count) ?? 0
}
