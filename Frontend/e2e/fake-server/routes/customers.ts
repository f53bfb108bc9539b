import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { sale } from '../../../retail/types'
import type { customer, customer_payment } from '../../../retail/customerRecords'
import type { kept } from '../../../session/keptRecord'

/**
 * Customers, their credit ("khata") payments and ledgers, as a real server
 * keeps them: per business, with validation errors in the `errors` shape and
 * every balance key the screens read kept in step.
 */

/**
 * Every field the screens read, the balance aliases kept in step; `creditLimit` is the client's own spelling, never sent,
 * and no last transaction is told (the list then shows when the account was opened).
 */
export interface FakeCustomer extends Omit<kept<customer>, 'creditLimit' | 'last_transaction_at'> {
  id: number
  business_id: number | null
  current_balance: number
  balance: number
  is_active: number
}

export interface FakeCustomerPayment extends kept<customer_payment> {
  id: number
  business_id: number | null
  customer_id: number
  status: 'posted' | 'voided'
  branch_id: number | null
}

/** A legacy khata line posted without a customer. */
export interface FakeKhataEntry {
  id: number
  business_id: number | null
  created_at: string
  [field: string]: unknown
}

/** A credit sale as the ledger reads it from the sales collection. */
interface CreditSale extends Pick<sale, 'customer_id' | 'invoice_number' | 'date' | 'created_at' | 'total' | 'paid_amount' | 'status'> {
  business_id?: number | null
}

const customers = (db: FakeDb) => db.customers as FakeCustomer[]
const payments = (db: FakeDb) => db.customer_payments as FakeCustomerPayment[]
const khataEntries = (db: FakeDb) => db.khata as FakeKhataEntry[]
const creditSales = (db: FakeDb) => (Array.isArray(db.sales) ? (db.sales as CreditSale[]) : [])

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const ownBusiness = (req: FakeRequest) => (record: { business_id?: number | null }) =>
  (record.business_id ?? null) === businessOf(req)

const money = (value: number) => Math.round(value * 100) / 100
const nextId = (rows: { id: number }[]) => rows.reduce((max, row) => Math.max(max, row.id), 0) + 1

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

const notFound = (what: string): FakeReply => ({ status: 404, body: { message: `${what} not found.` } })

function numberOr(value: unknown, fallback: number): number {
  const number = Number(value)
  return value === undefined || value === null || value === '' || !Number.isFinite(number) ? fallback : number
}

/**
 * A stored customer for tests: Marlune Mart's (business 7) unless said
 * otherwise, its balance aliases in step with `current_balance`.
 */
export function fakeCustomer(fields: Partial<FakeCustomer> & Pick<FakeCustomer, 'id' | 'name'>): FakeCustomer {
  const balance = fields.current_balance ?? 0
  return {
    business_id: 7,
    phone: '',
    secondary_phone: null,
    email: '',
    address: '',
    type: 'regular',
    status: balance > 0 ? 'outstanding' : 'active',
    credit_limit: 0,
    opening_balance: 0,
    balance,
    outstanding: Math.max(0, balance),
    total_purchases: 0,
    sales: fields.total_purchases ?? 0,
    received: 0,
    total_paid: fields.received ?? 0,
    is_active: 1,
    created_at: '2026-01-10T09:00:00.000Z',
    ...fields,
    current_balance: balance,
  }
}

/** Keeps the balance aliases and the status in step after any change of the balance. */
export function setBalance(customer: FakeCustomer, balance: number): void {
  const value = money(balance)
  customer.current_balance = value
  customer.balance = value
  customer.outstanding = Math.max(0, value)
  customer.status = value > 0 ? 'outstanding' : 'clear'
}

function findCustomer(req: FakeRequest, db: FakeDb): FakeCustomer | undefined {
  return customers(db).find((c) => String(c.id) === req.params.id && ownBusiness(req)(c))
}

