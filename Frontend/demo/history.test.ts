// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { demoBasketPatterns, generateDemoHistory, saleHour } from './history'
import { seedCustomers, seedSuppliers } from './seed/people'
import { seedProducts } from './seed/catalogue'
import { at } from './sandbox.testkit'
import { localDateText } from './localTime'
import type { sale } from './records'

const local = (iso: string) => {
  const d = new Date(iso)
  return `${localDateText(d)} ${d.toTimeString().slice(0, 5)}`
}
const onDay = (sales: sale[], date: string) => sales.filter((s) => localDateText(new Date(s.created_at)) === date)
const counterOf = (s: sale) => Number(s.id.slice('demo_sale_'.length))
const firstOfDay = new WeakMap<sale[], Map<string, number>>()
/** The sale's place i among the sales of its day, in the order they were generated. */
function placeInDay(sales: sale[], s: sale): number {
  let firsts = firstOfDay.get(sales)
  if (!firsts) {
    firsts = new Map()
    for (const x of sales) firsts.set(x.date, Math.min(firsts.get(x.date) ?? Infinity, counterOf(x)))
    firstOfDay.set(sales, firsts)
  }
  return counterOf(s) - firsts.get(s.date)!
}

describe('generated history', () => {
  // Sunday 15 November 2026, 12:30 in Karachi.
  const sunday = at(2026, 11, 15, 12, 30)
  const single = generateDemoHistory('single', sunday)
  const multi = generateDemoHistory('multi', sunday)

  it('covers May to November and starts on Friday 1 May at 09:07 with sale 1000 and invoice 1001', () => {
    const oldest = single.sales[single.sales.length - 1]
    expect(local(oldest.created_at)).toBe('2026-05-01 09:07')
    expect(new Date(oldest.created_at).getDay()).toBe(5)
    expect(oldest).toMatchObject({ id: 'demo_sale_1000', invoice_number: 'INV-202605-1001', date: '2026-05-01', branch_id: 1 })
    const months = new Set(single.sales.map((s) => s.date.slice(0, 7)))
    expect([...months].sort()).toEqual(['2026-05', '2026-06', '2026-07', '2026-08', '2026-09', '2026-10', '2026-11'])
    expect(single).toMatchObject({ anchor_year: 2026, anchor_month: 10, is_7_month_dataset: true, drawer_cash: 18500 })
  })

  it('of today holds only the sales whose hour has come', () => {
    expect(onDay(single.sales, '2026-11-15').map((s) => local(s.created_at).slice(11))).toEqual(['11:19', '11:02', '09:45'])
    expect(single.sales.some((s) => s.date > '2026-11-15')).toBe(false)
  })

  it('sells 7 times on a weekday and 9 times on a Friday, Saturday or Sunday (12 and 16 in the multi-branch demo)', () => {
    const perDay = (sales: sale[], date: string) => onDay(sales, date).length
    // 9 to 13 November: Monday to Friday; 14 Saturday.
    expect(['2026-11-09', '2026-11-12', '2026-11-13', '2026-11-14'].map((d) => perDay(single.sales, d))).toEqual([7, 7, 9, 9])
    expect(['2026-11-09', '2026-11-12', '2026-11-13', '2026-11-14'].map((d) => perDay(multi.sales, d))).toEqual([12, 12, 16, 16])
    const hours = onDay(single.sales, '2026-11-12').sort((a, b) => counterOf(a) - counterOf(b)).map((s) => local(s.created_at).slice(11))
    expect(hours).toEqual(['09:24', '11:41', '12:58', '15:15', '15:32', '18:49', '19:06'])
  })

  it.each([
    [7, [9, 11, 12, 15, 15, 18, 19]],
    [9, [9, 11, 11, 14, 14, 16, 17, 19, 19]],
    [12, [9, 11, 11, 13, 13, 15, 15, 17, 17, 19, 19, 21]],
    [16, [9, 10, 10, 12, 12, 13, 13, 15, 15, 16, 16, 18, 18, 19, 19, 21]],
  ])('spreads %i sales a day over the hours %j', (n, hours) => {
    expect(Array.from({ length: n }, (_, i) => saleHour(i, n))).toEqual(hours)
  })

  it('numbers sales, invoices and records without gaps, newest first', () => {
    const ids = single.sales.map(counterOf).sort((a, b) => a - b)
    expect(ids).toEqual(ids.map((_, i) => 1000 + i))
    for (const s of single.sales) expect(s.invoice_number).toBe(`INV-${s.date.slice(0, 4)}${s.date.slice(5, 7)}-${String(Number(s.id.slice(10)) + 1).slice(-4)}`)
    const times = single.sales.map((s) => s.created_at)
    expect([...times].sort().reverse()).toEqual(times)
    expect(Object.keys(single.sales[0])).toEqual([
      'id', 'invoice_number', 'branch_id', 'customer_id', 'customer_name', 'date', 'created_at', 'total_amount', 'total',
      'cogs', 'paid_amount', 'due_amount', 'payment_method', 'status', 'items',
    ])
  })

  it('fills each sale from its basket at seed prices, doubled in the multi-branch demo', () => {
    const totals = [[1320, 1150], [1390, 1140], [1580, 1350], [1510, 1230], [7470, 6400], [660, 555], [1030, 870]]
    for (const [list, factor] of [[single.sales, 1], [multi.sales, 2]] as const) {
      for (const s of list.slice(0, 200)) {
        const d = new Date(s.created_at).getDate()
        const i = placeInDay(list, s)
        const basket = (3 * d + i) % 7
        expect(s.items.map((l) => [l.product_id, l.quantity])).toEqual(demoBasketPatterns[basket].map(([p, q]) => [p, q * factor]))
        expect([s.total, s.total_amount, s.cogs]).toEqual([totals[basket][0] * factor, totals[basket][0] * factor, totals[basket][1] * factor])
        const line = s.items[0]
        const p = seedProducts.find((x) => x.id === line.product_id)!
        expect(line).toEqual({
          product_id: p.id, product_name: p.name, sku: p.sku, quantity: line.quantity, unit_price: p.selling_price,
          cost_price: p.cost_price, subtotal: p.selling_price * line.quantity, cogs: p.cost_price * line.quantity,
        })
      }
    }
  })

  it('puts one sale in ten on card and two in ten on khata, by the counter and the day', () => {
    for (const s of single.sales) {
      const counter = Number(s.id.slice(10))
      const d = new Date(s.created_at).getDate()
      const c = (counter + 2 * d) % 10
      const i = placeInDay(single.sales, s)
      if (c === 7 || c === 8) {
        const buyer = seedCustomers[(counter + i) % 4]
        expect(s).toMatchObject({ payment_method: 'khata', customer_id: buyer.id, customer_name: buyer.name, paid_amount: 0, due_amount: s.total })
      } else {
        expect(s).toMatchObject({ payment_method: c === 9 ? 'card' : 'cash', customer_id: null, customer_name: 'Walk-in Customer', paid_amount: s.total, due_amount: 0 })
      }
    }
    expect(new Set(single.sales.map((s) => s.payment_method))).toEqual(new Set(['cash', 'card', 'khata']))
  })

  it('spreads the multi-branch sales over three branches by the counter and the day', () => {
    const first = multi.sales[multi.sales.length - 1]
    expect(first.branch_id).toBe(1) // (1000 + 1) mod 10 = 1
    for (const s of multi.sales) {
      const r = (Number(s.id.slice(10)) + new Date(s.created_at).getDate()) % 10
      expect(s.branch_id).toBe(r < 5 ? 1 : r < 8 ? 2 : 3)
    }
    expect(multi.drawer_cash).toBe(35000)
    expect(multi.products.map((p) => p.stock)).toEqual(seedProducts.map((p) => p.stock * 3))
    expect(multi.branch_inventories).toHaveLength(132)
  })

  it('books the monthly expenses, with the electricity surcharge of the month', () => {
    const may = single.expenses.filter((e) => e.date.startsWith('2026-05'))
    expect(may.map((e) => [e.date, e.category, e.amount]).reverse()).toEqual([
      ['2026-05-02', 'Shop Rent', 18000],
      ['2026-05-05', 'Staff Salaries', 20000],
      ['2026-05-12', 'Electricity / ELVORA', 9300],
      ['2026-05-18', 'Packaging & Bags', 2500],
      ['2026-05-24', 'Shop Maintenance', 1800],
    ])
    expect(may.every((e) => local(e.created_at).endsWith('11:00') && e.branch_id === 1 && e.payment_method === 'cash')).toBe(true)
    const electricity = (month: string) =>
      multi.expenses.filter((e) => e.date.startsWith(month) && e.category.startsWith('Electricity')).map((e) => [e.branch_id, e.amount, e.description])
    expect(electricity('2026-06')).toEqual([
      [1, 17600, 'Lumivar Commercial Electricity Bill (Velmora)'],
      [2, 12600, 'Lumivar Commercial Electricity Bill (Tarsel)'],
      [3, 9500, 'Lumivar Commercial Electricity Bill (Quennet)'],
    ])
    expect(electricity('2026-07').map((row) => row[1])).toEqual([16000, 11000, 9500])
    // November runs to the 15th: rent, salaries and electricity only.
    expect(single.expenses.filter((e) => e.date.startsWith('2026-11')).map((e) => e.category)).toEqual(['Electricity / ELVORA', 'Staff Salaries', 'Shop Rent'])
  })

  it('books instalments and supplier payments on fixed days, only up to today', () => {
    const november = <T extends { date: string }>(list: T[]) => list.filter((p) => p.date.startsWith('2026-11'))
    expect(november(single.customer_payments).map((p) => [p.date, p.customer_id, p.amount])).toEqual([
      ['2026-11-08', 1, 1500],
      ['2026-11-15', 2, 2000],
    ])
    expect(november(multi.supplier_payments).map((p) => [p.date, p.supplier_id, p.amount])).toEqual([['2026-11-07', 1, 35000]])
    expect(single.customer_payments[0]).toMatchObject({ id: 'demo_cust_pay_300', date: '2026-05-08', notes: 'Khata installment payment received' })
    expect(local(single.customer_payments[0].created_at)).toBe('2026-05-08 16:30')
    expect(single.supplier_payments[0]).toMatchObject({ id: 'demo_supp_pay_200', supplier_name: seedSuppliers[0].name, amount: 12000 })
    expect(single.expenses[single.expenses.length - 1].id).toBe('demo_exp_500')
  })

  it('leaves balances at the seed values', () => {
    expect(single.customers).toEqual(seedCustomers)
    expect(single.suppliers).toEqual(seedSuppliers)
  })

  it('gives the same records for the same mode, date and hour', () => {
    expect(generateDemoHistory('single', at(2026, 11, 15, 12, 59))).toEqual(single)
  })
})

