import { reactive, ref } from 'vue'
import { errorBody } from '@/common/errorMessage'
import { useOnceOnly } from '@/common/onceOnly'
import { matchRecorded } from '@/common/recordMatch'
import type { ToastService } from '@/common/toast'
import type { close_register_request } from '@/retail/registerSession'
import type { open_register_body, register_session } from '@/retail/registerRecords'
import type { user } from '@/session/user'

/**
 * Day open and day close at the counter: the header's badge, who sees the
 * drawer figures, and the two dialogs' checks and submissions. The server
 * decides whether the count differs from what it expects; the close asks for
 * a reason only after the server asked for one. Opening and closing keep
 * their key for their retries; when no reply comes the current session is
 * read to see whether the drawer was opened (or closed) before anything is
 * sent again, and the dialog says so.
 */

export const OPEN_FLOAT_INVALID = 'Please enter a valid non-negative opening float.'
export const COUNTED_CASH_INVALID = 'Please enter a valid non-negative counted cash amount.'
export const VARIANCE_REASON_MISSING = 'Variance reason is required to close the cash drawer.'
export const VARIANCE_REASON_ASKED = 'Discrepancy detected. A variance reason is required.'
export const OPENED = 'Cash register session opened successfully!'
export const CLOSED = 'Cash register session closed successfully!'

/** What the register actions of the retail store offer the counter. */
export interface register_port {
  readonly activeRegisterSession: register_session | null
  openRegisterSession(body: open_register_body, key?: string): Promise<unknown>
  closeRegisterSession(body: close_register_request, key?: string): Promise<unknown>
  /** the current session as the server holds it now (held by the store); throws when it cannot be read */
  readRegisterSession(branchId?: number | string | null): Promise<register_session | null>
}

export type badge_tone = 'checking' | 'open' | 'closed'

export interface register_badge {
  tone: badge_tone
  text: string
  /** the button beside the badge; none while the first check runs without a session */
  action: 'open' | 'close' | null
}

export function registerBadge(loading: boolean, hasSession: boolean, session: register_session | null): register_badge {
  // An open session keeps its Day Close button while a later check runs.
  const action = hasSession ? 'close' : loading ? null : 'open'
  if (loading) return { tone: 'checking', text: 'Checking Drawer...', action }
  if (hasSession) return { tone: 'open', text: `Register Open (Session #${session?.id ?? ''})`, action }
  return { tone: 'closed', text: 'Register Closed', action }
}

const FIGURE_ROLES = ['Business Owner', 'Branch Manager']

/** Owners and branch managers see the drawer's float and expected cash; others count blind. */
export function isFiguresViewer(person: user | null | undefined): boolean {
  if (!person) return false
  if (FIGURE_ROLES.includes(String(person.role ?? ''))) return true
  return Array.isArray(person.roles) && person.roles.some((r) => FIGURE_ROLES.includes(String(r?.name ?? '')))
}

/** A rupee amount typed in a number field: '' (emptied), not a number and below 0 are refused. */
export function isDrawerAmount(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0
}

function firstText(value: unknown): string {
  const list = Array.isArray(value) ? value : [value]
  const found = list.find((entry) => typeof entry === 'string' && entry !== '')
  return typeof found === 'string' ? found : ''
}

const ownMessage = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : fallback

function fieldErrors(error: unknown): Record<string, unknown> {
  const errors = errorBody(error)?.errors
  return errors && typeof errors === 'object' ? (errors as Record<string, unknown>) : {}
}

/** The float's own message, else the session's, else the reply's, else the error's. */
export function dayOpenFailure(error: unknown): string {
  const errors = fieldErrors(error)
  return (
    firstText(errors.opening_float) ||
    firstText(errors.session) ||
    firstText(errorBody(error)?.message) ||
    ownMessage(error, 'Could not open the cash register.')
  )
}

export interface close_failure {
  /** the server wants a reason for a count that differs */
  reasonRequired: boolean
  message: string
}

