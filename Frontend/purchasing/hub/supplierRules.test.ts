// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { supplier, supplier_payment } from '../records'
import {
  avatarColorFor,
  avatarLetter,
  balanceCounts,
  directoryFigures,
  editSupplierForm,
  filterSupplierRows,
  nextSupplierCode,
  profileFigures,
  profileTabLabel,
  supplierBody,
  supplierCode,
  supplierFormProblem,
  supplierRows,
} from './supplierRules'

const s = (id: number, fields: Partial<supplier> = {}): supplier => ({ id, ...fields })

describe('next supplier code', () => {
  it.each([
    ['the largest code, case ignored', [s(1, { code: 'SUP-0007' }), s(2, { code: 'sup-0012' })], 'SUP-0013'],
    ['ids padded when there is no code', [s(3), s(5)], 'SUP-0006'],
    ['no suppliers', [], 'SUP-0001'],
    ['codes without a number: the count', [s(1, { code: 'ACME' }), s(2, { code: 'X-1' }), s(3, { code: 'SUPPLIER' }), s(4, { code: 'SUP-' })], 'SUP-0005'],
    ['a number anywhere in the code', [s(1, { code: 'OLD/SUP-0041/B' })], 'SUP-0042'],
    ['more digits when needed', [s(1, { code: 'SUP-9999' })], 'SUP-10000'],
  ] as [string, supplier[], string][])('%s', (_, suppliers, code) => {
    expect(nextSupplierCode(suppliers)).toBe(code)
  })

  it('shows "SUP-" and the padded id for a supplier without a code', () => {
    expect([supplierCode(s(7)), supplierCode(s(7, { code: 'VND-7' }))]).toEqual(['SUP-0007', 'VND-7'])
  })
})

describe('avatar', () => {
  it.each([
    // v = c for one character: 'A' 65 -> 5, 'B' 66 -> 0, 'C' 67 -> 1
    ['A', '#e0f2fe'],
    ['B', '#e0e7ff'],
    ['C', '#fee2e2'],
    // two characters: v = c2 + (c1 x 32 - c1) = c2 + 31 c1: "Ab" 98 + 2015 = 2113 -> 1
    ['Ab', '#fee2e2'],
    ['', '#e0e7ff'],
  ])('%s takes %s', (name, background) => {
    expect(avatarColorFor(name).background).toBe(background)
  })

  // The rule as written, in 64-bit integers: v = c + (W(W(v) x 32) - v), W the signed 32-bit wrap.
  function oracle(name: string): number {
    const W = (x: bigint) => BigInt.asIntN(32, x)
    let v = 0n
    for (const c of Array.from({ length: name.length }, (_, i) => name.charCodeAt(i))) v = BigInt.asIntN(64, BigInt(c) + (W(W(v) * 32n) - v))
    return Number((v < 0n ? -v : v) % 6n)
  }
  const PAIRS = ['#e0e7ff', '#fee2e2', '#dcfce7', '#fef3c7', '#f3e8ff', '#e0f2fe']

  it.each([
    'Granmoor Agriculture Trading Co.',
    'Pelaro Tea & Commodity Importers',
    'Ovanti & Brixel FMCG Distributors '.repeat(40),
    'کوہ نور آئل ملز',
    'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz',
  ])('wraps like 32-bit integers for %s', (name) => {
    expect(avatarColorFor(name).background).toBe(PAIRS[oracle(name)])
    expect(avatarColorFor(name)).toEqual(avatarColorFor(name.slice()))
  })

  it.each([
    ['granmoor', 'G'],
    ['', 'S'],
    [null, 'S'],
  ])('letter of %s is %s', (name, letter) => {
    expect(avatarLetter(name)).toBe(letter)
  })
})

const directory = [
  s(1, { name: 'Granmoor Trading', code: 'SUP-0001', phone: '03017778899', email: 'orders@granmoor.pk', address: 'Badami Bagh', balance: 45000.5, total_purchases: 450000.25, purchases_count: 12 }),
  s(2, { name: 'Pelaro Importers', phone: '0312-4446655', email: null, address: 'Akbari Mandi', balance: 0, total_purchases: '380000', purchases_count: '8' }),
  s(3, { name: 'Ovanti FMCG', phone: '03215553311', balance: -250, total_purchases: 100 }),
  s(4, { name: 'Sadiq Packaging', current_balance: 900 }),
]