describe('first hours of a day', () => {
  it('at 08:30 on the 1st holds nothing of that day or month', () => {
    const h = generateDemoHistory('single', at(2026, 12, 1, 8, 30))
    const december = (list: { date: string }[]) => list.filter((r) => r.date.startsWith('2026-12'))
    expect([h.sales, h.expenses, h.customer_payments, h.supplier_payments].map((l) => december(l).length)).toEqual([0, 0, 0, 0])
    expect(h.sales[0].date).toBe('2026-11-30')
  })

  it('at 09:10 on a Friday holds the first sale of the day, even when its minute lies after 09:10', () => {
    const friday = at(2026, 11, 20, 9, 10)
    const sales = onDay(generateDemoHistory('single', friday).sales, '2026-11-20')
    expect(sales.map((s) => local(s.created_at))).toEqual(['2026-11-20 09:20'])
    expect(onDay(generateDemoHistory('single', at(2026, 11, 20, 11)).sales, '2026-11-20')).toHaveLength(3)
  })

  it('on a weekday holds the third sale (12:00) only from noon', () => {
    const before = onDay(generateDemoHistory('single', at(2026, 11, 18, 11, 59)).sales, '2026-11-18')
    const after = onDay(generateDemoHistory('single', at(2026, 11, 18, 12, 0)).sales, '2026-11-18')
    expect([before.length, after.length]).toEqual([2, 3])
  })

  it('doubles the first multi-branch sale of a generation and puts it on the branch of (1000 + day) mod 10', () => {
    const h = generateDemoHistory('multi', at(2026, 11, 18, 12, 0))
    const first = h.sales[h.sales.length - 1]
    expect(first.date).toBe('2026-05-01')
    expect(first.items.map((l) => l.quantity)).toEqual(demoBasketPatterns[3].map(([, q]) => q * 2))
  })
})