function createCustomer(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body ?? {}
  const name = String(body.name ?? '').trim()
  const phone = String(body.phone ?? '').trim()
  const errors: Record<string, string[]> = {}
  if (!name) errors.name = ['The name field is required.']
  if (phone && customers(db).some((c) => ownBusiness(req)(c) && c.phone === phone)) {
    errors.phone = ['The phone has already been taken.']
  }
  if (Object.keys(errors).length) return invalid(errors)
  const opening = numberOr(body.opening_balance ?? body.balance, 0)
  const customer: FakeCustomer = {
    id: nextId(customers(db)),
    business_id: businessOf(req),
    name,
    phone,
    secondary_phone: body.secondary_phone ?? null,
    email: body.email ?? '',
    address: body.address ?? '',
    type: body.type || 'regular',
    status: 'active',
    credit_limit: numberOr(body.credit_limit, 0),
    opening_balance: opening,
    current_balance: 0,
    balance: 0,
    outstanding: 0,
    total_purchases: 0,
    sales: 0,
    received: 0,
    total_paid: 0,
    is_active: 1,
    created_at: new Date().toISOString(),
  }
  setBalance(customer, opening)
  customers(db).push(customer)
  return { status: 201, body: customer }
}

function updateCustomer(req: FakeRequest, db: FakeDb): FakeReply {
  const customer = findCustomer(req, db)
  if (!customer) return notFound('Customer')
  const body = req.body ?? {}
  if (body.name !== undefined && !String(body.name).trim()) return invalid({ name: ['The name field is required.'] })
  for (const field of ['name', 'phone', 'secondary_phone', 'email', 'address', 'type'] as const) {
    if (body[field] !== undefined) (customer as unknown as Record<string, unknown>)[field] = body[field]
  }
  if (body.credit_limit !== undefined) customer.credit_limit = numberOr(body.credit_limit, customer.credit_limit)
  return { body: customer }
}

function deleteCustomer(req: FakeRequest, db: FakeDb): FakeReply {
  const customer = findCustomer(req, db)
  if (!customer) return notFound('Customer')
  if (customer.current_balance > 0) {
    return { status: 422, body: { message: 'A customer who still owes money cannot be deleted.' } }
  }
  db.customers = customers(db).filter((c) => c !== customer)
  return { body: { message: 'Customer deleted.' } }
}

function recordPayment(req: FakeRequest, db: FakeDb): FakeReply {
  const customer = findCustomer(req, db)
  if (!customer) return notFound('Customer')
  const body = req.body ?? {}
  const amount = Number(body.amount)
  const errors: Record<string, string[]> = {}
  if (!Number.isFinite(amount) || amount <= 0) errors.amount = ['The amount must be greater than 0.']
  if (!['Cash', 'Online'].includes(body.payment_method)) {
    errors.payment_method = ['The selected payment method is invalid.']
  }
  if (body.date !== undefined && !/^\d{4}-\d{2}-\d{2}$/.test(String(body.date))) {
    errors.date = ['The date is not a valid date.']
  }
  if (Object.keys(errors).length) return invalid(errors)
  const payment: FakeCustomerPayment = {
    id: nextId(payments(db)),
    business_id: businessOf(req),
    customer_id: customer.id,
    customer_name: customer.name,
    amount: money(amount),
    payment_method: body.payment_method,
    date: body.date ?? new Date().toISOString().slice(0, 10),
    created_at: new Date().toISOString(),
    notes: body.notes ?? '',
    status: 'posted',
    reversal_reason: null,
    branch_id: body.branch_id ?? null,
  }
  payments(db).push(payment)
  setBalance(customer, customer.current_balance - payment.amount)
  customer.received = money(customer.received + payment.amount)
  customer.total_paid = customer.received
  return { status: 201, body: payment }
}

function reversePayment(req: FakeRequest, db: FakeDb): FakeReply {
  const payment = payments(db).find((p) => String(p.id) === req.params.id && ownBusiness(req)(p))
  if (!payment) return notFound('Payment')
  if (payment.status === 'voided') {
    return { status: 422, body: { error: 'PAYMENT_ALREADY_VOIDED', message: 'This payment has already been reversed.' } }
  }
  const reason = String(req.body?.reason ?? '').trim()
  if (!reason) return invalid({ reason: ['A reason is required to reverse a payment.'] })
  payment.status = 'voided'
  payment.reversal_reason = reason
  const customer = customers(db).find((c) => c.id === payment.customer_id)
  if (customer) {
    setBalance(customer, customer.current_balance + payment.amount)
    customer.received = money(customer.received - payment.amount)
    customer.total_paid = customer.received
  }
  return { body: payment }
}

