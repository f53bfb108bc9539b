import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { branch, branch_readiness, decommission_preview } from '../../../session/branchRecord'
import type { kept } from '../../../session/keptRecord'
import type { FakeBranchStock } from './transfers'

/** The branches of each business, as GET "/branches" lists them. */

export interface FakeBranch extends kept<branch> {
  /** null: listed for every business of the fake server */
  business_id: number | null
  code: string
  status: 'active' | 'inactive'
  address: string
  city: string
  phone: string
}

/** One main store, shared by every business unless a test sets its own branches. */
export function defaultBranches(): FakeBranch[] {
  return [
    {
      id: 1,
      business_id: null,
      name: 'Main Store',
      code: 'MAIN',
      is_primary: true,
      status: 'active',
      address: 'Shop 4, Tariq Road',
      city: 'Karachi',
      phone: '021-3456789',
    },
  ]
}

const branches = (db: FakeDb) => db.branches as FakeBranch[]
const ownBranches = (req: FakeRequest, db: FakeDb) => {
  const business = req.user?.business_id ?? null
  return branches(db).filter((b) => b.business_id === null || b.business_id === business)
}
const text = (body: unknown, name: string): string => {
  const value = (body as Record<string, unknown> | undefined)?.[name]
  return typeof value === 'string' ? value.trim() : ''
}
const refused = (message: string, errors?: Record<string, string[]>): FakeReply => ({ status: 422, body: errors ? { message, errors } : { message } })
const notFound: FakeReply = { status: 404, body: { message: 'Branch not found.' } }
const isPrimary = (b: FakeBranch) => b.is_primary === true || b.is_primary === 1
const OWNER = 'Business Owner'

/** Only the owner governs branches. */
function ownerOnly(req: FakeRequest): FakeReply | null {
  const role = req.user?.role ?? req.user?.roles?.[0]?.name
  return role === OWNER ? null : { status: 403, body: { message: 'Only the business owner can manage branches.' } }
}

function branchOf(req: FakeRequest, db: FakeDb): FakeBranch | undefined {
  return ownBranches(req, db).find((b) => String(b.id) === req.params.id)
}

/** What one consolidation moved to the main store, as the server's record of it. */
export interface FakeConsolidation {
  branch_id: number
  primary_branch_id: number
  products_swept: number
  quantity_swept: number
  staff_moved: number
}

const stockRows = (db: FakeDb): FakeBranchStock[] => {
  if (!Array.isArray(db.branch_stock)) db.branch_stock = []
  return db.branch_stock as FakeBranchStock[]
}
const stockedAt = (db: FakeDb, id: number) => stockRows(db).filter((r) => r.branch_id === id && r.quantity > 0)

/** Transfers from or to the branch that are neither received nor cancelled. */
function inTransit(db: FakeDb, id: number): number {
  const transfers = Array.isArray(db.transfers) ? (db.transfers as { status: string; from_branch_id: number; to_branch_id: number }[]) : []
  return transfers.filter((t) => (t.from_branch_id === id || t.to_branch_id === id) && t.status !== 'received' && t.status !== 'cancelled').length
}

function readiness(target: FakeBranch): branch_readiness {
  const checks = [
    { label: 'Branch code assigned', note: 'Used on invoices and transfer challans', status: target.code !== '', mandatory: true },
    { label: 'Street address recorded', status: target.address !== '' || target.city !== '', mandatory: true },
    { label: 'Contact phone recorded', status: target.phone !== '', mandatory: false },
  ]
  const failing = checks.filter((c) => !c.status)
  return {
    branch_id: target.id,
    branch_name: target.name,
    status: target.status,
    is_ready: failing.every((c) => !c.mandatory),
    checks,
    blockers: failing.filter((c) => c.mandatory).map((c) => `${c.label} is missing.`),
    warnings: failing.filter((c) => !c.mandatory).map((c) => `${c.label} is advised.`),
  }
}

function provision(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerOnly(req)
  if (denied) return denied
  const name = text(req.body, 'name')
  const code = text(req.body, 'code')
  if (!name) return refused('The name field is required.', { name: ['The name field is required.'] })
  if (code && ownBranches(req, db).some((b) => b.code.toLowerCase() === code.toLowerCase())) {
    return refused('The code has already been taken.', { code: ['The code has already been taken.'] })
  }
  const created: FakeBranch = {
    id: Math.max(0, ...branches(db).map((b) => b.id)) + 1,
    business_id: req.user?.business_id ?? null,
    name,
    code,
    is_primary: false,
    status: text(req.body, 'status') === 'active' ? 'active' : 'inactive',
    address: text(req.body, 'address'),
    city: text(req.body, 'city'),
    phone: text(req.body, 'phone'),
  }
  branches(db).push(created)
  return { status: 201, body: { data: created, message: 'Branch created successfully.' } }
}

