import type { branch_inventory, customer, customer_payment, DemoMode, expense, product, sale, sale_item, supplier, supplier_payment } from './records'
import { seedProducts } from './seed/catalogue'
import { seedCustomers, seedSuppliers } from './seed/people'
import { splitBranchInventory } from './branchStock'
import { copyData } from './plainData'
import { dateText, daysInMonth, localIso, pad2 } from './localTime'

/**
 * Seven calendar months of believable trade that end at the present hour:
 * counter sales, monthly expenses, customer instalments and supplier
 * payments. The same mode at the same date and hour always gives the same
 * records, so a generation can be repeated to find what a stored document
 * is missing.
 */

/** The seven baskets the counter sells, as [product id, quantity]; doubled in the multi-branch demo. */
export const demoBasketPatterns: readonly (readonly [number, number])[][] = [
  [[14, 1], [23, 2]],
  [[1, 2], [6, 1], [7, 1]],
  [[31, 2], [19, 2], [22, 1]],
  [[35, 3], [37, 1], [40, 1]],
  [[2, 1], [9, 1], [28, 2], [15, 1], [23, 4], [17, 1]],
  [[17, 1], [23, 1]],
  [[16, 1], [25, 2], [11, 2]],
]

const BRANCH_LABELS = ['Velmora', 'Tarsel', 'Quennet']

interface MonthlyExpense {
  day: number
  category: string
  description: string
  /** branch 1, 2, 3; `e` is the month's electricity surcharge */
  branches: (e: number) => [number, number, number]
  singleAmount: (e: number) => number
}

const MONTHLY_EXPENSES: MonthlyExpense[] = [
  { day: 2, category: 'Shop Rent', description: 'Monthly Retail Outlet Lease', singleAmount: () => 18000, branches: () => [35000, 24000, 20000] },
  { day: 5, category: 'Staff Salaries', description: 'Sales Cashier & Floor Staff Salary', singleAmount: () => 20000, branches: () => [38000, 26000, 22000] },
  { day: 12, category: 'Electricity / ELVORA', description: 'Lumivar Commercial Electricity Bill', singleAmount: (e) => 8500 + e, branches: (e) => [16000 + e, 11000 + e, 9500] },
  { day: 18, category: 'Packaging & Bags', description: 'Custom Grocery Shopper Bags & Cartons', singleAmount: () => 2500, branches: () => [4500, 3000, 2500] },
  { day: 24, category: 'Shop Maintenance', description: 'Pest Control & General Shop Upkeep', singleAmount: () => 1800, branches: () => [3200, 2200, 1800] },
]

/** [day, customer list entry, amount] */
const CUSTOMER_INSTALMENTS: [number, number, number][] = [
  [8, 0, 1500],
  [15, 1, 2000],
  [22, 2, 1200],
  [27, 3, 1000],
]

/** [day, supplier list entry, single amount, multi amount] */
const SUPPLIER_PAYMENTS: [number, number, number, number][] = [
  [7, 0, 12000, 35000],
  [17, 1, 9000, 25000],
  [26, 2, 8000, 20000],
]

export const SALE_COUNTER_START = 1000
export const EXPENSE_COUNTER_START = 500

export interface HistoryRecords {
  sales: sale[]
  expenses: expense[]
  customer_payments: customer_payment[]
  supplier_payments: supplier_payment[]
}

export interface GeneratedHistory extends HistoryRecords {
  products: product[]
  branch_inventories: branch_inventory[]
  customers: customer[]
  suppliers: supplier[]
  drawer_cash: number
  anchor_year: number
  anchor_month: number
  is_7_month_dataset: true
}

/** Which days' records to build; the others only advance the counters. */
export type DayFilter = (year: number, month: number, day: number) => boolean

function isWeekend(year: number, month: number, day: number): boolean {
  const weekday = new Date(year, month, day).getDay()
  return weekday === 5 || weekday === 6 || weekday === 0
}

/** Hour of the i-th of n sales of a day: 9 + floor(12 i / n) + (i mod 2). */
export function saleHour(i: number, n: number): number {
  return 9 + Math.floor((i * 12) / n) + (i % 2)
}

function branchOf(mode: DemoMode, counter: number, day: number): number {
  if (mode === 'single') return 1
  const r = (counter + day) % 10
  return r < 5 ? 1 : r < 8 ? 2 : 3
}

function buildLines(basket: readonly (readonly [number, number])[], products: Map<number, product>, factor: number): sale_item[] {
  const lines: sale_item[] = []
  for (const [productId, quantity] of basket) {
    const p = products.get(productId)
    if (!p) continue
    const qty = quantity * factor
    lines.push({
      product_id: p.id,
      product_name: p.name,
      sku: p.sku,
      quantity: qty,
      unit_price: p.selling_price,
      cost_price: p.cost_price,
      subtotal: p.selling_price * qty,
      cogs: p.cost_price * qty,
    })
  }
  return lines
}

/**
 * The history records of a generation at `now`. With a day filter, only the
 * records of the days it accepts are built; counters run as in a full one.
 */
