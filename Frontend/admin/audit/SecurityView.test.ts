import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { fakeAuditEntry, type FakeAuditLog } from '@/e2e/fake-server/routes/auditLogs'
import type { FakeBranch } from '@/e2e/fake-server/routes/branches'
import SecurityView from './SecurityView.vue'

const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), info: vi.fn(), warning: vi.fn() }))
vi.mock('@/common/toast', () => ({ useToast: () => toast }))

const api = setUpApiServer(null)
const PATIENT = { timeout: 30_000 }
const OWNER = { name: 'Test Owner', role: 'Business Owner', business_id: 7, branch_id: 1 }

const entry = (id: number, fields: Partial<FakeAuditLog> = {}): FakeAuditLog =>
  fakeAuditEntry(id, new Date(Date.UTC(2026, 2, 1, 6, id)).toISOString(), { description: `Change ${id}`, ...fields })

let view: VueWrapper
async function open(): Promise<void> {
  view = mount(SecurityView, { attachTo: document.body })
  await vi.waitFor(() => expect(api.server.requestsTo('GET', '/audit-logs')).toHaveLength(1), PATIENT)
  await vi.waitFor(() => expect(view.text()).not.toContain('Fetching audit trail...'), PATIENT)
  await flushPromises()
}
const rows = () => view.findAll('[data-testid="audit-row"]')
const inspector = () => view.find('[data-testid="event-inspector"]')
const cardValues = () => view.findAll('.stat-card-value').map((v) => v.text())
const button = (text: string) => view.findAll('button').find((b) => b.text() === text)!

beforeEach(() => vi.clearAllMocks())
afterEach(() => {
  view?.unmount()
  vi.restoreAllMocks()
})

