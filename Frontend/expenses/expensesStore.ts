import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { failureMessage, MessageFrom, serverMessage } from '@/common/errorMessage'
import { amountOrNull } from '@/common/money'
import { localDayText } from '@/common/localDay'
import { UNTYPED_WORDS, useOnceOnly } from '@/common/onceOnly'
import { claimRecord } from '@/common/recordMatch'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import { outcomeUnknown } from '@/common/requestOutcome'
import { createRecordList, type record_list_options } from '@/retail/recordList'
import type { action_result } from '@/retail/types'
import { logFailure } from '@/session/failureLog'
import { replyList, replyRecordWithId } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { expense, expense_body, expense_category, expense_id, recurring_expense } from './expenseRecords'
import * as figures from './expenseFigures'
import * as service from './expenseService'
import { prepareLedgerSearch } from './ledger/ledgerFilter'
import { EXPENSE_RECORD, expenseOnRecord } from './onRecord'
import { nextDueDate } from './recurring/recurringSchedule'

/** The monthly expense budget in rupees: a fixed figure that no request changes. */
export const MONTHLY_LIMIT = 285000

export const RECURRING_PAID = 'Expense marked as paid and next due date updated.'

/** What a paid recurring expense posts: the schedule's expense, dated today. */
export function recurringExpenseBody(item: recurring_expense, today: string): Record<string, unknown> {
  return {
    description: item.name,
    category: item.category,
    amount: item.amount,
    date: today,
    method: item.method || 'Cash',
    reference: 'Auto-Generated (Recurring)',
    branch: item.branch || 'Main Branch',
    notes: 'Generated from Recurring Expense',
  }
}

/** The server's `message`; with no reply, the fallback and that the server did not reply, as the other screens say it. */
const expenseMessage = (error: unknown, fallback: string) => failureMessage(error, MessageFrom.message, fallback)

/**
 * How both expense lists read and report: a reply without a list reads as an
 * empty one, a write's record counts only when it carries an id and comes
 * back under `record`, and failures say the server's `message`.
 */
function expenseListOptions<T extends { id?: unknown }, U>(options: record_list_options<T, U>): record_list_options<T, U> {
  return { readList: replyList<T>, readRecord: replyRecordWithId<T>, recordKey: 'record', ...options }
}

/**
 * The business's operating expenses, their category names and recurring
 * expenses, and the figures the expense page shows. "Today" and "this
 * month" are the shop's local calendar day (`today`, moved on by the page
 * while it is open). Actions report failure as a result, never by throwing;
 * replies that arrive after the session changed hands are dropped.
 */
/** Whether a listed expense carries every field of an edit (amounts compared as numbers). */
export function holdsChanges(held: expense, changes: Partial<expense_body>): boolean {
  return Object.entries(changes).every(([key, value]) => {
    const listed = (held as unknown as Record<string, unknown>)[key]
    if (key === 'amount') return amountOrNull(listed) !== null && amountOrNull(listed) === amountOrNull(value)
    return String(listed ?? '') === String(value ?? '')
  })
}