export function generateHistoryRecords(mode: DemoMode, now: Date, keepDay: DayFilter = () => true): HistoryRecords {
  const Y = now.getFullYear()
  const M = now.getMonth()
  const D = now.getDate()
  const presentHour = now.getHours()
  const factor = mode === 'multi' ? 2 : 1
  const products = new Map(seedProducts.map((p) => [p.id, p]))
  const sales: sale[] = []
  const expenses: expense[] = []
  const customer_payments: customer_payment[] = []
  const supplier_payments: supplier_payment[] = []
  let saleCounter = SALE_COUNTER_START
  let expenseCounter = EXPENSE_COUNTER_START
  let customerPaymentCounter = 300
  let supplierPaymentCounter = 200

  for (let k = -6; k <= 0; k++) {
    const first = new Date(Y, M + k, 1)
    const year = first.getFullYear()
    const month = first.getMonth()
    const lastDay = k === 0 ? Math.min(D, daysInMonth(year, month)) : daysInMonth(year, month)

    for (let d = 1; d <= lastDay; d++) {
      const n = isWeekend(year, month, d) ? (mode === 'single' ? 9 : 16) : mode === 'single' ? 7 : 12
      const build = keepDay(year, month, d)
      for (let i = 0; i < n; i++) {
        const hour = saleHour(i, n)
        if (k === 0 && d === lastDay && hour > presentHour) continue
        const counter = saleCounter++
        if (!build) continue
        const created = new Date(year, month, d, hour, (17 * i + 7 * d) % 60, 0)
        const items = buildLines(demoBasketPatterns[(3 * d + i) % 7], products, factor)
        let total = 0
        let cogs = 0
        for (const line of items) {
          total += line.subtotal
          cogs += line.cogs
        }
        const c = (counter + 2 * d) % 10
        const khata = c === 7 || c === 8
        const buyer = khata ? seedCustomers[(counter + i) % 4] : null
        sales.push({
          id: `demo_sale_${counter}`,
          invoice_number: `INV-${year}${pad2(month + 1)}-${String(saleCounter).slice(-4)}`,
          branch_id: branchOf(mode, counter, d),
          customer_id: buyer ? buyer.id : null,
          customer_name: buyer ? buyer.name : 'Walk-in Customer',
          date: dateText(year, month, d),
          created_at: created.toISOString(),
          total_amount: total,
          total,
          cogs,
          paid_amount: khata ? 0 : total,
          due_amount: khata ? total : 0,
          payment_method: khata ? 'khata' : c === 9 ? 'card' : 'cash',
          status: 'completed',
          items,
        })
      }
    }

    const inMonth = (day: number) => (k < 0 || day <= D) && keepDay(year, month, day)
    const surcharge = (month % 3) * 800
    for (const row of MONTHLY_EXPENSES) {
      const amounts: [number, number][] =
        mode === 'single' ? [[1, row.singleAmount(surcharge)]] : row.branches(surcharge).map((amount, b) => [b + 1, amount])
      for (const [branchId, amount] of amounts) {
        const counter = expenseCounter++
        if (!inMonth(row.day)) continue
        expenses.push({
          id: `demo_exp_${counter}`,
          branch_id: branchId,
          category: row.category,
          description: mode === 'single' ? row.description : `${row.description} (${BRANCH_LABELS[branchId - 1]})`,
          amount,
          date: dateText(year, month, row.day),
          payment_method: 'cash',
          created_at: localIso(year, month, row.day, 11, 0, 0),
        })
      }
    }

    for (const [day, entry, amount] of CUSTOMER_INSTALMENTS) {
      const counter = customerPaymentCounter++
      if (!inMonth(day)) continue
      const payer = seedCustomers[entry]
      customer_payments.push({
        id: `demo_cust_pay_${counter}`,
        customer_id: payer.id,
        customer_name: payer.name,
        amount,
        payment_method: 'cash',
        date: dateText(year, month, day),
        created_at: localIso(year, month, day, 16, 30, 0),
        notes: 'Khata installment payment received',
      })
    }

    for (const [day, entry, single, multi] of SUPPLIER_PAYMENTS) {
      const counter = supplierPaymentCounter++
      if (!inMonth(day)) continue
      const payee = seedSuppliers[entry]
      supplier_payments.push({
        id: `demo_supp_pay_${counter}`,
        supplier_id: payee.id,
        supplier_name: payee.name,
        amount: mode === 'single' ? single : multi,
        payment_method: 'cash',
        date: dateText(year, month, day),
        created_at: localIso(year, month, day, 14, 0, 0),
        notes: 'Wholesale restock payment',
      })
    }
  }

  sortNewestFirst(sales)
  sortNewestFirst(expenses)
  return { sales, expenses, customer_payments, supplier_payments }
}

/** Newest first by `created_at`, else `date` (ISO texts compare as times); ties keep their order. */
export function sortNewestFirst<T extends { created_at?: unknown; date?: unknown }>(records: T[]): T[] {
  const key = (r: T) => String(r.created_at || r.date || '')
  return records.sort((a, b) => {
    const x = key(a)
    const y = key(b)
    return x < y ? 1 : x > y ? -1 : 0
  })
}

export function generateDemoHistory(mode: DemoMode = 'single', now: Date = new Date()): GeneratedHistory {
  const products = copyData(seedProducts as product[])
  if (mode === 'multi') for (const p of products) p.stock *= 3
  return {
    ...generateHistoryRecords(mode, now),
    products,
    branch_inventories: mode === 'multi' ? splitBranchInventory(products) : [],
    customers: copyData(seedCustomers as customer[]),
    suppliers: copyData(seedSuppliers as supplier[]),
    drawer_cash: mode === 'multi' ? 35000 : 18500,
    anchor_year: now.getFullYear(),
    anchor_month: now.getMonth(),
    is_7_month_dataset: true,
  }
}
