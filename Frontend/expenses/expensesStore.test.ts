// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeExpense, FakeRecurringExpense } from '@/e2e/fake-server/routes/expenses'
import { bumpSessionGeneration } from '@/session/sessionGeneration'
import { holdsChanges, RECURRING_PAID, useExpensesStore } from './expensesStore'
import type { expense } from './expenseRecords'

const api = setUpApiServer({ business_id: 7, branch_id: 1 })

const stored = () => api.server.db.expenses as FakeExpense[]
const schedules = () => api.server.db.recurring_expenses as FakeRecurringExpense[]

function seedExpense(fields: Partial<FakeExpense>): FakeExpense {
  const record: FakeExpense = {
    id: stored().length + 1, business_id: 7, description: 'Tea', amount: 100, category: 'Tea & Refreshment', date: '2026-12-01',
    method: 'Cash', branch: 'Main Store', reference: '', notes: '', created_at: '2026-12-01T06:00:00Z', ...fields,
  }
  stored().push(record)
  return record
}

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})

describe('expenses', () => {
  it('are loaded, added first, edited with the form’s fields only and deleted', async () => {
    seedExpense({ description: 'Old' })
    const store = useExpensesStore()
    await store.fetchExpenses()
    expect(store.expenses.map((e) => e.description)).toEqual(['Old'])

    const added = await store.addExpense({ id: null, description: 'K-Electric', amount: 18500, category: 'Utilities', date: '2026-12-14', method: 'Bank', branch: 'Main Store', reference: 'REC-1', notes: '' })
    expect(added.success).toBe(true)
    expect(store.expenses.map((e) => e.description)).toEqual(['K-Electric', 'Old'])
    const id = store.expenses[0].id

    const edited = await store.updateExpense(id, { description: 'K-Electric December', amount: 18650.5 })
    expect(edited.success).toBe(true)
    expect(store.expenses[0]).toMatchObject({ id, description: 'K-Electric December', amount: 18650.5, method: 'Bank' })
    const put = api.server.requestsTo('PUT', `/expenses/${id}`)[0]
    expect(Object.keys(put.body)).toEqual(['description', 'amount'])

    expect((await store.deleteExpense(id)).success).toBe(true)
    expect(store.expenses.map((e) => e.description)).toEqual(['Old'])
    expect(stored().map((e) => e.description)).toEqual(['Old'])
  })

  it('report the server’s field message and keep the list when a write is refused', async () => {
    const store = useExpensesStore()
    const result = await store.addExpense({ description: 'No amount', amount: 0, category: 'Tea', date: '2026-12-14' })
    expect(result).toEqual({ success: false, message: 'The amount must be greater than 0.', error: expect.anything() })
    expect(store.expenses).toEqual([])
    expect((await store.deleteExpense(404)).message).toBe('Expense not found.')
  })

  it('keep the list they had when a load fails', async () => {
    seedExpense({})
    const store = useExpensesStore()
    await store.fetchExpenses()
    api.server.override('GET', '/expenses', () => ({ status: 500, body: { message: 'Database is down' } }))
    expect(await store.fetchExpenses()).toEqual({ success: false, message: 'Database is down' })
    expect(store.expenses).toHaveLength(1)
  })

  it('drop a reply that arrives after the session changed hands', async () => {
    seedExpense({})
    const store = useExpensesStore()
    const loading = store.fetchExpenses()
    bumpSessionGeneration()
    await loading
    expect(store.expenses).toEqual([])
  })

  it('empty at logout, the limit kept', async () => {
    seedExpense({})
    const store = useExpensesStore()
    await Promise.all([store.fetchExpenses(), store.fetchExpenseCategories()])
    store.reset()
    expect([store.expenses, store.categories, store.recurringExpenses, store.monthlyLimit]).toEqual([[], [], [], 285000])
  })
})

