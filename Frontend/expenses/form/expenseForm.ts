import { isDayText, localDayOf, type DayText } from '@/common/localDay'
import type { expense, expense_body, expense_id } from '../expenseRecords'

/** The expense form's values while the user edits them; the amount is as typed (the number field gives a number). */
export interface expense_form {
  id: expense_id | null
  description: string
  amount: string | number
  category: string
  date: string
  method: string
  branch: string
  reference: string
  notes: string
}

/** Values another screen may open a new expense with (a notification's amount, category and note). */
export interface expense_form_initial {
  description?: string
  amount?: number | string
  category?: string
  date?: string
  method?: string
  reference?: string
  notes?: string
}

export const REQUIRED_FIELDS = 'Please complete all required fields.'

const text = (value: unknown): string => (value === null || value === undefined ? '' : String(value))

/** A proposed reference: "EXP-" and the last five digits of the clock in milliseconds. */
export function proposedReference(nowMs: number = Date.now()): string {
  return `EXP-${String(Math.trunc(nowMs)).slice(-5)}`
}

export function newExpenseForm(
  categories: readonly string[],
  today: DayText,
  branch: string,
  initial: expense_form_initial = {},
  nowMs: number = Date.now(),
): expense_form {
  return {
    id: null,
    description: text(initial.description),
    amount: text(initial.amount),
    category: initial.category ?? categories[0] ?? '',
    date: isDayText(initial.date) ? initial.date : today,
    method: initial.method ?? 'Cash',
    branch,
    reference: initial.reference ?? proposedReference(nowMs),
    notes: text(initial.notes),
  }
}

/** The form on a listed expense (its day read from `date`, else from `created_at`). */
export function formFromRecord(record: expense, fallbackBranch: string): expense_form {
  return {
    id: record.id,
    description: text(record.description),
    amount: text(record.amount),
    category: text(record.category),
    date: localDayOf(record.date) ?? localDayOf(record.created_at) ?? '',
    method: text(record.method) || 'Cash',
    branch: text(record.branch) || fallbackBranch,
    reference: text(record.reference),
    notes: text(record.notes),
  }
}

function amountOfForm(form: expense_form): number {
  const typed = text(form.amount).trim()
  return typed === '' ? 0 : Number(typed)
}

/** Why the form cannot be sent yet, or null when it can. */
export function formProblem(form: expense_form): string | null {
  const amount = amountOfForm(form)
  if (!form.description.trim() || amount === 0 || !form.category || !form.date) return REQUIRED_FIELDS
  if (!Number.isFinite(amount) || amount < 0) return 'Enter an amount greater than 0.'
  if (!isDayText(form.date)) return 'Enter the expense date as a calendar day.'
  return null
}

/** The fields the form edits; the branch only where the form shows it. */
function editedFields(form: expense_form, withBranch: boolean): Omit<expense_body, 'id'> {
  return {
    description: form.description.trim(),
    amount: amountOfForm(form),
    category: form.category,
    date: form.date,
    method: form.method,
    ...(withBranch ? { branch: form.branch } : {}),
    reference: form.reference.trim(),
    notes: form.notes,
  }
}

/** The create body, keys in the server's order. */
export function createBody(form: expense_form): expense_body {
  const { description, amount, category, date, method, reference, notes } = editedFields(form, false)
  return { id: null, description, amount, category, date, method, branch: form.branch, reference, notes }
}

/** The update body: only what the form edits, never the record's id, timestamps or server figures. */
export function updateBody(form: expense_form, withBranch: boolean): Partial<expense_body> {
  return editedFields(form, withBranch)
}
