import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { sale, tender } from '../../../retail/types'
import type { financial_account, register_session } from '../../../retail/registerRecords'
import type { kept } from '../../../session/keptRecord'

/**
 * Cash-register sessions and financial accounts. The server works out the
 * expected cash from the opening float and the cash taken by the branch's
 * sales since opening, and asks for a reason when the count differs.
 */

export interface FakeRegisterSession extends kept<register_session> {
  id: number
  business_id: number | null
  branch_id: number | null
  financial_account_id: number | null
  status: 'open' | 'closed'
  opening_float: number
  notes: string
  opened_at: string
  cashier_name: string
  variance_reason: string | null
}

export interface FakeFinancialAccount extends kept<financial_account> {
  id: number
  /** null: offered to every business of the fake server */
  business_id: number | null
  type: 'cash' | 'bank'
}

/** A sale as the expected-cash figure reads it from the sales collection. */
interface CashSale extends Pick<sale, 'branch_id' | 'created_at' | 'total' | 'paid_amount' | 'payment_method'> {
  business_id?: number | null
  /** read leg by leg, each field possibly missing */
  payments?: Partial<tender>[]
}

export function defaultFinancialAccounts(): FakeFinancialAccount[] {
  return [
    { id: 1, business_id: null, name: 'Main Cash Drawer', type: 'cash', balance: 0, current_balance: 0, is_default: true, is_active: true },
    { id: 2, business_id: null, name: 'Business Bank Account', type: 'bank', balance: 0, current_balance: 0, is_default: true, is_active: true },
  ]
}

const sessions = (db: FakeDb) => db.register_sessions as FakeRegisterSession[]
const accounts = (db: FakeDb) => db.financial_accounts as FakeFinancialAccount[]
const sales = (db: FakeDb) => (Array.isArray(db.sales) ? (db.sales as CashSale[]) : [])

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const money = (value: number) => Math.round(value * 100) / 100

function optionalId(value: unknown): number | null {
  if (value === undefined || value === null || value === '') return null
  const number = Number(value)
  return Number.isFinite(number) ? number : null
}

function invalid(message: string, errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message, errors } }
}

function ownSessions(req: FakeRequest, db: FakeDb): FakeRegisterSession[] {
  return sessions(db).filter((s) => s.business_id === businessOf(req))
}

function openSessionOf(req: FakeRequest, db: FakeDb, branchId: number | null, accountId: number | null) {
  return ownSessions(req, db).find(
    (s) =>
      s.status === 'open' &&
      (branchId === null || s.branch_id === branchId) &&
      (accountId === null || s.financial_account_id === accountId),
  )
}

/** Cash the drawer should hold: the float plus the cash legs of the branch's sales since opening. */
function expectedCash(db: FakeDb, session: FakeRegisterSession): number {
  const since = Date.parse(session.opened_at)
  let cash = session.opening_float
  for (const sale of sales(db)) {
    if ((sale.business_id ?? null) !== session.business_id) continue
    if (session.branch_id !== null && String(sale.branch_id) !== String(session.branch_id)) continue
    if (!sale.created_at || Date.parse(sale.created_at) < since) continue
    const legs = sale.payments?.length
      ? sale.payments
      : [{ payment_method: sale.payment_method, amount: sale.paid_amount ?? sale.total }]
    for (const leg of legs) {
      if (String(leg.payment_method ?? '').toLowerCase() === 'cash') cash += Number(leg.amount) || 0
    }
  }
  return money(cash)
}

function current(req: FakeRequest, db: FakeDb): FakeReply {
  const session = openSessionOf(req, db, optionalId(req.query.get('branch_id')), optionalId(req.query.get('financial_account_id')))
  if (!session) return { body: { session: null, has_active_session: false, status: 'closed' } }
  return {
    body: { session: { ...session, closing_cash_expected: expectedCash(db, session) }, has_active_session: true, status: 'open' },
  }
}