describe('an edit or a deletion whose reply was lost', () => {
  const NO_REPLY = 'the server did not reply. Check the connection and try again.'
  const edit = { description: 'K-Electric December', amount: 18650.5 }

  it.each([
    // what happened on the server, how the reply was lost, whether the expenses can be read again, the result
    ['edit made, reply cut', 'PUT', { kind: 'commit-then-cut' }, true, { success: true }],
    ['edit made, connection dropped', 'PUT', { kind: 'commit-then-drop' }, true, { success: true }],
    ['edit made, the expenses unreadable', 'PUT', { kind: 'commit-then-cut' }, false, { success: false, message: `Failed to update expense: ${NO_REPLY}` }],
    ['edit made, a gateway error', 'PUT', { kind: 'commit-then-fail', status: 504 }, true, { success: true }],
    ['deletion made, reply cut', 'DELETE', { kind: 'commit-then-cut' }, true, { success: true }],
    ['deletion made, the expenses unreadable', 'DELETE', { kind: 'commit-then-cut' }, false, { success: false, message: `Failed to delete expense: ${NO_REPLY}` }],
  ] as const)('%s', async (_, method, fault, readable, expected) => {
    const id = seedExpense({ description: 'K-Electric', amount: 18500 }).id
    const store = useExpensesStore()
    await store.fetchExpenses()
    api.server.fault(method, `/expenses/${id}`, fault)
    if (!readable) api.server.override('GET', '/expenses', () => ({ status: 500 }))
    const result = method === 'PUT' ? await store.updateExpense(id, edit) : await store.deleteExpense(id)
    expect(result).toEqual(expected)
  })

  it.each([
    ['edit', 'PUT', `Failed to update expense: ${NO_REPLY}`],
    ['deletion', 'DELETE', `Failed to delete expense: ${NO_REPLY}`],
  ] as const)('an %s the server never got says no reply came, in the words of the other screens', async (_, method, message) => {
    const id = seedExpense({ description: 'K-Electric', amount: 18500 }).id
    const store = useExpensesStore()
    await store.fetchExpenses()
    api.server.override(method, '/expenses/:id', () => ({ drop: true }))
    const result = method === 'PUT' ? await store.updateExpense(id, edit) : await store.deleteExpense(id)
    expect(result).toEqual({ success: false, message })
    expect(stored()[0]).toMatchObject({ description: 'K-Electric', amount: 18500 })
  })

  it.each([
    ['every field sent, the amount as text', { description: 'Tea', amount: '18650.50', notes: null }, true],
    ['another amount', { description: 'Tea', amount: 18650.49 }, false],
    ['another description', { description: 'Tea ', amount: 18650.5 }, false],
    ['an empty field the server leaves out', { description: 'Tea', amount: 18650.5 }, true],
  ] as const)('an edit is found done with %s', (_, listed, found) => {
    const held = { id: 1, ...listed } as unknown as expense
    expect(holdsChanges(held, { description: 'Tea', amount: 18650.5, notes: '' })).toBe(found)
  })
})

describe('categories', () => {
  it('are added by name and deleted while no expense uses them', async () => {
    const store = useExpensesStore()
    await store.fetchExpenseCategories()
    expect(store.categories).toEqual(['Shop Rent', 'Utilities', 'Staff Salaries', 'Tea & Refreshment'])
    expect(await store.addExpenseCategory('Fuel')).toEqual({ success: true })
    expect(store.categories.at(-1)).toBe('Fuel')
    expect(await store.addExpenseCategory('fuel')).toEqual({ success: false, message: 'The name has already been taken.' })
    expect(await store.deleteExpenseCategory('Fuel')).toEqual({ success: true })
    expect(store.categories).not.toContain('Fuel')
  })

  it('in use are kept, and a name the server does not know is reported, not deleted', async () => {
    seedExpense({ category: 'Utilities' })
    const store = useExpensesStore()
    await store.fetchExpenseCategories()
    const used = await store.deleteExpenseCategory('Utilities')
    expect(used.success).toBe(false)
    expect(used.message).toContain('is used by 1 expense')
    const unknown = await store.deleteExpenseCategory('Marketing')
    expect(unknown).toEqual({ success: false, message: 'There is no expense category named "Marketing".' })
    expect(api.server.requests.filter((r) => r.method === 'DELETE')).toHaveLength(1)
    expect(store.categories).toContain('Utilities')
  })
})

