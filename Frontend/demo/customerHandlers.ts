import type { customer, customer_payment } from './records'
import type { SandboxContext } from './sandboxContext'
import { addFirst, bodyFields, stampId } from './sandboxContext'
import { formatLocalDate, localDateText } from './localTime'
import { DemoRequestError } from './requestError'
import { paymentReference } from './references'
import { customerTrade, isVoidPayment, NO_TRADE, type customer_trade } from './customerTrade'
import { moveDrawerCash } from './drawers'
import { requestBranchId } from './branchScope'
import { firstGiven, flagValue, isGiven, numberOr, sameId, textOr } from './values'
import { roundMoney } from '@/common/money'
import type { customer_ledger as customer_ledger_wire, ledger_entry as ledger_entry_wire } from '@/retail/customerRecords'
import type { holding } from '@/session/keptRecord'

/**
 * Customers and their credit accounts ("khata"): the list with its balance
 * synonyms filled in, customers added, changed and deleted, payments received
 * and reversed, and the ledger with a running balance.
 */

/** Collected without `running_balance`, which each entry gets once they are all in date order. */
export interface ledger_entry
  extends holding<Partial<ledger_entry_wire>, 'date' | 'created_at' | 'type' | 'reference' | 'debit' | 'credit' | 'status' | 'notes'> {
  id: string
  payment_id?: string
}

/** The account with its entries; no customer when the id names none. */
export interface customer_ledger extends Omit<Extract<customer_ledger_wire, { ledger: unknown }>, 'customer' | 'ledger'> {
  customer: customer | null
  ledger: ledger_entry[]
}

/** A recorded payment remembers how much it took off the balance, so a reversal puts back exactly that. */
interface recorded_payment extends customer_payment {
  applied_to_balance?: number
}

function balanceOf(c: customer): number {
  return numberOr(firstGiven(c.current_balance, c.balance, c.outstanding), 0)
}

export function setCustomerBalance(c: customer, balance: number): void {
  c.current_balance = balance
  c.balance = balance
  c.outstanding = balance
}

function findCustomer(ctx: SandboxContext, id: unknown): customer | undefined {
  return ctx.state.customers.find((c) => sameId(c.id, id))
}

/**
 * The customer as answered: every balance synonym filled in, purchases and
 * payments as the records add them up, and the moment of the last of those
 * records as `last_transaction_at` (none when there is none).
 */
export function normaliseCustomer(c: customer, trade: customer_trade = NO_TRADE): customer {
  const balance = balanceOf(c)
  const creditLimit = numberOr(firstGiven(c.credit_limit, c.creditLimit), 10000)
  const sales = trade.purchases
  const received = trade.paid
  return {
    ...c,
    current_balance: balance,
    balance,
    outstanding: balance,
    credit_limit: creditLimit,
    creditLimit,
    sales,
    total_purchases: sales,
    received,
    total_paid: received,
    status: balance > 0 ? textOr(c.status, 'outstanding') : 'active',
    ...(trade.last_at !== null ? { last_transaction_at: trade.last_at } : {}),
  }
}

export function getCustomers(ctx: SandboxContext): customer[] {
  const trade = customerTrade(ctx.state)
  return ctx.state.customers.map((c) => normaliseCustomer(c, trade.get(String(c.id))))
}

function normalisedWithTrade(ctx: SandboxContext, c: customer): customer {
  return normaliseCustomer(c, customerTrade(ctx.state).get(String(c.id)))
}

const NAME_REQUIRED = { name: ['The name field is required.'] }

function customerNotFound(): DemoRequestError {
  return new DemoRequestError(404, 'Customer not found.')
}

/** The name a body gives, trimmed; a missing or blank name is refused like a server's field error. */
function requiredName(value: unknown): string {
  const name = typeof value === 'string' || typeof value === 'number' ? String(value).trim() : ''
  if (!name) throw new DemoRequestError(422, NAME_REQUIRED.name[0], undefined, NAME_REQUIRED)
  return name
}

/** The fields of a customer body that describe the person and the account's terms (never its balance). */
function detailsOf(f: Record<string, unknown>, into: customer): void {
  for (const key of ['phone', 'email', 'address', 'type'] as const) if (isGiven(f[key])) into[key] = String(f[key])
  if (f.secondary_phone !== undefined) into.secondary_phone = isGiven(f.secondary_phone) && f.secondary_phone !== '' ? String(f.secondary_phone) : null
  const limit = firstGiven(f.credit_limit, f.creditLimit)
  if (isGiven(limit)) into.credit_limit = numberOr(limit, into.credit_limit)
  const active = flagValue(f.is_active)
  if (active !== undefined) into.is_active = active ? 1 : 0
}