export function dayCloseFailure(error: unknown): close_failure {
  const errors = fieldErrors(error)
  if ('reason_required' in errors || 'variance_reason' in errors) {
    return { reasonRequired: true, message: firstText(errors.variance_reason) || VARIANCE_REASON_ASKED }
  }
  return { reasonRequired: false, message: firstText(errorBody(error)?.message) || ownMessage(error, 'Could not close the cash register.') }
}

const optionalText = (text: string) => text.trim() || undefined

export function createDayRegister(deps: { register: register_port; user: () => user | null | undefined; toast: ToastService }) {
  const { register, toast } = deps
  const dayOpen = reactive({ shown: false, opening_float: 0 as number | '', notes: '' })
  const dayClose = reactive({ shown: false, counted: 0 as number | '', reason: '', notes: '', varianceReasonRequired: false })
  /** one open or close request at a time, for both dialogs */
  const submitting = ref(false)
  const opening = useOnceOnly()
  const closing = useOnceOnly()

  const branchOf = () => deps.user()?.branch_id ?? undefined

  function showDayOpen(): void {
    opening.reset()
    Object.assign(dayOpen, { shown: true, opening_float: 0, notes: '' })
  }

  function showDayClose(): void {
    closing.reset()
    Object.assign(dayClose, { shown: true, counted: 0, reason: '', notes: '', varianceReasonRequired: false })
  }

  async function submitDayOpen(): Promise<void> {
    if (submitting.value) return
    if (!isDrawerAmount(dayOpen.opening_float)) {
      toast.error(OPEN_FLOAT_INVALID)
      return
    }
    const body = { branch_id: branchOf(), opening_float: dayOpen.opening_float, notes: dayOpen.notes }
    submitting.value = true
    try {
      const result = await opening.run({
        fingerprint: body,
        send: (attempt) => register.openRegisterSession(body, attempt.key),
        async reread(attempt) {
          // Opened by this press: an open session of this float, opened after it.
          const session = await register.readRegisterSession(body.branch_id ?? null)
          const candidates = session ? [{ id: session.id, amount: session.opening_float, createdAt: session.opened_at }] : []
          return matchRecorded('register-session', candidates, { amount: body.opening_float }, attempt) ? { found: session } : { absent: true }
        },
      })
      if (result.kind === 'failed') toast.error(dayOpenFailure(result.error))
      if (result.kind !== 'recorded') return
      toast.success(OPENED)
      dayOpen.shown = false
    } finally {
      submitting.value = false
    }
  }

  async function submitDayClose(): Promise<void> {
    if (submitting.value) return
    if (!isDrawerAmount(dayClose.counted)) {
      toast.error(COUNTED_CASH_INVALID)
      return
    }
    if (dayClose.varianceReasonRequired && dayClose.reason.trim() === '') {
      toast.error(VARIANCE_REASON_MISSING)
      return
    }
    const request = {
      session_id: register.activeRegisterSession?.id,
      closing_cash_counted: dayClose.counted,
      variance_reason: optionalText(dayClose.reason),
      notes: optionalText(dayClose.notes),
      branch_id: branchOf(),
    }
    submitting.value = true
    try {
      const result = await closing.run({
        fingerprint: request,
        send: (attempt) => register.closeRegisterSession(request, attempt.key),
        async reread() {
          // Closed: the session it closed is no longer the open one.
          const session = await register.readRegisterSession(request.branch_id ?? null)
          return session && String(session.id) === String(request.session_id) ? { absent: true } : { found: null }
        },
      })
      if (result.kind === 'failed') {
        const failure = dayCloseFailure(result.error)
        if (failure.reasonRequired) {
          dayClose.varianceReasonRequired = true
          toast.warning(failure.message)
        } else {
          toast.error(failure.message)
        }
      }
      if (result.kind !== 'recorded') return
      toast.success(CLOSED)
      dayClose.shown = false
    } finally {
      submitting.value = false
    }
  }

  return {
    dayOpen,
    dayClose,
    submitting,
    openNotice: opening.notice,
    closeNotice: closing.notice,
    showDayOpen,
    showDayClose,
    submitDayOpen,
    submitDayClose,
  }
}
