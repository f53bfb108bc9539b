import type { FakeDb, FakeReply, FakeRequest, FakeRoute, FakeUser } from '../types'
import { auditLogRoutes, recordAudit, roleOf } from './auditLogs'
import { publicUser, seedUsers } from './auth'
import type { FakeBranch } from './branches'

/**
 * The owner's staff directory, as a real server keeps it: only the business
 * owner lists and changes staff; users of other businesses are not found;
 * bodies are checked with 422 field errors; the last active owner can be
 * neither demoted nor deactivated; a deactivated user's sessions end and the
 * account cannot sign in until activated again. Every change is audited,
 * without its password.
 */

export const ROLES = ['Business Owner', 'Branch Manager', 'Salesperson', 'Accountant', 'Inventory Manager']
const BRANCH_ROLES = ['Salesperson', 'Branch Manager']
const OWNER = 'Business Owner'
const MIN_PASSWORD = 8

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const isActive = (user: FakeUser) => user.is_active !== false

/** The permissions a role starts with: those of the seeded user of that role. */
function permissionsOf(role: string): string[] {
  return [...(seedUsers().find((u) => u.role === role)?.permissions ?? [])] as string[]
}

function branchesOf(req: FakeRequest, db: FakeDb): FakeBranch[] {
  return (db.branches as FakeBranch[]).filter((b) => b.business_id === null || b.business_id === businessOf(req))
}

function staffOf(req: FakeRequest, db: FakeDb): FakeUser[] {
  return db.users.filter((u) => u.business_id !== null && u.business_id === businessOf(req))
}

function listed(req: FakeRequest, db: FakeDb, user: FakeUser): Record<string, unknown> {
  const branch = branchesOf(req, db).find((b) => b.id === user.branch_id)
  return {
    ...publicUser(user),
    role: roleOf(user),
    branch_id: user.branch_id ?? null,
    branch_name: branch?.name ?? null,
    is_active: isActive(user),
    created_at: user.created_at ?? '2026-01-05T05:00:00.000Z',
  }
}

const invalid = (errors: Record<string, string[]>): FakeReply => ({ status: 422, body: { message: Object.values(errors)[0][0], errors } })
const notFound: FakeReply = { status: 404, body: { message: 'User not found.' } }
const ownersOnly: FakeReply = { status: 403, body: { message: 'Only the business owner can manage staff accounts.' } }

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '')

/** Checks a create (every field) or an update (password optional); `self` is the user being updated. */
function bodyErrors(req: FakeRequest, db: FakeDb, self: FakeUser | null): Record<string, string[]> {
  const body = (req.body ?? {}) as Record<string, unknown>
  const errors: Record<string, string[]> = {}
  const email = text(body.email).toLowerCase()
  if (!text(body.name)) errors.name = ['The name field is required.']
  if (!email) errors.email = ['The email field is required.']
  else if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) errors.email = ['The email must be a valid email address.']
  else if (db.users.some((u) => u !== self && u.email.toLowerCase() === email)) errors.email = ['The email has already been taken.']
  const role = text(body.role)
  if (!ROLES.includes(role)) errors.role = ['The selected role is invalid.']
  const branchId = body.branch_id
  if (branchId !== null && branchId !== undefined && !branchesOf(req, db).some((b) => String(b.id) === String(branchId))) {
    errors.branch_id = ['The selected branch is invalid.']
  } else if (BRANCH_ROLES.includes(role) && (branchId === null || branchId === undefined)) {
    errors.branch_id = [`A ${role} must be assigned to a branch.`]
  }
  const password = body.password
  if (self === null || password !== undefined) {
    if (typeof password !== 'string' || [...password].length < MIN_PASSWORD) errors.password = ['The password must be at least 8 characters.']
    else if (password !== body.password_confirmation) errors.password = ['The password confirmation does not match.']
  }
  return errors
}

function ownerGuard(req: FakeRequest): FakeReply | null {
  return roleOf(req.user) === OWNER ? null : ownersOnly
}

function findStaff(req: FakeRequest, db: FakeDb): FakeUser | undefined {
  return staffOf(req, db).find((u) => String(u.id) === req.params.id)
}

/** True when the user is the business's only active owner. */
function isLastOwner(req: FakeRequest, db: FakeDb, user: FakeUser): boolean {
  return roleOf(user) === OWNER && isActive(user) && staffOf(req, db).filter((u) => roleOf(u) === OWNER && isActive(u)).length === 1
}

function setRole(user: FakeUser, role: string): void {
  user.role = role
  user.roles = [{ name: role, permissions: permissionsOf(role) }]
  user.permissions = permissionsOf(role)
}

