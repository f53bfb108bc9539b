// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { purchase, supplier } from '../records'
import {
  filterPurchaseRows,
  purchaseDateText,
  purchaseDue,
  purchaseFigures,
  purchaseReference,
  purchasePaymentStatus,
  purchaseRows,
  purchaseRowTexts,
  weekRange,
  type purchase_filter,
} from './purchaseRules'

const p = (fields: Partial<purchase>): purchase => ({ id: 1, ...fields })

describe('payment status of a purchase', () => {
  it.each([
    ['nothing owed on a zero total', { total: 0, paid_amount: 0 }, 'Paid'],
    ['no total and nothing paid', {}, 'Paid'],
    ['due 0 although less was paid', { total: 500, paid_amount: 200, due_amount: 0 }, 'Paid'],
    ['due as owed, nothing paid', { total: 500, due_amount: 500 }, 'Unpaid'],
    ['part paid, due from total less paid', { total: 500, paid_amount: 200 }, 'Partial'],
    ['paid in full by the alternate keys', { total_amount: 500, paid: 500 }, 'Paid'],
    ['a present 0 total counts over total_amount', { total: 0, total_amount: 500, paid_amount: 0 }, 'Paid'],
    ['a present 0 due counts', { total: 900, paid_amount: 0, due_amount: 0 }, 'Paid'],
    ['paid at least the total with a due left', { total: 500, paid_amount: 500, due_amount: 50 }, 'Paid'],
    ['numeric text from the server', { total: '1000.00', paid_amount: '250.50' }, 'Partial'],
    ['a total that is not a number falls through to total_amount', { total: 'n/a', total_amount: 300 }, 'Unpaid'],
    ['a float-prone total less paid', { total: 0.3, paid_amount: 0.1, due_amount: null, paid: 0 }, 'Partial'],
  ] as [string, Partial<purchase>, string][])('%s: %s', (_, fields, status) => {
    expect(purchasePaymentStatus(p(fields))).toBe(status)
  })

  it('takes the due amount as total less paid, exactly', () => {
    expect(purchaseDue(p({ total: 0.3, paid_amount: 0.1 }))).toBe(0.2)
  })
})

describe('summary figures on the shop calendar', () => {
  const suppliers: supplier[] = [{ id: 1, balance: 1000.1 }, { id: 2, payable: 200.2 }, { id: 3, current_balance: 50 }, { id: 4 }]
  const purchases = [
    // Recorded at 00:15 Karachi on 10 March, while the UTC date was still the 9th.
    p({ id: 1, created_at: '2026-03-09T19:15:00Z', total_amount: 100.1 }),
    p({ id: 2, purchase_date: '2026-03-10', date: '2026-02-01', total: 200.2 }),
    p({ id: 3, date: '2026-03-01', grand_total: 300, status: 'Pending' }),
    p({ id: 4, date: '2026-02-28', total: 999, payment_status: 'pending' }),
    p({ id: 5, created_at: '2026-03-31T19:30:00Z', total: 5 }),
  ]

  it('sums today, this month, pending and payables', () => {
    expect(purchaseFigures(purchases, suppliers, '2026-03-10')).toEqual({ today: 300.3, month: 600.3, pending: 2, payables: 1250.3 })
  })
})

