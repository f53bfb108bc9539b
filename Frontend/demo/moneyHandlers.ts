import type { branch, expense, expense_category, product, record_id, register_session, sale, sale_item, supplier, supplier_payment } from './records'
import type { SandboxContext } from './sandboxContext'
import { addFirst, bodyFields, stampId } from './sandboxContext'
import { DemoRequestError } from './requestError'
import { applyPaymentToPurchase, purchasesBySupplier, restorePurchasePayment, type supplier_purchases } from './purchaseHandlers'
import { findStockRow, setRowQuantity } from './branchStock'
import { setCustomerBalance } from './customerHandlers'
import { branchOfRegisterSession, drawerCash, moveDrawerCash, registerSessionAt, setDrawerCash, setRegisterSessionAt } from './drawers'
import { requestBranchId } from './branchScope'
import { expenseReference } from './references'
import { formatLocalDate, localDateText, pad2, utcDateText } from './localTime'
import { inRange, resolvePeriodRange } from './periods'
import { firstGiven, isGiven, nonZeroOr, numberOr, sameId, textOr } from './values'
import { roundMoney } from '@/common/money'
import { findVariationOf, valuesOf } from '@/common/variationMatch'
import { isDayText } from '@/common/localDay'
import type { financial_account as financial_account_wire } from '@/retail/registerRecords'
import type { variation } from '@/retail/types'
import type { holding } from '@/session/keptRecord'

/**
 * The money side of the demo business: counter sales, the cash-register
 * session, expenses, the fixed expense categories and accounts, and payments
 * to suppliers. Together with customer payments they move the drawer cash.
 */

export interface financial_account extends holding<financial_account_wire, 'balance' | 'is_default'> {
  id: number
}

export interface list_query {
  branch_id?: unknown
  preset?: unknown
  from?: unknown
  to?: unknown
  [name: string]: unknown
}

const EXPENSE_CATEGORIES = ['Shop Rent', 'Staff Salaries', 'Electricity / ELVORA', 'Packaging & Bags', 'Shop Maintenance', 'General Expense']

/** Keeps the records of the query's branch and period (`preset` "all" keeps every period). */
function filterByQuery<T extends { branch_id?: unknown; created_at?: unknown; date?: unknown }>(records: T[], query: list_query, now: Date): T[] {
  let out = records
  const branchId = query.branch_id
  if (isGiven(branchId) && branchId !== '' && branchId !== 'all') out = out.filter((r) => Number(r.branch_id) === Number(branchId))
  const preset = query.preset
  if (isGiven(preset) && preset !== '' && preset !== 'all') {
    const text = (value: unknown) => (isGiven(value) && value !== '' ? String(value) : undefined)
    const range = resolvePeriodRange(String(preset), text(query.from), text(query.to), now)
    out = out.filter(inRange(range.startDate, range.endDate))
  }
  return out
}

export function getSales(ctx: SandboxContext, query: list_query): sale[] {
  return filterByQuery(ctx.state.sales, query, ctx.now)
}

interface tender_leg {
  payment_method?: unknown
  amount?: unknown
}

/**
 * Takes the units of a sale line off the variation it names (by its SKU when
 * no other variation of the product has it, else by its values), as a server
 * that reads the line's variation does; answers that variation, or undefined
 * for a line of the product itself.
 */
function lowerVariationStock(p: product, line: Record<string, unknown>, quantity: number): variation | undefined {
  const sold = findVariationOf<variation>(p.variations, { sku: line.variation_sku, attributes: line.variation_attributes })
  if (!sold || !Array.isArray(p.variations)) return sold
  const left = isGiven(sold.stock) ? roundMoney(Math.max(0, numberOr(sold.stock, 0) - quantity), 3) : sold.stock
  // A new list: the seed's records are frozen, and the reply must not share the document's.
  p.variations = p.variations.map((v) => (v === sold ? { ...v, stock: left } : v))
  return sold
}