function create(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerGuard(req)
  if (denied) return denied
  const errors = bodyErrors(req, db, null)
  if (Object.keys(errors).length) return invalid(errors)
  const body = req.body as Record<string, unknown>
  const role = text(body.role)
  const user: FakeUser = {
    id: Math.max(900, ...db.users.map((u) => u.id)) + 1,
    name: text(body.name),
    email: text(body.email),
    password: String(body.password),
    business_id: businessOf(req),
    business_name: req.user?.business_name,
    branch_id: body.branch_id === null || body.branch_id === undefined ? null : Number(body.branch_id),
    is_active: true,
    created_at: new Date().toISOString(),
  }
  setRole(user, role)
  db.users.push(user)
  recordAudit(db, {
    business_id: businessOf(req),
    event: 'user_invited',
    log_name: 'governance',
    description: `Staff user ${user.name} created as ${role}`,
    subject_type: 'App\\Models\\User',
    subject_id: user.id,
    branch_id: user.branch_id ?? null,
    causer_id: req.user!.id,
    new: { name: user.name, email: user.email, role, branch_id: user.branch_id },
  })
  return { status: 201, body: { data: listed(req, db, user), message: 'User created successfully.' } }
}

function update(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerGuard(req)
  if (denied) return denied
  const user = findStaff(req, db)
  if (!user) return notFound
  const errors = bodyErrors(req, db, user)
  if (Object.keys(errors).length) return invalid(errors)
  const body = req.body as Record<string, unknown>
  const role = text(body.role)
  if (role !== roleOf(user) && isLastOwner(req, db, user)) {
    return invalid({ role: ['The last active Business Owner cannot be given another role.'] })
  }
  const before = { name: user.name, email: user.email, role: roleOf(user), branch_id: user.branch_id ?? null }
  user.name = text(body.name)
  user.email = text(body.email)
  user.branch_id = body.branch_id === null || body.branch_id === undefined ? null : Number(body.branch_id)
  if (role !== before.role) setRole(user, role)
  if (typeof body.password === 'string') user.password = body.password
  const after = { name: user.name, email: user.email, role: roleOf(user), branch_id: user.branch_id }
  recordAudit(db, {
    business_id: businessOf(req),
    event: role !== before.role ? 'user_role_changed' : before.branch_id !== after.branch_id ? 'branch_membership_changed' : 'updated',
    log_name: 'governance',
    description: `Staff user ${user.name} updated`,
    subject_type: 'App\\Models\\User',
    subject_id: user.id,
    branch_id: user.branch_id ?? null,
    causer_id: req.user!.id,
    old: before,
    new: after,
    properties: typeof body.password === 'string' ? { password_changed: true } : {},
  })
  return { body: { data: listed(req, db, user), message: 'User updated successfully.' } }
}

function setStatus(req: FakeRequest, db: FakeDb): FakeReply {
  const denied = ownerGuard(req)
  if (denied) return denied
  const user = findStaff(req, db)
  if (!user) return notFound
  const wanted = (req.body as Record<string, unknown> | undefined)?.is_active
  if (typeof wanted !== 'boolean') return invalid({ is_active: ['The is active field must be true or false.'] })
  if (!wanted && user.id === req.user!.id) return invalid({ is_active: ['You cannot deactivate your own account.'] })
  if (!wanted && isLastOwner(req, db, user)) return invalid({ is_active: ['The last active Business Owner cannot be deactivated.'] })
  const was = isActive(user)
  user.is_active = wanted
  if (!wanted) {
    for (const [token, id] of [...db.tokens]) if (id === user.id) db.tokens.delete(token)
  }
  recordAudit(db, {
    business_id: businessOf(req),
    event: 'user_activated_deactivated',
    log_name: 'governance',
    description: `Staff user ${user.name} ${wanted ? 'activated' : 'deactivated'}`,
    subject_type: 'App\\Models\\User',
    subject_id: user.id,
    branch_id: user.branch_id ?? null,
    causer_id: req.user!.id,
    old: { is_active: was },
    new: { is_active: wanted },
  })
  return { body: { data: listed(req, db, user), message: wanted ? 'User activated.' : 'User deactivated.' } }
}

export const userRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/users',
    handler: (req, db) => ownerGuard(req) ?? { body: { data: staffOf(req, db).map((u) => listed(req, db, u)) } },
  },
  { method: 'POST', path: '/users', handler: create },
  { method: 'PUT', path: '/users/:id', handler: update },
  { method: 'POST', path: '/users/:id/status', handler: setStatus },
]

/** Staff accounts and the audit trail they write to. */
export const adminRoutes: FakeRoute[] = [...userRoutes, ...auditLogRoutes]
