// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeCustomer } from '@/e2e/fake-server/routes/customers'
import { resetDataStores } from '@/session/storeRegistry'
import { useKhataStore, type khata_transaction } from './khataStore'
import { useCustomersStore } from './customersStore'

const api = setUpApiServer({ business_id: 1 })
let customerId: number

beforeEach(async () => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
  // 21:30 UTC is already the next day in Karachi: "today" is the shop's day, not the UTC date.
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(new Date('2026-03-01T21:30:00Z'))
  await useCustomersStore().addCustomer({ name: 'Asif', opening_balance: 2000 })
  customerId = (api.server.db.customers as FakeCustomer[])[0].id
  api.server.requests.length = 0
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

const lastBody = () => api.server.requests.at(-1)!

describe('khata store: recording a payment', () => {
  it.each<[string, (id: number) => khata_transaction, Record<string, unknown>]>([
    [
      'method and notes as given, today, no branch',
      (id) => ({ customer_id: id, amount: 500, payment_method: 'Online', notes: 'March instalment' }),
      { amount: 500, payment_method: 'Online', date: '2026-03-02', notes: 'March instalment' },
    ],
    [
      'Cash and "Khata Payment" when nothing is said',
      (id) => ({ customer_id: id, amount: 100 }),
      { amount: 100, payment_method: 'Cash', date: '2026-03-02', notes: 'Khata Payment' },
    ],
    [
      '`method`, `description` and the branch, without the screen-only `type`',
      (id) => ({ customer_id: String(id), amount: 50, method: 'Online', description: 'desc', notes: 'ignored', date: '2026-02-27', branch_id: 3, type: 'got' }),
      { amount: 50, payment_method: 'Online', date: '2026-02-27', notes: 'desc', branch_id: 3 },
    ],
  ])('posts to the customer\'s payments: %s', async (_case, transaction, expected) => {
    const store = useKhataStore()
    const result = await store.addTransaction(transaction(customerId))
    expect(lastBody().path).toBe(`/customers/${customerId}/payments`)
    expect(Object.entries(lastBody().body)).toEqual(Object.entries(expected))
    expect(result).toMatchObject({ success: true, data: { customer_id: customerId, amount: expected.amount } })
    expect(store.transactions[0]).toEqual(result.data)
  })

  it('sends the operation\'s key, so that a repeat of the same payment is answered without paying twice', async () => {
    const store = useKhataStore()
    const first = await store.addTransaction({ customer_id: customerId, amount: 111 }, 'pay-111')
    const repeat = await store.addTransaction({ customer_id: customerId, amount: 111 }, 'pay-111')
    expect(api.server.requestsTo('POST', `/customers/${customerId}/payments`).map((r) => r.headers['idempotency-key'])).toEqual(['pay-111', 'pay-111'])
    expect(repeat.data).toEqual(first.data)
    expect(api.server.db.customer_payments).toHaveLength(1)
    await store.deleteTransaction((first.data as { id: number }).id, 'Wrong entry', 'undo-111')
    expect(lastBody().headers['idempotency-key']).toBe('undo-111')
  })

  it.each([
    ['201 without a body', { status: 201 }],
    ['204', { status: 204 }],
  ])('a success reply of %s counts as recorded and adds nothing to the list', async (_case, reply) => {
    const store = useKhataStore()
    api.server.override('POST', '/customers/:id/payments', () => reply)
    await expect(store.addTransaction({ customer_id: customerId, amount: 100 })).resolves.toMatchObject({ success: true })
    expect(store.transactions).toEqual([])
  })

  it('posts a transaction without a customer to the khata list unchanged', async () => {
    const store = useKhataStore()
    const transaction = { amount: 75, description: 'Old ledger line', type: 'gave' }
    await expect(store.addTransaction(transaction)).resolves.toMatchObject({ success: true, data: { amount: 75 } })
    expect(lastBody()).toMatchObject({ method: 'POST', path: '/khata', body: transaction })
  })

  it.each([
    [{ status: 422, body: { errors: { amount: ['The amount must be greater than 0.'] }, message: 'x' } }, 'The amount must be greater than 0.'],
    [{ status: 403, body: { error: 'READ_ONLY_PREVIEW', message: 'x' } }, 'READ_ONLY_PREVIEW'],
    [{ drop: true }, 'Failed to add khata transaction'],
  ])('a refused payment leaves the list as it was (%#)', async (reply, message) => {
    const store = useKhataStore()
    api.server.override('POST', '/customers/:id/payments', () => reply)
    await expect(store.addTransaction({ customer_id: customerId, amount: 0 })).resolves.toEqual({ success: false, message, error: expect.anything() })
    expect(store.transactions).toEqual([])
  })
})

describe('khata store: list and reversal', () => {
  async function twoPayments() {
    const store = useKhataStore()
    await store.addTransaction({ customer_id: customerId, amount: 100 })
    await store.addTransaction({ customer_id: customerId, amount: 200 })
    await store.fetchTransactions()
    return store
  }

  it.each([
    ['an error status', { status: 500, body: { message: 'boom' } }],
    ['no reply', { drop: true }],
  ])('falls back to the khata list after %s', async (_case, reply) => {
    const store = await twoPayments()
    api.server.db.khata = [{ id: 1, business_id: 1, amount: 9, created_at: '2026-01-01T00:00:00Z' }]
    api.server.override('GET', '/customer-payments', () => reply)
    await store.fetchTransactions()
    expect(store.transactions.map((t) => t.amount)).toEqual([200, 100, 9])
  })

  it('keeps the list and logs when both lists fail', async () => {
    const store = await twoPayments()
    api.server.override('GET', '/customer-payments', () => ({ status: 500 }))
    api.server.override('GET', '/khata', () => ({ status: 500 }))
    await store.fetchTransactions()
    expect(store.transactions).toHaveLength(2)
    expect(console.error).toHaveBeenCalledWith('Error fetching khata transactions:', expect.any(String))
  })

  it.each([
    ['an empty reason', '', 'Payment reversed by user'],
    ['no reason', undefined, 'Payment reversed by user'],
    ['the reason given', 'Cheque bounced', 'Cheque bounced'],
  ])('reverses with %s and replaces the record by the reply', async (_case, reason, sent) => {
    const store = await twoPayments()
    const target = store.transactions[1]
    const result = await store.deleteTransaction(target.id, reason)
    expect(lastBody()).toMatchObject({ path: `/customer-payments/${target.id}/reverse`, body: { reason: sent } })
    expect(result).toMatchObject({ success: true, data: { id: target.id, status: 'voided', reversal_reason: sent } })
    expect(store.transactions.map((t) => t.status)).toEqual(['posted', 'voided'])
  })

  it.each([
    ['error before message', { status: 422, body: { error: 'PAYMENT_ALREADY_VOIDED', message: 'Already reversed.' } }, 'PAYMENT_ALREADY_VOIDED'],
    ['message', { status: 404, body: { message: 'Payment not found.' } }, 'Payment not found.'],
    ['fallback', { drop: true }, 'Failed to reverse transaction'],
  ])('a refused reversal reports the %s', async (_case, reply, message) => {
    const store = await twoPayments()
    api.server.override('POST', '/customer-payments/:id/reverse', () => reply)
    await expect(store.deleteTransaction(store.transactions[0].id)).resolves.toEqual({ success: false, message, error: expect.anything() })
    expect(store.transactions.every((t) => t.status === 'posted')).toBe(true)
  })

  it('is emptied by the logout reset', async () => {
    const store = await twoPayments()
    await resetDataStores()
    expect(store.transactions).toEqual([])
  })
})