describe('paying a recurring expense', () => {
  function schedule(fields: Partial<FakeRecurringExpense> = {}): FakeRecurringExpense {
    const item: FakeRecurringExpense = {
      id: 3, business_id: 7, name: 'Shop rent', category: 'Shop Rent', amount: 85000, method: 'Bank', branch: 'Main Store',
      frequency: 'Monthly', nextDueDate: '2026-01-31', status: 'Active', ...fields,
    }
    schedules().push(item)
    return item
  }

  it('posts today’s expense, then moves the due date to the month’s end', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 1, 1, 0, 30) }) // 00:30 on 1 February in Karachi
    try {
      schedule()
      const store = useExpensesStore()
      await store.fetchRecurringExpenses()
      expect(await store.markRecurringPaid(3)).toEqual({ success: true, message: RECURRING_PAID })
      expect(store.recurringExpenses[0].nextDueDate).toBe('2026-02-28')
      expect(schedules()[0].nextDueDate).toBe('2026-02-28')
      expect(stored()[0]).toMatchObject({
        description: 'Shop rent', amount: 85000, date: '2026-02-01', method: 'Bank', reference: 'Auto-Generated (Recurring)',
        notes: 'Generated from Recurring Expense', branch: 'Main Store',
      })
      expect(api.server.requestsTo('PUT', '/recurring-expenses/3')[0].body).toEqual({ nextDueDate: '2026-02-28' })
      expect(store.expenses.map((e) => e.description)).toEqual(['Shop rent'])
    } finally {
      vi.useRealTimers()
    }
  })

  it('keeps the old due date when the date could not be moved, and says the expense was posted', async () => {
    schedule({ nextDueDate: '2026-12-01' })
    const store = useExpensesStore()
    await store.fetchRecurringExpenses()
    api.server.override('PUT', '/recurring-expenses/:id', () => ({ status: 500, body: { message: 'Timeout' } }))
    const result = await store.markRecurringPaid(3)
    expect(result.success).toBe(false)
    expect(result.posted).toBe(true)
    expect(result.message).toContain('it still shows 2026-12-01')
    expect(store.recurringExpenses[0].nextDueDate).toBe('2026-12-01')
    expect(store.postedUnmoved).toEqual([3])
    expect(stored()).toHaveLength(1)

    api.server.clearOverrides()
    expect((await store.markRecurringPaid(3)).success).toBe(true)
    expect(store.postedUnmoved).toEqual([])
    expect(store.recurringExpenses[0].nextDueDate).toBe('2027-01-01')
  })

  it('says a payment whose reply and re-read were lost is not known, without claiming anything typed was kept, and posts it once', async () => {
    schedule({ nextDueDate: '2026-12-01' })
    const store = useExpensesStore()
    await store.fetchRecurringExpenses()
    api.server.fault('POST', '/expenses', { kind: 'commit-then-cut' })
    api.server.fault('GET', '/expenses', { kind: 'fail-before', status: 503 })
    expect(await store.markRecurringPaid(3)).toEqual({ success: false, unsettled: true })
    expect(store.recurringNotice?.text).toContain('it is not known whether this was recorded')
    expect(store.recurringNotice?.text).not.toContain('What you entered is kept')
    expect((await store.markRecurringPaid(3)).success).toBe(true)
    expect(stored()).toHaveLength(1)
  })

  it('posts nothing when the expense is refused or the schedule is unknown', async () => {
    schedule({ amount: 0 })
    const store = useExpensesStore()
    await store.fetchRecurringExpenses()
    expect(await store.markRecurringPaid(99)).toEqual({ success: false, message: 'Recurring expense not found.' })
    expect((await store.markRecurringPaid(3)).message).toBe('The amount must be greater than 0.')
    expect(api.server.requestsTo('PUT', '/recurring-expenses/3')).toEqual([])
    expect(store.recurringExpenses[0].nextDueDate).toBe('2026-01-31')
  })
})
