import { afterEach, describe, expect, it, vi } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '@/common/ui/clampedText'
import type { customer } from '@/retail/customerRecords'
import {
  BAD_AMOUNT,
  PAISA_ONLY,
  customerOptionLabel,
  defaultPaymentCustomer,
  freshPaymentForm,
  paymentTransaction,
  readPaymentAmount,
  type payment_form,
} from './paymentRules'

const c = (id: number, fields: Partial<customer> = {}): customer => ({ id, name: `Customer ${id}`, ...fields })

afterEach(() => {
  vi.useRealTimers()
})

describe('the payment dialog at opening', () => {
  it.each<[string, customer[], number | null]>([
    ['the first customer who owes', [c(1), c(2, { outstanding: 0, current_balance: 50 }), c(3, { balance: 900 })], 3],
    ['the first customer when nobody owes', [c(5), c(6)], 5],
    ['nobody in an empty list', [], null],
  ])('chooses %s', (_case, list, id) => {
    expect(defaultPaymentCustomer(list)?.id ?? null).toBe(id)
  })

  it('offers the whole balance owed, nothing for a clear account, and the shop\'s today', () => {
    // 00:30 on 2 March in Karachi; the UTC date is still 1 March.
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-03-01T19:30:00Z'))
    expect(freshPaymentForm(c(1, { current_balance: '1750.50' }))).toEqual({ customerId: 1, amount: '1750.5', method: 'Cash', date: '2026-03-02', notes: '' })
    expect(freshPaymentForm(c(2, { balance: -20 })).amount).toBe('')
    expect(freshPaymentForm(null)).toMatchObject({ customerId: null, amount: '' })
  })

  it.each<[Partial<customer>, string]>([
    [{ name: 'Zainab', phone: '0300-1234567', outstanding: 12500 }, 'Zainab (0300-1234567) — Due: PKR 12,500'],
    [{ name: 'Ali', phone: '' }, 'Ali (No Phone) — Due: PKR 0'],
    [{ name: 'W'.repeat(65_000), phone: '\u202E0300', outstanding: 50 }, `${'W'.repeat(OPTION_NAME_CHARACTERS)}… (0300) — Due: PKR 50`],
  ])('lists %o as %s', (fields, label) => {
    expect(customerOptionLabel(c(1, fields))).toBe(label)
  })
})

describe('the amount received', () => {
  it.each<[string | number, number | string]>([
    ['1500.50', 1500.5],
    [250, 250],
    [' 75 ', 75],
    ['0.5', 0.5],
    ['12.340', 12.34],
    ['', BAD_AMOUNT],
    ['0', BAD_AMOUNT],
    ['-200', BAD_AMOUNT],
    ['abc', BAD_AMOUNT],
    ['1e3', BAD_AMOUNT],
    ['100.555', PAISA_ONLY],
  ])('%j reads as %j', (typed, outcome) => {
    expect(readPaymentAmount(typed)).toEqual(typeof outcome === 'number' ? { amount: outcome } : { error: outcome })
  })
})

describe('the transaction handed to the khata store', () => {
  const form = (fields: Partial<payment_form>): payment_form => ({ customerId: 4, amount: '', method: 'Cash', date: '2026-03-02', notes: '', ...fields })

  it.each<[string, Partial<payment_form>, Record<string, unknown>]>([
    [
      'a typed note is followed by the method in brackets',
      { method: 'Online', notes: 'Raast slip #102' },
      { payment_method: 'Online', notes: 'Raast slip #102 (Online)', date: '2026-03-02' },
    ],
    ['without a note the notes say how it was received', { method: 'Online', notes: '   ' }, { payment_method: 'Online', notes: 'Payment received (Online)' }],
    ['cash by default', {}, { payment_method: 'Cash', notes: 'Payment received (Cash)' }],
  ])('%s', (_case, fields, expected) => {
    expect(paymentTransaction(form(fields), 1500.5)).toEqual({
      customer_id: 4,
      type: 'got',
      amount: 1500.5,
      date: '2026-03-02',
      ...expected,
    })
  })

  it('a cleared date falls back to the shop\'s today', () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-03-01T19:30:00Z'))
    expect(paymentTransaction(form({ date: '' }), 10).date).toBe('2026-03-02')
  })
})
