import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { expense_body, expense_id, recurring_expense } from './expenseRecords'

/** Requests of expenses, their categories and recurring expenses; each returns the reply body. */

export async function getExpenses(): Promise<unknown> {
  return (await apiClient.get('/expenses')).data
}

/** `key`: the Idempotency-Key of the expense, the same for every retry of it. */
export async function createExpense(body: expense_body | Record<string, unknown>, key?: string): Promise<unknown> {
  return (await apiClient.post('/expenses', body, keyedRequest(key))).data
}

export async function updateExpense(id: expense_id, body: Partial<expense_body>): Promise<unknown> {
  return (await apiClient.put(`/expenses/${pathSegment(id)}`, body)).data
}

export async function deleteExpense(id: expense_id): Promise<unknown> {
  return (await apiClient.delete(`/expenses/${pathSegment(id)}`)).data
}

export async function getExpenseCategories(): Promise<unknown> {
  return (await apiClient.get('/expense-categories')).data
}

export async function createExpenseCategory(name: string): Promise<unknown> {
  return (await apiClient.post('/expense-categories', { name })).data
}

export async function deleteExpenseCategory(id: number | string): Promise<unknown> {
  return (await apiClient.delete(`/expense-categories/${pathSegment(id)}`)).data
}

export async function getRecurringExpenses(): Promise<unknown> {
  return (await apiClient.get('/recurring-expenses')).data
}

export async function createRecurringExpense(item: Partial<recurring_expense>): Promise<unknown> {
  return (await apiClient.post('/recurring-expenses', item)).data
}

export async function updateRecurringExpense(id: expense_id, changes: Partial<recurring_expense>): Promise<unknown> {
  return (await apiClient.put(`/recurring-expenses/${pathSegment(id)}`, changes)).data
}

export async function deleteRecurringExpense(id: expense_id): Promise<unknown> {
  return (await apiClient.delete(`/recurring-expenses/${pathSegment(id)}`)).data
}
