import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { FakeFinancialAccount } from './register'
import type { purchase, purchase_item, supplier, supplier_payment } from '../../../retail/purchaseRecords'
import type { kept } from '../../../session/keptRecord'

/**
 * Suppliers, purchases and supplier payments, as the server keeps the books:
 * a purchase raises the stock of its products and what the business owes the
 * supplier; a payment lowers the supplier's balance and the paid purchase's
 * due amount and takes the money out of a financial account; a reversal puts
 * all three back, once. Per business, validation failures as 422 with
 * `errors`.
 */

/** The amount owed is kept in `balance`, with `payable` and `current_balance` in step. */
export interface FakeSupplier extends kept<supplier> {
  id: number
  business_id: number | null
  code: string
  name: string
  contact_person: string
  phone: string
  email: string
  address: string
  opening_balance: number
  balance: number
  payable: number
  current_balance: number
  total_purchases: number
  purchases_count: number
  is_active: number
  status: string
  created_at: string
}

export interface FakePurchaseItem extends kept<purchase_item> {
  product_id: number
  product_name: string
}

/** `grand_total` and `paid` are other servers' spellings, never sent here; the lines are kept without the client's open fields. */
export interface FakePurchase extends Omit<kept<purchase>, 'grand_total' | 'paid' | 'items'> {
  id: number
  business_id: number | null
  supplier_id: number
  supplier: { id: number; name: string }
  date: string
  purchase_date: string
  created_at: string
  items: FakePurchaseItem[]
  subtotal: number
  freight_amount: number
  shipping_cost: number
  total: number
  total_amount: number
  paid_amount: number
  due_amount: number
  payment_status: 'paid' | 'partial' | 'unpaid'
  status: string
}

/** `receipt_number` and `date` are other servers' spellings, never sent here. */
export interface FakeSupplierPayment extends Omit<kept<supplier_payment>, 'receipt_number' | 'date'> {
  id: number
  business_id: number | null
  supplier_id: number
  purchase_id: number | null
  /** what the payment took off the purchase's due amount, put back on reversal */
  applied_to_purchase: number
  financial_account_id: number
  amount: number
  payment_method: string
  payment_number: string
  payment_date: string
  created_at: string
  financial_account: { id: number; name: string }
  notes: string
  status: 'posted' | 'reversed'
}

type Row = Record<string, unknown> & { id: number; business_id?: number | null }

const suppliers = (db: FakeDb) => db.suppliers as FakeSupplier[]
const purchases = (db: FakeDb) => db.purchases as FakePurchase[]
const payments = (db: FakeDb) => db.supplier_payments as FakeSupplierPayment[]
const accounts = (db: FakeDb) => db.financial_accounts as FakeFinancialAccount[]
const products = (db: FakeDb) => (Array.isArray(db.products) ? (db.products as Row[]) : [])

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const own = (req: FakeRequest) => (record: { business_id?: number | null }) => (record.business_id ?? null) === businessOf(req)
const money = (value: number) => Math.round(value * 100) / 100
const quantity3 = (value: number) => Math.round(value * 1000) / 1000
const nextId = (rows: { id: number }[]) => rows.reduce((max, row) => Math.max(max, row.id), 0) + 1
const pad = (n: number, width: number) => String(n).padStart(width, '0')
/** The server's calendar day (the tests run it in the shop's time zone). */
const today = () => {
  const now = new Date()
  return `${now.getFullYear()}-${pad(now.getMonth() + 1, 2)}-${pad(now.getDate(), 2)}`
}

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}
const notFound = (what: string): FakeReply => ({ status: 404, body: { message: `${what} not found.` } })

function numberOr(value: unknown, fallback: number | null): number | null {
  const n = Number(value)
  return value === undefined || value === null || value === '' || typeof value === 'boolean' || !Number.isFinite(n) ? fallback : n
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value).trim())

function setOwed(s: FakeSupplier, owed: number): void {
  const value = money(owed)
  s.balance = value
  s.payable = value
  s.current_balance = value
}

