import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { dropLocalDatabase, outboxByKey, outboxEntry, queue } from '@/retail/outboxFixtures.testkit'
import { syncCoordinator } from '@/retail/syncCoordinator'
import { DEMO_FLAG_KEY } from '@/session/demoMode'
import type { FakeUser } from '@/e2e/fake-server/types'
import { syncBadgeView } from '@/retail/syncBadgeView'
import OfflineSyncView from './OfflineSyncView.vue'

const api = setUpApiServer(null)
const PATIENT = { timeout: 30_000 }

let me: FakeUser
let view: VueWrapper
const figures = () => Object.fromEntries(view.findAll('[data-testid="sync-figures"] .stat-card').map((c) => [c.find('.stat-card-label').text(), c.find('.stat-card-value').text()]))
const text = (testid: string) => view.find(`[data-testid="${testid}"]`).text()
const syncNow = () => view.find('[data-testid="sync-page-now"]')

function mine(n: number, fields: Parameters<typeof outboxEntry>[1] = {}, payload: Record<string, unknown> = {}) {
  return outboxEntry(n, { business_id: 1, user_id: me.id, ...fields }, payload)
}

beforeEach(async () => {
  me = api.signIn({ business_id: 1, branch_id: 1 })
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
  // Online, with nothing recorded from an earlier test.
  await syncCoordinator.handleNetworkChange(true)
})
afterEach(async () => {
  view?.unmount()
  vi.restoreAllMocks()
  await dropLocalDatabase()
  await syncCoordinator.refreshPendingCount()
})
afterAll(() => syncCoordinator.dispose())

describe('the offline sync page', { timeout: 90_000 }, () => {
  it('follows the outbox: waiting, refused, conflicts and today\'s accepted entries, then sends the waiting ones with Sync Now', async () => {
    const yesterday = new Date(Date.now() - 86_400_000).toISOString()
    await queue(
      mine(1, {}, { total: 2450 }),
      mine(2, { type: 'expense' }, { amount: 40 }),
      mine(3, { status: 'FAILED', last_error: { category: 'STOCK_CONFLICT', message: 'Only 2 left' } }),
      mine(4, { status: 'SYNCED', synced_at: new Date().toISOString() }),
      mine(5, { status: 'SYNCED', synced_at: yesterday }),
      outboxEntry(6, { business_id: 1, user_id: me.id + 1000 }),
    )
    view = mount(OfflineSyncView, { attachTo: document.body })
    await vi.waitFor(() => expect(text('sync-page-pending')).toBe('3'), PATIENT)
    await vi.waitFor(() => expect(figures()).toEqual({ Pending: '2', 'Synchronized Today': '1', Failed: '1', Conflicts: '1' }), PATIENT)
    expect(view.findAll('[data-testid="sync-row"]').map((r) => r.findAll('td').map((td) => td.text())[1] + ' ' + r.findAll('td')[4].text())).toEqual([
      'Sale Pending',
      'Sale Failed',
      'Expense Pending',
    ])
    // The page names the state as the top bar's badge does.
    expect(text('sync-page-state')).toBe(syncBadgeView(syncCoordinator.getState()).label)

    // A sale queued meanwhile shows once the coordinator counts it.
    await queue(mine(7, {}, { total: 1120 }))
    await syncCoordinator.refreshPendingCount()
    await vi.waitFor(() => expect(view.findAll('[data-testid="sync-row"]')).toHaveLength(4), PATIENT)
    expect(figures().Pending).toBe('3')

    expect(syncNow().attributes('disabled')).toBeUndefined()
    await syncNow().trigger('click')
    await vi.waitFor(() => expect(figures()).toEqual({ Pending: '0', 'Synchronized Today': '4', Failed: '1', Conflicts: '1' }), PATIENT)
    const [upload] = api.server.requestsTo('POST', '/sync/bulk-transactions')
    expect(upload.body.sales.map((s: { idempotency_key: string }) => s.idempotency_key)).toEqual(['key-0001', 'key-0007'])
    expect(upload.body.expenses).toHaveLength(1)
    // A stock conflict is not sent again by a retry.
    expect((await outboxByKey()).get('key-0003')!.status).toBe('FAILED')
    expect(text('sync-page-pending')).toBe('1')
    expect(text('sync-last')).not.toBe('Not yet on this device')
  })

  it('offline: says it waits for the connection and cannot be asked to sync', async () => {
    await queue(mine(1))
    view = mount(OfflineSyncView, { attachTo: document.body })
    await vi.waitFor(() => expect(text('sync-page-pending')).toBe('1'), PATIENT)
    await syncCoordinator.handleNetworkChange(false)
    await flushPromises()
    expect(text('sync-page-state')).toBe('Offline')
    expect(text('sync-progress-line')).toBe('Waiting for connection... 1 Transactions pending')
    expect(syncNow().attributes('disabled')).toBeDefined()
    await syncNow().trigger('click')
    expect(api.server.requestsTo('POST', '/sync/bulk-transactions')).toEqual([])
  })

  it('shows the start of a refusal of any length, with the whole of it as its tooltip', async () => {
    const message = `Rejected: ${'W'.repeat(65_000)}`
    api.server.fault('POST', '/sync/bulk-transactions', { kind: 'fail-before', status: 422, body: { message, error_type: 'VALIDATION' } })
    await queue(mine(1, {}, { total: 2450 }))
    view = mount(OfflineSyncView, { attachTo: document.body })
    await vi.waitFor(() => expect(text('sync-page-pending')).toBe('1'), PATIENT)
    await syncNow().trigger('click')
    await vi.waitFor(() => expect(view.find('[data-testid="sync-page-error"]').exists()).toBe(true), PATIENT)
    const shown = view.find('[data-testid="sync-page-error"] [title]')
    expect(shown.attributes('title')).toBe(message)
    expect(shown.text().length).toBeLessThan(2_000)
  })

  it('in a demo: nothing is read or counted, and Sync Now is disabled', async () => {
    await queue(mine(1))
    localStorage.setItem(DEMO_FLAG_KEY, 'single')
    const manualRetry = vi.spyOn(syncCoordinator, 'manualRetry')
    view = mount(OfflineSyncView, { attachTo: document.body })
    await flushPromises()
    expect(text('sync-page-pending')).toBe('0')
    expect(figures()).toEqual({ Pending: '0', 'Synchronized Today': '0', Failed: '0', Conflicts: '0' })
    expect(view.text()).toContain('nothing is queued for a server')
    expect(syncNow().attributes('disabled')).toBeDefined()
    await syncNow().trigger('click')
    expect(manualRetry).not.toHaveBeenCalled()
  })
})
