import { matchRecorded, type match_window } from '@/common/recordMatch'
import type { expense } from './expenseRecords'

/** Finding an expense whose reply was lost among the expenses the server lists now. */

export const EXPENSE_RECORD = 'expense'

/** What an expense is known by: its category, amount, method and reference. */
export interface wanted_expense {
  category: unknown
  amount: unknown
  method: unknown
  reference: unknown
}

/** The expense of this category, amount, method and reference made after the press. */
export function expenseOnRecord(expenses: readonly expense[], wanted: wanted_expense, window: match_window): expense | null {
  const records = expenses.map((e) => ({
    id: e.id,
    party: e.category,
    amount: e.amount,
    method: e.method ?? (e as { payment_method?: unknown }).payment_method,
    reference: e.reference,
    createdAt: e.created_at,
    expense: e,
  }))
  const found = matchRecorded(EXPENSE_RECORD, records, { party: wanted.category, amount: wanted.amount, method: wanted.method, reference: wanted.reference }, window)
  return found?.expense ?? null
}