describe('directory figures and filters', () => {
  it('adds the figures over all suppliers', () => {
    expect(directoryFigures(directory)).toEqual({
      totalPurchases: 830100.25,
      activeSuppliers: 4,
      totalPayables: 45650.5,
      purchaseOrders: 20,
      averagePurchase: 41505,
    })
  })

  it('averages 0 without orders', () => {
    expect(directoryFigures([s(1, { total_purchases: 500 })]).averagePurchase).toBe(0)
  })

  it('counts a negative or missing balance as settled', () => {
    expect(balanceCounts([...directory, s(5)])).toEqual({ all: 5, debt: 2, settled: 3 })
  })

  const rows = supplierRows(directory)
  it.each([
    ['all', 'all', '', [1, 2, 3, 4]],
    ['debt', 'debt', '', [1, 4]],
    ['settled', 'settled', '', [2, 3]],
    ['name, case ignored', 'all', '  PELARO ', [2]],
    ['email', 'all', 'granmoor.pk', [1]],
    ['address', 'all', 'mandi', [2]],
    ['shown code of a supplier without one', 'all', 'sup-0003', [3]],
    ['phone as stored', 'all', '0312-444', [2]],
    ['filter and search together', 'debt', 'a', [1, 4]],
  ] as const)('%s', (_, filter, search, ids) => {
    expect(filterSupplierRows(rows, filter, search).map((x) => x.id)).toEqual(ids)
  })
})

describe('profile figures', () => {
  const paid = (id: number, amount: unknown, status?: string): supplier_payment => ({ id, supplier_id: 1, amount, status }) as supplier_payment
  it.each([
    // Billed 20,000 less owed 12,500 would say 7,500; the history holds 7,500 and 4,000 paid on account.
    ['the payments listed, not billed less owed', s(1, { total_purchases: 20000, balance: 12500 }), [paid(1, 7500), paid(2, '4000.25')], { billed: 20000, outstanding: 12500, settled: 11500.25 }],
    ['a reversed payment paid nothing', s(1, { total_purchases: 20000, balance: 20000 }), [paid(1, 7500, 'reversed'), paid(2, 0.1), paid(3, 0.2, 'posted')], { billed: 20000, outstanding: 20000, settled: 0.3 }],
    // The demo's suppliers carry no purchases of their own, yet have been paid.
    ['payments without purchases', s(2, { total_purchases: 0, current_balance: 45000 }), [paid(1, 12000), paid(2, 12000)], { billed: 0, outstanding: 45000, settled: 24000 }],
    ['no payments', s(3), [], { billed: 0, outstanding: 0, settled: 0 }],
    ['the history not known yet', s(3, { total_purchases: 900, balance: 0 }), null, { billed: 900, outstanding: 0, settled: null }],
  ] as [string, supplier, supplier_payment[] | null, object][])('%s', (_, supplier, payments, figures) => {
    expect(profileFigures(supplier, payments)).toEqual(figures)
  })
})

describe('profile tab label', () => {
  it.each([
    ['a list not known yet: no count', null, 'Purchases & Invoices'],
    ['an empty list once loaded', [], 'Purchases & Invoices (0)'],
    ['a loaded list', [{ id: 1 }, { id: 2 }, { id: 3 }], 'Purchases & Invoices (3)'],
  ] as const)('%s', (_, list, label) => {
    expect(profileTabLabel('Purchases & Invoices', list)).toBe(label)
  })
})

describe('supplier form', () => {
  it('fills an edit from the record and sends the trimmed fields', () => {
    const form = editSupplierForm(s(9, { name: ' Kohinoor Oils ', phone: '0300 1112223', email: null }))
    expect(form).toEqual({ id: 9, code: 'SUP-0009', name: ' Kohinoor Oils ', phone: '0300 1112223', email: '', address: '' })
    expect(Object.keys(supplierBody(form))).toEqual(['code', 'name', 'phone', 'email', 'address'])
    expect(supplierBody(form).name).toBe('Kohinoor Oils')
  })

  it.each([
    [{ name: '  ', phone: '0300' }, 'Please provide supplier name and phone number.'],
    [{ name: 'Kohinoor', phone: '' }, 'Please provide supplier name and phone number.'],
    [{ name: 'Kohinoor', phone: '0300' }, null],
  ])('%o', (fields, problem) => {
    expect(supplierFormProblem({ id: null, code: 'SUP-0001', email: '', address: '', ...fields })).toBe(problem)
  })
})
