// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeCustomer } from '@/e2e/fake-server/routes/customers'
import { bumpSessionGeneration } from '@/session/sessionGeneration'
import { resetDataStores } from '@/session/storeRegistry'
import { useCustomersStore } from './customersStore'

const api = setUpApiServer({ business_id: 1 })

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.restoreAllMocks()
})

const customers = () => api.server.db.customers as FakeCustomer[]

async function withCustomers(...names: string[]) {
  const store = useCustomersStore()
  for (const name of names) await store.addCustomer({ name, phone: `0300${names.indexOf(name)}` })
  await store.fetchCustomers()
  return store
}

describe('customers store: list and changes', () => {
  it('fetches the list and keeps it when a later fetch fails, saying so', async () => {
    const store = await withCustomers('Asif', 'Bina')
    expect(store.customers.map((c) => c.name)).toEqual(['Asif', 'Bina'])
    api.server.override('GET', '/customers', () => ({ status: 500, body: { message: 'down' } }))
    await expect(store.fetchCustomers()).resolves.toEqual({ success: false, message: 'down' })
    expect(store.customers.map((c) => c.name)).toEqual(['Asif', 'Bina'])
    expect(console.error).toHaveBeenCalledWith('Error fetching customers:', expect.stringContaining('500'))
  })

  it('puts a new customer first and returns the record', async () => {
    const store = await withCustomers('Asif')
    const result = await store.addCustomer({ name: 'Chand', phone: '03111' })
    expect(result).toEqual({ success: true, data: expect.objectContaining({ name: 'Chand' }) })
    expect(store.customers.map((c) => c.name)).toEqual(['Chand', 'Asif'])
  })

  it.each([
    ['a bare record', (record: FakeCustomer) => ({ status: 201, body: record })],
    ['a record wrapped in data', (record: FakeCustomer) => ({ status: 201, body: { data: record, message: 'Customer created' } })],
  ])('takes the new customer from %s', async (_case, reply) => {
    const store = await withCustomers('Asif')
    const record = { ...customers()[0], id: 77, name: 'Chand' }
    api.server.override('POST', '/customers', () => reply(record))
    const result = await store.addCustomer({ name: 'Chand' })
    expect(result).toEqual({ success: true, data: expect.objectContaining({ id: 77, name: 'Chand' }) })
    expect(store.customers.map((c) => c.id)).toEqual([77, customers()[0].id])
  })

  it.each([
    ['the whole list', (list: FakeCustomer[]) => list],
    ['the list wrapped in data', (list: FakeCustomer[]) => ({ data: list })],
    ['a message alone', () => ({ message: 'Customer created' })],
    ['nothing', () => undefined],
  ])('reports failure when the add is answered with %s, and adds no customer', async (_case, body) => {
    const store = await withCustomers('Asif')
    api.server.override('POST', '/customers', (_req, db) => ({ status: 200, body: body(db.customers as FakeCustomer[]) }))
    expect(await store.addCustomer({ name: 'Chand' })).toEqual({ success: false, message: expect.stringMatching(/did not answer with the customer record/) })
    expect(store.customers.map((c) => c.name)).toEqual(['Asif'])
  })

  it.each([
    [
      'field errors joined, and each under its field',
      { status: 422, body: { message: 'Invalid', errors: { name: ['Name needed.'], phone: ['Phone taken.'] } } },
      { message: 'Name needed. Phone taken.', errors: { name: ['Name needed.'], phone: ['Phone taken.'] } },
    ],
    ['message without errors', { status: 422, body: { message: 'Limit reached.' } }, { message: 'Limit reached.' }],
    ['no reply', { drop: true }, { message: 'Failed to add customer: the server did not reply. Check the connection and try again.' }],
    ['a reply without a message', { status: 500, body: '<html>' }, { message: 'Failed to add customer' }],
  ])('a refused add reports %s and changes nothing', async (_case, reply, outcome) => {
    const store = await withCustomers('Asif')
    api.server.override('POST', '/customers', () => reply)
    await expect(store.addCustomer({ name: 'X' })).resolves.toStrictEqual({ success: false, ...outcome })
    expect(store.customers).toHaveLength(1)
  })

  it('replaces only the record whose id matches in value and type', async () => {
    const store = await withCustomers('Asif')
    const id = store.customers[0].id as number
    store.customers.push({ ...store.customers[0], id: String(id), name: 'Text id' })
    await expect(store.updateCustomer(id, { name: 'Asif Khan', phone: '0300' })).resolves.toEqual({ success: true })
    expect(store.customers.map((c) => c.name)).toEqual(['Asif Khan', 'Text id'])
  })

  it.each([
    [{ status: 422, body: { message: 'Name is required.', errors: { name: ['x'] } } }, { message: 'Name is required.', errors: { name: ['x'] } }],
    [{ status: 500 }, { message: 'Failed to update customer' }],
  ])('a refused update reads only the message, with the field messages beside it (%#)', async (reply, outcome) => {
    const store = await withCustomers('Asif')
    api.server.override('PUT', '/customers/:id', () => reply)
    await expect(store.updateCustomer(store.customers[0].id, { name: '' })).resolves.toStrictEqual({ success: false, ...outcome })
    expect(store.customers[0].name).toBe('Asif')
  })

  it('deletes a customer, and a refusal keeps it with the server\'s reason', async () => {
    const store = await withCustomers('Asif', 'Bina')
    const [asif, bina] = store.customers
    await expect(store.deleteCustomer(asif.id)).resolves.toEqual({ success: true })
    customers()[0].current_balance = 100 // Bina owes: the server refuses with its own message
    await expect(store.deleteCustomer(bina.id)).resolves.toEqual({ success: false, message: 'A customer who still owes money cannot be deleted.' })
    api.server.override('DELETE', '/customers/:id', () => ({ status: 500 }))
    await expect(store.deleteCustomer(bina.id)).resolves.toEqual({ success: false, message: 'Failed to delete customer' })
    expect(store.customers.map((c) => c.name)).toEqual(['Bina'])
  })

  it('encodes ids placed in the path', async () => {
    const store = useCustomersStore()
    await store.updateCustomer('7/../../auth/logout', { name: 'x' })
    await store.deleteCustomer('1?force=1')
    expect(api.server.requests.map((r) => `${r.method} ${r.path}${r.query}`)).toEqual([
      'PUT /customers/7%2F..%2F..%2Fauth%2Flogout',
      'DELETE /customers/1%3Fforce%3D1',
    ])
  })
})

