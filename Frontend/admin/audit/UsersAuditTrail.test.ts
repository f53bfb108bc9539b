import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { fakeAuditEntry, type FakeAuditLog } from '@/e2e/fake-server/routes/auditLogs'
import type { branch } from '@/session/branchContext'
import UsersAuditTrail from './UsersAuditTrail.vue'

const api = setUpApiServer({ name: 'Test Owner', role: 'Business Owner', business_id: 7, branch_id: 1 })
const PATIENT = { timeout: 30_000 }

function seedTrail(count: number): void {
  // One minute apart: the newest is listed first.
  api.server.db.audit_logs = Array.from({ length: count }, (_, i): FakeAuditLog =>
    fakeAuditEntry(i + 1, new Date(Date.UTC(2026, 2, 1, 6, i)).toISOString(), {
      event: i % 3 === 0 ? 'auth_login' : 'user_role_changed',
      log_name: 'governance',
      description: `Entry ${i + 1}`,
      subject_type: i === 0 ? null : 'App\\Models\\User',
      subject_id: i === 0 ? null : 700 + i,
      branch_id: i % 2 ? 1 : null,
      causer_id: i === 0 ? null : 701,
    }),
  )
}

const BRANCHES: branch[] = [
  { id: 1, name: 'Main Store', status: 'active' },
  { id: 2, name: 'Gulshan Branch', status: 'inactive' },
]

let view: VueWrapper
async function open(props: { owner?: boolean; branches?: branch[] } = {}): Promise<void> {
  view = mount(UsersAuditTrail, { props: { owner: true, branches: [], shown: true, ...props }, attachTo: document.body })
  await flushPromises()
}
const loaded = (n: number) => vi.waitFor(() => expect(api.server.requestsTo('GET', '/audit-logs')).toHaveLength(n), PATIENT).then(() => vi.waitFor(() => expect(view.find('.table-state').exists()).toBe(false), PATIENT))
const footer = () => view.find('.data-pager').text()
const button = (text: string) => view.findAll('button').find((b) => b.text() === text)!
const lastQuery = () => new URLSearchParams(api.server.requestsTo('GET', '/audit-logs').at(-1)!.query)

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => undefined))
afterEach(() => {
  view?.unmount()
  vi.restoreAllMocks()
})

describe('the users audit viewer', { timeout: 90_000 }, () => {
  it('pages through the server by the top-level envelope: 45 entries end on "Showing 41 to 45 of 45 logs"', async () => {
    seedTrail(45)
    await open()
    await loaded(1)
    expect(Object.fromEntries(lastQuery())).toEqual({ page: '1', per_page: '20' })
    expect(footer()).toContain('Showing 1 to 20 of 45 logs')
    expect(footer()).toContain('Page 1 of 3')
    expect(button('Previous').attributes('disabled')).toBeDefined()
    await button('Next').trigger('click')
    await loaded(2)
    await button('Next').trigger('click')
    await loaded(3)
    expect(footer()).toContain('Showing 41 to 45 of 45 logs')
    expect(button('Next').attributes('disabled')).toBeDefined()
    expect(view.findAll('[data-testid="audit-trail-row"]')).toHaveLength(5)
    // The oldest entry: no causer, no subject, no branch.
    const oldest = view.findAll('[data-testid="audit-trail-row"]').at(-1)!.findAll('td').map((td) => td.text())
    expect(oldest.slice(1)).toEqual(['auth_login', 'System', 'governance', 'Entry 1'])

    await button('Refresh Logs').trigger('click')
    await loaded(4)
    expect(lastQuery().get('page')).toBe('3')
  })

  it('sends only the filters set, from page 1, and Reset empties them', async () => {
    seedTrail(45)
    await open({ branches: BRANCHES })
    await loaded(1)
    expect(view.findAll('th').map((th) => th.text())).toContain('Branch')
    await view.find('select').setValue('auth_login')
    await loaded(2)
    expect(Object.fromEntries(lastQuery())).toEqual({ page: '1', per_page: '20', event: 'auth_login' })
    expect(footer()).toContain('of 15 logs')
    await view.find('input[aria-label="From Date"]').setValue('2026-03-01')
    await loaded(3)
    await view.find('input[type="search"]').setValue('Entry 4')
    await view.find('input[type="search"]').trigger('keydown', { key: 'Enter' })
    await loaded(4)
    expect(Object.fromEntries(lastQuery())).toEqual({ page: '1', per_page: '20', event: 'auth_login', from_date: '2026-03-01', search: 'Entry 4' })
    expect(view.findAll('[data-testid="audit-trail-row"] td').map((td) => td.text())).toContain('Central / All')

    await button('Reset').trigger('click')
    await loaded(5)
    expect(Object.fromEntries(lastQuery())).toEqual({ page: '1', per_page: '20' })
  })

  it('shows the server\'s message in place of the table when a load fails, keeping its paging', async () => {
    seedTrail(45)
    await open()
    await loaded(1)
    api.server.override('GET', '/audit-logs', () => ({ status: 500, body: { message: 'Audit store is offline.' } }))
    await button('Next').trigger('click')
    await vi.waitFor(() => expect(view.find('[data-testid="audit-trail-error"]').text()).toBe('Audit store is offline.'), PATIENT)
    expect(footer()).toContain('Page 1 of 3')
    expect(vi.mocked(console.error).mock.calls.some((call) => call[0] === 'Failed to load audit logs:')).toBe(true)
    api.server.override('GET', '/audit-logs', () => ({ status: 500, body: {} }))
    await button('Refresh Logs').trigger('click')
    await vi.waitFor(() => expect(view.find('[data-testid="audit-trail-error"]').text()).toBe('Failed to load audit logs. Please try again.'), PATIENT)
  })

  it('loads nothing for anyone but the owner', async () => {
    await open({ owner: false })
    ;(view.vm as unknown as { loadIfEmpty(): void }).loadIfEmpty()
    await flushPromises()
    await new Promise((resolve) => setTimeout(resolve, 200))
    expect(api.server.requestsTo('GET', '/audit-logs')).toEqual([])
  })
})
