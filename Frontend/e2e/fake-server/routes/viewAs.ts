import type { FakeRoute } from '../types'
import type { FakeBranch } from './branches'

const PREVIEW_ROLES = ['Branch Manager', 'Cashier']

/** The start and the end of a read-only preview of a branch as one of its staff. */
export const viewAsRoutes: FakeRoute[] = [
  {
    method: 'POST',
    path: '/view-as/enter',
    handler: (req, db) => {
      const body = (req.body ?? {}) as { branch_id?: unknown; role?: unknown }
      if (req.user?.role !== 'Business Owner') return { status: 403, body: { message: 'Only the business owner can preview a branch.' } }
      if (!PREVIEW_ROLES.includes(String(body.role))) return { status: 422, body: { message: 'The selected role is invalid.', errors: { role: ['The selected role is invalid.'] } } }
      const branch = (db.branches as FakeBranch[]).find((b) => String(b.id) === String(body.branch_id) && (b.business_id === null || b.business_id === req.user?.business_id))
      if (!branch || branch.status !== 'active') return { status: 422, body: { message: 'Only an active branch can be previewed.' } }
      return { body: { message: 'Preview started.', data: { branch_id: branch.id, role: body.role } } }
    },
  },
  {
    method: 'POST',
    path: '/view-as/exit',
    handler: () => ({ body: { message: 'Preview ended.' } }),
  },
]
