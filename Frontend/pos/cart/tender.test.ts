// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { split_tender } from '../counterState'
import { counterTotals, saleCustomerId, singleTenderOptions, splitFigures, splitLegs, splitSaleOptions } from './tender'

describe('bill totals', () => {
  it.each([
    ['tax rounds halves up', 125, 0, { tax: 13, total: 138 }],
    ['a discount above the subtotal gives 0', 125, 200, { tax: 13, total: 0 }],
    ['the tax is taken before the discount', 1000, 50, { tax: 100, total: 1050 }],
    ['an emptied discount counts as 0', 1000, '', { tax: 100, total: 1100 }],
    ['no binary residue', 1444.99, 0.1, { tax: 144, total: 1588.89 }],
  ])('%s', (_case, subtotal, discount, expected) => {
    expect(counterTotals(subtotal, discount)).toMatchObject(expected)
  })
})

const tender = (cash_applied: number | '', online: number | '' = 0, khata: number | '' = 0, cash_tendered: number | '' = cash_applied): split_tender => ({
  cash_applied,
  cash_tendered,
  online,
  khata,
})

describe('split tender figures', () => {
  it.each([
    ['settled within Rs 1', tender(600, 399.5), 1000, { paidNow: 999.5, settled: 999.5, isSettled: true, remaining: 0.5, canComplete: true }],
    ['Rs 1 short is not settled', tender(600, 399), 1000, { settled: 999, isSettled: false, remaining: 1, overSettled: 0, canComplete: false }],
    ['Rs 1 over is not settled', tender(600, 401), 1000, { settled: 1001, isSettled: false, remaining: 0, overSettled: 1, canComplete: false }],
    ['exact decimals, never 0.30000000000000004', tender(0.1, 0.2), 0.3, { paidNow: 0.3, settled: 0.3, remaining: 0, overSettled: 0 }],
    ['change of cash handed over', tender(1000, 0, 0, 1500), 1000, { change: 500, handedLessThanApplied: false, canComplete: true }],
    ['handed less than applied is a note, not a refusal', tender(1000, 0, 0, 800), 1000, { change: 0, handedLessThanApplied: true, canComplete: true }],
    ['empty fields count as 0', tender('', '', '', ''), 0, { settled: 0, isSettled: true, change: 0, canComplete: true }],
    ['a negative leg refuses completion', tender(1200, -200), 1000, { isSettled: true, canComplete: false }],
    ['pay remaining and remaining to khata', tender(250.25, 100, 300), 1000, { payRemaining: 449.75, remainingToKhata: 649.75 }],
    ['pay remaining is never below 0', tender(900, 0, 300), 1000, { payRemaining: 0 }],
  ])('%s', (_case, split, total, expected) => {
    expect(splitFigures(split, total, false)).toMatchObject(expected)
  })

  it('a khata leg needs a regular customer', () => {
    expect(splitFigures(tender(500, 0, 500), 1000, true).canComplete).toBe(false)
    expect(splitFigures(tender(500, 0, 500), 1000, false).canComplete).toBe(true)
    expect(splitFigures(tender(1000, 0, 0), 1000, true).canComplete).toBe(true)
  })
})

describe('what a completion sends', () => {
  const party = { customerId: 12, customerName: 'Ayesha', approval: null }

  it.each([
    ['Cash', 138, { paid_amount: 138, payments: [{ payment_method: 'Cash', amount: 138 }] }],
    ['Online', 138, { paid_amount: 138, payments: [{ payment_method: 'Online', amount: 138 }] }],
    ['Khata', 138, { paid_amount: 0, payments: [{ payment_method: 'Khata', amount: 138 }] }],
  ] as const)('single tender %s', (method, total, expected) => {
    const options = singleTenderOptions(method, total, party)
    expect(options).toEqual({ payment_method: method, customerId: 12, customerName: 'Ayesha', ...expected })
  })

  it('split legs in order Cash, Online, Khata, only those above 0; cash handed over is not sent', () => {
    const figures = splitFigures(tender(600, 399.5, 0, 1000), 1000, false)
    expect(splitLegs(figures)).toEqual([
      { payment_method: 'Cash', amount: 600 },
      { payment_method: 'Online', amount: 399.5 },
    ])
    const options = splitSaleOptions(figures, party)
    expect(options).toEqual({
      payment_method: 'Split',
      customerId: 12,
      customerName: 'Ayesha',
      payments: [
        { payment_method: 'Cash', amount: 600 },
        { payment_method: 'Online', amount: 399.5 },
      ],
      paid_amount: 999.5,
    })
    expect(splitLegs(splitFigures(tender(0, 300.5, 700), 1000.5, false))).toEqual([
      { payment_method: 'Online', amount: 300.5 },
      { payment_method: 'Khata', amount: 700 },
    ])
  })

  it('carries the approver only when one is waiting', () => {
    const approval = { approver_email: 'm@x.test', approver_password: 'pw', reason: 'Damaged box' }
    expect(singleTenderOptions('Cash', 10, { ...party, approval }).override_authorization).toEqual(approval)
    expect('override_authorization' in singleTenderOptions('Cash', 10, party)).toBe(false)
  })

  it.each([
    ['a walk-in has none', true, { id: 4, name: 'Ali' }, 'Ali', null],
    ['the picked customer', false, { id: 4, name: 'Ali' }, 'Someone', 4],
    ['the first customer of that name', false, null, 'Ali Khan', 11],
    ['a customer named by id', false, null, '13', 13],
    ['nobody of that name', false, null, 'Zara', null],
  ])('customer id: %s', (_case, walkIn, selected, name, id) => {
    const list = [
      { id: 11, name: 'Ali Khan' },
      { id: 12, name: 'Ali Khan' },
      { id: 13, name: 'Hina' },
    ]
    expect(saleCustomerId(walkIn, selected, name, list)).toBe(id)
  })
})
