// @vitest-environment node
// The network stand-in must be loaded before the shared client captures axios's transport.
import { network } from '@/session/fakeNetwork.testkit'
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { apiClient, setSandboxTransport } from '@/session/apiClient'
import { DEMO_FLAG_KEY } from '@/session/demoMode'
import { demoBackend, demoSandboxTransport } from './sandboxTransport'
import { at } from './sandbox.testkit'

/**
 * The sandbox behind the real shared client, as the app plugs it in at
 * start-up: with the demo flag set no request may reach the network.
 */

const NOW = at(2026, 11, 15, 12, 30)

describe('the shared client in demo mode', () => {
  beforeEach(() => {
    localStorage.clear()
    demoBackend.dropCache()
    localStorage.setItem(DEMO_FLAG_KEY, 'single')
    network.mockReset()
    network.mockImplementation(() => Promise.reject(new Error('a demo request reached the network')))
    setSandboxTransport(demoSandboxTransport)
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(NOW)
  })
  afterAll(() => {
    vi.useRealTimers()
    setSandboxTransport(null)
  })

  it('answers the catalogue and the customers from the sandbox', async () => {
    const products = await apiClient.get('/products')
    const customers = await apiClient.get('/customers')
    expect(products.data).toHaveLength(44)
    expect(products.data[0]).toMatchObject({ id: 1, name: 'Granmoor Super Basmati Rice 1 kg', stock: 120 })
    expect(customers.data.map((c: { current_balance: number }) => c.current_balance)).toEqual([3500, 5200, 2100, 1600])
    expect(network).not.toHaveBeenCalled()
    expect(localStorage.getItem('QIVO_Store_Biz_demo_single')).not.toBeNull()
  })

  it('records a sale that lowers the stock the next catalogue request shows', async () => {
    const sale = await apiClient.post('/sales', {
      customer_id: null, invoice_number: 'INV-1', date: '2026-11-15', subtotal: 540, discount: 0, tax: 54, total: 594,
      payment_method: 'Cash', items: [{ product_id: 31, quantity: 1, pricing_mode: 'retail', unit_price: 540, discount: 0, total: 540 }],
      payments: [{ payment_method: 'Cash', amount: 594 }], paid_amount: 594,
    })
    expect(sale.status).toBe(201)
    expect(sale.data.data).toMatchObject({ total: 594, paid_amount: 594, due_amount: 0 })
    const products = await apiClient.get('/products')
    expect(products.data.find((p: { id: number }) => p.id === 31).stock).toBe(129)
    expect(network).not.toHaveBeenCalled()
  })

  it('answers the multi-branch business under the multi flag', async () => {
    localStorage.setItem(DEMO_FLAG_KEY, 'multi')
    const products = await apiClient.get('/products')
    expect(products.data[0].stock).toBe(360)
    expect(localStorage.getItem('QIVO_Store_Biz_demo_single')).toBeNull()
  })

  it('passes refusals and failures on as replies with a status, never as a lost connection', async () => {
    const refused = await apiClient.post('/staff', { name: 'Asif' }).catch((error) => error)
    expect(refused.response).toMatchObject({ status: 400, data: { error: 'DEMO_UNSUPPORTED_OPERATION' } })
    const invalid = await apiClient.post('/purchases', { supplier_id: 1 }).catch((error) => error)
    expect(invalid.response).toMatchObject({ status: 422, data: { errors: { items: ['The items field must have at least 1 items.'] } } })
    const bad = await apiClient.get('/sales', { params: { preset: 'custom', from: 'soon', to: '2026-11-15' } }).catch((error) => error)
    expect(bad.response).toMatchObject({ status: 400, data: { message: 'Invalid custom date "soon": write dates as YYYY-MM-DD.' } })
    expect(network).not.toHaveBeenCalled()
  })

  it('stops answering once the flag is removed', async () => {
    localStorage.removeItem(DEMO_FLAG_KEY)
    await expect(apiClient.get('/products')).rejects.toThrow('a demo request reached the network')
    expect(network).toHaveBeenCalledTimes(1)
  })
})
