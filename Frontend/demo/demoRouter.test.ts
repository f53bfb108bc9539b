import { describe, expect, it } from 'vitest'
import type { InternalAxiosRequestConfig } from 'axios'
import { AxiosHeaders } from 'axios'
import { at, testSandbox } from './sandbox.testkit'
import { createSandboxTransport, parseBody } from './sandboxTransport'
import type { DemoBackend } from './demoBackend'
import { pattern } from './demoRouter'

const NOW = at(2026, 11, 15, 12, 30)
const REFUSED = { success: false, message: 'This action is not available in Demo mode.', error: 'DEMO_UNSUPPORTED_OPERATION' }
const QUERY = { data: [], message: 'Demo sandbox query' }

type Shape = 'products' | 'categories' | 'subcategories' | 'brands' | 'customers' | 'suppliers' | 'sales' | 'expenses' | 'payments' | 'branches' | 'notifications'
type Payload = 'sales report' | 'customers report' | 'accounts report' | 'dashboard'

/** Which payload a reply is: its record both under `data` and at the top level, told by its keys. */
function payloadOf(data: unknown): Payload | 'other' {
  const body = data as Record<string, unknown> | null
  if (!body || Array.isArray(body) || JSON.stringify(body.data) !== JSON.stringify({ ...body, data: undefined })) return 'other'
  if ('role' in body && 'recent_activity' in body) return 'dashboard'
  if (Array.isArray(body.sales) && 'summary' in body) return 'sales report'
  if (Array.isArray(body.customers) && 'summary' in body) return 'customers report'
  if (Array.isArray(body.accounts)) return 'accounts report'
  return 'other'
}

/** Which list a reply is, told by a field only that list's records carry. */
function listOf(data: unknown): Shape | Payload | 'other' {
  const inner = (data as { data?: unknown } | null)?.data
  if (Array.isArray(inner) && inner.length > 0 && 'action_label' in (inner[0] as object)) return 'notifications'
  if (!Array.isArray(data)) return payloadOf(data)
  if (!Array.isArray(data) || data.length === 0) return 'other'
  const first = data[0] as Record<string, unknown>
  if ('family_id' in first) return 'products'
  if ('is_primary' in first) return 'branches'
  if ('category_id' in first && 'code' in first) return 'subcategories'
  if (String(first.code ?? '').startsWith('CAT-')) return 'categories'
  if (first.status === 'active' && 'image' in first && !('phone' in first)) return 'brands'
  if ('credit_limit' in first) return 'customers'
  if ('contact_person' in first) return 'suppliers'
  if ('invoice_number' in first) return 'sales'
  if ('category' in first && 'description' in first) return 'expenses'
  if (String(first.id ?? '').includes('_pay_')) return 'payments'
  return 'other'
}

