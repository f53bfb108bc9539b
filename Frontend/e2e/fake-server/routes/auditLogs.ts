import type { FakeDb, FakeReply, FakeRequest, FakeRoute, FakeUser } from '../types'
import type { audit_log } from '../../../admin/audit/auditRecords'
import type { kept } from '../../../session/keptRecord'
import type { FakeBranch } from './branches'

/**
 * The append-only audit trail, as a real server keeps it: per business,
 * readable by owners and branch managers only, newest first, paged, and
 * filtered by search, event, category, branch and local (Karachi) day. One
 * reply carries both page envelopes and both sets of entry fields, so that
 * it serves both viewers of the interface. Nothing here changes an entry.
 */

/** Kept by branch id and causer id; the reply embeds the branch, the causer and the actor, and adds `timestamp`. */
export interface FakeAuditLog extends Omit<kept<audit_log>, 'branch' | 'causer' | 'actor' | 'timestamp'> {
  id: number
  business_id: number | null
  event: string
  log_name: string
  description: string
  branch_id: number | null
  /** the user who caused it; null for the system */
  causer_id: number | null
  old: Record<string, unknown>
  new: Record<string, unknown>
  properties: Record<string, unknown>
  created_at: string
}

export const AUDIT_READERS = ['Business Owner', 'Branch Manager']
const MAX_PAGE_SIZE = 100

/** A user's role: `role`, else the first of `roles`. */
export const roleOf = (user: FakeUser | undefined): string => user?.role || user?.roles?.[0]?.name || ''

export const auditLogs = (db: FakeDb): FakeAuditLog[] => {
  if (!Array.isArray(db.audit_logs)) db.audit_logs = []
  return db.audit_logs as FakeAuditLog[]
}

/** An entry of business 7 by its owner (701), plain unless `fields` say otherwise. */
export const fakeAuditEntry = (id: number, at: string, fields: Partial<FakeAuditLog> = {}): FakeAuditLog => ({
  id,
  business_id: 7,
  event: 'updated',
  log_name: 'settings',
  description: '',
  subject_type: null,
  subject_id: null,
  branch_id: null,
  causer_id: 701,
  old: {},
  new: {},
  properties: {},
  created_at: at,
  ...fields,
})

/** A few entries of the Marlune Mart trail (business 7), oldest first. */
export function seedAuditLogs(): FakeAuditLog[] {
  const entry = fakeAuditEntry
  return [
    entry(1, '2026-03-02T04:10:00.000Z', { event: 'auth_login', log_name: 'security', description: 'Hina Qureshi signed in', branch_id: 1 }),
    entry(2, '2026-03-02T04:20:00.000Z', {
      event: 'settings_updated',
      description: 'Receipt footer changed',
      subject_type: 'App\\Models\\Setting',
      subject_id: 3,
      old: { receipt_footer: 'Thank you!' },
      new: { receipt_footer: 'Thank you for visiting Marlune Mart!' },
    }),
    entry(3, '2026-03-02T06:45:00.000Z', {
      event: 'created',
      log_name: 'sale',
      description: 'Sale INV-000118 completed',
      subject_type: 'App\\Models\\Sale',
      subject_id: 118,
      branch_id: 1,
      causer_id: 703,
      new: { total: 1793, payment_method: 'Cash' },
      properties: { items: 3 },
    }),
    entry(4, '2026-03-03T09:05:00.000Z', {
      event: 'price_override',
      log_name: 'sale',
      description: 'Price of Gold Danedar Tea 900g overridden at the counter',
      subject_type: 'App\\Models\\Product',
      subject_id: 4,
      branch_id: 1,
      causer_id: 703,
      old: { price: 1650 },
      new: { price: 1600 },
      properties: { approved_by: 'Bilal Ahmed' },
    }),
    entry(5, '2026-03-04T11:30:00.000Z', { event: 'created', log_name: 'expense', description: 'Expense Shop Rent recorded', subject_type: 'App\\Models\\Expense', subject_id: 9, causer_id: 704, new: { amount: 45000 } }),
  ]
}

