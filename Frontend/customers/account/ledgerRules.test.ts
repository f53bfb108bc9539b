import { describe, expect, it } from 'vitest'
import type { ledger_entry } from '@/retail/customerRecords'
import { entryAction, entryBadge, entryDate, filterLedger, paymentsSettled, readLedger, reversalAmount, reversalPaymentId, type ledger_filter } from './ledgerRules'

const entry = (id: ledger_entry['id'], fields: Partial<ledger_entry>): ledger_entry => ({
  id,
  date: '2026-03-01',
  type: 'Credit Sale',
  debit: 0,
  credit: 0,
  running_balance: 0,
  ...fields,
})

const opening = entry('opening-4', { type: 'Opening Balance', debit: 2000, status: 'posted' })
const sale = entry('sale-9', { type: 'Credit Sale', debit: 1450, status: 'completed' })
const paid = entry(31, { type: 'Payment Received', credit: 500.1, is_payment: true, status: 'posted' })
const paidToo = entry(32, { type: 'Payment Received', credit: 0.2, is_payment: true, status: 'posted' })
const voidedByStatus = entry(33, { type: 'Payment Received', credit: 300, is_payment: true, status: 'voided' })
const voidedByType = entry('payment-57', { type: 'Payment Voided', credit: 0, is_payment: true, status: 'voided' })
const adjustment = entry('adj-1', { type: 'Adjustment', debit: 0, credit: 0, status: 'posted' })
const ledger = [opening, sale, paid, paidToo, voidedByStatus, voidedByType, adjustment]

describe('reading the ledger reply', () => {
  it.each<[string, unknown, ledger_entry[], unknown]>([
    ['a bare list is the entries', [sale], [sale], null],
    ['an account gives its entries and its customer', { customer: { id: 4, outstanding: 3 }, outstanding: 3, credit: 0, ledger: [sale] }, [sale], { id: 4, outstanding: 3 }],
    ['an account without a customer', { ledger: [paid] }, [paid], null],
    ['anything else gives no entries', { data: [sale] }, [], null],
    ['an empty reply gives no entries', '', [], null],
  ])('%s', (_case, reply, entries, customer) => {
    expect(readLedger(reply)).toEqual({ entries, customer })
  })
})

describe('ledger filters', () => {
  it.each<[ledger_filter, ledger_entry[]]>([
    ['all', ledger],
    // the opening balance is a debit, so it is listed with the credit sales
    ['sales', [opening, sale]],
    ['payments', [paid, paidToo, voidedByStatus]],
    ['voided', [voidedByStatus, voidedByType]],
  ])('%s keeps the server order', (filter, expected) => {
    expect(filterLedger(ledger, filter)).toEqual(expected)
  })

  it('"Payments" leaves out a voided payment that is not typed as received', () => {
    const odd = entry(34, { type: 'Payment', credit: 10, is_payment: true, status: 'voided' })
    expect(filterLedger([odd], 'payments')).toEqual([])
    expect(filterLedger([odd], 'voided')).toEqual([odd])
  })
})

describe('entries shown', () => {
  it('"Total Payments Settled" sums the credits still standing, exactly, leaving out voided payments', () => {
    expect(paymentsSettled(ledger)).toBe(500.3)
    expect(paymentsSettled([voidedByStatus, voidedByType])).toBe(0)
  })

  it.each<[ledger_entry, string, string]>([
    [sale, 'Credit Sale', 'none'],
    [paid, 'Payment', 'reverse'],
    // a received payment the server marks voided keeps the badge of its type; its Action says it was reversed
    [voidedByStatus, 'Payment', 'reversed'],
    [voidedByType, 'Voided', 'reversed'],
    [entry(34, { type: 'Payment', credit: 10, is_payment: true, status: 'voided' }), 'Voided', 'reversed'],
    [opening, 'Opening Balance', 'none'],
    [entry(1, { type: '' }), 'Transaction', 'none'],
    [entry(2, { type: 'Payment Received', is_payment: true, status: 'pending' }), 'Payment', 'none'],
  ])('%o is badged %s with the action %s', (e, badge, action) => {
    expect([entryBadge(e).label, entryAction(e)]).toEqual([badge, action])
  })

  it.each<[Partial<ledger_entry>, string]>([
    [{ date: '2026-03-01', created_at: '2026-02-28T19:30:00Z' }, '2026-03-01'],
    // 19:30 UTC on 28 February is already 1 March in Karachi
    [{ date: '', created_at: '2026-02-28T19:30:00Z' }, '2026-03-01'],
    [{ date: '' }, '—'],
  ])('the date of %o is %s', (fields, shown) => {
    expect(entryDate(entry(1, fields))).toBe(shown)
  })
})

describe('reversal of a ledger entry', () => {
  it.each<[string, ledger_entry, string | number]>([
    ['the payment id when the entry has one', entry('payment-12', { payment_id: 40 }), 40],
    ['"payment-57" without a payment id names payment 57', entry('payment-57', {}), '57'],
    ['an id that is a number', entry(31, {}), 31],
    ['text without the prefix as it stands', entry('demo_cust_pay_1700000000000', {}), 'demo_cust_pay_1700000000000'],
    ['an empty payment id is not an id', entry('payment-8', { payment_id: '' }), '8'],
  ])('reverses %s', (_case, e, id) => {
    expect(reversalPaymentId(e)).toBe(id)
  })

  it.each<[Partial<ledger_entry>, number]>([
    [{ credit: 500 }, 500],
    [{ credit: undefined, amount: 250 }, 250],
    [{ credit: undefined }, 0],
  ])('the amount of %o is %d', (fields, amount) => {
    expect(reversalAmount({ ...entry(1, {}), ...fields })).toBe(amount)
  })
})
