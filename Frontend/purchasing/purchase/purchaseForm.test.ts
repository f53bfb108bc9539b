import { describe, expect, it } from 'vitest'
import {
  allocateFreight,
  amountForMode,
  customLine,
  lastPriceBadge,
  productLine,
  purchaseInputProblem,
  purchasePageBody,
  purchaseTotals,
  type purchase_line,
} from './purchaseForm'

const line = (quantity: number | string, price: number | string, discount: number | string = 0, product_id: number | null = 1): purchase_line => ({
  product_id,
  name: 'Basmati 5kg',
  sku: 'BAS-5',
  quantity,
  unit: 'pcs',
  price,
  discount,
  allow_fractional: false,
})

describe('totals with line discounts and shipping', () => {
  it.each([
    ['no lines, shipping only', [], 250, { subtotal: 0, discounts: 0, shipping: 250, grandTotal: 250 }],
    ['two lines, 10 % off the second', [line(10, 100), line(5, 100, 10)], 150, { subtotal: 1500, discounts: 50, shipping: 150, grandTotal: 1600 }],
    ['decimals without float residue', [line(3, 0.1), line(0.333, 19.99, 12.5)], '', { subtotal: 6.95667, discounts: 0.83208375, shipping: 0, grandTotal: 6.12458625 }],
    ['empty inputs count as 0', [line('', 50), line(2, '')], 0, { subtotal: 0, discounts: 0, shipping: 0, grandTotal: 0 }],
    ['never below 0', [line(1, 100, 150)], 20, { subtotal: 100, discounts: 150, shipping: 20, grandTotal: 0 }],
  ] as [string, purchase_line[], number | string, object][])('%s', (_, lines, shipping, totals) => {
    expect(purchaseTotals(lines, shipping)).toEqual(totals)
  })
})

describe('landed cost: shipping spread by value', () => {
  it('gives the remainder left by the discount to the largest line (110.5 and 109)', () => {
    expect(allocateFreight([line(10, 100), line(5, 100, 10)], 150)).toEqual([
      { allocation: 105, landedUnitCost: 110.5 },
      { allocation: 45, landedUnitCost: 109 },
    ])
  })

  it('gives the rounding cent to the first of equal lines (33.34, 33.33, 33.33)', () => {
    const result = allocateFreight([line(1, 10), line(1, 10), line(1, 10)], 100)
    expect(result.map((r) => r.allocation)).toEqual([33.34, 33.33, 33.33])
    expect(result.map((r) => r.landedUnitCost)).toEqual([43.34, 43.33, 43.33])
  })

  it.each([
    ['a later, strictly larger line takes it; the first of the equal larger ones', [line(1, 1), line(1, 3), line(1, 3)], 2, [0.29, 0.85, 0.86]],
    ['a negative remainder comes off the first of equal lines', [line(1, 7), line(1, 7), line(1, 7)], 2, [0.66, 0.67, 0.67]],
    ['shares that add up leave nothing over', [line(3, 1), line(3, 1), line(3, 2)], 1, [0.25, 0.25, 0.5]],
  ] as [string, purchase_line[], number, number[]][])('remainder: %s', (_, lines, shipping, allocations) => {
    expect(allocateFreight(lines, shipping).map((r) => r.allocation)).toEqual(allocations)
  })

  it.each([
    ['quantity 0 keeps the price', [line(0, 80), line(2, 50)], 10, [{ allocation: 0, landedUnitCost: 80 }, { allocation: 10, landedUnitCost: 55 }]],
    ['no shipping', [line(3, 99.99)], 0, [{ allocation: 0, landedUnitCost: 99.99 }]],
    ['landed cost to four decimals', [line(3, 10)], 1, [{ allocation: 1, landedUnitCost: 10.3333 }]],
    ['a subtotal of 0 spreads nothing', [line(2, 0)], 50, [{ allocation: 0, landedUnitCost: 0 }]],
  ] as [string, purchase_line[], number, object[]][])('%s', (_, lines, shipping, expected) => {
    expect(allocateFreight(lines, shipping)).toEqual(expected)
  })

  it('is nothing without lines', () => {
    expect(allocateFreight([], 100)).toEqual([])
  })
})

describe('last-price badge', () => {
  const found = { found: true, last_price: 200, last_date: '2026-02-14', po_number: 'PO-88', trend_percentage: 2.5 }
  const title = 'Last price from supplier: PKR 200.00 on 2026-02-14 (PO #PO-88) | Prior Trend: +2.5%'
  it.each([
    ['above the last price', 230, found, { kind: 'up', text: '▲ +15.0% vs Last (200.00)', title }],
    ['a small rise to one decimal', 200.1, found, { kind: 'up', text: '▲ +0.1% vs Last (200.00)', title }],
    ['at the last price', 200, found, { kind: 'last', text: '● Last: PKR 200.00', title }],
    ['below it', 150, found, { kind: 'last', text: '● Last: PKR 200.00', title }],
    [
      'no date, number or trend',
      10,
      { found: true, last_price: 1234.5, trend_percentage: -3 },
      { kind: 'last', text: '● Last: PKR 1,234.50', title: 'Last price from supplier: PKR 1,234.50 on N/A (PO #N/A) | Prior Trend: -3%' },
    ],
    [
      'a last price of 0 gives no percentage',
      5,
      { found: true, last_price: 0, trend_percentage: 0 },
      { kind: 'last', text: '● Last: PKR 0.00', title: 'Last price from supplier: PKR 0.00 on N/A (PO #N/A) | Prior Trend: 0%' },
    ],
    ['not found', 100, { found: false }, { kind: 'new', text: 'New supplier price', title: 'No historical purchases found from this supplier' }],
    ['a reply without `found` (the demo)', 100, { data: [] }, { kind: 'new', text: 'New supplier price', title: 'No historical purchases found from this supplier' }],
    ['nothing fetched yet', 100, undefined, null],
  ])('%s', (_, price, reply, badge) => {
    expect(lastPriceBadge(price, reply as never)).toEqual(badge)
  })
})