export function recordSale(ctx: SandboxContext, body: unknown): sale {
  const f = bodyFields(body)
  const state = ctx.state
  const branchId = requestBranchId(ctx, f.branch_id)
  const items: sale_item[] = []
  let dropped = false
  let subtotal = 0
  let cogs = 0
  for (const line of Array.isArray(f.items) ? (f.items as Record<string, unknown>[]) : []) {
    const p = state.products.find((candidate) => Number(candidate.id) === Number(line?.product_id))
    if (!p) {
      dropped = true
      continue
    }
    const quantity = nonZeroOr(line.quantity, 1)
    const unitPrice = nonZeroOr(line.unit_price, numberOr(p.selling_price, 0))
    const cost = numberOr(p.cost_price, 0)
    const lineSubtotal = roundMoney(unitPrice * quantity, 2)
    const lineCost = roundMoney(cost * quantity, 2)
    p.stock = roundMoney(Math.max(0, numberOr(p.stock, 0) - quantity), 3)
    const size = lowerVariationStock(p, line, quantity)
    if (ctx.mode === 'multi') {
      const row = findStockRow(state.branch_inventories, p.id, branchId)
      if (row) setRowQuantity(row, row.quantity_on_hand - quantity, cost)
    }
    subtotal += lineSubtotal
    cogs += lineCost
    items.push({
      product_id: p.id,
      product_name: p.name,
      sku: textOr(size?.sku, '') || p.sku,
      barcode: p.barcode,
      quantity,
      unit: p.unit,
      unit_price: unitPrice,
      cost_price: cost,
      subtotal: lineSubtotal,
      cogs: lineCost,
      returned_quantity: 0,
      ...(size ? { variation_sku: textOr(size.sku, ''), variation_attributes: valuesOf(size.attributes) } : {}),
    })
  }
  subtotal = roundMoney(subtotal, 2)
  cogs = roundMoney(cogs, 2)

  // The bill's discount and tax come from the counter; the body's total stands unless lines were dropped.
  const discount = Math.max(0, numberOr(f.discount, 0))
  const tax = Math.max(0, numberOr(f.tax, 0))
  const bodyTotal = numberOr(f.total, NaN)
  const total = !dropped && bodyTotal >= 0 ? bodyTotal : Math.max(0, roundMoney(subtotal - discount + tax, 2))

  const method = textOr(f.payment_method, 'cash').toLowerCase()
  const paid = isGiven(f.paid_amount) ? numberOr(f.paid_amount, 0) : method === 'khata' ? 0 : total
  const due = Math.max(0, roundMoney(total - paid, 2))

  const buyer = isGiven(f.customer_id) ? state.customers.find((c) => Number(c.id) === Number(f.customer_id)) : undefined
  const customerName = buyer ? buyer.name : textOr(f.customer_name, 'Walk-in Customer')
  if (buyer && due > 0) setCustomerBalance(buyer, roundMoney(numberOr(buyer.current_balance, 0) + due, 2))

  // The cash goes into the drawer of the branch that sold.
  if (method === 'cash') {
    moveDrawerCash(state, branchId, paid)
  } else if (method === 'split' && Array.isArray(f.payments)) {
    const cashLeg = (f.payments as tender_leg[]).find((leg) => String(leg?.payment_method ?? '').toLowerCase() === 'cash')
    const cash = numberOr(cashLeg?.amount, 0)
    if (cash > 0) moveDrawerCash(state, branchId, cash)
  }

  // Id and invoice number come from the moment; the moment moves on until neither is taken. The first
  // moment is almost always free, so each candidate is looked up in one pass rather than indexing all sales.
  const month = `${ctx.now.getFullYear()}${pad2(ctx.now.getMonth() + 1)}`
  const taken = (id: string, invoice: string) => state.sales.some((s) => String(s.id) === id || String(s.invoice_number) === invoice)
  let ms = ctx.now.getTime()
  while (taken(`demo_sale_${ms}`, `INV-DEMO-${month}-${String(ms).slice(-4)}`)) ms++

  const record: sale = {
    id: `demo_sale_${ms}`,
    invoice_number: `INV-DEMO-${month}-${String(ms).slice(-4)}`,
    branch_id: branchId,
    customer_id: isGiven(f.customer_id) ? (f.customer_id as sale['customer_id']) : null,
    customer_name: customerName,
    customer: isGiven(f.customer_id) ? { id: f.customer_id as record_id, name: customerName } : null,
    date: utcDateText(ctx.now),
    created_at: ctx.now.toISOString(),
    subtotal,
    discount,
    tax,
    total_amount: total,
    total,
    cogs,
    paid_amount: paid,
    due_amount: due,
    payment_method: textOr(f.payment_method, 'Cash'),
    ...(Array.isArray(f.payments) ? { payments: f.payments } : {}),
    status: 'completed',
    items,
  }
  return addFirst(ctx, state.sales, record)
}

