import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import { setBalance, type FakeCustomer, type FakeCustomerPayment } from './customers'
import { moveStock } from './sales'

/**
 * The offline replay endpoint. Like the real server it is idempotent by
 * `idempotency_key`: a key it has already accepted is acknowledged again
 * without being applied twice, and a batch is applied all or nothing.
 */

type SyncItem = Record<string, unknown> & { idempotency_key?: unknown }
type ListName = 'sales' | 'payments' | 'expenses'

const LISTS: ListName[] = ['sales', 'payments', 'expenses']

/** Keys applied so far, per business. */
const acceptedKeys = (db: FakeDb) => db.sync_accepted_keys as Set<string>
/** How often each key arrived, duplicates included (tests check that nothing is sent twice). */
export const syncReceipts = (db: FakeDb) => db.sync_receipts as Map<string, number>

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const money = (value: number) => Math.round(value * 100) / 100

function collection<T>(db: FakeDb, name: string): T[] {
  if (!Array.isArray(db[name])) db[name] = []
  return db[name] as T[]
}

function refuse(item: SyncItem | null, message: string): FakeReply {
  return {
    status: 422,
    body: {
      error_type: 'VALIDATION',
      failed_item_key: item ? String(item.idempotency_key ?? '') || null : null,
      message,
      error: 'SYNC_ITEM_REJECTED',
    },
  }
}

/** Why the server would refuse this item, or null. */
function problem(list: ListName, item: SyncItem): string | null {
  if (typeof item.idempotency_key !== 'string' || !item.idempotency_key) return 'Every transaction needs an idempotency_key.'
  if (list === 'sales') {
    if (!Array.isArray(item.items) || item.items.length === 0) return 'A sale needs at least one item.'
    if (!Number.isFinite(Number(item.total))) return 'A sale needs a numeric total.'
  } else if (!(Number(item.amount) > 0)) {
    return 'The amount must be greater than 0.'
  }
  return null
}

function applySale(req: FakeRequest, db: FakeDb, item: SyncItem): void {
  const rows = collection<Record<string, unknown>>(db, 'sales')
  const total = Number(item.total)
  const paid = Number(item.paid_amount ?? total)
  rows.push({
    ...item,
    id: rows.length + 1,
    business_id: businessOf(req),
    total,
    total_amount: total,
    paid_amount: paid,
    due_amount: money(Math.max(0, total - paid)),
    created_at: item.occurred_at ?? item.created_at ?? new Date().toISOString(),
    status: item.status ?? 'completed',
    synced_from_device: req.headers['x-qivo-device-id'] ?? null,
  })
  // A replayed sale takes its lines off the shelf as a posted one does, a variation's off that variation too.
  const products = collection<Record<string, unknown> & { id: number; business_id: number | null }>(db, 'products')
  for (const line of Array.isArray(item.items) ? (item.items as Record<string, unknown>[]) : []) {
    const product = products.find((p) => String(p.id) === String(line.product_id) && p.business_id === businessOf(req))
    if (product) moveStock(product, line, Number(line.quantity), -1)
  }
  const customer = collection<FakeCustomer>(db, 'customers').find(
    (c) => String(c.id) === String(item.customer_id) && c.business_id === businessOf(req),
  )
  if (customer && total > paid) {
    setBalance(customer, customer.current_balance + (total - paid))
    customer.total_purchases = money(customer.total_purchases + total)
    customer.sales = customer.total_purchases
  }
}

function applyPayment(req: FakeRequest, db: FakeDb, item: SyncItem): void {
  const rows = collection<FakeCustomerPayment>(db, 'customer_payments')
  const customer = collection<FakeCustomer>(db, 'customers').find(
    (c) => String(c.id) === String(item.customer_id) && c.business_id === businessOf(req),
  )
  const amount = money(Number(item.amount))
  rows.push({
    id: rows.reduce((max, p) => Math.max(max, p.id), 0) + 1,
    business_id: businessOf(req),
    customer_id: customer?.id ?? Number(item.customer_id),
    customer_name: customer?.name ?? '',
    amount,
    payment_method: String(item.payment_method ?? 'Cash'),
    date: String(item.date ?? String(item.occurred_at ?? '').slice(0, 10)),
    created_at: String(item.occurred_at ?? new Date().toISOString()),
    notes: String(item.notes ?? ''),
    status: 'posted',
    reversal_reason: null,
    branch_id: item.branch_id === undefined || item.branch_id === null ? null : Number(item.branch_id),
  })
  if (customer) setBalance(customer, customer.current_balance - amount)
}

function applyExpense(req: FakeRequest, db: FakeDb, item: SyncItem): void {
  const rows = collection<Record<string, unknown>>(db, 'expenses')
  rows.push({ ...item, id: rows.length + 1, business_id: businessOf(req), amount: money(Number(item.amount)) })
}

const APPLY: Record<ListName, (req: FakeRequest, db: FakeDb, item: SyncItem) => void> = {
  sales: applySale,
  payments: applyPayment,
  expenses: applyExpense,
}

function bulk(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body
  if (!body || typeof body !== 'object') return refuse(null, 'The request body must be a JSON object.')
  const business = businessOf(req)
  if (business !== null && String(body.business_id) !== String(business)) {
    return { status: 403, body: { message: 'This business does not belong to you.' } }
  }
  const batch: [ListName, SyncItem][] = []
  for (const list of LISTS) {
    const items: unknown = body[list] ?? []
    if (!Array.isArray(items)) return refuse(null, `"${list}" must be a list.`)
    for (const raw of items) batch.push([list, (raw && typeof raw === 'object' ? raw : {}) as SyncItem])
  }
  for (const [, item] of batch) {
    if (typeof item.idempotency_key === 'string' && item.idempotency_key) {
      syncReceipts(db).set(item.idempotency_key, (syncReceipts(db).get(item.idempotency_key) ?? 0) + 1)
    }
  }
  const fresh: [ListName, SyncItem][] = []
  let duplicates = 0
  for (const [list, item] of batch) {
    const key = typeof item.idempotency_key === 'string' ? item.idempotency_key : ''
    if (key && acceptedKeys(db).has(`${business}:${key}`)) {
      duplicates += 1
      continue
    }
    const why = problem(list, item)
    if (why) return refuse(item, why)
    fresh.push([list, item])
  }
  for (const [list, item] of fresh) {
    APPLY[list](req, db, item)
    acceptedKeys(db).add(`${business}:${item.idempotency_key}`)
  }
  return { body: { status: 'success', accepted: fresh.length, duplicates } }
}

export const syncRoutes: FakeRoute[] = [
  { method: 'GET', path: '/sync/status', handler: () => ({ body: { status: 'online', server_time: new Date().toISOString() } }) },
  { method: 'POST', path: '/sync/bulk-transactions', handler: bulk },
]
