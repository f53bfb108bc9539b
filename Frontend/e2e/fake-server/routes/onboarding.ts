import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'

/**
 * The set-up wizard of a new business: the status the wizard pages read and
 * the numbered steps they save. The business is "completed" once step 5 is
 * confirmed; names the wizard needs are required as the real server does.
 */

export interface FakeOnboarding {
  business_id: number
  business: Record<string, unknown>
  primary_branch: Record<string, unknown> | null
  settings: Record<string, unknown> | null
}

const records = (db: FakeDb) => (db.onboarding ??= []) as FakeOnboarding[]

function recordOf(req: FakeRequest, db: FakeDb): FakeOnboarding | null {
  const user = req.user!
  if (user.business_id === null) return null
  let record = records(db).find((r) => r.business_id === user.business_id)
  if (!record) {
    record = {
      business_id: user.business_id,
      business: { id: user.business_id, name: user.business_name ?? '', onboarding_status: 'pending' },
      primary_branch: null,
      settings: null,
    }
    records(db).push(record)
  }
  return record
}

const text = (value: unknown) => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value))

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

function status(req: FakeRequest, db: FakeDb): FakeReply {
  const record = recordOf(req, db)
  const user = req.user!
  return {
    body: {
      business: record?.business ?? null,
      primary_branch: record?.primary_branch ?? null,
      settings: record?.settings ?? null,
      user: { name: user.name, email: user.email, phone: user.phone ?? '' },
    },
  }
}

function step(req: FakeRequest, db: FakeDb): FakeReply {
  const record = recordOf(req, db)
  if (!record) return { status: 403, body: { message: 'No business to set up.' } }
  const body = (req.body ?? {}) as Record<string, unknown>
  switch (Number(body.step)) {
    case 2: {
      if (!text(body.name).trim()) return invalid({ name: ['The business name is required.'] })
      for (const key of ['name', 'type', 'phone', 'address', 'city', 'country']) record.business[key] = text(body[key])
      const owner = db.users.find((u) => u.id === req.user!.id)
      if (owner) owner.business_name = text(body.name)
      return { body: { message: 'Business details saved.', business: record.business } }
    }
    case 3: {
      if (!text(body.branch_name).trim()) return invalid({ branch_name: ['The branch name is required.'] })
      if (!text(body.branch_code).trim()) return invalid({ branch_code: ['The branch code is required.'] })
      record.primary_branch = {
        name: text(body.branch_name),
        code: text(body.branch_code),
        phone: text(body.branch_phone),
        address: text(body.branch_address),
        city: text(body.branch_city),
      }
      return { body: { message: 'Main store saved.', primary_branch: record.primary_branch } }
    }
    case 4: {
      for (const key of ['currency', 'timezone', 'tax_number']) record.business[key] = text(body[key])
      record.settings = {
        receipt_header: text(body.receipt_header),
        receipt_footer: text(body.receipt_footer),
        invoice_prefix: text(body.invoice_prefix),
        negative_stock_policy: text(body.negative_stock_policy),
      }
      return { body: { message: 'Preferences saved.', settings: record.settings } }
    }
    case 5: {
      if (body.confirm !== true && body.confirm !== 'true') return invalid({ confirm: ['Please confirm the setup.'] })
      record.business.onboarding_status = 'completed'
      return { body: { message: 'Onboarding completed.', business: { id: record.business_id } } }
    }
    default:
      return invalid({ step: ['Unknown onboarding step.'] })
  }
}

export const onboardingRoutes: FakeRoute[] = [
  { method: 'GET', path: '/onboarding/status', handler: status },
  { method: 'POST', path: '/onboarding/step', handler: step },
]