function open(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body ?? {}
  const float = Number(body.opening_float)
  if (body.opening_float === undefined || body.opening_float === null || body.opening_float === '' || !Number.isFinite(float) || float < 0) {
    return invalid('The opening float must be a number of 0 or more.', {
      opening_float: ['The opening float must be a number of 0 or more.'],
    })
  }
  const branchId = optionalId(body.branch_id ?? req.headers['x-branch-id'] ?? req.user?.branch_id)
  const accountId = optionalId(body.financial_account_id)
  if (openSessionOf(req, db, branchId, null)) {
    return invalid('A register session is already open for this branch.', {
      session: ['A register session is already open for this branch.'],
    })
  }
  const session: FakeRegisterSession = {
    id: sessions(db).reduce((max, s) => Math.max(max, s.id), 0) + 1,
    business_id: businessOf(req),
    branch_id: branchId,
    financial_account_id: accountId,
    status: 'open',
    opening_float: money(float),
    notes: body.notes ?? '',
    opened_at: new Date().toISOString(),
    cashier_name: req.user?.name ?? '',
    closing_cash_expected: null,
    closing_cash_counted: null,
    discrepancy: null,
    variance_reason: null,
    closed_at: null,
  }
  sessions(db).push(session)
  return { status: 201, body: { session, message: 'Cash register session opened.' } }
}

function close(req: FakeRequest, db: FakeDb): FakeReply {
  const body = req.body ?? {}
  const session = ownSessions(req, db).find((s) => String(s.id) === String(body.session_id))
  if (!session || session.status !== 'open') {
    return invalid('No open register session was found.', { session: ['No open register session was found.'] })
  }
  const counted = Number(body.closing_cash_counted)
  if (body.closing_cash_counted === undefined || body.closing_cash_counted === null || !Number.isFinite(counted) || counted < 0) {
    return invalid('The counted cash must be a number of 0 or more.', {
      closing_cash_counted: ['The counted cash must be a number of 0 or more.'],
    })
  }
  const expected = expectedCash(db, session)
  const discrepancy = money(counted - expected)
  const reason = String(body.variance_reason ?? '').trim()
  if (discrepancy !== 0 && !reason) {
    return invalid('Discrepancy detected. A variance reason is required.', {
      reason_required: ['true'],
      variance_reason: [`The counted cash differs from the expected ${expected.toFixed(2)}; state a reason.`],
    })
  }
  Object.assign(session, {
    status: 'closed',
    closing_cash_expected: expected,
    closing_cash_counted: money(counted),
    discrepancy,
    variance_reason: reason || null,
    notes: body.notes ?? session.notes,
    closed_at: new Date().toISOString(),
  })
  return { body: { session, message: 'Cash register session closed.' } }
}

function dailySummary(req: FakeRequest, db: FakeDb): FakeReply {
  const day = req.query.get('date') ?? new Date().toISOString().slice(0, 10)
  const ofDay = ownSessions(req, db).filter((s) => s.opened_at.slice(0, 10) === day)
  return {
    body: {
      date: day,
      sessions: ofDay.length,
      opening_float: money(ofDay.reduce((sum, s) => sum + s.opening_float, 0)),
      closing_cash_counted: money(ofDay.reduce((sum, s) => sum + (s.closing_cash_counted ?? 0), 0)),
      discrepancy: money(ofDay.reduce((sum, s) => sum + (s.discrepancy ?? 0), 0)),
    },
  }
}

function oneSession(req: FakeRequest, db: FakeDb): FakeReply {
  const session = ownSessions(req, db).find((s) => String(s.id) === req.params.id)
  return session ? { body: session } : { status: 404, body: { message: 'Register session not found.' } }
}

export const registerRoutes: FakeRoute[] = [
  { method: 'GET', path: '/cash-register-sessions/current', handler: current },
  { method: 'GET', path: '/cash-register-sessions/daily-summary', handler: dailySummary },
  { method: 'POST', path: '/cash-register-sessions/open', handler: open },
  { method: 'POST', path: '/cash-register-sessions/close', handler: close },
  { method: 'GET', path: '/cash-register-sessions', handler: (req, db) => ({ body: ownSessions(req, db).slice().reverse() }) },
  { method: 'GET', path: '/cash-register-sessions/:id', handler: oneSession },
  {
    method: 'GET',
    path: '/financial-accounts',
    handler: (req, db) => ({ body: accounts(db).filter((a) => a.business_id === null || a.business_id === businessOf(req)) }),
  },
]
