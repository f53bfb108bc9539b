// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeRegisterSession } from '@/e2e/fake-server/routes/register'
import { dropLocalDatabase, outboxEntry, queue } from './outboxFixtures.testkit'
import { ACTIVE_SESSION_KEY, QUEUED_CASH_REFUSAL } from './registerSession'
import { useRetailStore } from './retailStore'
import { resetDataStores } from '@/session/storeRegistry'
import { SyncCoordinator } from './syncCoordinator'
import type { outbox_entry } from './types'

const api = setUpApiServer({ id: 1, business_id: 1, branch_id: 2 })

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await dropLocalDatabase()
})

const sessions = () => api.server.db.register_sessions as FakeRegisterSession[]
const sent = (path: string) => api.server.requestsTo('POST', path)
/** The server's reply carried by a thrown request error. */
const replyOf = (promise: Promise<unknown>) =>
  promise.then(
    () => Promise.reject(new Error('expected a refusal')),
    (error: { response?: { status: number; data: unknown } }) => error.response,
  )

async function openedRegister(float = 1000) {
  const register = useRetailStore()
  await register.openRegisterSession({ branch_id: 2, opening_float: float, notes: 'Morning' })
  return register
}

describe('fetching the current session', () => {
  it('holds an open session and its id, and drops both when none is open', async () => {
    const register = await openedRegister()
    register.activeRegisterSession = null
    const held = await register.fetchActiveRegisterSession(2)
    expect(held).toMatchObject({ status: 'open', opening_float: 1000 })
    expect(register.hasActiveRegisterSession).toBe(true)
    expect(register.currentSession).toEqual(held)
    expect(localStorage.getItem(ACTIVE_SESSION_KEY)).toBe(String(held!.id))

    await expect(register.fetchCurrentSession(3)).resolves.toBeNull()
    expect(register.activeRegisterSession).toBeNull()
    expect(localStorage.getItem(ACTIVE_SESSION_KEY)).toBeNull()
  })

  it.each([
    [['null', 'undefined'], ''],
    [[2, 5], '?branch_id=2&financial_account_id=5'],
    [[null, 1], '?financial_account_id=1'],
  ])('filters %j are sent as %s', async (args, query) => {
    await useRetailStore().fetchActiveRegisterSession(...(args as [string, string]))
    expect(api.server.requestsTo('GET', '/cash-register-sessions/current')[0].query).toBe(query)
  })

  it('keeps the held session and answers null when the server cannot be reached', async () => {
    const register = await openedRegister()
    api.server.override('GET', '/cash-register-sessions/current', () => ({ drop: true }))
    await expect(register.fetchActiveRegisterSession(2)).resolves.toBeNull()
    expect(register.hasActiveRegisterSession).toBe(true)
    expect(register.isRegisterSessionLoading).toBe(false)
  })

  it('is loading exactly while a request waits', async () => {
    const register = useRetailStore()
    let release!: () => void
    api.server.override('GET', '/cash-register-sessions/current', async () => {
      await new Promise<void>((ok) => (release = ok))
      return { body: { session: null, has_active_session: false, status: 'closed' } }
    })
    const fetching = register.fetchActiveRegisterSession()
    expect(register.isRegisterSessionLoading).toBe(true)
    await vi.waitFor(() => expect(release).toBeTypeOf('function'))
    release()
    await fetching
    expect(register.isRegisterSessionLoading).toBe(false)
  })
})