function ledger(req: FakeRequest, db: FakeDb): FakeReply {
  const customer = findCustomer(req, db)
  if (!customer) return notFound('Customer')
  type Line = { at: string; debit: number; credit: number; fields: Record<string, unknown> }
  const lines: Line[] = []
  if (customer.opening_balance) {
    lines.push({
      at: customer.created_at,
      debit: customer.opening_balance,
      credit: 0,
      fields: { id: `opening-${customer.id}`, type: 'Opening Balance', reference: 'OPENING', status: 'posted', notes: 'Opening balance', is_payment: false },
    })
  }
  for (const sale of creditSales(db)) {
    if (String(sale.customer_id) !== String(customer.id)) continue
    const due = money(numberOr(sale.total, 0) - numberOr(sale.paid_amount, 0))
    if (due <= 0) continue
    lines.push({
      at: sale.created_at ?? customer.created_at,
      debit: due,
      credit: 0,
      fields: { id: `sale-${sale.invoice_number}`, type: 'Credit Sale', reference: sale.invoice_number, status: sale.status ?? 'completed', notes: `Credit sale ${sale.invoice_number}`, is_payment: false },
    })
  }
  for (const payment of payments(db)) {
    if (payment.customer_id !== customer.id) continue
    const voided = payment.status === 'voided'
    lines.push({
      at: payment.created_at,
      debit: 0,
      credit: voided ? 0 : payment.amount,
      fields: {
        id: payment.id,
        payment_id: payment.id,
        type: voided ? 'Payment Voided' : 'Payment Received',
        reference: String(payment.id),
        payment_method: payment.payment_method,
        status: voided ? 'voided' : 'posted',
        notes: voided ? `Reversed: ${payment.reversal_reason}` : payment.notes,
        is_payment: true,
      },
    })
  }
  lines.sort((a, b) => Date.parse(a.at) - Date.parse(b.at))
  let running = 0
  const entries = lines.map((line) => {
    running = money(running + line.debit - line.credit)
    return { ...line.fields, date: line.at.slice(0, 10), created_at: line.at, debit: line.debit, credit: line.credit, running_balance: running }
  })
  return {
    body: { customer, outstanding: Math.max(0, running), credit: Math.max(0, -running), ledger: entries },
  }
}

function listPayments(req: FakeRequest, db: FakeDb): FakeReply {
  return { body: payments(db).filter(ownBusiness(req)).slice().reverse() }
}

function listKhata(req: FakeRequest, db: FakeDb): FakeReply {
  // newest first; entries of the same instant in reverse order of arrival
  const all = [...khataEntries(db).filter(ownBusiness(req)), ...payments(db).filter(ownBusiness(req))].reverse()
  return { body: all.sort((a, b) => Date.parse(b.created_at) - Date.parse(a.created_at)) }
}

function addKhataEntry(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body ?? {}
  const amount = Number(body.amount)
  if (!Number.isFinite(amount) || amount <= 0) return invalid({ amount: ['The amount must be greater than 0.'] })
  const entry: FakeKhataEntry = { ...body, id: nextId(khataEntries(db)), business_id: businessOf(req), amount: money(amount), created_at: new Date().toISOString() }
  khataEntries(db).push(entry)
  return { status: 201, body: entry }
}

export const customerRoutes: FakeRoute[] = [
  { method: 'GET', path: '/customers', handler: (req, db) => ({ body: customers(db).filter(ownBusiness(req)) }) },
  { method: 'POST', path: '/customers', handler: createCustomer },
  { method: 'PUT', path: '/customers/:id', handler: updateCustomer },
  { method: 'DELETE', path: '/customers/:id', handler: deleteCustomer },
  { method: 'POST', path: '/customers/:id/payments', handler: recordPayment },
  { method: 'GET', path: '/customers/:id/ledger', handler: ledger },
  { method: 'GET', path: '/customer-payments', handler: listPayments },
  { method: 'POST', path: '/customer-payments/:id/reverse', handler: reversePayment },
  { method: 'GET', path: '/khata', handler: listKhata },
  { method: 'POST', path: '/khata', handler: addKhataEntry },
]
