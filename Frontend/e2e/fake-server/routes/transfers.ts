import type { FakeDb, FakeReply, FakeRequest, FakeRoute, FakeUser } from '../types'
import type { stock_transfer, stock_transfer_item, transfer_status } from '../../../retail/transferRecords'
import type { kept } from '../../../session/keptRecord'
import type { FakeBranch } from './branches'

/**
 * Stock transfers between the branches of a business, as the server keeps
 * them: a draft is dispatched (the source branch's stock goes down), then
 * received (the destination's goes up) or cancelled (a dispatched one gives
 * its stock back). Branch stock lives in `branch_stock`; the products'
 * business-wide stock does not change. Field errors answer 422 with
 * `errors`, a refused step 422 with a message.
 */

export interface FakeBranchStock {
  business_id: number
  branch_id: number
  product_id: number
  quantity: number
}

/** The product travels by id only; the list request embeds it. */
export interface FakeTransferItem extends Omit<kept<stock_transfer_item>, 'product'> {
  id: number
  product_id: number
  quantity_requested: string
  quantity_sent: string | null
  quantity_received: string | null
  unit_cost: string | null
}

/** The branches travel by id only (the list request embeds them); the lines are kept without the client's open fields. */
export interface FakeTransfer extends Omit<kept<stock_transfer>, 'from_branch' | 'to_branch' | 'items'> {
  id: number
  business_id: number
  transfer_number: string
  created_at: string
  status: transfer_status
  from_branch_id: number
  to_branch_id: number
  cancelled_at: string | null
  cancel_reason: string | null
  items: FakeTransferItem[]
}

type Row = Record<string, unknown> & { id: number; business_id: number | null }

const list = <T>(db: FakeDb, name: string): T[] => {
  if (!Array.isArray(db[name])) db[name] = []
  return db[name] as T[]
}
const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const transfers = (db: FakeDb) => list<FakeTransfer>(db, 'transfers')
const stockRows = (db: FakeDb) => list<FakeBranchStock>(db, 'branch_stock')
const branchesOf = (req: FakeRequest, db: FakeDb) =>
  list<FakeBranch>(db, 'branches').filter((b) => b.business_id === null || b.business_id === businessOf(req))
const productsOf = (req: FakeRequest, db: FakeDb) => list<Row>(db, 'products').filter((p) => p.business_id === businessOf(req))

const refused = (message: string): FakeReply => ({ status: 422, body: { message } })
const invalid = (errors: Record<string, string[]>): FakeReply => ({
  status: 422,
  body: { message: Object.values(errors)[0][0], errors },
})

/** Owners and managers move stock; other roles need the permission. */
function mayTransfer(user: FakeUser): boolean {
  if (user.role === 'Business Owner' || user.role === 'Branch Manager') return true
  const named = (entry: string | { name: string }) => (typeof entry === 'string' ? entry : entry.name) === 'transfer inventory'
  return (user.permissions ?? []).some(named) || (user.roles ?? []).some((role) => (role.permissions ?? []).some(named))
}

const forbidden: FakeReply = { status: 403, body: { message: 'You do not have permission to transfer stock.' } }

/** Quantities with three decimals, as the server's decimal columns keep them. */
const milli = (value: number) => (Math.round(value * 1000) / 1000).toFixed(3)

function stockRow(db: FakeDb, businessId: number, branchId: number, productId: number): FakeBranchStock {
  let row = stockRows(db).find((r) => r.business_id === businessId && r.branch_id === branchId && r.product_id === productId)
  if (!row) {
    row = { business_id: businessId, branch_id: branchId, product_id: productId, quantity: 0 }
    stockRows(db).push(row)
  }
  return row
}

