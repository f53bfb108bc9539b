import { describe, expect, it } from 'vitest'
import { groupedAmount } from '@/common/amountText'
import { packDetail, receiptView } from './receiptView'
import { line, sale } from './receiptFixtures.testkit'

const now = () => new Date('2026-03-14T04:05:00Z')

describe('line amounts: price times quantity, exact, en-PK grouping, no currency sign', () => {
  it.each([
    [1250, 12, '15,000'],
    [0.1, 3, '0.3'], // 0.30000000000000004 in binary floating point
    [399.99, 1.5, '599.985'], // not rounded to 2 decimals
    [33.33, 3, '99.99'],
    [1.15, 100, '115'],
    [210.5, 0.25, '52.625'],
    [1234567.5, 2, '2,469,135'],
    [0, 4, '0'],
  ])('%s x %s = %s', (price, quantity, amount) => {
    const view = receiptView(sale({ items: [line({ price, quantity })] }), now)
    expect(view.lines[0].amount).toBe(amount)
  })
})

describe('groupedAmount', () => {
  it.each([
    [3407.99, '3,407.99'],
    [12500000, '12,500,000'],
    [-45.5, '-45.5'],
    [-0, '0'],
    [1e21, '1,000,000,000,000,000,000,000'],
  ])('%s prints %s', (value, text) => {
    expect(groupedAmount(value)).toBe(text)
  })
})

describe('pack sub-lines', () => {
  it.each([
    ['Default', null],
    ['Single Pack', null],
    ['', null],
    [undefined, null],
    ['  Single Pack ', null],
    ['Red / L', 'Red / L'],
    ['Master Carton (12x1L)', 'Master Carton (12x1L)'],
  ])('%j prints %j', (packType, detail) => {
    expect(packDetail(packType)).toBe(detail)
    expect(receiptView(sale({ items: [line({ packType: packType as string })] }), now).lines[0].detail).toBe(detail)
  })
})

describe('receipt from an invoice', () => {
  it('keeps cart order and shows the name, quantity and amount of each line', () => {
    const view = receiptView(
      sale({
        items: [
          line({ cartItemId: 'a', name: 'Sugar 1kg', price: 180, quantity: 2.5 }),
          line({ cartItemId: 'b', name: 'Rice 5kg', price: 1999.99, quantity: 1 }),
        ],
      }),
      now,
    )
    expect(view.lines.map((l) => [l.key, l.name, l.quantity, l.amount])).toEqual([
      ['a', 'Sugar 1kg', '2.5', '450'],
      ['b', 'Rice 5kg', '1', '1,999.99'],
    ])
  })

  it.each([
    [0, null],
    [-10, null],
    [50, '50'],
    [0.5, '0.5'],
    [1250.75, '1,250.75'],
  ])('discount %s prints row %j', (discount, row) => {
    expect(receiptView(sale({ discount }), now).discount).toBe(row)
  })

  it('prints the totals as the sale stored them, with the tax line that makes them add up', () => {
    const view = receiptView(sale({ subtotal: 3097.99, discount: 97.99, tax: 310, total: 3310 }), now)
    expect([view.subtotal, view.discount, view.taxLabel, view.tax, view.total]).toEqual(['3,097.99', '97.99', 'VAT (10%)', '310', '3,310'])
  })

  it.each([
    ['', 'Walk-in Customer'],
    ['   ', 'Walk-in Customer'],
    ['Ayesha Khan', 'Ayesha Khan'],
  ])('customer %j prints %j', (customer, printed) => {
    expect(receiptView(sale({ customer }), now).customer).toBe(printed)
  })

  it.each([
    [{ is_offline_pending: true as const, invoiceNumber: 'INV-OFFLINE-123456' }, true],
    [{}, false],
  ])('offline banner from is_offline_pending (%j)', (fields, offline) => {
    expect(receiptView(sale(fields), now).offline).toBe(offline)
  })

  it('prints the sale date, and the current time when the sale has none', () => {
    expect(receiptView(sale(), now).dateText).toBe('Dec 5, 2026, 9:07 PM')
    expect(receiptView(sale({ date: '' }), now).dateText).toBe('Mar 14, 2026, 9:05 AM')
  })
})