/** A new account: the next id, the opening balance owed from the start, no purchases or payments yet. */
export function addCustomer(ctx: SandboxContext, body: unknown): customer {
  const f = bodyFields(body)
  const list = ctx.state.customers
  const opening = roundMoney(numberOr(firstGiven(f.opening_balance, f.balance), 0), 2)
  const record: customer = {
    id: Math.max(0, ...list.map((c) => numberOr(c.id, 0))) + 1,
    name: requiredName(f.name),
    phone: '',
    secondary_phone: null,
    email: '',
    address: '',
    type: 'regular',
    credit_limit: 10000,
    opening_balance: opening,
    current_balance: opening,
    total_purchases: 0,
    received: 0,
    is_active: 1,
    status: 'active',
    created_at: ctx.now.toISOString(),
  }
  detailsOf(f, record)
  setCustomerBalance(record, opening)
  return normaliseCustomer(addFirst(ctx, list, record))
}

/** Changes the person's details and terms; the balance moves only with sales and payments. */
export function updateCustomer(ctx: SandboxContext, id: string, body: unknown): customer {
  const f = bodyFields(body)
  const c = findCustomer(ctx, id)
  if (!c) throw customerNotFound()
  const name = f.name !== undefined ? requiredName(f.name) : c.name
  c.name = name
  detailsOf(f, c)
  ctx.save()
  return normalisedWithTrade(ctx, c)
}

export function deleteCustomer(ctx: SandboxContext, id: string): void {
  const state = ctx.state
  if (!findCustomer(ctx, id)) throw customerNotFound()
  state.customers = state.customers.filter((c) => !sameId(c.id, id))
  ctx.save()
}

export function getCustomerPayments(ctx: SandboxContext): customer_payment[] {
  return ctx.state.customer_payments
}

export function recordCustomerPayment(ctx: SandboxContext, customerId: string, amountValue: unknown, method: unknown, bodyBranch?: unknown): customer_payment {
  const state = ctx.state
  const amount = numberOr(amountValue, 0)
  const paymentMethod = textOr(method, 'cash')
  const branchId = requestBranchId(ctx, bodyBranch)
  const c = findCustomer(ctx, customerId)
  let applied = 0
  if (c) {
    const before = balanceOf(c)
    const after = roundMoney(Math.max(0, before - amount), 2)
    applied = roundMoney(before - after, 2)
    setCustomerBalance(c, after)
    c.received = roundMoney(numberOr(c.received, 0) + amount, 2)
    c.total_paid = roundMoney(numberOr(c.total_paid, 0) + amount, 2)
    if (after === 0) c.status = 'active'
  }
  // Into the drawer of the branch that took it.
  if (paymentMethod.toLowerCase() === 'cash') moveDrawerCash(state, branchId, amount)
  const payments = state.customer_payments
  const payment: recorded_payment = {
    id: stampId(ctx.now, payments.map((p) => p.id), (ms) => `demo_cust_pay_${ms}`),
    branch_id: branchId,
    customer_id: c ? c.id : numberOr(customerId, 0),
    customer_name: c ? c.name : 'Customer',
    amount,
    payment_method: paymentMethod,
    // The shop's calendar day, like the generated history: at 00:30 in Karachi the UTC date is still yesterday.
    date: localDateText(ctx.now),
    created_at: ctx.now.toISOString(),
    notes: `Khata installment payment received (${paymentMethod})`,
    applied_to_balance: applied,
  }
  return addFirst(ctx, payments, payment)
}

/**
 * Voids a payment and puts back on the customer's balance exactly what the
 * payment took off it. A payment already voided is answered as it stands.
 */
export function reverseCustomerPayment(ctx: SandboxContext, paymentId: string, reason: unknown): customer_payment | null {
  const state = ctx.state
  const index = state.customer_payments.findIndex((p) => sameId(p.id, paymentId))
  if (index < 0) return null
  const payment = state.customer_payments[index] as recorded_payment
  if (isVoidPayment(payment)) return payment
  const amount = numberOr(payment.amount, 0)
  const voided: recorded_payment = { ...payment, status: 'voided', reversal_reason: textOr(reason, 'Payment reversed by user') }
  state.customer_payments[index] = voided
  const c = findCustomer(ctx, payment.customer_id)
  if (c) {
    // Payments of the generated history carry no record of it: the seed balances already count them in full.
    const restored = numberOr(payment.applied_to_balance, amount)
    const balance = roundMoney(numberOr(firstGiven(c.current_balance, c.balance), 0) + restored, 2)
    setCustomerBalance(c, balance)
    c.received = roundMoney(Math.max(0, numberOr(c.received, 0) - amount), 2)
    if (balance > 0) c.status = 'outstanding'
  }
  // Out of the drawer that took it (the main drawer for payments of the generated history), never below 0.
  if (String(payment.payment_method).toLowerCase() === 'cash') moveDrawerCash(state, payment.branch_id, -amount, true)
  ctx.save()
  return voided
}