function present(req: FakeRequest, db: FakeDb, t: FakeTransfer) {
  const branch = (id: number) => {
    const found = branchesOf(req, db).find((b) => b.id === id)
    return found ? { id: found.id, name: found.name, code: found.code } : null
  }
  return {
    ...t,
    from_branch: branch(t.from_branch_id),
    to_branch: branch(t.to_branch_id),
    items: t.items.map((line) => {
      const product = productsOf(req, db).find((p) => p.id === line.product_id)
      return { ...line, product: product ? { id: product.id, name: product.name, sku: product.sku } : null }
    }),
  }
}

function own(req: FakeRequest, db: FakeDb): FakeTransfer | undefined {
  return transfers(db).find((t) => String(t.id) === req.params.id && t.business_id === businessOf(req))
}

const notFound: FakeReply = { status: 404, body: { message: 'Stock transfer not found.' } }

function createTransfer(req: FakeRequest, db: FakeDb): FakeReply {
  if (!mayTransfer(req.user!)) return forbidden
  const body = (req.body ?? {}) as Record<string, unknown>
  const branches = branchesOf(req, db).filter((b) => b.status === 'active')
  const errors: Record<string, string[]> = {}
  const from = branches.find((b) => String(b.id) === String(body.from_branch_id ?? ''))
  const to = branches.find((b) => String(b.id) === String(body.to_branch_id ?? ''))
  if (!from) errors.from_branch_id = ['The selected source branch is invalid.']
  if (!to) errors.to_branch_id = ['The selected destination branch is invalid.']
  else if (from && from.id === to.id) errors.to_branch_id = ['The destination branch must be different from the source branch.']
  const items = Array.isArray(body.items) ? (body.items as Record<string, unknown>[]) : []
  if (items.length === 0) errors.items = ['At least one product is required.']
  items.forEach((item, index) => {
    if (!productsOf(req, db).some((p) => String(p.id) === String(item?.product_id))) {
      errors[`items.${index}.product_id`] = ['The selected product is invalid.']
    }
    const quantity = Number(item?.quantity)
    if (String(item?.quantity ?? '').trim() === '' || !Number.isFinite(quantity) || quantity <= 0) {
      errors[`items.${index}.quantity`] = [`The items.${index}.quantity must be greater than 0.`]
    }
  })
  if (Object.keys(errors).length > 0) return invalid(errors)

  const all = transfers(db)
  const id = all.reduce((max, t) => Math.max(max, t.id), 0) + 1
  const now = new Date()
  const record: FakeTransfer = {
    id,
    business_id: businessOf(req)!,
    transfer_number: `ST-${now.getUTCFullYear()}-${String(id).padStart(4, '0')}`,
    created_at: now.toISOString(),
    status: 'draft',
    from_branch_id: from!.id,
    to_branch_id: to!.id,
    notes: typeof body.notes === 'string' && body.notes !== '' ? body.notes : null,
    dispatched_at: null,
    received_at: null,
    cancelled_at: null,
    cancel_reason: null,
    items: items.map((item, index) => {
      const product = productsOf(req, db).find((p) => String(p.id) === String(item.product_id))!
      return {
        id: id * 100 + index + 1,
        product_id: product.id,
        quantity_requested: milli(Number(item.quantity)),
        quantity_sent: null,
        quantity_received: null,
        unit_cost: product.cost_price === undefined || product.cost_price === null ? null : Number(product.cost_price).toFixed(2),
      }
    }),
  }
  all.push(record)
  return { status: 201, body: { data: present(req, db, record), message: 'Stock transfer draft created.' } }
}