/** Appends one entry (the server's own bookkeeping after a change). */
export function recordAudit(db: FakeDb, entry: Omit<FakeAuditLog, 'id' | 'created_at' | 'old' | 'new' | 'properties'> & Partial<FakeAuditLog>): FakeAuditLog {
  const rows = auditLogs(db)
  const saved: FakeAuditLog = {
    old: {},
    new: {},
    properties: {},
    created_at: new Date().toISOString(),
    ...entry,
    id: rows.reduce((max, row) => Math.max(max, row.id), 0) + 1,
  }
  rows.push(saved)
  return saved
}

const KARACHI_DAY = new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Karachi', year: 'numeric', month: '2-digit', day: '2-digit' })

/** The shop's calendar day of a moment, as YYYY-MM-DD. */
export const karachiDay = (iso: string) => KARACHI_DAY.format(new Date(iso))

function whole(value: string | null, fallback: number, least: number, most = Number.MAX_SAFE_INTEGER): number {
  const n = value === null || value.trim() === '' ? Number.NaN : Number(value)
  return Number.isInteger(n) ? Math.min(most, Math.max(least, n)) : fallback
}

function shown(db: FakeDb, entry: FakeAuditLog): Record<string, unknown> {
  const causer = entry.causer_id === null ? undefined : db.users.find((u) => u.id === entry.causer_id)
  const person = causer ? { name: causer.name, email: causer.email } : null
  const branch = entry.branch_id === null ? undefined : (db.branches as FakeBranch[]).find((b) => b.id === entry.branch_id)
  return {
    id: entry.id,
    event: entry.event,
    log_name: entry.log_name,
    description: entry.description,
    subject_type: entry.subject_type,
    subject_id: entry.subject_id,
    branch: branch ? { name: branch.name, code: branch.code } : null,
    created_at: entry.created_at,
    causer: person,
    timestamp: entry.created_at,
    actor: person,
    old: entry.old,
    new: entry.new,
    properties: entry.properties,
  }
}

function list(req: FakeRequest, db: FakeDb): FakeReply {
  if (!AUDIT_READERS.includes(roleOf(req.user))) return { status: 403, body: { message: 'This action is unauthorized.' } }
  const q = req.query
  const search = (q.get('search') ?? '').trim().toLowerCase()
  const event = q.get('event') ?? ''
  const category = q.get('log_name') ?? ''
  const branch = q.get('branch_id') ?? ''
  const from = q.get('from_date') ?? ''
  const to = q.get('to_date') ?? ''
  const matching = auditLogs(db)
    .filter((entry) => entry.business_id === (req.user?.business_id ?? null))
    .filter((entry) => !search || entry.description.toLowerCase().includes(search) || entry.event.toLowerCase().includes(search))
    .filter((entry) => !event || entry.event === event)
    .filter((entry) => !category || entry.log_name === category)
    .filter((entry) => !branch || String(entry.branch_id) === branch)
    .filter((entry) => !from || karachiDay(entry.created_at) >= from)
    .filter((entry) => !to || karachiDay(entry.created_at) <= to)
    .sort((a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id)
  const perPage = whole(q.get('per_page'), 20, 1, MAX_PAGE_SIZE)
  const total = matching.length
  const lastPage = Math.max(1, Math.ceil(total / perPage))
  const page = whole(q.get('page'), 1, 1)
  const data = matching.slice((page - 1) * perPage, page * perPage).map((entry) => shown(db, entry))
  const paging = { current_page: page, last_page: lastPage, per_page: perPage, total }
  return { body: { data, ...paging, meta: paging } }
}

export const auditLogRoutes: FakeRoute[] = [{ method: 'GET', path: '/audit-logs', handler: list }]
