import { compare, decimal, decimalText, multiply, subtract, sum, toNumber, type Decimal } from '@/common/decimal'
import { localDayOf, type DayText } from '@/common/localDay'
import { amountDecimal } from '@/common/money'
import type { expense } from './expenseRecords'

/**
 * The figures of the expense page, computed exactly from the full expense
 * list. Each expense is read once into a prepared entry (its amount as an
 * exact decimal, its local day, its search text), so that the figures and
 * the ledger's filters never parse a record again while the list stays.
 */

export interface prepared_expense {
  record: expense
  amount: Decimal
  /** the amount in whole paisa when it has at most two decimals (sums of these are exact as numbers); null otherwise */
  paisa: number | null
  /** the local day of `date`; null when it has none or names no day */
  day: DayText | null
  /** the day the period filters test: `date`, else `created_at`; null when neither reads as a day */
  periodDay: DayText | null
  /** lower-cased description and reference, for the search */
  description: string
  reference: string
  /** lower-cased method; empty when there is none */
  method: string
  category: string
}

const text = (value: unknown): string => (value === null || value === undefined ? '' : String(value))

/** Whole paisa of an amount with at most two decimals, within the range a number counts exactly. */
function paisaOf(amount: Decimal): number | null {
  if (amount.scale > 2) return null
  const paisa = Number(amount.units * 10n ** BigInt(2 - amount.scale))
  return Math.abs(paisa) <= 1e13 ? paisa : null
}

/** The local day of a value, remembered per text: a list holds a few hundred distinct days at most. */
type day_reader = (value: unknown) => DayText | null

function dayReader(): day_reader {
  const seen = new Map<string, DayText | null>()
  return (value) => {
    if (typeof value !== 'string') return localDayOf(value)
    let day = seen.get(value)
    if (day === undefined) seen.set(value, (day = localDayOf(value)))
    return day
  }
}

export function prepareExpense(record: expense, dayOf: day_reader = localDayOf): prepared_expense {
  const dated = record.date !== null && record.date !== undefined && record.date !== ''
  const amount = amountDecimal(record.amount)
  return {
    record,
    amount,
    paisa: paisaOf(amount),
    day: dayOf(record.date),
    periodDay: dayOf(dated ? record.date : record.created_at),
    description: text(record.description).toLowerCase(),
    reference: text(record.reference).toLowerCase(),
    method: text(record.method).toLowerCase(),
    category: text(record.category),
  }
}

export function prepareExpenses(records: readonly expense[]): prepared_expense[] {
  const dayOf = dayReader()
  const out: prepared_expense[] = new Array(records.length)
  for (let i = 0; i < records.length; i++) out[i] = prepareExpense(records[i], dayOf)
  return out
}

/** Exact sum of the entries' amounts, as a number: in whole paisa while every amount has them, else as decimals. */
export function totalOf(entries: readonly prepared_expense[]): number {
  let paisa = 0
  for (const e of entries) {
    if (e.paisa === null || !Number.isSafeInteger(paisa + e.paisa)) return toNumber(sum(entries.map((x) => x.amount)))
    paisa += e.paisa
  }
  return toNumber({ units: BigInt(paisa), scale: 2 })
}

export function totalOnDay(entries: readonly prepared_expense[], day: DayText): number {
  return totalOf(entries.filter((e) => e.day === day))
}

/** The entries of one local month ("YYYY-MM"). */
export function inMonth(entries: readonly prepared_expense[], month: string): prepared_expense[] {
  return entries.filter((e) => e.day !== null && e.day.startsWith(month))
}

/**
 * a / b rounded half up to `digits` decimals, as text with exactly that many
 * decimals (exact: 1 / 8 at one decimal is "0.1", 1 / 16 * 100 is "6.3").
 */
export function quotientText(a: Decimal, b: Decimal, digits: number): string {
  const scale = Math.max(a.scale, b.scale)
  const x = a.units * 10n ** BigInt(scale - a.scale)
  const y = b.units * 10n ** BigInt(scale - b.scale)
  if (y === 0n) throw new RangeError('Division by zero')
  const negative = x < 0n !== y < 0n && x !== 0n
  const num = (x < 0n ? -x : x) * 10n ** BigInt(digits)
  const den = y < 0n ? -y : y
  let q = num / den
  if ((num % den) * 2n >= den) q += 1n
  return decimalText({ units: negative ? -q : q, scale: digits })
}

export interface category_total {
  name: string
  amount: number
}

export interface category_share extends category_total {
  /** share of the grand total with one decimal; the number 0 when the grand total is 0 */
  percentage: string | 0
}

/** Sums per category, in the order each category first occurs. */
function categorySums(entries: readonly prepared_expense[]): Map<string, Decimal[]> {
  const sums = new Map<string, Decimal[]>()
  for (const e of entries) {
    const list = sums.get(e.category)
    if (list) list.push(e.amount)
    else sums.set(e.category, [e.amount])
  }
  return sums
}

/** The category with the largest sum; of equal sums the first met wins; {"N/A", 0} when none is above 0. */
export function largestCategory(entries: readonly prepared_expense[]): category_total {
  let leader: { name: string; amount: Decimal } | null = null
  for (const [name, amounts] of categorySums(entries)) {
    const amount = sum(amounts)
    if (compare(amount, 0) > 0 && (leader === null || compare(amount, leader.amount) > 0)) leader = { name, amount }
  }
  return leader ? { name: leader.name, amount: toNumber(leader.amount) } : { name: 'N/A', amount: 0 }
}

/** One share per category over the entries, largest first (equal sums keep their first-met order). */
export function categoryShares(entries: readonly prepared_expense[]): category_share[] {
  const rows = [...categorySums(entries)].map(([name, amounts]) => ({ name, total: sum(amounts) }))
  const grand = sum(rows.map((r) => r.total))
  const hasGrand = compare(grand, 0) !== 0
  return rows
    .sort((a, b) => compare(b.total, a.total))
    .map((r) => ({ name: r.name, amount: toNumber(r.total), percentage: hasGrand ? quotientText(multiply(r.total, 100), grand, 1) : 0 }))
}

/** This month's total as a share of the limit, capped at 100, one decimal; the number 0 without a limit. */
export function budgetUtilization(monthTotal: number, limit: number): string | 0 {
  if (!(limit > 0)) return 0
  if (compare(monthTotal, limit) >= 0) return '100.0'
  return quotientText(multiply(monthTotal, 100), decimal(limit), 1)
}

/** The month's total per day of the month so far, two decimals. */
export function averagePerDay(monthTotal: number, dayOfMonth: number): string {
  return quotientText(decimal(monthTotal), decimal(Math.max(1, dayOfMonth)), 2)
}

/** The limit less this month's total, never below 0. */
export function remainingBudget(limit: number, monthTotal: number): number {
  const left = subtract(limit, monthTotal)
  return compare(left, 0) > 0 ? toNumber(left) : 0
}
