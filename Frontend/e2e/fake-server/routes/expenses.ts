import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { expense, expense_category, recurring_expense } from '../../../retail/expenseRecords'
import type { kept } from '../../../session/keptRecord'

/**
 * Expenses, expense categories and recurring expenses, as a real server
 * keeps them: per business, validated with 422 field errors, an update
 * changing only the fields the server lets a client write, and a category
 * deleted only while no expense of the business uses it.
 */

export interface FakeExpense extends kept<expense> {
  id: number
  business_id: number | null
  description: string
  amount: number
  category: string
  date: string
  method: string
  branch: string
  reference: string
  notes: string
  created_at: string
}

export interface FakeExpenseCategory extends expense_category {
  id: number
  business_id: number | null
}

export interface FakeRecurringExpense extends kept<recurring_expense> {
  id: number
  business_id: number | null
  category: string
  amount: number
  method: string
  branch: string
  frequency: string
  nextDueDate: string
  status: string
}

export const EXPENSE_METHODS = ['Cash', 'Bank', 'Card', 'Online']

/** The categories every business starts with. */
export function defaultExpenseCategories(businessId: number | null = 7): FakeExpenseCategory[] {
  return ['Shop Rent', 'Utilities', 'Staff Salaries', 'Tea & Refreshment'].map((name, i) => ({ id: i + 1, business_id: businessId, name }))
}

const expenses = (db: FakeDb) => db.expenses as FakeExpense[]
const categories = (db: FakeDb) => db.expense_categories as FakeExpenseCategory[]
const recurring = (db: FakeDb) => db.recurring_expenses as FakeRecurringExpense[]

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const ownBusiness = (req: FakeRequest) => (record: { business_id: number | null }) => record.business_id === businessOf(req)
const nextId = (rows: { id: number }[]) => rows.reduce((max, row) => Math.max(max, row.id), 0) + 1

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

const notFound = (what: string): FakeReply => ({ status: 404, body: { message: `${what} not found.` } })

