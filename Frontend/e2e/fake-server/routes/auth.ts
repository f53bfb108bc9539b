import type { FakeDb, FakeReply, FakeRequest, FakeRoute, FakeUser } from '../types'
import { recordAudit } from './auditLogs'

/**
 * Sign-in, registration and the end of sessions, as the real server answers
 * them. Passwords stay on the server: replies carry the user without it.
 */

export const MARLUNE_BUSINESS_ID = 7
export const MARLUNE_BUSINESS_NAME = 'Marlune Mart'
/** The password of every seeded user (a test fixture, known only to the fake server and the tests). */
export const SEED_PASSWORD = 'Marlune#Till-2026'

/** One seeded user per role, by role name. Ids are high so that tests adding their own users never collide. */
export const SEED_EMAILS = {
  'Business Owner': 'owner@marlune.test',
  'Branch Manager': 'manager@marlune.test',
  Salesperson: 'sales@marlune.test',
  Accountant: 'accounts@marlune.test',
  'Inventory Manager': 'stock@marlune.test',
} as const

export function seedUsers(): FakeUser[] {
  const staff: [number, keyof typeof SEED_EMAILS, string, string[]][] = [
    [701, 'Business Owner', 'Hina Qureshi', []],
    [702, 'Branch Manager', 'Bilal Ahmed', ['view branch reports', 'view sales', 'view products', 'create sales']],
    [703, 'Salesperson', 'Sana Iqbal', ['create sales', 'view own sales', 'create customers']],
    [704, 'Accountant', 'Usman Tariq', []],
    [705, 'Inventory Manager', 'Ayesha Khan', []],
  ]
  return staff.map(([id, role, name, permissions]) => ({
    id,
    name,
    email: SEED_EMAILS[role],
    password: SEED_PASSWORD,
    phone: `0300-70000${id - 700}`,
    role,
    roles: [{ name: role, permissions }],
    permissions,
    business_id: MARLUNE_BUSINESS_ID,
    business_name: MARLUNE_BUSINESS_NAME,
    branch_id: 1,
    branch_name: 'Main Store',
  }))
}

/** The user as a reply shows it. */
export function publicUser(user: FakeUser): Omit<FakeUser, 'password'> {
  const { password: _secret, ...shown } = user
  return shown
}

function sessionReply(db: FakeDb, user: FakeUser, status = 200): FakeReply {
  const token = `tok_${user.id}_${Math.random().toString(36).slice(2)}`
  db.tokens.set(token, user.id)
  return {
    status,
    body: {
      user: publicUser(user),
      access_token: token,
      token_type: 'Bearer',
      business: user.business_id === null ? null : { id: user.business_id, name: user.business_name },
    },
  }
}

function fieldText(body: unknown, name: string): string {
  const value = (body as Record<string, unknown> | undefined)?.[name]
  return typeof value === 'string' ? value.trim() : ''
}

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

function login(req: FakeRequest, db: FakeDb): FakeReply {
  const email = fieldText(req.body, 'email').toLowerCase()
  const password = (req.body as { password?: unknown } | undefined)?.password
  const errors: Record<string, string[]> = {}
  if (!email) errors.email = ['The email field is required.']
  if (typeof password !== 'string' || password === '') errors.password = ['The password field is required.']
  if (Object.keys(errors).length) return invalid(errors)
  const user = db.users.find((u) => (u.email.toLowerCase() === email || u.phone === email) && u.password === password)
  if (!user) return { status: 401, body: { message: 'Invalid credentials.' } }
  if (user.is_active === false) return { status: 403, body: { message: 'This account has been deactivated. Please contact the business owner.' } }
  recordAudit(db, { business_id: user.business_id, event: 'auth_login', log_name: 'security', description: `${user.name} signed in`, subject_type: null, subject_id: null, branch_id: user.branch_id ?? null, causer_id: user.id })
  return sessionReply(db, user)
}

function register(req: FakeRequest, db: FakeDb): FakeReply {
  const field = (name: string) => fieldText(req.body, name)
  const errors: Record<string, string[]> = {}
  for (const name of ['business_name', 'name', 'email', 'password']) {
    if (!field(name)) errors[name] = [`The ${name.replace('_', ' ')} field is required.`]
  }
  if (field('password') && field('password') !== field('password_confirmation')) {
    errors.password = ['The password confirmation does not match.']
  }
  if (field('email') && db.users.some((u) => u.email.toLowerCase() === field('email').toLowerCase())) {
    errors.email = ['The email has already been taken.']
  }
  if (Object.keys(errors).length) return invalid(errors)
  const businessId = Math.max(MARLUNE_BUSINESS_ID, ...db.users.map((u) => Number(u.business_id) || 0)) + 1
  const user: FakeUser = {
    id: Math.max(800, ...db.users.map((u) => u.id)) + 1,
    name: field('name'),
    email: field('email'),
    password: field('password'),
    phone: field('phone'),
    role: 'Business Owner',
    roles: [{ name: 'Business Owner', permissions: [] }],
    permissions: [],
    business_id: businessId,
    business_name: field('business_name'),
    branch_id: null,
  }
  db.users.push(user)
  return sessionReply(db, user, 201)
}

export const authRoutes: FakeRoute[] = [
  { method: 'POST', path: '/auth/login', public: true, handler: login },
  { method: 'POST', path: '/auth/register', public: true, handler: register },
  {
    method: 'POST',
    path: '/auth/logout',
    handler: (req, db) => {
      db.tokens.delete(req.token!)
      return { body: { message: 'Logged out successfully.' } }
    },
  },
  {
    method: 'POST',
    path: '/auth/logout-all-devices',
    handler: (req, db) => {
      let ended = 0
      for (const [token, userId] of [...db.tokens]) {
        if (userId === req.user!.id && token !== req.token) {
          db.tokens.delete(token)
          ended += 1
        }
      }
      return { body: { message: 'Logged out from all other devices.', revoked_sessions: ended } }
    },
  },
]