describe('customers store: payments and ledger', () => {
  it('posts the payment body unchanged and reloads the list with the new balance', async () => {
    const store = useCustomersStore()
    await store.addCustomer({ name: 'Asif', opening_balance: 1000 })
    const id = store.customers[0].id
    const body = { amount: 400, payment_method: 'Cash', date: '2026-03-01', notes: 'part', branch_id: 2 }
    const result = await store.recordCustomerPayment(id, body)
    expect(result).toMatchObject({ success: true, data: { amount: 400, customer_id: id, status: 'posted' } })
    expect(api.server.requestsTo('POST', `/customers/${id}/payments`)[0].body).toEqual(body)
    expect(store.customers[0].current_balance).toBe(600)
  })

  it.each([
    ['errors first', { status: 422, body: { errors: { amount: ['Too small.'] }, error: 'E', message: 'M' } }, 'Too small.'],
    ['then error', { status: 422, body: { error: 'ACCOUNT_LOCKED', message: 'M' } }, 'ACCOUNT_LOCKED'],
    ['then message', { status: 422, body: { message: 'Closed account.' } }, 'Closed account.'],
    ['then the fallback', { drop: true }, 'Failed to record payment'],
  ])('a refused payment reports %s', async (_case, reply, message) => {
    const store = await withCustomers('Asif')
    api.server.override('POST', '/customers/:id/payments', () => reply)
    await expect(store.recordCustomerPayment(store.customers[0].id, { amount: 1 })).resolves.toEqual({ success: false, message })
  })

  it('returns the ledger as the server sends it: account with entries, or a bare list', async () => {
    const store = useCustomersStore()
    await store.addCustomer({ name: 'Asif', opening_balance: 500 })
    const id = store.customers[0].id
    await store.recordCustomerPayment(id, { amount: 200, payment_method: 'Online', date: '2026-03-01', notes: '' })
    const full = await store.fetchCustomerLedger(id)
    expect(full).toMatchObject({
      success: true,
      data: {
        outstanding: 300,
        ledger: [
          { type: 'Opening Balance', debit: 500, running_balance: 500 },
          { type: 'Payment Received', credit: 200, running_balance: 300, is_payment: true },
        ],
      },
    })
    const entries = [{ id: 1, type: 'Credit Sale', debit: 50, credit: 0, running_balance: 50, date: '2026-03-01' }]
    api.server.override('GET', '/customers/:id/ledger', () => ({ body: entries }))
    await expect(store.fetchCustomerLedger(id)).resolves.toEqual({ success: true, data: entries })
    api.server.override('GET', '/customers/:id/ledger', () => ({ status: 404, body: { message: 'Customer not found.' } }))
    await expect(store.fetchCustomerLedger(id)).resolves.toEqual({ success: false, message: 'Customer not found.' })
  })
})

describe('customers store: session', () => {
  it('is emptied by the logout reset', async () => {
    const store = await withCustomers('Asif')
    await resetDataStores()
    expect(store.customers).toEqual([])
  })

  it('drops a list that arrives after the session changed hands', async () => {
    const store = await withCustomers('Asif')
    let release!: () => void
    const held = new Promise<void>((ok) => (release = ok))
    api.server.override('GET', '/customers', async () => {
      await held
      return { body: [{ id: 99, name: 'Earlier business' }] }
    })
    const fetching = store.fetchCustomers()
    bumpSessionGeneration()
    store.reset()
    release()
    await fetching
    expect(store.customers).toEqual([])
  })
})