describe('lines from the catalogue', () => {
  it.each([
    [{ id: 4, name: 'Ghee', sku: 'G-1', cost: 410, price: 450, saleUnit: 'tin', unit: 'pcs', allowFractional: false }, { unit: 'tin', price: 410, allow_fractional: false, sku: 'G-1' }],
    [{ id: 5, name: 'Rice', price: 300, unit: 'kg', allowFractional: true }, { unit: 'kg', price: 300, allow_fractional: true, sku: '' }],
    [{ id: 6, name: 'Bag' }, { unit: 'pcs', price: 0, allow_fractional: false, sku: '' }],
  ])('%o', (product, expected) => {
    expect(productLine(product)).toEqual({ product_id: product.id, name: product.name, quantity: 1, discount: 0, ...expected })
  })
})

describe('checks before posting', () => {
  it.each([
    ['a custom line', [line(1, 10), { ...customLine(), name: 'Loose nails' }], 0, 0, 'Line 2 (Loose nails): choose the product from the catalogue search.'],
    ['an empty quantity', [line('', 10)], 0, 0, 'Line 1 (Basmati 5kg): the quantity must be a number above 0.'],
    ['a quantity of 0', [line(0, 10)], 0, 0, 'Line 1 (Basmati 5kg): the quantity must be a number above 0.'],
    ['a negative price', [line(1, -1)], 0, 0, 'Line 1 (Basmati 5kg): the unit price must be a number of 0 or more.'],
    ['an empty price', [line(1, '')], 0, 0, 'Line 1 (Basmati 5kg): the unit price must be a number of 0 or more.'],
    ['a discount above 100', [line(1, 10, 101)], 0, 0, 'Line 1 (Basmati 5kg): the discount must be a number from 0 to 100.'],
    ['negative shipping', [line(1, 10)], -5, 0, 'Shipping must be a number of 0 or more.'],
    ['a negative amount paid', [line(1, 10)], 0, -1, 'Amount Paid must be a number of 0 or more.'],
  ] as [string, purchase_line[], unknown, unknown, string][])('%s', (_, lines, shipping, paid, message) => {
    expect(purchaseInputProblem(lines, shipping, paid)).toContain(message)
  })

  it.each([
    ['empty shipping and amount', '', ''],
    ['zero price and fraction', 0, 0],
  ])('accepts %s', (_, shipping, paid) => {
    expect(purchaseInputProblem([line(0.5, 0), line(2, 10, 100)], shipping, paid)).toBeNull()
  })
})

describe('the purchase body', () => {
  it('carries the keys in order, with exact line totals and empty shipping as 0', () => {
    const body = purchasePageBody({
      supplierId: 3,
      reference: 'PO-1',
      date: '2026-03-10',
      lines: [line(10, 100), line(5, 100, 10, 2), line(3, 33.33, 10, 7)],
      shipping: '',
      amountPaid: '',
      paymentMethod: '',
    })
    expect(Object.keys(body)).toEqual(['supplier_id', 'po_number', 'date', 'subtotal', 'freight_amount', 'total', 'paid_amount', 'payment_method', 'status', 'notes', 'items'])
    expect(body).toEqual({
      supplier_id: 3,
      po_number: 'PO-1',
      date: '2026-03-10',
      subtotal: 1599.99,
      freight_amount: 0,
      total: 1539.991,
      paid_amount: 0,
      payment_method: 'Cash',
      status: 'received',
      notes: 'Created via Confirm Purchase',
      items: [
        { product_id: 1, quantity: 10, unit_cost: 100, total: 1000 },
        { product_id: 2, quantity: 5, unit_cost: 100, total: 450 },
        { product_id: 7, quantity: 3, unit_cost: 33.33, total: 89.991 },
      ],
    })
    expect(Object.keys(body.items[0])).toEqual(['product_id', 'quantity', 'unit_cost', 'total'])
  })
})

describe('payment mode', () => {
  it.each([
    ['paid', 1539.5, 200, 1539.5],
    ['credit', 1539.5, 200, 0],
    ['partial', 1539.5, 200, 200],
  ] as const)('%s with total %d and %d typed pays %d', (mode, total, typed, amount) => {
    expect(amountForMode(mode, total, typed)).toBe(amount)
  })
})