function todaysFixedExpenses(ctx: SandboxContext): expense[] {
  const date = localDateText(ctx.now)
  const created_at = ctx.now.toISOString()
  const fixed = (id: string, category: string, description: string, amount: number): expense => ({
    id,
    branch_id: 1,
    category,
    description,
    amount,
    date,
    payment_method: 'Cash',
    method: 'Cash',
    created_at,
  })
  return [
    fixed('demo_exp_today_1', 'Shop Maintenance', 'Store Cleaning Supplies & Sanitation', 1450),
    fixed('demo_exp_today_2', 'General Expense', 'Customer & Staff Daily Tea / Refreshment Expense', 850),
  ]
}

/**
 * An expense as the server answers it: the sandbox keeps `payment_method`
 * and `branch_id`, the expense screens read `method`, the branch's name and
 * the reference.
 */
function expenseAnswer(record: expense, branches: readonly branch[]): expense {
  const method = textOr(record.method, '') || textOr(record.payment_method, 'cash')
  const branchName = textOr(record.branch, '') || branches.find((b) => Number(b.id) === Number(record.branch_id))?.name
  return {
    ...record,
    method: method.charAt(0).toUpperCase() + method.slice(1),
    ...(branchName ? { branch: branchName } : {}),
    reference: expenseReference(record),
  }
}

/** The document's expenses, newest first, with the two fixed ones in front while none is dated today (the shop's local day). */
export function getExpenses(ctx: SandboxContext, query: list_query): expense[] {
  const today = localDateText(ctx.now)
  const stored = ctx.state.expenses
  const hasToday = stored.some((e) => (typeof e.date === 'string' && e.date ? e.date : formatLocalDate(e.created_at)).startsWith(today))
  const listed = filterByQuery(hasToday ? stored : [...todaysFixedExpenses(ctx), ...stored], query, ctx.now)
  return listed.map((e) => expenseAnswer(e, ctx.state.branches))
}

/** The branch the body names: its `branch_id`, else the id of the branch of that name, else 1. */
function expenseBranchId(ctx: SandboxContext, f: Record<string, unknown>): number {
  if (isGiven(f.branch_id) && f.branch_id !== '') return numberOr(f.branch_id, 1)
  const named = typeof f.branch === 'string' ? ctx.state.branches.find((b) => b.name === f.branch) : undefined
  return named ? Number(named.id) : 1
}

/**
 * The calendar day a body gives an expense: its `date` when it names one,
 * null when it gives none. A date that names no calendar day is refused, as
 * a server refuses it, before anything is changed.
 */
function expenseDay(f: Record<string, unknown>): string | null {
  if (!isGiven(f.date) || f.date === '') return null
  if (isDayText(f.date)) return f.date
  const message = `The date "${String(f.date)}" is not a calendar day: write it as YYYY-MM-DD.`
  throw new DemoRequestError(422, message, undefined, { date: [message] })
}