/** Activation, and deactivation behind the server's guards (main store, transfers under way, unsent sales on the device). */
function setStatus(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerOnly(req)
  if (denied) return denied
  const target = branchOf(req, db)
  if (!target) return notFound
  const status = text(req.body, 'status')
  if (status !== 'active' && status !== 'inactive') return refused('The status must be active or inactive.', { status: ['The status must be active or inactive.'] })
  if (status === 'inactive') {
    if (isPrimary(target)) return refused('The main store cannot be deactivated.')
    const unsent = Number(req.headers['x-unsynced-branch-count'] ?? 'NaN')
    if (!Number.isInteger(unsent) || unsent < 0) return refused('The unsynced branch count is required to deactivate a branch.')
    if (unsent > 0) return refused(`The device reports ${unsent} unsynced transactions for this branch.`)
    const pending = inTransit(db, target.id)
    if (pending > 0) return refused(`There are ${pending} in-transit transfers for this branch.`)
  }
  target.status = status
  return { body: { data: target, message: 'Branch updated successfully.' } }
}

function decommissionPreview(req: FakeRequest, db: FakeDb): FakeReply {
  const target = branchOf(req, db)
  if (!target) return notFound
  const primary = ownBranches(req, db).find(isPrimary)
  return {
    body: {
      data: {
        branch_id: target.id,
        branch_name: target.name,
        primary_branch_id: primary?.id ?? null,
        primary_branch_name: primary?.name ?? 'Main Store',
        unique_stock_items: stockedAt(db, target.id).length,
        total_stock_quantity: stockedAt(db, target.id).reduce((total, r) => total + r.quantity, 0),
        has_open_cash_session: false,
        drawer_cash_balance: 0,
        staff_assigned_count: db.users.filter((u) => u.branch_id === target.id).length,
        pending_transfers_count: inTransit(db, target.id),
        has_sales_history: false,
        can_hard_purge: true,
      } satisfies decommission_preview,
    },
  }
}

function consolidate(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerOnly(req)
  if (denied) return denied
  const target = branchOf(req, db)
  if (!target) return notFound
  if (isPrimary(target)) return refused('The main store cannot be decommissioned.')
  const pending = inTransit(db, target.id)
  if (pending > 0) return refused(`There are ${pending} in-transit transfers for this branch.`)
  const primary = ownBranches(req, db).find(isPrimary)
  if (!primary) return refused('The business has no main store to consolidate into.')
  // The branch's stock and staff move to the main store; each sweep is recorded.
  const swept = stockedAt(db, target.id)
  for (const row of swept) {
    let into = stockRows(db).find((r) => r.business_id === row.business_id && r.branch_id === primary.id && r.product_id === row.product_id)
    if (!into) stockRows(db).push((into = { ...row, branch_id: primary.id, quantity: 0 }))
    into.quantity += row.quantity
  }
  const staff = db.users.filter((u) => u.branch_id === target.id)
  const record: FakeConsolidation = {
    branch_id: target.id,
    primary_branch_id: primary.id,
    products_swept: swept.length,
    quantity_swept: swept.reduce((total, r) => total + r.quantity, 0),
    staff_moved: staff.length,
  }
  for (const row of swept) row.quantity = 0
  for (const user of staff) user.branch_id = primary.id
  target.status = 'inactive'
  if (!Array.isArray(db.branch_consolidations)) db.branch_consolidations = []
  ;(db.branch_consolidations as FakeConsolidation[]).push(record)
  return { body: { message: `Branch '${target.name}' consolidated into the main store and closed.` } }
}

function purge(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerOnly(req)
  if (denied) return denied
  const target = branchOf(req, db)
  if (!target) return notFound
  if (isPrimary(target) || target.status !== 'inactive') return refused('Only an inactive test branch can be purged.')
  db.branches = branches(db).filter((b) => b !== target)
  return { body: { message: `Test branch '${target.name}' purged.` } }
}

export const branchRoutes: FakeRoute[] = [
  { method: 'GET', path: '/branches', handler: (req, db) => ({ body: { data: ownBranches(req, db) } }) },
  { method: 'POST', path: '/branches', handler: provision },
  {
    method: 'GET',
    path: '/branches/:id/readiness',
    handler: (req, db) => {
      const target = branchOf(req, db)
      return target ? { body: { data: readiness(target) } } : notFound
    },
  },
  { method: 'PUT', path: '/branches/:id', handler: setStatus },
  { method: 'GET', path: '/branches/:id/decommission-preview', handler: decommissionPreview },
  { method: 'POST', path: '/branches/:id/consolidate-and-decommission', handler: consolidate },
  { method: 'POST', path: '/branches/:id/purge-test-branch', handler: purge },
]
