// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest'
import type { supplier } from '../records'
import { hubPurchaseBody, invoiceProblem, invoiceTotal, openInvoiceForm, productOptionLabel, sentInvoiceLines, type invoice_form } from './invoiceRules'

const suppliers: supplier[] = [{ id: 4, name: 'Pelaro' }, { id: 9, name: 'Granmoor' }]

beforeEach(() => localStorage.clear())

describe('opening the invoice form', () => {
  it('proposes the clock\'s six digits, the local day at 00:30, the first supplier and one empty line', () => {
    // 1767225600123 ms is 2026-01-01 00:00:00.123 UTC, 05:00 in Karachi.
    expect(openInvoiceForm(suppliers, null, new Date(1767225600123))).toEqual({
      supplier_id: 4,
      invoice_number: 'INV-600123',
      date: '2026-01-01',
      lines: [{ product_id: null, quantity: 1, unit_cost: 0 }],
      shipping: 0,
    })
    // 00:30 in Karachi on 1 January is still 31 December in UTC.
    expect(openInvoiceForm(suppliers, suppliers[1], new Date('2025-12-31T19:30:00Z'))).toMatchObject({ supplier_id: 9, date: '2026-01-01' })
    expect(openInvoiceForm([], null).supplier_id).toBeNull()
  })
})

describe('saving the invoice', () => {
  const form = (fields: Partial<invoice_form>): invoice_form => ({ supplier_id: 4, invoice_number: 'INV-2026-001', date: '2026-03-10', lines: [], shipping: 0, ...fields })

  it('sends lines 2 x 100 and 3 x 50 with shipping 250 as 600 wholly due, keys in order', () => {
    const f = form({
      lines: [
        { product_id: 11, quantity: 2, unit_cost: 100 },
        { product_id: null, quantity: 5, unit_cost: 999 },
        { product_id: 12, quantity: 3, unit_cost: 50 },
        { product_id: 13, quantity: 0, unit_cost: 70 },
      ],
      shipping: 250,
    })
    const body = hubPurchaseBody(f)
    expect(Object.keys(body)).toEqual(['supplier_id', 'invoice_number', 'purchase_date', 'shipping_cost', 'items', 'total_amount', 'paid_amount', 'due_amount', 'payment_status', 'status'])
    expect(body).toEqual({
      supplier_id: 4,
      invoice_number: 'INV-2026-001',
      purchase_date: '2026-03-10',
      shipping_cost: 250,
      items: [
        { product_id: 11, quantity: 2, unit_cost: 100, line_total: 200 },
        { product_id: 12, quantity: 3, unit_cost: 50, line_total: 150 },
      ],
      total_amount: 600,
      paid_amount: 0,
      due_amount: 600,
      payment_status: 'unpaid',
      status: 'received',
    })
    // The form's own total counts every line, also those not sent.
    expect(invoiceTotal(f)).toBe(5595)
  })

  it('counts empty shipping as 0 and keeps decimals exact', () => {
    const body = hubPurchaseBody(form({ lines: [{ product_id: 1, quantity: 3, unit_cost: 0.1 }], shipping: '' }))
    expect([body.shipping_cost, body.total_amount, body.items[0].line_total]).toEqual([0, 0.3, 0.3])
  })

  it.each([
    ['no supplier', { supplier_id: null, lines: [{ product_id: 1, quantity: 1, unit_cost: 5 }] }, 'Please select a supplier.'],
    ['only a line without a product', { lines: [{ product_id: null, quantity: 1, unit_cost: 5 }] }, 'Please select at least one product with quantity.'],
    ['only a line of quantity 0', { lines: [{ product_id: 1, quantity: 0, unit_cost: 5 }] }, 'Please select at least one product with quantity.'],
    ['a product with a quantity', { lines: [{ product_id: 1, quantity: '', unit_cost: 5 }, { product_id: 2, quantity: 1, unit_cost: 5 }] }, null],
  ] as [string, Partial<invoice_form>, string | null][])('%s', (_, fields, problem) => {
    expect(invoiceProblem(form(fields))).toBe(problem)
  })

  it('offers products with their cost', () => {
    expect([productOptionLabel({ name: 'Rice', cost: 85 }), productOptionLabel({ name: 'Bag' })]).toEqual(['Rice (Cost: 85)', 'Bag (Cost: 0)'])
    expect(sentInvoiceLines([{ product_id: 1, quantity: 1, unit_cost: 0 }])).toHaveLength(1)
  })
})