/** A moment on the given calendar day at the time of day of `clock`: what an expense of that day is counted in. */
function momentOnDay(day: string, clock: Date): string {
  const [year, month, date] = day.split('-').map(Number)
  return new Date(year, month - 1, date, clock.getHours(), clock.getMinutes(), clock.getSeconds(), clock.getMilliseconds()).toISOString()
}

export function recordExpense(ctx: SandboxContext, body: unknown): expense {
  const f = bodyFields(body)
  const state = ctx.state
  // The form's day, else today; the periods of the dashboard and the reports count it on that day.
  const date = expenseDay(f) ?? localDateText(ctx.now)
  const amount = numberOr(f.amount, 0)
  // The expense form sends `method` ("Cash"); other callers send `payment_method`.
  const method = firstGiven(f.payment_method, f.method)
  const branchId = expenseBranchId(ctx, f)
  if (String(method ?? '').toLowerCase() === 'cash') moveDrawerCash(state, branchId, -amount, true)
  const record: expense = {
    id: stampId(ctx.now, state.expenses.map((e) => e.id), (ms) => `demo_exp_${ms}`),
    branch_id: branchId,
    amount,
    category: textOr(f.category, 'General Expense'),
    description: textOr(f.description, ''),
    date,
    payment_method: textOr(method, 'cash'),
    created_at: momentOnDay(date, ctx.now),
  }
  // What the form showed or the user typed is the expense's reference; the notes stay with it.
  const reference = textOr(f.reference, '').trim()
  if (reference) record.reference = reference
  if (textOr(f.notes, '') !== '') record.notes = String(f.notes)
  return expenseAnswer(addFirst(ctx, state.expenses, record), state.branches)
}

export function getExpenseCategories(ctx: SandboxContext): expense_category[] {
  return ctx.state.expense_categories ?? EXPENSE_CATEGORIES.map((name, i) => ({ id: i + 1, name }))
}

const NAME_REQUIRED = { name: ['The name field is required.'] }
const NAME_TAKEN = { name: ['The name has already been taken.'] }

export function addExpenseCategory(ctx: SandboxContext, body: unknown): expense_category {
  const name = textOr(bodyFields(body).name, '').trim()
  if (!name) throw new DemoRequestError(422, NAME_REQUIRED.name[0], undefined, NAME_REQUIRED)
  const list = getExpenseCategories(ctx)
  if (list.some((c) => c.name.toLowerCase() === name.toLowerCase())) throw new DemoRequestError(422, NAME_TAKEN.name[0], undefined, NAME_TAKEN)
  const record = { id: list.reduce((max, c) => Math.max(max, c.id), 0) + 1, name }
  ctx.state.expense_categories = [...list, record]
  ctx.save()
  return record
}

/** Deletes a category no expense uses; one in use is refused, as the server refuses it. */
export function deleteExpenseCategory(ctx: SandboxContext, id: string): void {
  const list = getExpenseCategories(ctx)
  const match = list.find((c) => sameId(c.id, id))
  if (!match) throw new DemoRequestError(404, 'Expense category not found.')
  const uses = ctx.state.expenses.filter((e) => e.category === match.name).length
  if (uses > 0) throw new DemoRequestError(422, `The category "${match.name}" is used by ${uses} expense(s) and cannot be deleted.`)
  ctx.state.expense_categories = list.filter((c) => c !== match)
  ctx.save()
}

const cashPart = (e: expense) => (String(e.payment_method ?? '').toLowerCase() === 'cash' ? numberOr(e.amount, 0) : 0)

function findExpense(ctx: SandboxContext, id: string): expense {
  const found = ctx.state.expenses.find((e) => sameId(e.id, id))
  if (!found) throw new DemoRequestError(404, 'Expense not found.')
  return found
}