describe('list filters', () => {
  const purchases = [
    p({ id: 11, po_number: 'PO-AAA', supplier_id: 1, supplier: { id: 1, name: 'Granmoor Trading' }, total: 100, paid_amount: 100, date: '2026-03-10' }),
    p({ id: 12, po_number: 'PO-BBB', supplier: { id: 2, name: 'Pelaro 1 Importers' }, total: 100, date: '2026-03-09' }),
    p({ id: 13, po_number: 'INV-77', notes: 'Walk-in wholesaler 1', total: 100, paid_amount: 40, date: '2026-02-20' }),
    p({ id: 14, po_number: null, supplier_id: 12, total: 50, due_amount: 50, date: '2026-03-16' }),
  ]
  const rows = purchaseRows(purchases)
  const none: purchase_filter = { search: '', date: 'all', supplierId: '', payment: '' }
  const ids = (filter: Partial<purchase_filter>, today = '2026-03-10') =>
    filterPurchaseRows(rows, { ...none, ...filter }, today).map((r) => r.purchase.id)

  it.each([
    ['nothing chosen', {}, [11, 12, 13, 14]],
    ['supplier 1 by id; others never by a label holding "1"', { supplierId: '1' }, [11, 13]],
    ['supplier 2 from the embedded supplier', { supplierId: '2' }, [12]],
    ['payment Partial', { payment: 'Partial' }, [13]],
    ['payment unpaid, case ignored', { payment: 'unpaid' }, [12, 14]],
    ['search in the reference', { search: '  po-b ' }, [12]],
    ['search in the supplier label', { search: 'wholesaler' }, [13]],
    ['search in the id', { search: '14' }, [14]],
    ['today', { date: 'today' }, [11]],
    ['this week, Monday 9 to Sunday 15 March', { date: 'week' }, [11, 12]],
    ['this month', { date: 'month' }, [11, 12, 14]],
    ['filters together', { date: 'month', payment: 'Unpaid', search: 'pelaro' }, [12]],
  ] as [string, Partial<purchase_filter>, number[]][])('%s', (_, filter, expected) => {
    expect(ids(filter)).toEqual(expected)
  })

  it('starts the week on Monday, also when today is Sunday', () => {
    expect(weekRange('2026-03-15')).toEqual({ from: '2026-03-09', to: '2026-03-15' })
    expect(weekRange('2026-03-09')).toEqual({ from: '2026-03-09', to: '2026-03-15' })
  })
})

describe('the reference a row shows and the search finds', () => {
  it.each([
    ['a purchase of the purchase page', { po_number: 'PO-2026-991', invoice_number: null }, 'PO-2026-991'],
    ['an invoice of the supplier hub, as the server keeps it', { po_number: null, invoice_number: 'INV-600123' }, 'INV-600123'],
    ['an invoice of the hub, with no PO number key at all', { invoice_number: 'INV-600123' }, 'INV-600123'],
    ['a purchase carrying both', { po_number: 'PO-7', invoice_number: 'INV-7' }, 'PO-7'],
    ['an empty PO number', { po_number: '', invoice_number: 'INV-8' }, 'INV-8'],
    ['a number the server sent as a number', { po_number: 991 as unknown as string }, '991'],
    ['neither', {}, ''],
  ] as [string, Partial<purchase>, string][])('%s: %j', (_case, fields, reference) => {
    const [row] = purchaseRows([p(fields)])
    expect([purchaseReference(p(fields)), row.reference]).toEqual([reference, reference])
  })

  it('finds a hub invoice by its number', () => {
    const rows = purchaseRows([p({ id: 21, po_number: 'PO-21' }), p({ id: 22, po_number: null, invoice_number: 'INV-600123' })])
    const found = filterPurchaseRows(rows, { search: 'inv-6001', date: 'all', supplierId: '', payment: '' })
    expect(found.map((r) => r.purchase.id)).toEqual([22])
  })
})

describe('table date', () => {
  it.each([
    [{ date: '2026-03-05' }, '5 Mar 2026'],
    [{ date: null }, 'N/A'],
    [{ created_at: '2026-03-05T10:00:00Z' }, 'N/A'],
  ] as [Partial<purchase>, string][])('%o reads %s', (fields, text) => {
    expect(purchaseDateText(p(fields))).toBe(text)
  })
})

describe('row texts', () => {
  it('are those of the purchase the row was made from, also after the list is read again with other figures', () => {
    const first = { id: 7, total: 1234.5, paid_amount: 1000, date: '2026-03-05' }
    const [row] = purchaseRows([p(first)])
    expect(purchaseRowTexts(row)).toEqual({ total: '1,234.50', paid: '1,000.00', due: '234.50', date: '5 Mar 2026' })
    // The same purchase, as a reload after a payment brings it: its row shows the new figures.
    const [again] = purchaseRows([p({ ...first, paid_amount: 1234.5, date: '2026-03-06' })])
    expect(purchaseRowTexts(again)).toEqual({ total: '1,234.50', paid: '1,234.50', due: '0.00', date: '6 Mar 2026' })
  })
})