export const useExpensesStore = defineStore('expenses', () => {
  // Replaced whole on every change: thousands of records are never made deeply reactive.
  const expenseList = createRecordList<expense, expense_body | Record<string, unknown>, Partial<expense_body>>(
    { list: service.getExpenses, create: service.createExpense, update: service.updateExpense, remove: service.deleteExpense },
    { plural: 'expenses', singular: 'expense' },
    expenseListOptions({
      shallow: true,
      merge: (listed, changes, id) => ({ ...listed, ...changes, id }) as expense,
      // A write's error goes with its result, so that a change whose reply was lost can be looked for.
      failure(error, fallback, action) {
        const message = expenseMessage(error, fallback)
        return action === 'load' ? { success: false, message } : { success: false, message, error }
      },
    }),
  )
  const recurringList = createRecordList<recurring_expense, Partial<recurring_expense>>(
    {
      list: service.getRecurringExpenses,
      create: service.createRecurringExpense,
      update: service.updateRecurringExpense,
      remove: service.deleteRecurringExpense,
    },
    { plural: 'recurring expenses', singular: 'recurring expense' },
    expenseListOptions({
      addAt: 'last',
      merge: (listed, changes) => ({ ...listed, ...changes }),
      failure: (error, fallback) => ({ success: false, message: expenseMessage(error, fallback) }),
    }),
  )
  const expenses = expenseList.records
  const recurringExpenses = recurringList.records
  const monthlyLimit = ref(MONTHLY_LIMIT)
  const categories = ref<string[]>([])
  const today = ref(localDayText())
  /** Recurring expenses whose expense was posted while their next due date could not be moved. */
  const postedUnmoved = ref<expense_id[]>([])
  /** the payment of a recurring expense: one at a time, looked for on the server when its reply is lost */
  const recurringPayment = useOnceOnly()

  const prepared = computed(() => {
    const entries = figures.prepareExpenses(expenses.value)
    prepareLedgerSearch(entries)
    return entries
  })
  const thisMonth = computed(() => figures.inMonth(prepared.value, today.value.slice(0, 7)))
  const totalExpensesToday = computed(() => figures.totalOnDay(prepared.value, today.value))
  const totalExpensesThisMonth = computed(() => figures.totalOf(thisMonth.value))
  const largestCategoryThisMonth = computed(() => figures.largestCategory(thisMonth.value))
  const budgetUtilization = computed(() => figures.budgetUtilization(totalExpensesThisMonth.value, monthlyLimit.value))
  const expensesByCategory = computed(() => figures.categoryShares(prepared.value))
  const avgDailyExpense = computed(() => figures.averagePerDay(totalExpensesThisMonth.value, Number(today.value.slice(8, 10))))
  const remainingBudget = computed(() => figures.remainingBudget(monthlyLimit.value, totalExpensesThisMonth.value))

  /** Moves "today" on to the local calendar day of `now`. */
  function refreshToday(now: Date = new Date()): void {
    const day = localDayText(now)
    if (day !== today.value) today.value = day
  }

  async function fetchExpenses(): Promise<action_result> {
    return expenseList.load()
  }

  async function fetchRecurringExpenses(): Promise<action_result> {
    return recurringList.load()
  }

  async function fetchExpenseCategories(): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const names = replyList<expense_category>(await service.getExpenseCategories()).map((c) => String(c.name))
      if (stillCurrent()) categories.value = names
      return { success: true }
    } catch (error) {
      logFailure('Failed to fetch expense categories:', error)
      return { success: false, message: expenseMessage(error, 'Failed to load expense categories') }
    }
  }

  async function addExpenseCategory(name: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = replyRecordWithId<expense_category>(await service.createExpenseCategory(name))
      const added = record?.name ? String(record.name) : name
      if (stillCurrent() && !categories.value.includes(added)) categories.value = [...categories.value, added]
      return { success: true }
    } catch (error) {
      logFailure('Error adding category:', error)
      return { success: false, message: failureMessage(error, MessageFrom.message, 'Failed to add category') }
    }
  }

  /** Deletes the first category of that name; refused when the server has none of that name. */
  async function deleteExpenseCategory(name: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const known = replyList<expense_category>(await service.getExpenseCategories())
      const match = known.find((c) => c.name === name)
      if (!match) return { success: false, message: `There is no expense category named "${shortDataText(name, OPTION_NAME_CHARACTERS)}".` }
      await service.deleteExpenseCategory(match.id)
      if (stillCurrent()) categories.value = categories.value.filter((c) => c !== name)
      return { success: true }
    } catch (error) {
      logFailure('Error deleting category:', error)
      return { success: false, message: failureMessage(error, MessageFrom.message, 'Failed to delete category') }
    }
  }

  /** `key`: the expense's Idempotency-Key, the same for every retry of it. */
  async function addExpense(body: expense_body | Record<string, unknown>, key?: string): Promise<action_result> {
    const result = await expenseList.add(body, key)
    if (result.success) claimRecord(EXPENSE_RECORD, (result.record as expense | null)?.id)
    return result
  }

  /** The expenses as the server lists them now, without touching the store's list. */
  async function readExpenses(): Promise<expense[]> {
    return replyList<expense>(await service.getExpenses())
  }

  /**
   * A change whose reply was lost may have been made: the expenses are read
   * again, and when they show it done it is a success like any other. Else
   * (or when they cannot be read) the failure stands, saying that no reply
   * came; sending the same change again does no harm.
   */
  async function settleLost(result: action_result, done: (listed: expense[]) => boolean): Promise<action_result> {
    if (result.success) return { success: true }
    const { error, ...failure } = result
    if (!outcomeUnknown(error)) return failure
    try {
      return done(await readExpenses()) ? { success: true } : failure
    } catch {
      return failure
    }
  }

  /** Sends the edited fields only; the listed record takes the server's answer (or the changes, when it sends none back). */
  async function updateExpense(id: expense_id, changes: Partial<expense_body>): Promise<action_result> {
    const result = await expenseList.update(id, changes)
    if (result.success) return result
    return settleLost(result, (listed) => {
      const held = listed.find((e) => e.id === id)
      return !!held && holdsChanges(held, changes)
    })
  }

  async function deleteExpense(id: expense_id): Promise<action_result> {
    return settleLost(await expenseList.remove(id), (listed) => !listed.some((e) => e.id === id))
  }

  function replaceRecurring(id: expense_id, next: recurring_expense): void {
    recurringExpenses.value = recurringExpenses.value.map((r) => (r.id === id ? next : r))
  }

  async function addRecurringExpense(item: Partial<recurring_expense>): Promise<action_result> {
    return recurringList.add({ ...item, status: 'Active' })
  }

  /** Whether the schedule's next due date on the server is `due` (its reply was lost). */
  async function dueDateMoved(id: expense_id, due: string): Promise<boolean> {
    try {
      const held = replyList<recurring_expense>(await service.getRecurringExpenses()).find((r) => r.id === id)
      return held?.nextDueDate === due
    } catch {
      return false
    }
  }

  /**
   * Posts the recurring expense as today's expense, then moves its next due
   * date. The date moves in the list only once the server took it: when that
   * fails, the expense stands posted, the old date stays, and the result says
   * so, so that paying again is a knowing choice. A post whose reply is lost
   * is looked for among the expenses before it may be sent again; until then
   * the result is `unsettled` and `recurringPayment` says what is known.
   */
  async function markRecurringPaid(id: expense_id): Promise<action_result> {
    const item = recurringExpenses.value.find((r) => r.id === id)
    if (!item) return { success: false, message: 'Recurring expense not found.' }
    const stillCurrent = captureSession()
    refreshToday()
    const body = recurringExpenseBody(item, today.value)
    const result = await recurringPayment.run({
      fingerprint: { id, body },
      words: UNTYPED_WORDS,
      send: async (attempt) => replyRecordWithId<expense>(await service.createExpense(body, attempt.key)),
      async reread(attempt) {
        const found = expenseOnRecord(await readExpenses(), { category: body.category, amount: body.amount, method: body.method, reference: body.reference }, attempt)
        return found ? { found } : { absent: true }
      },
    })
    if (result.kind === 'failed') {
      logFailure('Error marking recurring expense paid:', result.error)
      return { success: false, message: serverMessage(result.error, MessageFrom.message, 'Failed to process recurring payment') }
    }
    if (result.kind !== 'recorded') return { success: false, unsettled: true }
    const posted = result.value
    claimRecord(EXPENSE_RECORD, posted?.id)
    if (stillCurrent() && posted && !result.reread) expenses.value = [posted, ...expenses.value]
    const due = nextDueDate(item.nextDueDate, item.frequency, today.value)
    let moved = true
    try {
      const record = replyRecordWithId<recurring_expense>(await service.updateRecurringExpense(id, { nextDueDate: due }))
      const listed = recurringExpenses.value.find((r) => r.id === id)
      if (stillCurrent() && listed) replaceRecurring(id, record ?? { ...listed, nextDueDate: due })
    } catch (error) {
      logFailure('Error marking recurring expense paid:', error)
      // The date is absolute: a lost reply is settled by reading it back.
      moved = outcomeUnknown(error) && (await dueDateMoved(id, due))
      const listed = recurringExpenses.value.find((r) => r.id === id)
      if (moved && stillCurrent() && listed) replaceRecurring(id, { ...listed, nextDueDate: due })
    }
    if (stillCurrent()) {
      postedUnmoved.value = moved ? postedUnmoved.value.filter((x) => x !== id) : [...postedUnmoved.value.filter((x) => x !== id), id]
    }
    await fetchExpenses()
    if (!moved) {
      return {
        success: false,
        posted: true,
        message: `The expense was posted, but the next due date could not be moved: it still shows ${item.nextDueDate || 'no date'}. Paying it again posts a second expense.`,
      }
    }
    return { success: true, message: RECURRING_PAID }
  }

  function reset(): void {
    expenseList.reset()
    recurringList.reset()
    categories.value = []
    postedUnmoved.value = []
    recurringPayment.reset()
  }

  return {
    expenses,
    recurringExpenses,
    monthlyLimit,
    categories,
    today,
    postedUnmoved,
    recurringNotice: recurringPayment.notice,
    prepared,
    totalExpensesToday,
    totalExpensesThisMonth,
    largestCategoryThisMonth,
    budgetUtilization,
    expensesByCategory,
    avgDailyExpense,
    remainingBudget,
    refreshToday,
    fetchExpenses,
    fetchRecurringExpenses,
    fetchExpenseCategories,
    addExpenseCategory,
    deleteExpenseCategory,
    addExpense,
    readExpenses,
    updateExpense,
    deleteExpense,
    addRecurringExpense,
    updateRecurringExpense: recurringList.update,
    deleteRecurringExpense: recurringList.remove,
    markRecurringPaid,
    reset,
  }
})

registerDataStoreReset('expenses', () => useExpensesStore().reset())