function dispatch(req: FakeRequest, db: FakeDb): FakeReply {
  if (!mayTransfer(req.user!)) return forbidden
  const t = own(req, db)
  if (!t) return notFound
  if (t.status !== 'draft') return refused('Only draft transfers can be dispatched.')
  for (const line of t.items) {
    const row = stockRow(db, t.business_id, t.from_branch_id, line.product_id)
    if (row.quantity < Number(line.quantity_requested)) {
      const name = productsOf(req, db).find((p) => p.id === line.product_id)?.name ?? `product ${line.product_id}`
      return refused(`Insufficient stock of ${name} at the source branch (available ${milli(row.quantity)}).`)
    }
  }
  for (const line of t.items) {
    const row = stockRow(db, t.business_id, t.from_branch_id, line.product_id)
    row.quantity = Number(milli(row.quantity - Number(line.quantity_requested)))
    line.quantity_sent = line.quantity_requested
  }
  t.status = 'dispatched'
  t.dispatched_at = new Date().toISOString()
  return { body: { data: present(req, db, t), message: 'Stock transfer dispatched.' } }
}

function receive(req: FakeRequest, db: FakeDb): FakeReply {
  if (!mayTransfer(req.user!)) return forbidden
  const t = own(req, db)
  if (!t) return notFound
  if (t.status !== 'dispatched') return refused('Only dispatched transfers can be received.')
  for (const line of t.items) {
    const row = stockRow(db, t.business_id, t.to_branch_id, line.product_id)
    row.quantity = Number(milli(row.quantity + Number(line.quantity_sent)))
    line.quantity_received = line.quantity_sent
  }
  t.status = 'received'
  t.received_at = new Date().toISOString()
  return { body: { data: present(req, db, t), message: 'Stock transfer received.' } }
}

function cancel(req: FakeRequest, db: FakeDb): FakeReply {
  if (!mayTransfer(req.user!)) return forbidden
  const t = own(req, db)
  if (!t) return notFound
  if (t.status !== 'draft' && t.status !== 'dispatched') return refused(`A ${t.status} transfer cannot be cancelled.`)
  if (t.status === 'dispatched') {
    for (const line of t.items) {
      const row = stockRow(db, t.business_id, t.from_branch_id, line.product_id)
      row.quantity = Number(milli(row.quantity + Number(line.quantity_sent)))
    }
  }
  const reason = (req.body as { reason?: unknown } | undefined)?.reason
  t.status = 'cancelled'
  t.cancelled_at = new Date().toISOString()
  t.cancel_reason = typeof reason === 'string' ? reason : ''
  return { body: { data: present(req, db, t), message: 'Stock transfer cancelled.' } }
}

function challan(req: FakeRequest, db: FakeDb): FakeReply {
  const t = own(req, db)
  if (!t) return notFound
  const party = (id: number) => {
    const b = branchesOf(req, db).find((candidate) => candidate.id === id)
    return { name: b?.name ?? null, address: b?.address ?? null, city: b?.city ?? null, phone: b?.phone ?? null }
  }
  return {
    body: {
      data: {
        transfer_number: t.transfer_number,
        source_branch: party(t.from_branch_id),
        destination_branch: party(t.to_branch_id),
        items: t.items.map((line) => ({
          product_name: productsOf(req, db).find((p) => p.id === line.product_id)?.name ?? null,
          quantity_requested: line.quantity_requested,
          quantity_sent: line.quantity_sent,
          quantity_received: line.quantity_received,
        })),
      },
    },
  }
}

export const transferRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/transfers',
    handler: (req, db) => {
      const status = req.query.get('status')
      const rows = transfers(db)
        .filter((t) => t.business_id === businessOf(req) && (!status || t.status === status))
        .sort((a, b) => b.id - a.id)
      return { body: { data: rows.map((t) => present(req, db, t)) } }
    },
  },
  { method: 'POST', path: '/transfers', handler: createTransfer },
  { method: 'GET', path: '/transfers/:id/challan', handler: challan },
  { method: 'POST', path: '/transfers/:id/dispatch', handler: dispatch },
  { method: 'POST', path: '/transfers/:id/receive', handler: receive },
  { method: 'POST', path: '/transfers/:id/cancel', handler: cancel },
  {
    method: 'GET',
    path: '/transfers/:id',
    handler: (req, db) => {
      const t = own(req, db)
      return t ? { body: { data: present(req, db, t) } } : notFound
    },
  },
]
