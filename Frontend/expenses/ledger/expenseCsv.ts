import { downloadCsv, quotedField, type CsvValue } from '@/common/csv'
import type { DayText } from '@/common/localDay'
import type { expense } from '../expenseRecords'

/**
 * The expense export: every expense of the list, in list order, under the
 * header "Date,Ref,Category,Description,Amount,Method". Text fields are
 * always quoted, the amount is written bare and only when it is a number;
 * lines end with a line feed and the last one with nothing.
 */

export const EXPENSE_CSV_HEADER = ['Date', 'Ref', 'Category', 'Description', 'Amount', 'Method'] as const

const NUMBER_TEXT = /^[+-]?(\d+\.?\d*|\.\d+)$/

/** The amount as a number, or nothing when it is not one. */
function csvAmount(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value === 'string' && NUMBER_TEXT.test(value.trim())) return Number(value.trim())
  return null
}

const orEmpty = (value: unknown) => (value === null || value === undefined ? '' : String(value))

export function expenseCsvRows(expenses: readonly expense[]): CsvValue[][] {
  const rows: CsvValue[][] = new Array(expenses.length + 1)
  rows[0] = [...EXPENSE_CSV_HEADER]
  for (let i = 0; i < expenses.length; i++) {
    const e = expenses[i]
    rows[i + 1] = [
      quotedField(orEmpty(e.date)),
      quotedField(e.reference ? String(e.reference) : `EXP-${orEmpty(e.id)}`),
      quotedField(orEmpty(e.category)),
      quotedField(orEmpty(e.description)),
      csvAmount(e.amount),
      quotedField(orEmpty(e.method)),
    ]
  }
  return rows
}

export function expenseCsvFileName(today: DayText): string {
  return `QIVO_Expenses_${today}.csv`
}

/** Writes the export and hands it to the browser as a download. */
export function exportExpensesCsv(expenses: readonly expense[], today: DayText): void {
  downloadCsv(expenseCsvRows(expenses), expenseCsvFileName(today), '\n')
}