function isDay(value: unknown): boolean {
  if (typeof value !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false
  const [y, m, d] = value.split('-').map(Number)
  const day = new Date(Date.UTC(y, m - 1, d))
  return day.getUTCFullYear() === y && day.getUTCMonth() === m - 1 && day.getUTCDate() === d
}

const textOf = (value: unknown) => (value === undefined || value === null ? '' : String(value))

/** The writable fields of an expense body; `partial` checks only the fields sent. */
function expenseErrors(body: Record<string, unknown>, partial: boolean): Record<string, string[]> {
  const errors: Record<string, string[]> = {}
  const has = (key: string) => !partial || body[key] !== undefined
  if (has('description') && !textOf(body.description).trim()) errors.description = ['The description field is required.']
  if (has('amount')) {
    const amount = Number(body.amount)
    if (body.amount === '' || body.amount === null || !Number.isFinite(amount) || amount <= 0) errors.amount = ['The amount must be greater than 0.']
  }
  if (has('category') && !textOf(body.category).trim()) errors.category = ['The category field is required.']
  if (has('date') && !isDay(body.date)) errors.date = ['The date is not a valid date.']
  if (body.method !== undefined && !EXPENSE_METHODS.includes(String(body.method))) errors.method = ['The selected method is invalid.']
  return errors
}

function createExpense(req: FakeRequest, db: FakeDb): FakeReply {
  const body = (req.body ?? {}) as Record<string, unknown>
  const errors = expenseErrors(body, false)
  if (Object.keys(errors).length) return invalid(errors)
  const record: FakeExpense = {
    id: nextId(expenses(db)),
    business_id: businessOf(req),
    description: textOf(body.description).trim(),
    amount: Number(body.amount),
    category: textOf(body.category),
    date: String(body.date),
    method: textOf(body.method) || 'Cash',
    branch: textOf(body.branch) || 'Main Store',
    reference: textOf(body.reference),
    notes: textOf(body.notes),
    created_at: new Date().toISOString(),
  }
  expenses(db).push(record)
  return { status: 201, body: record }
}

const WRITABLE = ['description', 'amount', 'category', 'date', 'method', 'branch', 'reference', 'notes'] as const

function updateExpense(req: FakeRequest, db: FakeDb): FakeReply {
  const record = expenses(db).find((e) => String(e.id) === req.params.id && ownBusiness(req)(e))
  if (!record) return notFound('Expense')
  const body = (req.body ?? {}) as Record<string, unknown>
  const errors = expenseErrors(body, true)
  if (Object.keys(errors).length) return invalid(errors)
  for (const key of WRITABLE) {
    if (body[key] === undefined) continue
    if (key === 'amount') record.amount = Number(body.amount)
    else record[key] = key === 'description' ? textOf(body[key]).trim() : textOf(body[key])
  }
  return { body: { data: record, message: 'Expense updated successfully' } }
}

function deleteExpense(req: FakeRequest, db: FakeDb): FakeReply {
  const record = expenses(db).find((e) => String(e.id) === req.params.id && ownBusiness(req)(e))
  if (!record) return notFound('Expense')
  db.expenses = expenses(db).filter((e) => e !== record)
  return { body: { message: 'Expense deleted successfully' } }
}

function createCategory(req: FakeRequest, db: FakeDb): FakeReply {
  const name = textOf(req.body?.name).trim()
  if (!name) return invalid({ name: ['The name field is required.'] })
  const own = categories(db).filter(ownBusiness(req))
  if (own.some((c) => c.name.toLowerCase() === name.toLowerCase())) return invalid({ name: ['The name has already been taken.'] })
  const record: FakeExpenseCategory = { id: nextId(categories(db)), business_id: businessOf(req), name }
  categories(db).push(record)
  return { status: 201, body: record }
}

function deleteCategory(req: FakeRequest, db: FakeDb): FakeReply {
  const record = categories(db).find((c) => String(c.id) === req.params.id && ownBusiness(req)(c))
  if (!record) return notFound('Expense category')
  const uses = expenses(db).filter((e) => ownBusiness(req)(e) && e.category === record.name).length
  if (uses > 0) return { status: 422, body: { message: `The category "${record.name}" is used by ${uses} expense(s) and cannot be deleted.` } }
  db.expense_categories = categories(db).filter((c) => c !== record)
  return { body: { message: 'Expense category deleted successfully' } }
}

function createRecurring(req: FakeRequest, db: FakeDb): FakeReply {
  const body = (req.body ?? {}) as Record<string, unknown>
  const errors: Record<string, string[]> = {}
  if (!textOf(body.name).trim()) errors.name = ['The name field is required.']
  if (!(Number(body.amount) > 0)) errors.amount = ['The amount must be greater than 0.']
  if (!isDay(body.nextDueDate)) errors.nextDueDate = ['The next due date is not a valid date.']
  if (Object.keys(errors).length) return invalid(errors)
  const record: FakeRecurringExpense = {
    id: nextId(recurring(db)),
    business_id: businessOf(req),
    name: textOf(body.name).trim(),
    category: textOf(body.category),
    amount: Number(body.amount),
    method: textOf(body.method) || 'Cash',
    branch: textOf(body.branch),
    frequency: textOf(body.frequency) || 'Monthly',
    nextDueDate: String(body.nextDueDate),
    status: textOf(body.status) || 'Active',
  }
  recurring(db).push(record)
  return { status: 201, body: record }
}

function updateRecurring(req: FakeRequest, db: FakeDb): FakeReply {
  const record = recurring(db).find((r) => String(r.id) === req.params.id && ownBusiness(req)(r))
  if (!record) return notFound('Recurring expense')
  const body = (req.body ?? {}) as Record<string, unknown>
  if (body.nextDueDate !== undefined && !isDay(body.nextDueDate)) return invalid({ nextDueDate: ['The next due date is not a valid date.'] })
  for (const key of ['name', 'category', 'method', 'branch', 'frequency', 'nextDueDate', 'status'] as const) {
    if (body[key] !== undefined) record[key] = textOf(body[key])
  }
  if (body.amount !== undefined) record.amount = Number(body.amount)
  return { body: { data: record, message: 'Recurring expense updated successfully' } }
}

function deleteRecurring(req: FakeRequest, db: FakeDb): FakeReply {
  const record = recurring(db).find((r) => String(r.id) === req.params.id && ownBusiness(req)(r))
  if (!record) return notFound('Recurring expense')
  db.recurring_expenses = recurring(db).filter((r) => r !== record)
  return { body: { message: 'Recurring expense deleted successfully' } }
}

/** Newest first, as the list is shown. */
const newestFirst = <T extends { id: number }>(rows: T[]) => [...rows].sort((a, b) => b.id - a.id)

export const expenseRoutes: FakeRoute[] = [
  { method: 'GET', path: '/expenses', handler: (req, db) => ({ body: newestFirst(expenses(db).filter(ownBusiness(req))) }) },
  { method: 'POST', path: '/expenses', handler: createExpense },
  { method: 'PUT', path: '/expenses/:id', handler: updateExpense },
  { method: 'DELETE', path: '/expenses/:id', handler: deleteExpense },
  { method: 'GET', path: '/expense-categories', handler: (req, db) => ({ body: categories(db).filter(ownBusiness(req)).map(({ id, name }) => ({ id, name })) }) },
  { method: 'POST', path: '/expense-categories', handler: createCategory },
  { method: 'DELETE', path: '/expense-categories/:id', handler: deleteCategory },
  { method: 'GET', path: '/recurring-expenses', handler: (req, db) => ({ body: recurring(db).filter(ownBusiness(req)) }) },
  { method: 'POST', path: '/recurring-expenses', handler: createRecurring },
  { method: 'PUT', path: '/recurring-expenses/:id', handler: updateRecurring },
  { method: 'DELETE', path: '/recurring-expenses/:id', handler: deleteRecurring },
]

