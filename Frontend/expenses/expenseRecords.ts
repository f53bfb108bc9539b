/** The expense form's body and payment methods; the expense records are the retail layer's. */

import type { expense_id } from '@/retail/expenseRecords'

export type { expense, expense_category, expense_id, recurring_expense } from '@/retail/expenseRecords'

/** The fields the expense form edits, in the order of the create body. */
export interface expense_body {
  id: expense_id | null
  description: string
  amount: number
  category: string
  date: string
  method: string
  branch?: string
  reference: string
  notes: string
}

export const PAYMENT_METHODS: readonly { value: string; label: string }[] = [
  { value: 'Cash', label: 'Cash' },
  { value: 'Bank', label: 'Bank Transfer' },
  { value: 'Card', label: 'Card' },
  { value: 'Online', label: 'Online' },
]
