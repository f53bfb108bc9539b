// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { expense } from '../expenseRecords'
import { defaultBranchName } from './branchName'
import { createBody, formFromRecord, formProblem, newExpenseForm, proposedReference, REQUIRED_FIELDS, updateBody, type expense_form } from './expenseForm'

const filled = (changes: Partial<expense_form> = {}): expense_form => ({
  ...newExpenseForm(['Utilities'], '2026-12-14', 'Main Store', {}, 1_765_000_012_345),
  description: 'K-Electric bill',
  amount: '18500',
  ...changes,
})

describe('a new expense form', () => {
  it('starts with the first category, the shop’s day, Cash and a proposed reference', () => {
    expect(newExpenseForm(['Rent', 'Tea'], '2026-12-14', 'Main Store', {}, 1_765_000_012_345)).toEqual({
      id: null, description: '', amount: '', category: 'Rent', date: '2026-12-14', method: 'Cash', branch: 'Main Store', reference: 'EXP-12345', notes: '',
    })
    expect(newExpenseForm([], '2026-12-14', 'Main Store').category).toBe('')
    expect(proposedReference(99)).toBe('EXP-99')
  })

  it('takes the values another screen opens it with', () => {
    const form = newExpenseForm(['Rent'], '2026-12-14', 'Main Store', { amount: 4500, category: 'Electricity', notes: 'From the K-Electric notice' })
    expect([form.amount, form.category, form.notes, form.date]).toEqual(['4500', 'Electricity', 'From the K-Electric notice', '2026-12-14'])
  })
})

describe('checking the form', () => {
  it.each<[string, Partial<expense_form>, string | null]>([
    ['complete', {}, null],
    ['a number field gives a number', { amount: 18500 }, null],
    ['no description', { description: '   ' }, REQUIRED_FIELDS],
    ['no amount', { amount: '' }, REQUIRED_FIELDS],
    ['an amount of 0 counts as empty', { amount: '0' }, REQUIRED_FIELDS],
    ['no category', { category: '' }, REQUIRED_FIELDS],
    ['no date', { date: '' }, REQUIRED_FIELDS],
    ['a negative amount', { amount: '-50' }, 'Enter an amount greater than 0.'],
    ['a date that names no day', { date: '2026-02-30' }, 'Enter the expense date as a calendar day.'],
  ])('%s', (_case, changes, problem) => {
    expect(formProblem(filled(changes))).toBe(problem)
  })
})

describe('request bodies', () => {
  it('create: keys in the server’s order, the amount as a number', () => {
    const body = createBody(filled({ amount: '18500.50', reference: ' REC-1 ' }))
    expect(Object.keys(body)).toEqual(['id', 'description', 'amount', 'category', 'date', 'method', 'branch', 'reference', 'notes'])
    expect(body).toMatchObject({ id: null, amount: 18500.5, reference: 'REC-1', branch: 'Main Store' })
  })

  it('update: only what the form edits, never the record’s id, timestamps or server figures', () => {
    const listed: expense = {
      id: 41, description: 'Tea', amount: '650.50', category: 'Tea', date: '2026-12-10', method: 'Cash', branch: 'Saddar',
      reference: 'REC-9', notes: '', created_at: '2026-12-10T06:00:00Z', updated_at: 'x', running_total: 12000,
    }
    const form = formFromRecord(listed, 'Main Store')
    expect(form).toMatchObject({ id: 41, amount: '650.50', branch: 'Saddar' })
    form.amount = 700
    expect(updateBody(form, false)).toEqual({ description: 'Tea', amount: 700, category: 'Tea', date: '2026-12-10', method: 'Cash', reference: 'REC-9', notes: '' })
    expect(updateBody(form, true)).toHaveProperty('branch', 'Saddar')
  })

  it('an expense listed without date is edited on the local day of its creation', () => {
    expect(formFromRecord({ id: 1, created_at: '2026-12-13T19:30:00Z' }, 'Main Store').date).toBe('2026-12-14')
  })
})

describe('the default branch of a new expense', () => {
  const branches = [
    { id: 1, name: 'Main Store', is_primary: 1 },
    { id: 2, name: 'Saddar' },
  ]
  it.each([
    [2, 'Saddar'],
    ['2', 'Saddar'],
    [9, 'Main Store'],
    [null, 'Main Store'],
  ])('for a user of branch %j is %s', (userBranch, name) => {
    expect(defaultBranchName(branches, userBranch)).toBe(name)
  })
  it('is "Main Store" while no branch is known', () => {
    expect(defaultBranchName([], 1)).toBe('Main Store')
  })
})
