import type { demo_state, DemoMode, expense, sale } from './records'
import { generateDemoHistory, generateHistoryRecords, sortNewestFirst, type HistoryRecords } from './history'
import { daysInMonth, formatLocalDate, recordTime } from './localTime'

/**
 * Keeps a stored demo history ending at the present: the current month is
 * topped up day by day, a history from one to six months ago is shifted
 * forward by whole months, and anything older (or from the future) is
 * generated afresh. Products, customers, suppliers, branch stock and drawer
 * cash are never touched here.
 */

/** Moves a timestamp by whole months; in the present month, days past today wrap onto days 1..today. */
export function shiftDateByMonths<T>(value: T, months: number, year: number, month: number, day?: number, hour = 23): T | string {
  if (value === null || value === undefined || value === '') return value
  const moment = new Date(value as unknown as string)
  if (Number.isNaN(moment.getTime())) return value
  const target = new Date(moment.getFullYear(), moment.getMonth() + months, 1)
  const ty = target.getFullYear()
  const tm = target.getMonth()
  let d = Math.min(moment.getDate(), daysInMonth(ty, tm))
  let h = moment.getHours()
  if (ty === year && tm === month && day) {
    if (d > day) d = ((d - 1) % day) + 1
    if (d === day && h > hour) h = Math.max(0, hour - 1)
  }
  return new Date(ty, tm, d, h, moment.getMinutes(), moment.getSeconds()).toISOString()
}

function regenerate(doc: demo_state, mode: DemoMode, now: Date): void {
  const fresh = generateDemoHistory(mode, now)
  doc.sales = fresh.sales
  doc.expenses = fresh.expenses
  doc.customer_payments = fresh.customer_payments
  doc.supplier_payments = fresh.supplier_payments
  doc.drawer_cash = fresh.drawer_cash
  doc.anchor_year = fresh.anchor_year
  doc.anchor_month = fresh.anchor_month
  doc.is_7_month_dataset = true
}

function monthKey(time: number): string {
  const d = new Date(time)
  return `${d.getFullYear()}-${d.getMonth()}`
}

const saleKey = (s: sale) => `${s.created_at}|${s.branch_id}`
const expenseKey = (e: expense) => `${e.created_at}|${e.branch_id}|${e.category}`

/** The counter in a generated id ("demo_sale_1234"); ids stamped with milliseconds do not count. */
function generatedCounter(id: unknown, prefix: string): number {
  const text = String(id)
  if (!text.startsWith(prefix)) return 0
  const n = Number(text.slice(prefix.length))
  return Number.isInteger(n) && n < 1e9 ? n : 0
}

/**
 * Adds generated records the document does not hold yet (same moment and
 * branch), each under an id, and for sales an invoice number, that no record
 * of the document has. Returns how many were added.
 */
function addMissing(doc: demo_state, fresh: Pick<HistoryRecords, 'sales' | 'expenses'>): number {
  const saleKeys = new Set(doc.sales.map(saleKey))
  const saleIds = new Set(doc.sales.map((s) => String(s.id)))
  const invoices = new Set(doc.sales.map((s) => String(s.invoice_number)))
  let nextSale = Math.max(0, ...doc.sales.map((s) => generatedCounter(s.id, 'demo_sale_'))) + 1
  let added = 0
  for (const s of fresh.sales) {
    if (saleKeys.has(saleKey(s))) continue
    if (saleIds.has(s.id) || invoices.has(s.invoice_number)) {
      const prefix = s.invoice_number.slice(0, s.invoice_number.lastIndexOf('-') + 1)
      for (;;) {
        const n = nextSale++
        const id = `demo_sale_${n}`
        const invoice = prefix + String(n + 1).slice(-4).padStart(4, '0')
        if (!saleIds.has(id) && !invoices.has(invoice)) {
          s.id = id
          s.invoice_number = invoice
          break
        }
      }
    }
    saleKeys.add(saleKey(s))
    saleIds.add(s.id)
    invoices.add(s.invoice_number)
    doc.sales.push(s)
    added++
  }

  const expenseKeys = new Set(doc.expenses.map(expenseKey))
  const expenseIds = new Set(doc.expenses.map((e) => String(e.id)))
  let nextExpense = Math.max(0, ...doc.expenses.map((e) => generatedCounter(e.id, 'demo_exp_'))) + 1
  for (const e of fresh.expenses) {
    if (expenseKeys.has(expenseKey(e))) continue
    while (expenseIds.has(e.id)) e.id = `demo_exp_${nextExpense++}`
    expenseKeys.add(expenseKey(e))
    expenseIds.add(e.id)
    doc.expenses.push(e)
    added++
  }
  if (added > 0) {
    sortNewestFirst(doc.sales)
    sortNewestFirst(doc.expenses)
  }
  return added
}

