import { computed, ref } from 'vue'
import { logFailure } from '@/session/failureLog'
import { ACTIVE_SESSION_KEY, removeKeys, writeKey } from '@/session/localKeys'
import { captureSession } from '@/session/sessionGeneration'
import { hasPendingCashOutbox } from './pendingCash'
import type { close_register_body, open_register_body, register_session } from './registerRecords'
import * as service from './registerService'

/**
 * The counter's cash-register session, part of the retail store: fetch the
 * current one, open and close. Opening and closing throw, so that the day
 * open and day close dialogs can show the server's field messages; each
 * carries the key of its operation, and `readRegisterSession` tells the
 * dialogs what the server holds when a reply was lost.
 */

export { ACTIVE_SESSION_KEY }
export const QUEUED_CASH_REFUSAL =
  'Cannot close cash drawer while un-synced cash transactions remain in the local device queue. Please connect to the internet and sync pending sales first.'

export interface close_register_request extends close_register_body {
  /** the branch whose queued cash blocks the close; not sent to the server */
  branch_id?: number | string | null
}

const isSet = (value: unknown) => value !== undefined && value !== null

/** The body without its absent values. */
function present<T extends object>(body: T): Partial<T> {
  return Object.fromEntries(Object.entries(body).filter(([, value]) => isSet(value))) as Partial<T>
}

export function createRegisterSession() {
  const activeRegisterSession = ref<register_session | null>(null)
  const isRegisterSessionLoading = ref(false)
  const hasActiveRegisterSession = computed(() => activeRegisterSession.value?.status === 'open')
  /** actions under way: the flag is true exactly while one of them waits */
  let running = 0

  async function whileLoading<T>(action: () => Promise<T>): Promise<T> {
    running += 1
    isRegisterSessionLoading.value = true
    try {
      return await action()
    } finally {
      running -= 1
      isRegisterSessionLoading.value = running > 0
    }
  }

  function hold(session: register_session | null): void {
    activeRegisterSession.value = session
    if (session && isSet(session.id)) writeKey(ACTIVE_SESSION_KEY, String(session.id))
    else removeKeys(ACTIVE_SESSION_KEY)
  }

  function fetchActiveRegisterSession(
    branchId: number | string | null = null,
    financialAccountId: number | string | null = null,
  ): Promise<register_session | null> {
    return whileLoading(async () => {
      const stillCurrent = captureSession()
      try {
        const reply = await service.getCurrentSession({ branch_id: branchId, financial_account_id: financialAccountId })
        if (stillCurrent()) hold(reply?.has_active_session === true && reply.session ? reply.session : null)
        return activeRegisterSession.value
      } catch (error) {
        // Quiet, and the held session stays: the counter keeps working while the server is unreachable.
        logFailure('Failed to fetch active register session:', error)
        return null
      }
    })
  }

  /**
   * The current session as the server holds it now, held as a fetch holds it;
   * unlike a fetch, a failure is thrown, so that a lost reply is never taken
   * for "no session".
   */
  function readRegisterSession(branchId: number | string | null = null): Promise<register_session | null> {
    return whileLoading(async () => {
      const stillCurrent = captureSession()
      const reply = await service.getCurrentSession({ branch_id: branchId })
      const session = reply?.has_active_session === true && reply.session ? reply.session : null
      if (stillCurrent()) hold(session)
      return session
    })
  }

  function openRegisterSession(request: open_register_body, key?: string): Promise<register_session | null> {
    return whileLoading(async () => {
      const stillCurrent = captureSession()
      const { branch_id, financial_account_id, opening_float, notes } = request
      const reply = await service.openRegister(present({ branch_id, financial_account_id, opening_float, notes }), key)
      const session = reply?.session ?? null
      if (stillCurrent()) {
        activeRegisterSession.value = session
        if (session) hold(session)
      }
      return session
    })
  }

  function closeRegisterSession(request: close_register_request, key?: string): Promise<register_session | null> {
    return whileLoading(async () => {
      const stillCurrent = captureSession()
      if (await hasPendingCashOutbox(request.branch_id ?? null)) throw new Error(QUEUED_CASH_REFUSAL)
      const { session_id, closing_cash_counted, variance_reason, notes } = request
      const reply = await service.closeRegister(present({ session_id, closing_cash_counted, variance_reason, notes }), key)
      if (stillCurrent()) hold(null)
      return reply?.session ?? null
    })
  }

  return {
    activeRegisterSession,
    /** another name of the held session, kept for the screens that use it */
    currentSession: activeRegisterSession,
    isRegisterSessionLoading,
    hasActiveRegisterSession,
    fetchActiveRegisterSession,
    fetchCurrentSession: fetchActiveRegisterSession,
    openRegisterSession,
    closeRegisterSession,
    readRegisterSession,
    hasPendingCashOutbox,
  }
}