function moveAccount(account: FakeFinancialAccount, change: number): void {
  account.balance = money(account.balance + change)
  account.current_balance = money(account.current_balance + change)
}

function findSupplier(req: FakeRequest, db: FakeDb, id: unknown): FakeSupplier | undefined {
  return suppliers(db).find((s) => String(s.id) === String(id) && own(req)(s))
}

function visibleAccounts(req: FakeRequest, db: FakeDb): FakeFinancialAccount[] {
  return accounts(db).filter((a) => a.business_id === null || a.business_id === businessOf(req))
}

/** The business's default account of a type (its cash drawer for a null account). */
function defaultAccount(req: FakeRequest, db: FakeDb, type: 'cash' | 'bank'): FakeFinancialAccount | undefined {
  const list = visibleAccounts(req, db).filter((a) => a.type === type && a.is_active)
  return list.find((a) => a.is_default) ?? list[0]
}

function paymentStatus(p: FakePurchase): FakePurchase['payment_status'] {
  return p.due_amount <= 0 ? 'paid' : p.paid_amount > 0 ? 'partial' : 'unpaid'
}

// Suppliers.

function supplierFields(req: FakeRequest, db: FakeDb, current: FakeSupplier | null): Record<string, string[]> {
  const body = req.body ?? {}
  const errors: Record<string, string[]> = {}
  if (!text(body.name)) errors.name = ['The name field is required.']
  if (!text(body.phone)) errors.phone = ['The phone field is required.']
  const email = text(body.email)
  if (email && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) errors.email = ['The email must be a valid email address.']
  const code = text(body.code)
  if (code && suppliers(db).some((s) => own(req)(s) && s !== current && s.code.toLowerCase() === code.toLowerCase())) {
    errors.code = ['The code has already been taken.']
  }
  return errors
}

function createSupplier(req: FakeRequest, db: FakeDb): FakeReply {
  const errors = supplierFields(req, db, null)
  if (Object.keys(errors).length) return invalid(errors)
  const body = req.body ?? {}
  const id = nextId(suppliers(db))
  const opening = numberOr(body.opening_balance, 0) ?? 0
  const record: FakeSupplier = {
    id,
    business_id: businessOf(req),
    code: text(body.code) || `SUP-${pad(id, 4)}`,
    name: text(body.name),
    contact_person: text(body.contact_person),
    phone: text(body.phone),
    email: text(body.email),
    address: text(body.address),
    opening_balance: opening,
    balance: 0,
    payable: 0,
    current_balance: 0,
    total_purchases: 0,
    purchases_count: 0,
    is_active: 1,
    status: 'active',
    created_at: new Date().toISOString(),
  }
  setOwed(record, opening)
  suppliers(db).push(record)
  return { status: 201, body: record }
}

function updateSupplier(req: FakeRequest, db: FakeDb): FakeReply {
  const record = findSupplier(req, db, req.params.id)
  if (!record) return notFound('Supplier')
  const errors = supplierFields(req, db, record)
  if (Object.keys(errors).length) return invalid(errors)
  const body = req.body ?? {}
  record.name = text(body.name)
  record.phone = text(body.phone)
  record.email = text(body.email)
  record.address = text(body.address)
  if (text(body.code)) record.code = text(body.code)
  return { body: { data: record, message: 'Supplier updated successfully.' } }
}

function deleteSupplier(req: FakeRequest, db: FakeDb): FakeReply {
  const record = findSupplier(req, db, req.params.id)
  if (!record) return notFound('Supplier')
  const used = purchases(db).some((p) => p.supplier_id === record.id) || payments(db).some((p) => p.supplier_id === record.id)
  if (used) return { status: 422, body: { message: 'This supplier has purchases or payments on record and cannot be deleted.' } }
  db.suppliers = suppliers(db).filter((s) => s !== record)
  return { body: { message: 'Supplier deleted successfully.' } }
}

// Purchases.

