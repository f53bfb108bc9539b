import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { useToast } from '@/common/toast'
import { dropLocalDatabase, outboxEntry, queue } from '@/retail/outboxFixtures.testkit'
import { QUEUED_CASH_REFUSAL } from '@/retail/registerSession'
import { useRetailStore } from '@/retail/retailStore'
import type { user } from '@/session/user'
import { NOT_RECORDED_TEXT } from '@/common/onceOnly'
import { recordToasts } from '../counterHarness.testkit'
import {
  CLOSED,
  COUNTED_CASH_INVALID,
  OPENED,
  OPEN_FLOAT_INVALID,
  VARIANCE_REASON_ASKED,
  VARIANCE_REASON_MISSING,
  createDayRegister,
  isFiguresViewer,
  registerBadge,
} from './dayRegister'

const api = setUpApiServer({ id: 1, business_id: 1, branch_id: 2 })
const CASHIER: user = { id: 1, name: 'Sana', role: 'Salesperson', business_id: 1, branch_id: 2 }

let toasts: ReturnType<typeof recordToasts>
beforeEach(() => {
  setActivePinia(createPinia())
  toasts = recordToasts()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(async () => {
  vi.restoreAllMocks()
  await dropLocalDatabase()
})

const posts = (path: string) => api.server.requestsTo('POST', `/cash-register-sessions/${path}`).map((r) => r.body)

function counter(person: user | null = CASHIER) {
  const retail = useRetailStore()
  return { retail, day: createDayRegister({ register: retail, user: () => person, toast: useToast() }) }
}

async function openedCounter(float = 1000) {
  const c = counter()
  c.day.showDayOpen()
  c.day.dayOpen.opening_float = float
  await c.day.submitDayOpen()
  toasts.length = 0
  return c
}

describe('day open', () => {
  it('opens with a float of 0, the branch and the notes as typed, then closes the dialog', async () => {
    const { retail, day } = counter()
    day.showDayOpen()
    day.dayOpen.notes = ' Morning shift '
    await day.submitDayOpen()
    expect(posts('open')).toEqual([{ branch_id: 2, opening_float: 0, notes: ' Morning shift ' }])
    expect(toasts).toEqual([['success', OPENED]])
    expect(day.dayOpen.shown).toBe(false)
    expect(retail.hasActiveRegisterSession).toBe(true)
    expect(day.submitting.value).toBe(false)
  })

  it('leaves the branch out for a user without one', async () => {
    const { day } = counter({ ...CASHIER, branch_id: null })
    day.showDayOpen()
    day.dayOpen.opening_float = 2500.5
    await day.submitDayOpen()
    expect(posts('open')).toEqual([{ opening_float: 2500.5, notes: '' }])
  })

  it.each([[''], [-1], [Number.NaN]])('refuses a float of %j before any request', async (float) => {
    const { day } = counter()
    day.showDayOpen()
    day.dayOpen.opening_float = float as number
    await day.submitDayOpen()
    expect(posts('open')).toEqual([])
    expect(toasts).toEqual([['error', OPEN_FLOAT_INVALID]])
    expect(day.dayOpen.shown).toBe(true)
  })

  it.each([
    [{ message: 'C', errors: { opening_float: ['A float problem'], session: ['B'] } }, 'A float problem'],
    [{ message: 'C', errors: { session: ['Already open here'] } }, 'Already open here'],
    [{ message: 'The server says no', errors: {} }, 'The server says no'],
    [undefined, 'Request failed with status code 500'],
  ])('shows the failure %j as %j and keeps the dialog open', async (body, shown) => {
    api.server.override('POST', '/cash-register-sessions/open', () => ({ status: body ? 422 : 500, body }))
    const { day } = counter()
    day.showDayOpen()
    day.dayOpen.opening_float = 500
    await day.submitDayOpen()
    expect(toasts).toEqual([['error', shown]])
    expect(day.dayOpen).toMatchObject({ shown: true, opening_float: 500 })
    expect(day.submitting.value).toBe(false)
  })

  it('resets the fields each time it opens', async () => {
    const { day } = counter()
    day.showDayOpen()
    Object.assign(day.dayOpen, { opening_float: 70, notes: 'x' })
    day.dayOpen.shown = false
    day.showDayOpen()
    expect(day.dayOpen).toEqual({ shown: true, opening_float: 0, notes: '' })
  })
})

describe('a day open or close whose reply is lost', () => {
  const sessions = () => api.server.db.register_sessions as { id: number; status: string }[]

  it.each([
    ['honoured', true],
    ['ignored', false],
  ])('is found on the server and shown done, each once, with the key %s', async (_case, honours) => {
    api.server.honoursIdempotencyKeys = honours
    const { retail, day } = counter()
    api.server.fault('POST', '/cash-register-sessions/open', { kind: 'commit-then-cut' })
    day.showDayOpen()
    day.dayOpen.opening_float = 1000
    await day.submitDayOpen()
    expect([toasts, day.dayOpen.shown, retail.hasActiveRegisterSession]).toEqual([[['success', OPENED]], false, true])

    toasts.length = 0
    api.server.fault('POST', '/cash-register-sessions/close', { kind: 'commit-then-cut' })
    day.showDayClose()
    day.dayClose.counted = 1000
    await day.submitDayClose()
    expect([toasts, day.dayClose.shown, retail.hasActiveRegisterSession]).toEqual([[['success', CLOSED]], false, false])
    expect(sessions().map((s) => s.status)).toEqual(['closed'])
    expect([posts('open'), posts('close')].map((p) => p.length)).toEqual([1, 1])
  })

  it('says an opening the server never got was not recorded, and opens once on the retry, under the same key', async () => {
    const { retail, day } = counter()
    api.server.fault('POST', '/cash-register-sessions/open', { kind: 'fail-before', status: 504 })
    day.showDayOpen()
    day.dayOpen.opening_float = 1000
    await day.submitDayOpen()
    expect(day.openNotice.value?.text).toBe(NOT_RECORDED_TEXT)
    expect([toasts, day.dayOpen.shown]).toEqual([[], true])
    await day.submitDayOpen()
    expect(retail.hasActiveRegisterSession).toBe(true)
    const [first, second] = api.server.requestsTo('POST', '/cash-register-sessions/open').map((r) => r.headers['idempotency-key'])
    expect(second).toBe(first)
    expect(sessions()).toHaveLength(1)
  })
})

describe('day close', () => {
  it('asks for a reason after the server does, refuses a blank one locally, then sends it', async () => {
    const { retail, day } = await openedCounter(1000)
    const id = retail.activeRegisterSession!.id
    day.showDayClose()
    day.dayClose.counted = 900
    day.dayClose.notes = '  '
    await day.submitDayClose()
    expect(posts('close')).toEqual([{ session_id: id, closing_cash_counted: 900 }])
    expect(day.dayClose).toMatchObject({ shown: true, varianceReasonRequired: true, counted: 900 })
    expect(toasts).toEqual([['warning', 'The counted cash differs from the expected 1000.00; state a reason.']])

    toasts.length = 0
    day.dayClose.reason = '   '
    await day.submitDayClose()
    expect(toasts).toEqual([['error', VARIANCE_REASON_MISSING]])
    expect(posts('close')).toHaveLength(1)

    toasts.length = 0
    day.dayClose.reason = ' Paid the milk supplier from the drawer '
    day.dayClose.notes = ' Handed to Bilal '
    await day.submitDayClose()
    expect(posts('close')[1]).toEqual({
      session_id: id,
      closing_cash_counted: 900,
      variance_reason: 'Paid the milk supplier from the drawer',
      notes: 'Handed to Bilal',
    })
    expect(toasts).toEqual([['success', CLOSED]])
    expect(day.dayClose.shown).toBe(false)
    expect(retail.hasActiveRegisterSession).toBe(false)
  })

  it('closes at once when the count matches, without asking for a reason', async () => {
    const { retail, day } = await openedCounter(1000)
    day.showDayClose()
    day.dayClose.counted = 1000
    await day.submitDayClose()
    expect(toasts).toEqual([['success', CLOSED]])
    expect(retail.activeRegisterSession).toBeNull()
  })

  it.each([
    [{ reason_required: [true] }, VARIANCE_REASON_ASKED],
    [{ variance_reason: ['State why the drawer is short.'] }, 'State why the drawer is short.'],
  ])('treats errors %j as the reason requirement', async (errors, warning) => {
    const { day } = await openedCounter()
    api.server.override('POST', '/cash-register-sessions/close', () => ({ status: 422, body: { message: 'Invalid', errors } }))
    day.showDayClose()
    day.dayClose.counted = 10
    await day.submitDayClose()
    expect(toasts).toEqual([['warning', warning]])
    expect(day.dayClose.varianceReasonRequired).toBe(true)
  })

  it('shows any other refusal as an error and keeps the dialog as it was', async () => {
    const { day } = await openedCounter()
    api.server.override('POST', '/cash-register-sessions/close', () => ({ status: 422, body: { message: 'No open register session was found.', errors: { session: ['x'] } } }))
    day.showDayClose()
    day.dayClose.counted = 10
    await day.submitDayClose()
    expect(toasts).toEqual([['error', 'No open register session was found.']])
    expect(day.dayClose).toMatchObject({ shown: true, varianceReasonRequired: false })
  })

  it("shows the store's refusal while cash sold offline waits in the outbox, and the register stays open", async () => {
    const { retail, day } = await openedCounter()
    await queue(outboxEntry(1, { branch_id: 2 }, { branch_id: 2, payment_method: 'Cash' }))
    day.showDayClose()
    day.dayClose.counted = 1000
    await day.submitDayClose()
    expect(toasts).toEqual([['error', QUEUED_CASH_REFUSAL]])
    expect(posts('close')).toEqual([])
    expect(retail.hasActiveRegisterSession).toBe(true)
    expect(day.dayClose.shown).toBe(true)
  })

  it.each([[''], [-0.5]])('refuses a counted amount of %j before any request', async (counted) => {
    const { day } = await openedCounter()
    day.showDayClose()
    day.dayClose.counted = counted as number
    await day.submitDayClose()
    expect(toasts).toEqual([['error', COUNTED_CASH_INVALID]])
    expect(posts('close')).toEqual([])
  })

  it('reopening the dialog forgets the reason requirement', async () => {
    const { day } = await openedCounter()
    day.showDayClose()
    Object.assign(day.dayClose, { counted: 5, reason: 'r', notes: 'n', varianceReasonRequired: true })
    day.showDayClose()
    expect(day.dayClose).toEqual({ shown: true, counted: 0, reason: '', notes: '', varianceReasonRequired: false })
  })
})

describe('registerBadge', () => {
  const session = { id: 14, status: 'open' }
  it.each([
    [true, false, null, 'checking', 'Checking Drawer...', null],
    [true, true, session, 'checking', 'Checking Drawer...', 'close'],
    [false, true, session, 'open', 'Register Open (Session #14)', 'close'],
    [false, false, null, 'closed', 'Register Closed', 'open'],
  ] as const)('loading %s, open %s → %s %j, button %s', (loading, open, held, tone, text, action) => {
    expect(registerBadge(loading, open, held)).toEqual({ tone, text, action })
  })
})

describe('isFiguresViewer', () => {
  it.each([
    [{ role: 'Business Owner' }, true],
    [{ role: 'Branch Manager' }, true],
    [{ role: null, roles: [{ name: 'Salesperson' }, { name: 'Branch Manager' }] }, true],
    [{ role: 'Salesperson' }, false],
    [{ role: 'Inventory Manager' }, false],
    [{ role: 'Accountant', roles: [{ name: 'Accountant' }] }, false],
  ])('%j → %s', (fields, expected) => {
    expect(isFiguresViewer({ id: 1, ...fields })).toBe(expected)
  })
})