/** Changes the fields the expense form edits; the drawer gives back the old cash amount and takes the new one. */
export function updateExpense(ctx: SandboxContext, id: string, body: unknown): expense {
  const f = bodyFields(body)
  const stored = findExpense(ctx, id)
  if (f.amount !== undefined && !(numberOr(f.amount, 0) > 0)) {
    const errors = { amount: ['The amount must be greater than 0.'] }
    throw new DemoRequestError(422, errors.amount[0], undefined, errors)
  }
  const day = expenseDay(f)
  // Records of the history are frozen: the edited expense is a copy that takes the stored one's place.
  const record: expense = { ...stored }
  ctx.state.expenses[ctx.state.expenses.indexOf(stored)] = record
  const before = cashPart(record)
  if (f.description !== undefined) record.description = textOr(f.description, '')
  if (f.amount !== undefined) record.amount = numberOr(f.amount, 0)
  if (f.category !== undefined) record.category = textOr(f.category, record.category)
  if (day !== null && day !== record.date) {
    // Moved to another day: counted in that day's period, at the time of day it was recorded.
    record.date = day
    const recorded = new Date(record.created_at)
    record.created_at = momentOnDay(day, Number.isNaN(recorded.getTime()) ? ctx.now : recorded)
  }
  const method = firstGiven(f.payment_method, f.method)
  if (method !== undefined) record.payment_method = String(method)
  if (f.branch_id !== undefined || f.branch !== undefined) record.branch_id = expenseBranchId(ctx, f)
  for (const key of ['reference', 'notes'] as const) if (f[key] !== undefined) record[key] = textOr(f[key], '')
  delete record.method
  // The old cash goes back to the drawer it came from; the new is taken from the (perhaps other) branch's drawer.
  moveDrawerCash(ctx.state, stored.branch_id, before)
  moveDrawerCash(ctx.state, record.branch_id, -cashPart(record), true)
  ctx.save()
  return expenseAnswer(record, ctx.state.branches)
}

/** Removes the expense; cash it took goes back to the drawer. */
export function deleteExpense(ctx: SandboxContext, id: string): void {
  const record = findExpense(ctx, id)
  moveDrawerCash(ctx.state, record.branch_id, cashPart(record))
  ctx.state.expenses = ctx.state.expenses.filter((e) => e !== record)
  ctx.save()
}

/** The accounts money is paid from; the cash account is the drawer of the request's branch, the one its cash moves. */
export function getFinancialAccounts(ctx: SandboxContext): financial_account[] {
  return [
    { id: 1, name: 'Main Cash Drawer', type: 'cash', balance: drawerCash(ctx.state, requestBranchId(ctx)), is_default: true },
    { id: 2, name: 'Sorvani Bank Retail Acc', type: 'bank', balance: 145000, is_default: false },
  ]
}

/** The register session open at the request's branch (the query's `branch_id`, else its active branch). */
export function getCurrentSession(ctx: SandboxContext, branchQuery?: unknown): register_session | null {
  return registerSessionAt(ctx.state, requestBranchId(ctx, branchQuery))
}

/** Opens the register of the request's branch: its drawer is counted at the float. */
export function openRegisterSession(ctx: SandboxContext, openingFloat: unknown, notes: unknown, bodyBranch?: unknown): register_session {
  const float = numberOr(openingFloat, 0)
  const branchId = requestBranchId(ctx, bodyBranch)
  const session: register_session = {
    id: `demo_session_${ctx.now.getTime()}`,
    status: 'open',
    opening_float: float,
    notes: textOr(notes, ''),
    opened_at: ctx.now.toISOString(),
    branch_id: branchId,
  }
  setDrawerCash(ctx.state, branchId, float)
  setRegisterSessionAt(ctx.state, branchId, session)
  ctx.save()
  return session
}

/**
 * Closes the register whose session the body names, else the request's
 * branch's; the cash expected is what that branch's drawer holds.
 */