/** This supplier's last price for the product, and how that price moved from the one before. */
function lastPrice(req: FakeRequest, db: FakeDb): FakeReply {
  const supplierId = req.query.get('supplier_id')
  const productId = req.query.get('product_id')
  const errors: Record<string, string[]> = {}
  if (!supplierId) errors.supplier_id = ['The supplier id field is required.']
  if (!productId) errors.product_id = ['The product id field is required.']
  if (Object.keys(errors).length) return invalid(errors)
  const history: { price: number; purchase: FakePurchase }[] = []
  for (const p of purchases(db)) {
    if (!own(req)(p) || String(p.supplier_id) !== supplierId) continue
    const item = p.items.find((i) => String(i.product_id) === productId)
    if (item) history.push({ price: item.unit_cost, purchase: p })
  }
  // Newest purchase last: by date, then by the order they were entered.
  history.sort((a, b) => a.purchase.date.localeCompare(b.purchase.date) || a.purchase.id - b.purchase.id)
  const last = history[history.length - 1]
  if (!last) return { body: { found: false } }
  const before = history[history.length - 2]
  const trend = before && before.price > 0 ? Math.round(((last.price - before.price) / before.price) * 1000) / 10 : 0
  return {
    body: {
      found: true,
      last_price: last.price,
      last_date: last.purchase.date,
      po_number: last.purchase.po_number ?? last.purchase.invoice_number,
      trend_percentage: trend,
    },
  }
}

function listPurchases(req: FakeRequest, db: FakeDb): FakeReply {
  if (req.query.get('action') === 'last-price') return lastPrice(req, db)
  const supplierId = req.query.get('supplier_id')
  const list = purchases(db)
    .filter(own(req))
    .filter((p) => supplierId === null || String(p.supplier_id) === supplierId)
  return { body: list.slice().reverse() }
}

function createPurchase(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body ?? {}
  const errors: Record<string, string[]> = {}
  const supplier = findSupplier(req, db, body.supplier_id)
  if (!supplier) errors.supplier_id = ['The selected supplier id is invalid.']
  const lines = Array.isArray(body.items) ? (body.items as Record<string, unknown>[]) : []
  if (lines.length === 0) errors.items = ['The items field must have at least 1 items.']
  const catalogue = products(db).filter(own(req))
  const items: FakePurchaseItem[] = []
  lines.forEach((line, i) => {
    const product = catalogue.find((p) => String(p.id) === String(line?.product_id))
    const qty = numberOr(line?.quantity, null)
    const cost = numberOr(line?.unit_cost, null)
    if (!product) errors[`items.${i}.product_id`] = [`The selected items.${i}.product_id is invalid.`]
    if (qty === null || qty <= 0) errors[`items.${i}.quantity`] = [`The items.${i}.quantity must be greater than 0.`]
    if (cost === null || cost < 0) errors[`items.${i}.unit_cost`] = [`The items.${i}.unit_cost must be at least 0.`]
    if (product && qty !== null && cost !== null) {
      const lineTotal = money(numberOr(line.total ?? line.line_total, qty * cost) ?? qty * cost)
      items.push({ product_id: product.id, product_name: String(product.name ?? ''), quantity: qty, unit_cost: cost, total: lineTotal, line_total: lineTotal })
    }
  })
  const poNumber = text(body.po_number) || null
  const invoiceNumber = text(body.invoice_number) || null
  const reference = poNumber ?? invoiceNumber
  if (reference && supplier && purchases(db).some((p) => own(req)(p) && p.supplier_id === supplier.id && (p.po_number ?? p.invoice_number) === reference)) {
    errors[poNumber ? 'po_number' : 'invoice_number'] = [`Purchase ${reference} from this supplier is already on record.`]
  }
  const shipping = numberOr(body.freight_amount ?? body.shipping_cost, 0)
  if (shipping === null || shipping < 0) errors.freight_amount = ['The shipping must be at least 0.']
  const paid = numberOr(body.paid_amount, 0)
  if (paid === null || paid < 0) errors.paid_amount = ['The paid amount must be at least 0.']
  if (Object.keys(errors).length || !supplier || shipping === null || paid === null) return invalid(errors)

  const total = money(numberOr(body.total ?? body.total_amount, null) ?? items.reduce((sum, i) => sum + i.total, 0) + shipping)
  if (paid > total) return invalid({ paid_amount: ['The paid amount may not be greater than the total.'] })
  const date = text(body.date ?? body.purchase_date) || today()
  const record: FakePurchase = {
    id: nextId(purchases(db)),
    business_id: businessOf(req),
    supplier_id: supplier.id,
    supplier: { id: supplier.id, name: supplier.name },
    po_number: poNumber,
    invoice_number: invoiceNumber,
    date,
    purchase_date: date,
    created_at: new Date().toISOString(),
    items,
    subtotal: money(numberOr(body.subtotal, items.reduce((sum, i) => sum + i.quantity * i.unit_cost, 0)) ?? 0),
    freight_amount: shipping,
    shipping_cost: shipping,
    total,
    total_amount: total,
    paid_amount: money(paid),
    due_amount: money(total - paid),
    payment_method: body.payment_method ? String(body.payment_method) : null,
    payment_status: 'unpaid',
    status: text(body.status) || 'received',
    notes: body.notes === undefined ? null : String(body.notes),
  }
  record.payment_status = paymentStatus(record)
  // Goods received: into stock. The unpaid part becomes payable; the paid part leaves an account.
  for (const item of items) {
    const product = catalogue.find((p) => p.id === item.product_id)!
    product.stock = quantity3((numberOr(product.stock, 0) ?? 0) + item.quantity)
  }
  supplier.total_purchases = money(supplier.total_purchases + total)
  supplier.purchases_count += 1
  setOwed(supplier, supplier.balance + record.due_amount)
  if (paid > 0) {
    const account = defaultAccount(req, db, String(body.payment_method ?? 'Cash').toLowerCase() === 'cash' ? 'cash' : 'bank')
    if (account) moveAccount(account, -paid)
  }
  purchases(db).push(record)
  return { status: 201, body: record }
}