/** The shop's calendar day of a stored time: a time of 00:30 in Karachi is stored as the UTC day before. */
function datePart(value: unknown): string | undefined {
  if (typeof value !== 'string' || value === '') return undefined
  if (/^\d{4}-\d{2}-\d{2}$/.test(value)) return value
  const day = formatLocalDate(value)
  return /^\d{4}-\d{2}-\d{2}$/.test(day) ? day : value.slice(0, 10)
}

/** A record's day: its `date`, else the shop's day of its `created_at` (worked out only then: it costs a time-zone lookup). */
function dayOf(record: { date?: unknown; created_at?: unknown }): string {
  return textOr(record.date, '') || (datePart(record.created_at) ?? '2026-01-01')
}

export function getCustomerLedger(ctx: SandboxContext, customerId: string): customer_ledger {
  const state = ctx.state
  const c = findCustomer(ctx, customerId)
  if (!c) return { customer: null, outstanding: 0, credit: 0, ledger: [] }
  const entries: ledger_entry[] = []

  const opening = numberOr(c.opening_balance, 0)
  if (opening !== 0) {
    entries.push({
      id: `opening-${c.id}`,
      date: datePart(c.created_at) ?? '2026-01-01',
      created_at: textOr(c.created_at, '2026-01-01T00:00:00Z'),
      type: 'Opening Balance',
      reference: 'OPENING',
      debit: opening > 0 ? opening : 0,
      credit: opening < 0 ? Math.abs(opening) : 0,
      status: 'posted',
      notes: 'Pre-existing customer account opening balance',
    })
  }

  for (const s of state.sales) {
    if (!sameId(s.customer_id, c.id) || s.status === 'cancelled') continue
    const due = numberOr(s.due_amount, 0)
    if (String(s.payment_method).toLowerCase() !== 'khata' && !(due > 0)) continue
    const amount = due > 0 ? due : numberOr(firstGiven(s.total, s.subtotal), 0)
    entries.push({
      id: `sale-${s.id}`,
      date: dayOf(s),
      created_at: textOr(s.created_at, textOr(s.date, '2026-01-01T00:00:00Z')),
      type: 'Credit Sale',
      reference: textOr(s.invoice_number, `INV-${s.id}`),
      debit: amount,
      credit: 0,
      status: textOr(s.status, 'completed'),
      notes: `Credit Sale invoice #${textOr(s.invoice_number, String(s.id))}`,
    })
  }

  for (const p of state.customer_payments) {
    if (!sameId(p.customer_id, c.id)) continue
    const voided = isVoidPayment(p)
    const method = textOr(p.payment_method, 'Cash')
    entries.push({
      id: p.id,
      payment_id: p.id,
      date: dayOf(p),
      created_at: textOr(p.created_at, textOr(p.date, '2026-01-01T00:00:00Z')),
      type: voided ? 'Payment Voided' : 'Payment Received',
      reference: paymentReference(p),
      payment_method: method,
      debit: 0,
      credit: voided ? 0 : numberOr(p.amount, 0),
      status: voided ? 'voided' : 'posted',
      notes: voided
        ? isGiven(p.reversal_reason) && p.reversal_reason !== ''
          ? `VOIDED: ${p.reversal_reason}`
          : 'Reversed'
        : textOr(p.notes, `Payment received (${method})`),
      is_payment: true,
    })
  }

  // Stable: entries of one date keep the order they were collected in.
  entries.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0))
  let sum = 0
  for (const entry of entries) {
    sum += entry.debit - entry.credit
    entry.running_balance = roundMoney(sum, 2)
  }
  // The customer as the list answers it, so the profile and the statement show the same purchases.
  return { customer: normalisedWithTrade(ctx, c), outstanding: Math.max(0, roundMoney(sum, 2)), credit: Math.max(0, roundMoney(-sum, 2)), ledger: entries }
}