describe('the rule table', () => {
  it.each<[string, string, number, Shape | Payload | 'other' | object]>([
    ['get', '/reports/sales?preset=today', 200, 'sales report'],
    ['get', '/reports/customers', 200, 'customers report'],
    ['get', '/reports/financial-accounts', 200, 'accounts report'],
    ['get', '/products/7', 200, 'products'],
    ['get', '/subcategories', 200, 'subcategories'],
    ['get', '/categories', 200, 'categories'],
    ['get', '/brands/2', 200, 'brands'],
    ['get', '/customers/3', 200, 'customers'],
    ['delete', '/customers/99', 404, { success: false, message: 'Customer not found.' }],
    ['post', '/customers/3', 400, REFUSED],
    ['post', '/customers/3/notes', 400, REFUSED],
    ['get', '/customers/2/payments', 200, 'payments'],
    ['get', '/suppliers/2', 200, 'suppliers'],
    ['post', '/suppliers/2/merge', 400, REFUSED],
    ['get', '/sales', 200, 'sales'],
    ['get', '/expenses', 200, 'expenses'],
    ['put', '/expense-categories/3', 400, REFUSED],
    ['get', '/recurring-expenses', 200, QUERY],
    ['post', '/recurring-expenses', 400, REFUSED],
    ['post', '/customer-payments', 200, 'payments'],
    ['get', '/supplier-payments', 200, 'payments'],
    ['delete', '/supplier-payments/demo_supp_pay_200', 400, REFUSED],
    ['get', '/purchases?supplier_id=4', 200, []],
    ['get', '/dashboard?preset=today', 200, 'dashboard'],
    ['get', '/branches', 200, 'branches'],
    ['get', '/notifications', 200, 'notifications'],
    ['get', '/stock-adjustments', 200, QUERY],
    ['put', '/purchases/3', 400, REFUSED],
    ['delete', '/purchases/3', 400, REFUSED],
    ['delete', '/staff/4', 400, REFUSED],
    ['post', '/sales/demo_sale_1000/returns', 400, REFUSED],
    ['post', '/sale-returns/5/settle-refund', 400, REFUSED],
    ['post', '/transfers/TRF-2026-001/dispatch', 400, REFUSED],
    ['post', '/stock-transfers/TRF-2026-001/dispatch', 400, REFUSED],
    ['post', '/stock-transfers/TRF-2026-001/cancel', 404, { success: false, message: 'Transfer not found' }],
    ['put', '/profile/password', 200, { message: 'Password updated successfully in demo sandbox.' }],
    ['get', '/settings', 200, { receipt_settings: { return_policy: 'Exchange within 3 days with original invoice.' }, receipt_footer: 'Thank you for visiting QIVO Retail Demo!' }],
  ])('%s %s answers %i with %j', async (method, path, status, expected) => {
    const s = testSandbox('single', NOW)
    const reply = await s.settle(method, path, method === 'get' || method === 'delete' ? undefined : { name: 'x' })
    expect(reply.status).toBe(status)
    if (typeof expected === 'string') expect(listOf(reply.data)).toBe(expected)
    else expect(reply.data).toEqual(expected)
  })

  it('records nothing for a refused sale return', async () => {
    const s = testSandbox('single', NOW)
    const count = s.state().sales.length
    await s.settle('post', '/sales/demo_sale_1000/returns', { items: [{ product_id: 1, quantity: 1 }] })
    expect(s.state().sales).toHaveLength(count)
  })

  it('answers like a server: status text OK also for 201, one JSON header, the request configuration', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.request('post', '/categories', { name: 'Snacks' })
    expect([reply.status, reply.statusText, reply.headers]).toEqual([201, 'OK', { 'content-type': 'application/json' }])
    expect(reply.config.url).toBe('/categories')
    const refusal = await s.request('post', '/staff', {}).catch((error) => error)
    expect(refusal).toMatchObject({ message: 'This action is not available in Demo mode.', config: { url: '/staff' } })
    expect(refusal.response).toMatchObject({ status: 400, statusText: 'Bad Request', headers: { 'content-type': 'application/json' }, data: REFUSED })
  })

  it('reads and writes the demo\'s own profile, a demo administrator until one is saved, and never the session\'s stored user', async () => {
    const s = testSandbox('single', NOW)
    const session = JSON.stringify({ id: 7, name: 'Sana' })
    s.storage.setItem('qivo_user', session)
    expect((await s.request('get', '/profile')).data.data).toMatchObject({ id: 1, name: 'Demo Administrator', role: 'Business Owner', business_name: 'QIVO Retail Management' })
    const updated = await s.request('put', '/profile', { name: 'Sana Demo', phone: '03001112223' })
    expect(updated.data).toEqual({ data: { name: 'Sana Demo', phone: '03001112223' }, message: 'Profile updated successfully in demo sandbox.' })
    await s.request('put', '/profile', { email: 'sana@demo.pk' })
    expect((await s.request('get', '/profile')).data.data).toEqual({ name: 'Sana Demo', phone: '03001112223', email: 'sana@demo.pk' })
    // Kept in the demo's document: another window reads it, and the stored user is as it was.
    s.runLater()
    expect((await testSandbox('single', NOW, s.storage).request('get', '/profile')).data.data).toMatchObject({ name: 'Sana Demo' })
    expect(s.storage.getItem('qivo_user')).toBe(session)
  })

  it('keeps saved receipt settings in the document, laid over the fixed ones, for the next read', async () => {
    const s = testSandbox('multi', NOW)
    const template = { storeName: 'Noor Mart', address: 'Shop 3, Saddar', return_policy: 'No returns.' }
    const saved = await s.request('post', '/settings', { settings: { receipt_header: 'Fresh daily', receipt_footer: 'No returns.', show_tax_number: false, receipt_settings: template } })
    expect(saved.data.message).toBe('Settings saved successfully')
    expect((await s.request('get', '/settings')).data).toEqual({
      receipt_settings: template,
      receipt_footer: 'No returns.',
      receipt_header: 'Fresh daily',
      show_tax_number: false,
    })
    expect(s.state().settings?.receipt_header).toBe('Fresh daily')
  })

  it('captures ids by the pattern kinds', () => {
    expect(pattern('/products/{n}')('/products/12?x=1')).toBe('12')
    expect(pattern('/products/{n}')('/products/abc')).toBeNull()
    expect(pattern('/customers/{key}/ledger')('/customers/C-9/ledger')).toBe('C-9')
    expect(pattern('/notifications/{seg}/mark-read')('/notifications/a?b/mark-read')).toBe('a?b')
  })
})

describe('request bodies', () => {
  it.each([
    ['{"amount":5}', { amount: 5 }],
    ['not json', 'not json'],
    [undefined, {}],
    ['', {}],
  ])('%j reaches the handler as %j', (data, expected) => {
    expect(parseBody(data)).toEqual(expected)
  })
})

describe('a sandbox failure', () => {
  it('is answered with its status and message, never as a missing reply', async () => {
    const broken = { setMode: () => { throw new Error('Disk on fire') } } as unknown as DemoBackend
    const transport = createSandboxTransport(broken, () => 'single')
    const config = { url: '/sales', method: 'post', headers: new AxiosHeaders() } as InternalAxiosRequestConfig
    const error = await transport(config).catch((e) => e)
    expect(error.response).toMatchObject({ status: 500, data: { success: false, message: 'Disk on fire' } })
    expect(error.isAxiosError).toBe(true)
  })
})
