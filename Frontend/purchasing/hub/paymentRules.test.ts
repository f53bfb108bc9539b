// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { financial_account } from '@/retail/registerRecords'
import type { purchase, supplier, supplier_payment } from '../records'
import {
  accountLabel,
  offeredAccounts,
  openPaymentForm,
  paymentBody,
  paymentProblem,
  paymentRow,
  reversalQuestion,
  supplierPaymentLabel,
  withSupplier,
} from './paymentRules'

const granmoor: supplier = { id: 1, name: 'Granmoor', balance: 45000 }
const pelaro: supplier = { id: 2, name: 'Pelaro', balance: 0 }
const dueInvoice: purchase = { id: 31, supplier_id: 1, total_amount: 2000, paid_amount: 500, due_amount: 1500 }

describe('opening the payment dialog', () => {
  const defaults = { payment_method: 'cash', financial_account_id: null, notes: '' }
  it.each([
    ['the directory header with no suppliers', {}, null, [], { supplier_id: null, purchase_id: null, amount: 0 }],
    ['the directory header: the first supplier', {}, null, [pelaro, granmoor], { supplier_id: 2, purchase_id: null, amount: 0 }],
    ['a directory row', { supplier: granmoor }, null, [pelaro, granmoor], { supplier_id: 1, purchase_id: null, amount: 0 }],
    ['the open profile', {}, granmoor, [pelaro, granmoor], { supplier_id: 1, purchase_id: null, amount: 0 }],
    ['"Pay Due" on a purchase', { supplier: granmoor, purchase: dueInvoice }, granmoor, [pelaro], { supplier_id: 1, purchase_id: 31, amount: 1500 }],
    ['"Pay Due" with a due in text', { supplier: granmoor, purchase: { ...dueInvoice, due_amount: '1500.50' } }, granmoor, [], { supplier_id: 1, purchase_id: 31, amount: 1500.5 }],
  ] as [string, object, supplier | null, supplier[], object][])('%s', (_, given, profile, suppliers, expected) => {
    expect(openPaymentForm(given, profile, suppliers)).toEqual({ ...defaults, ...expected })
  })

  it('turns a purchase payment into one on account when another supplier is chosen, keeping the amount', () => {
    const form = withSupplier(openPaymentForm({ supplier: granmoor, purchase: dueInvoice }, granmoor, []), 2)
    expect([form.supplier_id, form.purchase_id, form.amount]).toEqual([2, null, 1500])
  })
})

describe('posting a payment', () => {
  const form = openPaymentForm({ supplier: granmoor }, null, [])
  it.each([
    ['an empty amount', { amount: '' }],
    ['an amount of 0', { amount: 0 }],
    ['a negative amount', { amount: -5 }],
    ['no supplier', { supplier_id: null, amount: 100 }],
  ])('refuses %s', (_, fields) => {
    expect(paymentProblem({ ...form, ...fields })).toBe('Please select a supplier and enter a valid positive payment amount.')
  })

  it('sends the body in order, the default cash account as null', () => {
    const body = paymentBody({ ...form, amount: 2500.75, notes: 'Cheque #4421' })
    expect(paymentProblem({ ...form, amount: 2500.75 })).toBeNull()
    expect(Object.keys(body)).toEqual(['amount', 'payment_method', 'purchase_id', 'financial_account_id', 'notes'])
    expect(body).toEqual({ amount: 2500.75, payment_method: 'cash', purchase_id: null, financial_account_id: null, notes: 'Cheque #4421' })
  })
})

describe('accounts and choices', () => {
  const account = (id: number, fields: Partial<financial_account>): financial_account => ({ id, name: `Account ${id}`, type: 'cash', ...fields })
  it('offers every account but those marked inactive with false', () => {
    const list = [account(1, { is_active: true }), account(2, { is_active: false }), account(3, { is_active: 0 as never }), account(4, {})]
    expect(offeredAccounts(list).map((a) => a.id)).toEqual([1, 3, 4])
  })

  it.each([
    [{ current_balance: 12000, balance: 1 }, 'Account 1 (Bal: PKR 12,000)'],
    [{ balance: 8500.5 }, 'Account 1 (Bal: PKR 8,500.5)'],
    [{}, 'Account 1 (Bal: PKR 0)'],
  ])('labels %o', (fields, label) => {
    expect(accountLabel(account(1, fields))).toBe(label)
  })

  it('shows what each supplier is owed, from the demo key too', () => {
    expect(supplierPaymentLabel(granmoor)).toBe('Granmoor (Outstanding: PKR 45,000)')
    expect(supplierPaymentLabel({ id: 3, name: 'Ovanti', current_balance: 28000 })).toBe('Ovanti (Outstanding: PKR 28,000)')
  })
})

describe('payment history', () => {
  it.each([
    [
      'a server record',
      { id: 5, payment_number: 'SP-00005', payment_date: '2026-03-10', amount: 2500, payment_method: 'bank_transfer', financial_account: { name: 'Bank' }, notes: 'March', status: 'posted' },
      { receipt: '#SP-00005', date: '2026-03-10', amount: 'PKR 2,500', method: 'BANK_TRANSFER', account: 'Bank', notes: 'March', reversed: false },
    ],
    [
      'a reversed record with a receipt number, paid at 00:30 Karachi',
      { id: 6, receipt_number: 'R-9', created_at: '2026-03-09T19:30:00Z', status: 'reversed' },
      { receipt: '#R-9', date: '2026-03-10', amount: 'PKR 0', method: 'Cash', account: 'Main Cash', notes: '-', reversed: true },
    ],
    [
      'a sandbox record',
      { id: 'demo_supp_pay_200', date: '2026-01-07', amount: 12000, payment_method: 'cash', notes: 'Wholesale restock payment' },
      { receipt: '#demo_supp_pay_200', date: '2026-01-07', amount: 'PKR 12,000', method: 'CASH', account: 'Main Cash', notes: 'Wholesale restock payment', reversed: false },
    ],
  ] as [string, supplier_payment, object][])('%s', (_, record, row) => {
    expect(paymentRow(record)).toEqual({ id: record.id, ...row })
  })

  it.each([
    [{ id: 5, payment_number: 'SP-00005', amount: 2500 }, 'Are you sure you want to reverse payment #SP-00005 of PKR 2,500?'],
    [{ id: 6, amount: 99.5 }, 'Are you sure you want to reverse payment #6 of PKR 99.5?'],
  ])('asks before reversing %o', (payment, question) => {
    expect(reversalQuestion(payment)).toBe(question)
  })
})