function findPurchase(req: FakeRequest, db: FakeDb): FakePurchase | undefined {
  return purchases(db).find((p) => String(p.id) === req.params.id && own(req)(p))
}

function updatePurchase(req: FakeRequest, db: FakeDb): FakeReply {
  const record = findPurchase(req, db)
  if (!record) return notFound('Purchase')
  const body = req.body ?? {}
  // Amounts and lines are booked; only the references and notes may be corrected.
  for (const field of ['po_number', 'invoice_number', 'notes'] as const) if (body[field] !== undefined) record[field] = text(body[field]) || null
  return { body: { data: record, message: 'Purchase updated successfully.' } }
}

function deletePurchase(req: FakeRequest, db: FakeDb): FakeReply {
  const record = findPurchase(req, db)
  if (!record) return notFound('Purchase')
  return { status: 422, body: { message: 'A received purchase cannot be deleted; record a purchase return instead.' } }
}

// Supplier payments.

const PAYMENT_METHODS = ['cash', 'bank_transfer', 'cheque', 'online']

function listPayments(req: FakeRequest, db: FakeDb): FakeReply {
  const supplier = findSupplier(req, db, req.params.id)
  if (!supplier) return notFound('Supplier')
  return { body: payments(db).filter((p) => p.supplier_id === supplier.id).slice().reverse() }
}