export function closeRegisterSession(ctx: SandboxContext, countedCash: unknown, notes: unknown, sessionId?: unknown): register_session {
  const branchId = branchOfRegisterSession(ctx.state, sessionId) ?? requestBranchId(ctx)
  const expected = drawerCash(ctx.state, branchId)
  const counted = numberOr(countedCash, 0)
  const closed = {
    ...(registerSessionAt(ctx.state, branchId) ?? {}),
    status: 'closed',
    closing_cash_expected: expected,
    closing_cash_counted: counted,
    discrepancy: roundMoney(counted - expected, 2),
    closed_at: ctx.now.toISOString(),
    notes: textOr(notes, ''),
  } as register_session
  setRegisterSessionAt(ctx.state, branchId, null)
  ctx.save()
  return closed
}

/** A supplier as answered: what was bought from it, and how many times, as its purchase records add up. */
function supplierAnswer(record: supplier, bought: supplier_purchases | undefined): supplier {
  return { ...record, total_purchases: bought?.total ?? 0, purchases_count: bought?.count ?? 0 }
}

function answered(ctx: SandboxContext, record: supplier): supplier {
  return supplierAnswer(record, purchasesBySupplier(ctx.state.purchases).get(String(record.id)))
}

export function getSuppliers(ctx: SandboxContext): supplier[] {
  const bought = purchasesBySupplier(ctx.state.purchases)
  return ctx.state.suppliers.map((s) => supplierAnswer(s, bought.get(String(s.id))))
}

/** A field a supplier cannot be without; a missing or blank one is refused like a server's field error. */
function requiredField(f: Record<string, unknown>, field: 'name' | 'phone'): string {
  const value = f[field]
  const text = typeof value === 'string' || typeof value === 'number' ? String(value).trim() : ''
  if (!text) {
    const message = `The ${field} field is required.`
    throw new DemoRequestError(422, message, undefined, { [field]: [message] })
  }
  return text
}

function supplierNotFound(): DemoRequestError {
  return new DemoRequestError(404, 'Supplier not found.')
}

/** The contact details a body gives (never what is owed). */
function supplierDetails(f: Record<string, unknown>, into: supplier): void {
  for (const key of ['email', 'address', 'contact_person'] as const) if (isGiven(f[key])) into[key] = String(f[key]).trim()
  if (isGiven(f.code) && String(f.code).trim() !== '') into.code = String(f.code).trim()
}

/** A new supplier: the next id, owed its opening balance from the start, nothing bought yet. */
export function addSupplier(ctx: SandboxContext, body: unknown): supplier {
  const f = bodyFields(body)
  const list = ctx.state.suppliers
  const id = Math.max(0, ...list.map((x) => numberOr(x.id, 0))) + 1
  const opening = roundMoney(numberOr(f.opening_balance, 0), 2)
  const record: supplier = {
    id,
    code: `SUP-${String(id).padStart(4, '0')}`,
    name: requiredField(f, 'name'),
    contact_person: '',
    phone: requiredField(f, 'phone'),
    email: '',
    address: '',
    opening_balance: opening,
    current_balance: opening,
    total_purchases: 0,
    is_active: 1,
    status: 'active',
  }
  supplierDetails(f, record)
  list.push(record)
  ctx.save()
  return answered(ctx, record)
}

export function updateSupplier(ctx: SandboxContext, id: string, body: unknown): supplier {
  const f = bodyFields(body)
  const record = ctx.state.suppliers.find((x) => sameId(x.id, id))
  if (!record) throw supplierNotFound()
  if (f.name !== undefined) record.name = requiredField(f, 'name')
  if (f.phone !== undefined) record.phone = requiredField(f, 'phone')
  supplierDetails(f, record)
  ctx.save()
  return answered(ctx, record)
}