describe('opening and closing', () => {
  it('opens with the given fields only and holds the session', async () => {
    const register = useRetailStore()
    const session = await register.openRegisterSession({ branch_id: 2, opening_float: 0, notes: undefined, financial_account_id: null })
    expect(sent('/cash-register-sessions/open')[0].body).toEqual({ branch_id: 2, opening_float: 0 })
    expect(session).toMatchObject({ status: 'open', opening_float: 0, branch_id: 2 })
    expect(localStorage.getItem(ACTIVE_SESSION_KEY)).toBe(String(session!.id))
  })

  it.each([
    ['a missing float', { branch_id: 2 }, 'opening_float'],
    ['a second open session', { branch_id: 2, opening_float: 5 }, 'session'],
  ])('throws the server\'s field messages for %s and keeps what is held', async (_case, body, field) => {
    const register = await openedRegister()
    const held = register.activeRegisterSession
    const reply = await replyOf(register.openRegisterSession(body))
    expect(reply).toMatchObject({ status: 422, data: { errors: { [field]: [expect.any(String)] } } })
    expect(register.activeRegisterSession).toEqual(held)
    expect(register.isRegisterSessionLoading).toBe(false)
  })

  it('asks for a variance reason, then closes with it, without sending the branch', async () => {
    const register = await openedRegister(1000)
    const id = register.activeRegisterSession!.id
    const reply = await replyOf(register.closeRegisterSession({ session_id: id, closing_cash_counted: 900, branch_id: 2 }))
    expect(reply).toMatchObject({ status: 422, data: { errors: { reason_required: expect.any(Array), variance_reason: [expect.any(String)] } } })
    expect(register.hasActiveRegisterSession).toBe(true)

    const closed = await register.closeRegisterSession({ session_id: id, closing_cash_counted: 900, variance_reason: 'Paid the milkman', notes: undefined, branch_id: 2 })
    expect(sent('/cash-register-sessions/close')[1].body).toEqual({ session_id: id, closing_cash_counted: 900, variance_reason: 'Paid the milkman' })
    expect(closed).toMatchObject({ status: 'closed', discrepancy: -100, closing_cash_expected: 1000 })
    expect(register.activeRegisterSession).toBeNull()
    expect(localStorage.getItem(ACTIVE_SESSION_KEY)).toBeNull()
  })

  it('outlives the logout reset of the retail store', async () => {
    const register = await openedRegister()
    await resetDataStores()
    expect(register.hasActiveRegisterSession).toBe(true)
  })

  it('clears the held session also when the closing reply carries none', async () => {
    const register = await openedRegister()
    api.server.override('POST', '/cash-register-sessions/close', () => ({ body: { message: 'Closed.' } }))
    await expect(register.closeRegisterSession({ session_id: 1, closing_cash_counted: 1000 })).resolves.toBeNull()
    expect(register.activeRegisterSession).toBeNull()
  })
})

describe('queued cash blocks the close', () => {
  const cashSale = (payload: Record<string, unknown>, fields: Partial<outbox_entry> = {}) =>
    outboxEntry(1, fields, { payment_method: 'Cash', branch_id: 2, ...payload })

  it.each<[string, boolean, outbox_entry]>([
    ['a queued cash sale of the branch', true, cashSale({})],
    ['a queued cash sale without a branch', true, cashSale({ branch_id: null })],
    ['a queued cash leg of a split sale', true, cashSale({ payment_method: 'Split', payments: [{ payment_method: 'Cash', amount: 300 }, { payment_method: 'Online', amount: 200 }] })],
    ['a queued online sale', false, cashSale({ payment_method: 'Online' })],
    ['a queued khata sale', false, cashSale({ payment_method: 'Khata' })],
    ['a split of online and khata legs', false, cashSale({ payment_method: 'Split', payments: [{ payment_method: 'Online', amount: 300 }, { payment_method: 'Khata', amount: 200 }] })],
    ['a queued cash sale of another branch', false, cashSale({ branch_id: 3 })],
    ['a failed cash sale', false, cashSale({}, { status: 'FAILED' })],
  ])('%s → refused: %s', async (_case, refused, entry) => {
    const register = await openedRegister(1000)
    await queue(entry)
    const closing = register.closeRegisterSession({ session_id: register.activeRegisterSession!.id, closing_cash_counted: 1000, branch_id: 2 })
    if (refused) {
      await expect(closing).rejects.toThrow(new Error(QUEUED_CASH_REFUSAL))
      expect(sent('/cash-register-sessions/close')).toHaveLength(0)
      expect(register.hasActiveRegisterSession).toBe(true)
    } else {
      await expect(closing).resolves.toMatchObject({ status: 'closed' })
    }
  })

  it('lets the register close once the coordinator has uploaded the queued sale', async () => {
    const register = await openedRegister(1000)
    const now = new Date().toISOString()
    await queue(outboxEntry(1, { created_at: now, occurred_at: now }, { payment_method: 'Cash', branch_id: 2, total: 250, paid_amount: 250 }))
    const request = () => register.closeRegisterSession({ session_id: register.activeRegisterSession!.id, closing_cash_counted: 1250, branch_id: 2 })
    await expect(request()).rejects.toThrow(QUEUED_CASH_REFUSAL)
    const coordinator = new SyncCoordinator()
    await coordinator.triggerSync()
    // The uploaded sale now counts in the server's expected cash.
    await expect(request()).resolves.toMatchObject({ status: 'closed', closing_cash_expected: 1250, discrepancy: 0 })
    expect(sessions()[0].status).toBe('closed')
  })
})