function recordPayment(req: FakeRequest, db: FakeDb): FakeReply {
  const supplier = findSupplier(req, db, req.params.id)
  if (!supplier) return notFound('Supplier')
  const body = req.body ?? {}
  const errors: Record<string, string[]> = {}
  const amount = numberOr(body.amount, null)
  if (amount === null || amount <= 0) errors.amount = ['The amount must be greater than 0.']
  else if (money(amount) > supplier.balance) errors.amount = [`The amount is more than the PKR ${supplier.balance} owed to this supplier.`]
  const method = String(body.payment_method ?? '')
  if (!PAYMENT_METHODS.includes(method)) errors.payment_method = ['The selected payment method is invalid.']
  let purchase: FakePurchase | undefined
  if (body.purchase_id !== null && body.purchase_id !== undefined) {
    purchase = purchases(db).find((p) => String(p.id) === String(body.purchase_id) && own(req)(p) && p.supplier_id === supplier.id)
    if (!purchase) errors.purchase_id = ['The selected purchase is not one of this supplier.']
  }
  let account: FakeFinancialAccount | undefined
  if (body.financial_account_id === null || body.financial_account_id === undefined) account = defaultAccount(req, db, 'cash')
  else {
    account = visibleAccounts(req, db).find((a) => String(a.id) === String(body.financial_account_id))
    if (!account || !account.is_active) errors.financial_account_id = ['The selected financial account is invalid.']
  }
  if (Object.keys(errors).length || amount === null || !account) return invalid(Object.keys(errors).length ? errors : { financial_account_id: ['No cash account to pay from.'] })

  const paid = money(amount)
  const applied = purchase ? Math.min(paid, purchase.due_amount) : 0
  if (purchase) {
    purchase.paid_amount = money(purchase.paid_amount + applied)
    purchase.due_amount = money(purchase.due_amount - applied)
    purchase.payment_status = paymentStatus(purchase)
  }
  setOwed(supplier, supplier.balance - paid)
  moveAccount(account, -paid)
  const id = nextId(payments(db))
  const record: FakeSupplierPayment = {
    id,
    business_id: businessOf(req),
    supplier_id: supplier.id,
    supplier_name: supplier.name,
    purchase_id: purchase ? purchase.id : null,
    applied_to_purchase: applied,
    amount: paid,
    payment_method: method,
    payment_number: `SP-${pad(id, 5)}`,
    payment_date: today(),
    created_at: new Date().toISOString(),
    financial_account_id: account.id,
    financial_account: { id: account.id, name: account.name },
    notes: text(body.notes),
    status: 'posted',
  }
  payments(db).push(record)
  return { status: 201, body: { data: record, message: 'Supplier payment recorded.' } }
}

function reversePayment(req: FakeRequest, db: FakeDb): FakeReply {
  const record = payments(db).find((p) => String(p.id) === req.params.id && own(req)(p))
  if (!record) return notFound('Payment')
  if (record.status === 'reversed') return { status: 422, body: { message: 'This payment has already been reversed.' } }
  const supplier = suppliers(db).find((s) => s.id === record.supplier_id)
  if (supplier) setOwed(supplier, supplier.balance + record.amount)
  const purchase = purchases(db).find((p) => p.id === record.purchase_id)
  if (purchase) {
    purchase.paid_amount = money(purchase.paid_amount - record.applied_to_purchase)
    purchase.due_amount = money(purchase.due_amount + record.applied_to_purchase)
    purchase.payment_status = paymentStatus(purchase)
  }
  const account = accounts(db).find((a) => a.id === record.financial_account_id)
  if (account) moveAccount(account, record.amount)
  record.status = 'reversed'
  return { body: { data: record, message: 'Supplier payment reversed.' } }
}

export const purchasingRoutes: FakeRoute[] = [
  { method: 'GET', path: '/suppliers', handler: (req, db) => ({ body: suppliers(db).filter(own(req)) }) },
  { method: 'POST', path: '/suppliers', handler: createSupplier },
  { method: 'PUT', path: '/suppliers/:id', handler: updateSupplier },
  { method: 'DELETE', path: '/suppliers/:id', handler: deleteSupplier },
  { method: 'GET', path: '/suppliers/:id/payments', handler: listPayments },
  { method: 'POST', path: '/suppliers/:id/payments', handler: recordPayment },
  { method: 'POST', path: '/supplier-payments/:id/reverse', handler: reversePayment },
  { method: 'GET', path: '/purchases', handler: listPurchases },
  { method: 'POST', path: '/purchases', handler: createPurchase },
  { method: 'PUT', path: '/purchases/:id', handler: updatePurchase },
  { method: 'DELETE', path: '/purchases/:id', handler: deletePurchase },
]