describe('the security and audit centre', { timeout: 90_000 }, () => {
  it('gives its body over to the access-denied panel on a 403, keeping the header', async () => {
    api.signIn({ ...OWNER, role: 'Salesperson' })
    await open()
    expect(view.find('[data-testid="audit-denied"]').text()).toContain('Access Denied (403 Forbidden)')
    expect(view.find('.stat-card').exists()).toBe(false)
    expect(inspector().exists()).toBe(false)
    expect(button('Refresh Logs').exists()).toBe(true)
    expect(view.find('[data-testid="audit-engine"]').exists()).toBe(false)
    expect(toast.error).not.toHaveBeenCalled()
  })

  it('inspects an entry: its fields, before and after values only when present, secrets redacted and markup shown as text', async () => {
    api.server.db.audit_logs = [
      entry(1, { old: {}, new: { receipt_footer: '<img src=x onerror="alert(1)">' }, properties: { api_token: 'tok_live_123', source: 'web' } }),
      entry(2, {
        event: 'price_override',
        log_name: 'sale',
        causer_id: null,
        subject_type: 'App\\Models\\Product',
        subject_id: 4,
        old: { price: 1650, approver: { name: 'Bilal', pin_secret: '0420' } },
        new: { price: 1600 },
      }),
    ]
    api.signIn(OWNER)
    await open()
    expect(cardValues()).toEqual(['2', 'Page 1 of 1', '2', 'Protected'])
    expect(inspector().text()).toContain('Select any audit log row to inspect its structured properties and mutation state.')
    expect(rows()[0].text()).toContain('System / Auto')
    expect(rows()[0].text()).toContain('automated')
    expect(rows()[0].text()).toContain('Subject: Product #4')

    await rows()[0].trigger('click')
    expect(rows()[0].classes()).toContain('selected')
    expect(inspector().text()).toContain('Event #2')
    expect(inspector().text()).toContain('ActorSystem')
    expect(JSON.parse(inspector().find('[data-testid="inspector-old"]').text())).toEqual({ price: 1650, approver: { name: 'Bilal', pin_secret: '[redacted]' } })
    expect(inspector().find('[data-testid="inspector-properties"]').exists()).toBe(false)

    await rows()[1].trigger('click')
    expect(inspector().find('[data-testid="inspector-old"]').exists()).toBe(false)
    expect(inspector().find('[data-testid="inspector-properties"]').text()).not.toContain('tok_live_123')
    expect(inspector().find('[data-testid="inspector-properties"]').text()).toContain('"api_token": "[redacted]"')
    expect(inspector().find('img').exists()).toBe(false)
    expect(inspector().find('[data-testid="inspector-new"]').text()).toContain('<img src=x onerror=\\"alert(1)\\">')
  })

  it('pages by `meta`, keeps the selection across pages, and goes back to page 1 on Refresh Logs', async () => {
    api.server.db.audit_logs = Array.from({ length: 45 }, (_, i) => entry(i + 1))
    api.signIn(OWNER)
    await open()
    expect(view.find('.data-pager').text()).toContain('Showing 20 of 45 events')
    await rows()[0].trigger('click')
    await button('Next').trigger('click')
    await vi.waitFor(() => expect(view.find('.data-pager').text()).toContain('Page 2 of 3'), PATIENT)
    expect(inspector().text()).toContain('Event #45')
    expect(view.text()).toContain('45 Total Records')
    await button('Refresh Logs').trigger('click')
    await vi.waitFor(() => expect(api.server.requestsTo('GET', '/audit-logs')).toHaveLength(3), PATIENT)
    expect(new URLSearchParams(api.server.requestsTo('GET', '/audit-logs')[2].query).get('page')).toBe('1')
  })

  it('keeps page 1 of 1 when a reply has no `meta`, and keeps the entries shown when a load fails', async () => {
    api.server.db.audit_logs = Array.from({ length: 3 }, (_, i) => entry(i + 1))
    api.server.override('GET', '/audit-logs', () => ({ body: { data: [entry(9), entry(8)].map((e) => ({ ...e, timestamp: e.created_at })), current_page: 2, last_page: 4, total: 70 } }))
    api.signIn(OWNER)
    await open()
    expect(rows()).toHaveLength(2)
    expect(cardValues()).toEqual(['0', 'Page 1 of 1', '2', 'Protected'])
    expect(button('Next').attributes('disabled')).toBeDefined()

    api.server.override('GET', '/audit-logs', () => ({ status: 500, body: { message: 'Audit store is offline.' } }))
    await button('Refresh Logs').trigger('click')
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalledWith('Audit store is offline.'), PATIENT)
    expect(rows()).toHaveLength(2)
  })

  it.each([
    ['one branch', false],
    ['two branches, one inactive', true],
  ])('with %s: branch column, filter and inspector line %s', async (_case, several) => {
    if (several) (api.server.db.branches as FakeBranch[]).push({ ...(api.server.db.branches as FakeBranch[])[0], id: 2, name: 'Gulshan Branch', status: 'inactive' })
    api.server.db.audit_logs = [entry(1, { branch_id: 1 }), entry(2)]
    api.signIn(OWNER)
    await open()
    await vi.waitFor(() => expect(api.server.requestsTo('GET', '/branches')).toHaveLength(1), PATIENT)
    await flushPromises()
    expect(view.findAll('th').some((th) => th.text() === 'BRANCH')).toBe(several)
    expect(view.find('select[aria-label="Branch"]').exists()).toBe(several)
    if (!several) return
    expect(rows().map((r) => r.findAll('td')[4].text())).toEqual(['Business-Wide', 'Main Store'])
    await view.find('select[aria-label="Branch"]').setValue('2')
    await vi.waitFor(() => expect(api.server.requestsTo('GET', '/audit-logs')).toHaveLength(2), PATIENT)
    expect(new URLSearchParams(api.server.requestsTo('GET', '/audit-logs')[1].query).get('branch_id')).toBe('2')
    await vi.waitFor(() => expect(view.text()).toContain('No Audit Events Found'), PATIENT)
    await button('Reset Filters').trigger('click')
    await vi.waitFor(() => expect(rows()).toHaveLength(2), PATIENT)
  })
})