/** Adds the generated sales and expenses of the current month's days after the last day the document has sales on. */
function topUpCurrentMonth(doc: demo_state, mode: DemoMode, now: Date): number {
  const Y = now.getFullYear()
  const M = now.getMonth()
  const D = now.getDate()
  let last = 0
  for (const s of doc.sales) {
    const t = recordTime(s)
    if (Number.isNaN(t)) continue
    const d = new Date(t)
    if (d.getFullYear() === Y && d.getMonth() === M) last = Math.max(last, d.getDate())
  }
  // A month with no sale yet (a document made before the first sale hour on the 1st) is topped up from day 1.
  if (D <= last) return 0
  return addMissing(doc, generateHistoryRecords(mode, now, (y, m, d) => y === Y && m === M && d > last && d <= D))
}

function shiftHistory(doc: demo_state, mode: DemoMode, now: Date, months: number): void {
  const Y = now.getFullYear()
  const M = now.getMonth()
  const cutoff = new Date(Y, M - 6, 1).getTime()
  // History records are never changed in place: shifted ones are copies.
  const shift = <T extends { created_at?: unknown; date?: unknown }>(list: T[]): T[] =>
    list
      .map((record) => {
        if (!record.created_at) return record
        const created_at = shiftDateByMonths(record.created_at, months, Y, M, now.getDate(), now.getHours())
        return { ...record, created_at, date: formatLocalDate(created_at as string) }
      })
      .filter((record) => !(recordTime(record) < cutoff))
  doc.sales = shift(doc.sales)
  doc.expenses = shift(doc.expenses)
  doc.customer_payments = shift(doc.customer_payments)
  doc.supplier_payments = shift(doc.supplier_payments)

  // Months without any sale get the generated sales; months without any expense the generated expenses.
  const fresh = generateHistoryRecords(mode, now)
  const saleMonths = new Set(doc.sales.map((s) => monthKey(recordTime(s))))
  const expenseMonths = new Set(doc.expenses.map((e) => monthKey(recordTime(e))))
  addMissing(doc, {
    sales: fresh.sales.filter((s) => !saleMonths.has(monthKey(recordTime(s)))),
    expenses: fresh.expenses.filter((e) => !expenseMonths.has(monthKey(recordTime(e)))),
  })
  sortNewestFirst(doc.sales)
  sortNewestFirst(doc.expenses)
}

/** The document's month anchor, else the month of its latest sale, else the present month. */
function anchorOf(doc: demo_state, now: Date): [number, number] {
  if (Number.isInteger(doc.anchor_year) && Number.isInteger(doc.anchor_month)) return [doc.anchor_year, doc.anchor_month]
  let latest = NaN
  for (const s of doc.sales) {
    const t = recordTime(s)
    if (!Number.isNaN(t) && !(t <= latest)) latest = t
  }
  if (Number.isNaN(latest)) return [now.getFullYear(), now.getMonth()]
  const d = new Date(latest)
  return [d.getFullYear(), d.getMonth()]
}

/**
 * Rolls the document forward to `now` in place. Returns true when it
 * changed: records were added, shifted or regenerated, or the anchor moved.
 */
export function rollForward(doc: demo_state, mode: DemoMode, now: Date): boolean {
  const Y = now.getFullYear()
  const M = now.getMonth()
  if (!doc.is_7_month_dataset || !Array.isArray(doc.sales) || (doc.sales.length < 500 && doc.storage_pruned !== true)) {
    regenerate(doc, mode, now)
    return true
  }
  for (const list of ['expenses', 'customer_payments', 'supplier_payments'] as const) {
    if (!Array.isArray(doc[list])) doc[list] = []
  }
  const anchorBefore = `${doc.anchor_year}-${doc.anchor_month}`
  const [anchorYear, anchorMonth] = anchorOf(doc, now)
  const lag = 12 * Y + M - (12 * anchorYear + anchorMonth)
  if (lag >= 7 || lag < 0) {
    regenerate(doc, mode, now)
    return true
  }
  if (lag === 0) {
    const added = topUpCurrentMonth(doc, mode, now)
    doc.anchor_year = Y
    doc.anchor_month = M
    return added > 0 || anchorBefore !== `${Y}-${M}`
  }
  shiftHistory(doc, mode, now, lag)
  // The shifted month ends where last month's history ended: its days since then are topped up now, not an hour later.
  topUpCurrentMonth(doc, mode, now)
  doc.anchor_year = Y
  doc.anchor_month = M
  doc.is_7_month_dataset = true
  return true
}

export function rollDemoDataset(doc: demo_state, mode: DemoMode, now: Date = new Date()): demo_state {
  rollForward(doc, mode, now)
  return doc
}