/** A supplier with payments on record stays, so that no payment is left without its payee. */
export function deleteSupplier(ctx: SandboxContext, id: string): void {
  const state = ctx.state
  if (!state.suppliers.some((x) => sameId(x.id, id))) throw supplierNotFound()
  if (state.supplier_payments.some((p) => sameId(p.supplier_id, id))) {
    throw new DemoRequestError(422, 'This supplier has payments on record and cannot be deleted.')
  }
  state.suppliers = state.suppliers.filter((x) => !sameId(x.id, id))
  ctx.save()
}

export function getSupplierPayments(ctx: SandboxContext): supplier_payment[] {
  return ctx.state.supplier_payments
}

export function recordSupplierPayment(
  ctx: SandboxContext,
  supplierId: string,
  amountValue: unknown,
  method: unknown,
  purchaseId: unknown = null,
  bodyBranch?: unknown,
): supplier_payment {
  const state = ctx.state
  const amount = numberOr(amountValue, 0)
  const paymentMethod = textOr(method, 'cash')
  const branchId = requestBranchId(ctx, bodyBranch)
  const payee = state.suppliers.find((s) => sameId(s.id, numberOr(supplierId, NaN)))
  const owedBefore = payee ? numberOr(payee.current_balance, 0) : 0
  if (payee) payee.current_balance = roundMoney(Math.max(0, owedBefore - amount), 2)
  // Paid out of the drawer of the branch that pays.
  if (paymentMethod === 'cash') moveDrawerCash(state, branchId, -amount)
  const paysPurchase = isGiven(purchaseId) && purchaseId !== ''
  const appliedToPurchase = paysPurchase ? applyPaymentToPurchase(ctx, purchaseId, supplierId, amount) : 0
  const payment: supplier_payment = {
    id: stampId(ctx.now, state.supplier_payments.map((p) => p.id), (ms) => `demo_supp_pay_${ms}`),
    branch_id: branchId,
    supplier_id: numberOr(supplierId, 0),
    supplier_name: payee ? payee.name : 'Supplier',
    amount,
    payment_method: paymentMethod,
    date: utcDateText(ctx.now),
    created_at: ctx.now.toISOString(),
    notes: 'Wholesale restock payment',
    // What the payment took off the balance (never below 0), so that a reversal puts back exactly that.
    applied_to_balance: payee ? roundMoney(owedBefore - payee.current_balance, 2) : 0,
    ...(paysPurchase ? { purchase_id: purchaseId as supplier_payment['purchase_id'], applied_to_purchase: appliedToPurchase } : {}),
  }
  return addFirst(ctx, state.supplier_payments, payment)
}

/**
 * Undoes a payment once: the supplier owes again what the payment took off
 * the balance, and a cash payment's money goes back into the drawer. The
 * generated history's payments never lowered a balance; undoing one makes
 * its amount owed again.
 */
export function reverseSupplierPayment(ctx: SandboxContext, paymentId: string): supplier_payment {
  const state = ctx.state
  const index = state.supplier_payments.findIndex((p) => sameId(p.id, paymentId))
  if (index < 0) throw new DemoRequestError(404, 'Payment not found.')
  const payment = state.supplier_payments[index]
  if (payment.status === 'reversed') throw new DemoRequestError(422, 'This payment has already been reversed.')
  const amount = numberOr(payment.amount, 0)
  const payee = state.suppliers.find((s) => sameId(s.id, payment.supplier_id))
  if (payee) payee.current_balance = roundMoney(numberOr(payee.current_balance, 0) + numberOr(payment.applied_to_balance, amount), 2)
  // Back into the drawer it was paid from (the main drawer for payments of the generated history).
  if (payment.payment_method === 'cash') moveDrawerCash(state, payment.branch_id, amount)
  restorePurchasePayment(ctx, payment.purchase_id, numberOr(payment.applied_to_purchase, 0))
  // Records of the generated history are shared and frozen: the reversed one is a copy.
  const reversed: supplier_payment = { ...payment, status: 'reversed' }
  state.supplier_payments[index] = reversed
  ctx.save()
  return reversed
}
