import { dayMonthYear, usMoney } from '@/common/amountText'
import { compare, subtract, toNumber } from '@/common/decimal'
import { addDays, localDayOf, localDayText, type DayText } from '@/common/localDay'
import { dayInRange, monthRange, type DayRange } from '@/common/localPeriod'
import { sumMoney } from '@/common/money'
import { amountOrNull } from '@/common/money'
import { firstAmount, supplierOwed } from '../amounts'
import type { purchase, supplier } from '../records'

/** The purchase list's rules: payment status, figures, and the four filters. */

export type payment_status = 'Paid' | 'Partial' | 'Unpaid'

/** `total`, else `total_amount`, else 0. */
export function purchaseTotal(p: purchase): number {
  return firstAmount(p.total, p.total_amount)
}

/** `paid_amount`, else `paid`, else 0. */
export function purchasePaid(p: purchase): number {
  return firstAmount(p.paid_amount, p.paid)
}

/** `due_amount`, else total less paid. */
export function purchaseDue(p: purchase): number {
  const due = amountOrNull(p.due_amount)
  return due !== null ? due : toNumber(subtract(purchaseTotal(p), purchasePaid(p)))
}

export function purchasePaymentStatus(p: purchase): payment_status {
  const total = purchaseTotal(p)
  const paid = purchasePaid(p)
  const due = purchaseDue(p)
  if (compare(due, 0) <= 0 || compare(paid, total) >= 0) return 'Paid'
  if (paid > 0 && due > 0) return 'Partial'
  return 'Unpaid'
}

/** The purchase's amount for the figures: `total_amount`, else `total`, else `grand_total`, else 0. */
export function purchaseFigureAmount(p: purchase): number {
  return firstAmount(p.total_amount, p.total, p.grand_total)
}

function firstText(...values: unknown[]): string | null {
  for (const value of values) if (typeof value === 'string' && value !== '') return value
  return null
}

/** The shop's calendar day of the purchase: `purchase_date`, else `date`, else `created_at`. */
export function purchaseDay(p: purchase): DayText | null {
  return localDayOf(firstText(p.purchase_date, p.date, p.created_at))
}

/** The supplier's id of a purchase as text (`supplier_id`, else the embedded supplier's), or null. */
export function purchaseSupplierId(p: purchase): string | null {
  const id = p.supplier_id ?? p.supplier?.id
  return id === null || id === undefined || id === '' ? null : String(id)
}

/**
 * The purchase's reference: the purchase page's `po_number`, else the supplier
 * hub's `invoice_number` (the hub's form sends no PO number), else empty.
 */
export function purchaseReference(p: purchase): string {
  for (const value of [p.po_number, p.invoice_number]) {
    if ((typeof value === 'string' && value !== '') || typeof value === 'number') return String(value)
  }
  return ''
}

/** The embedded supplier's name, else the notes, else empty. */
export function supplierLabel(p: purchase): string {
  return firstText(p.supplier?.name, p.notes) ?? ''
}

export interface purchase_figures {
  today: number
  month: number
  pending: number
  payables: number
}

export function purchaseFigures(purchases: readonly purchase[], suppliers: readonly supplier[], today: DayText = localDayText()): purchase_figures {
  const month = today.slice(0, 7)
  const todays: number[] = []
  const months: number[] = []
  let pending = 0
  for (const p of purchases) {
    const day = purchaseDay(p)
    if (day !== null && day.startsWith(month)) {
      months.push(purchaseFigureAmount(p))
      if (day === today) todays.push(purchaseFigureAmount(p))
    }
    if (String(p.status ?? '').toLowerCase() === 'pending' || String(p.payment_status ?? '').toLowerCase() === 'pending') pending += 1
  }
  return { today: sumMoney(todays), month: sumMoney(months), pending, payables: sumMoney(suppliers.map(supplierOwed)) }
}

export type date_filter = 'all' | 'today' | 'week' | 'month'

/** Monday to Sunday of the week that holds `today`. */
export function weekRange(today: DayText): DayRange {
  const [y, m, d] = today.split('-').map(Number)
  const weekday = new Date(y, m - 1, d).getDay()
  const monday = addDays(today, -((weekday + 6) % 7))
  return { from: monday, to: addDays(monday, 6) }
}

function dateRange(filter: date_filter, today: DayText): DayRange | null {
  if (filter === 'today') return { from: today, to: today }
  if (filter === 'week') return weekRange(today)
  if (filter === 'month') return monthRange(today)
  return null
}

export interface purchase_filter {
  search: string
  date: date_filter
  /** supplier id as text, '' for all */
  supplierId: string
  /** 'Paid', 'Partial', 'Unpaid', '' for all */
  payment: string
}

/** What one purchase is filtered by, read once per list rather than once per keystroke. */
export interface purchase_row {
  purchase: purchase
  /** the number the row shows and the search finds */
  reference: string
  supplierId: string | null
  label: string
  searchText: string
  status: payment_status
  day: DayText | null
}

export function purchaseRows(purchases: readonly purchase[]): purchase_row[] {
  return purchases.map((p) => {
    const label = supplierLabel(p).toLowerCase()
    const reference = purchaseReference(p)
    return {
      purchase: p,
      reference,
      supplierId: purchaseSupplierId(p),
      label,
      // Fields joined by a character no one types, so a search never matches across two fields.
      searchText: [reference.toLowerCase(), label, String(p.id ?? '')].join('\u0000'),
      status: purchasePaymentStatus(p),
      day: purchaseDay(p),
    }
  })
}

export function filterPurchaseRows(rows: readonly purchase_row[], filter: purchase_filter, today: DayText = localDayText()): purchase_row[] {
  const search = filter.search.trim().toLowerCase()
  const range = dateRange(filter.date, today)
  const chosen = filter.supplierId
  const chosenLower = chosen.toLowerCase()
  const payment = filter.payment.toLowerCase()
  return rows.filter((row) => {
    if (chosen !== '') {
      // A purchase naming another supplier never passes on a label that merely contains the chosen id.
      const sameSupplier = row.supplierId !== null ? row.supplierId === chosen : row.label.includes(chosenLower)
      if (!sameSupplier) return false
    }
    if (payment !== '' && row.status.toLowerCase() !== payment) return false
    if (search !== '' && !row.searchText.includes(search)) return false
    if (range && !dayInRange(row.day, range)) return false
    return true
  })
}

/** `date` as "5 Mar 2026"; "N/A" without one. */
export function purchaseDateText(p: purchase): string {
  const day = localDayOf(p.date)
  if (day === null) return 'N/A'
  const [y, m, d] = day.split('-').map(Number)
  return dayMonthYear(new Date(y, m - 1, d))
}

/** The figures and date a row of the list shows. */
export interface purchase_row_texts {
  total: string
  paid: string
  due: string
  date: string
}

const rowTexts = new WeakMap<purchase_row, purchase_row_texts>()

/**
 * A row's texts, worked out when the row is first shown and kept with it: a
 * keystroke or a page change shows rows seen before, and formatting is what
 * costs (dates above all, in WebKit). Rows are made again when the purchases
 * change, so a kept text never outlives its purchase.
 */
export function purchaseRowTexts(row: purchase_row): purchase_row_texts {
  let texts = rowTexts.get(row)
  if (texts === undefined) {
    const p = row.purchase
    texts = { total: usMoney(purchaseTotal(p)), paid: usMoney(purchasePaid(p)), due: usMoney(purchaseDue(p)), date: purchaseDateText(p) }
    rowTexts.set(row, texts)
  }
  return texts
}
