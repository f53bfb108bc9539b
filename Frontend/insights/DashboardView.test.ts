// @vitest-environment jsdom
import { MANAGER_USER, OWNER_USER, ONE_BRANCH, THREE_BRANCHES, held, mountScreen, received, requestsTo, serve, type route_handler } from './insights.testkit'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, type VueWrapper } from '@vue/test-utils'
import DashboardView from './DashboardView.vue'
import { useNavigationStore } from '@/frame/navigation'

const figureValues = (w: VueWrapper) => w.findAll('.stat-card-value').map((v) => v.text())
const cardTitles = (w: VueWrapper) => w.findAll('.stat-card-label').map((v) => v.text())

function dashboardServer(dashboard: route_handler, branches: object[] = ONE_BRANCH, notes: object[] = []) {
  serve({
    'GET /branches': () => ({ data: { data: branches } }),
    'GET /dashboard': dashboard,
    'GET /action-notes/pending-count': () => ({ data: { count: notes.filter((n) => (n as { status: string }).status !== 'resolved').length } }),
    'GET /action-notes': () => ({ data: { data: notes } }),
    'PATCH /action-notes/*': () => ({ data: { message: 'ok' } }),
    'POST /action-notes': () => ({ status: 201, data: {} }),
  })
}

afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('the dashboard\'s cards', () => {
  it.each([
    ['Salesperson', 3],
    ['Branch Manager', 6],
    ['Accountant', 8],
    [undefined, 8],
  ])('a reply for %s shows %i cards', async (role, count) => {
    dashboardServer(() => ({ data: { role, sales: { net_sales: 100 } } }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect(cardTitles(wrapper)).toHaveLength(count)
    expect(wrapper.find('[data-testid="dashboard-role"]').text()).toBe(role ?? 'Business Owner')
    // The owner's and manager's performance tables; never for other roles.
    expect(wrapper.text().includes('Top Selling Products')).toBe(role === 'Branch Manager' || role === undefined)
  })

  it('an empty reply shows the owner\'s cards with every figure missing, and no activity', async () => {
    dashboardServer(() => ({ data: {} }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect(figureValues(wrapper)).toEqual(Array(8).fill('–'))
    expect(wrapper.text()).toContain('No recent activity recorded.')
    expect(wrapper.text()).not.toContain('View Full History')
    expect(wrapper.text()).toContain('Good Day, Hina Qureshi')
  })
})

describe('loading the figures', () => {
  it('asks the branches first, then sends the owner\'s branch scope of a multi-branch business from the first request on', async () => {
    dashboardServer(() => ({ data: { role: 'Branch Manager' } }), THREE_BRANCHES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect(received.map((r) => r.path).slice(0, 2)).toEqual(['/branches', '/dashboard'])
    expect(requestsTo('GET', '/dashboard')[0].params).toEqual({ preset: 'this_month', branch_id: 'all' })
    // A reply computed for another role does not change what the owner's requests carry.
    await wrapper.find('select[aria-label="Dashboard Period"]').setValue('today')
    await flushPromises()
    expect(requestsTo('GET', '/dashboard')[1].params).toEqual({ preset: 'today', branch_id: 'all' })
    useNavigationStore().chooseBranchScope(2)
    await flushPromises()
    expect(requestsTo('GET', '/dashboard')[2].params).toEqual({ preset: 'today', branch_id: '2' })
    expect(requestsTo('GET', '/action-notes').at(-1)!.params).toEqual({ branch_id: '2' })
  })

  it('sends no branch for a branch manager, nor on a branch change from elsewhere', async () => {
    dashboardServer(() => ({ data: { role: 'Business Owner' } }), THREE_BRANCHES)
    await mountScreen(DashboardView, '/', MANAGER_USER)
    expect(requestsTo('GET', '/dashboard')[0].params).toEqual({ preset: 'this_month' })
    useNavigationStore().setSelectedBranchScope(3)
    await flushPromises()
    expect(requestsTo('GET', '/dashboard')).toHaveLength(1)
  })

  it('drops the reply of an earlier period that arrives after the newer one', async () => {
    const slow = held<{ data: unknown }>()
    dashboardServer((config) => (config.params.preset === 'this_month' ? slow.promise : { data: { sales: { net_sales: 2000 } } }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    await wrapper.find('select[aria-label="Dashboard Period"]').setValue('today')
    await flushPromises()
    expect(figureValues(wrapper)[0]).toBe('PKR 2,000')
    slow.release({ data: { sales: { net_sales: 999999 } } })
    await flushPromises()
    expect(figureValues(wrapper)[0]).toBe('PKR 2,000')
    expect(wrapper.find('.spinner-border').exists()).toBe(false)
  })

  it('says when a load fails, and marks the figures still shown as the earlier ones', async () => {
    let fail = false
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    dashboardServer(() => (fail ? { status: 500, data: { message: 'Figures are being recomputed.' } } : { data: { sales: { net_sales: 700 } } }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    fail = true
    await wrapper.find('select[aria-label="Dashboard Period"]').setValue('yesterday')
    await flushPromises()
    const alert = wrapper.find('[role="alert"]')
    expect(alert.text()).toContain('Figures are being recomputed.')
    expect(alert.text()).toContain('The figures below are from the last successful load.')
    expect(figureValues(wrapper)[0]).toBe('PKR 700')
    expect(console.error).toHaveBeenCalledWith('Error fetching dashboard metrics:', expect.stringContaining('GET /dashboard 500'))
  })

  it('shows no figures, and does not call them earlier ones, when the first load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    dashboardServer(() => ({ status: 503, data: {} }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect(wrapper.find('[role="alert"]').text()).not.toContain('last successful load')
    expect(wrapper.findAll('.stat-card')).toHaveLength(0)
  })

  it('asks for a custom range only once both dates are set and in order', async () => {
    dashboardServer(() => ({ data: { sales: { net_sales: 1 } } }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    await wrapper.find('select[aria-label="Dashboard Period"]').setValue('custom')
    await flushPromises()
    expect(requestsTo('GET', '/dashboard')).toHaveLength(1)
    expect(wrapper.text()).toContain('Choose both dates to see the figures of a custom range. The figures below are for This Month.')
    await wrapper.find('input[aria-label="To Date"]').setValue('2026-01-05')
    await wrapper.find('input[aria-label="From Date"]').setValue('2026-01-09')
    await flushPromises()
    expect(requestsTo('GET', '/dashboard')).toHaveLength(1)
    expect(wrapper.text()).toContain('The from date must not be after the to date.')
    await wrapper.find('input[aria-label="From Date"]').setValue('2026-01-02')
    await flushPromises()
    expect(requestsTo('GET', '/dashboard').map((r) => r.params)).toEqual([{ preset: 'this_month' }, { preset: 'custom', from: '2026-01-02', to: '2026-01-05' }])
  })
})

describe('sections', () => {
  it('compares the branches for the owner of a multi-branch business, "Partial" where profit is not known', async () => {
    dashboardServer(() => ({
      data: {
        role: 'Business Owner', scope: { branch_name: 'All Branches' },
        branch_comparison: [{ branch_id: 1, branch_name: 'Velmora Main Store', net_sales: 5000, transaction_count: 4, gross_profit: null, posted_expenses: 100, cash_balance: 900 }],
      },
    }), THREE_BRANCHES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    const row = wrapper.find('[data-testid="branch-comparison"] tbody tr')
    expect(row.findAll('td').map((c) => c.text())).toEqual(['Velmora Main Store', 'PKR 5,000', '4', 'Partial', 'PKR 100', 'PKR 900'])
    expect(wrapper.find('[data-testid="dashboard-scope"]').text()).toBe('• All Branches')
  })

  it('pages the latest operations ten at a time', async () => {
    const rows = Array.from({ length: 25 }, (_, i) => ({ reference: `INV-${i + 1}`, amount: 10, status: 'completed', date: '2026-07-15' }))
    dashboardServer(() => ({ data: { recent_activity: rows } }))
    const { wrapper } = await mountScreen(DashboardView, '/')
    const activity = () => wrapper.find('[data-testid="recent-activity"]')
    expect(activity().text()).toContain('Page 1 of 3')
    await activity().find('[title="Next 10 operations"]').trigger('click')
    await activity().find('[title="Next 10 operations"]').trigger('click')
    expect(activity().findAll('tbody tr').map((r) => r.find('td').text())).toEqual(['INV-21', 'INV-22', 'INV-23', 'INV-24', 'INV-25'])
    expect(activity().text()).toContain('Showing 21–25 of 25 operations')
  })
})

describe('action notes', () => {
  const NOTES = [
    { id: 11, title: 'Recount the rice shelf', description: 'Before closing', branch_id: 2, branch: { name: 'Tarsel Express' }, priority: 'urgent', status: 'open' },
    { id: 12, title: 'Fix the scale', branch_id: 3, priority: 'high', status: 'in_progress', assigned_to: { name: 'Bilal Ahmed' } },
    { id: 13, title: 'Replace the receipt roll', branch_id: 2, priority: 'low', status: 'resolved' },
  ]
  const buttons = (w: VueWrapper, id: number) => w.find(`[data-note="${id}"]`).findAll('button').map((b) => b.text())

  it.each([
    ['Business Owner', [['Acknowledge', 'Resolve'], ['Resolve'], []]],
    ['Branch Manager', [['Acknowledge'], ['Resolve'], []]],
  ])('a reply for %s offers these actions on open, in-progress and resolved notes', async (role, expected) => {
    dashboardServer(() => ({ data: { role } }), THREE_BRANCHES, NOTES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect([11, 12, 13].map((id) => buttons(wrapper, id))).toEqual(expected)
    expect(wrapper.find(`[data-note="12"]`).text()).toContain('Branch #3')
    expect(wrapper.find(`[data-note="12"]`).text()).toContain('Bilal Ahmed')
    expect(wrapper.find(`[data-note="11"]`).text()).toContain('URGENT')
    expect(wrapper.text().includes('Delegate Task')).toBe(role === 'Business Owner')
  })

  it('sends nothing when the resolution prompt is cancelled, and empty notes when it is cleared', async () => {
    dashboardServer(() => ({ data: {} }), THREE_BRANCHES, NOTES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    const prompt = vi.spyOn(window, 'prompt').mockReturnValueOnce(null).mockReturnValueOnce('')
    await wrapper.find('[data-note="12"] button').trigger('click')
    await flushPromises()
    expect(requestsTo('PATCH', '/action-notes/12/status')).toHaveLength(0)
    expect(prompt).toHaveBeenCalledWith('Enter resolution notes / evidence:', 'Task verified and operational issue resolved.')
    const listed = requestsTo('GET', '/action-notes').length
    await wrapper.find('[data-note="12"] button').trigger('click')
    await flushPromises()
    expect(JSON.parse(requestsTo('PATCH', '/action-notes/12/status')[0].config.data)).toEqual({ status: 'resolved', resolution_notes: '' })
    expect(requestsTo('GET', '/action-notes')).toHaveLength(listed + 1)
  })

  it('acknowledges an open note, and says so in an alert when the server refuses', async () => {
    dashboardServer(() => ({ data: {} }), THREE_BRANCHES, NOTES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    await wrapper.find('[data-note="11"] button').trigger('click')
    await flushPromises()
    expect(JSON.parse(requestsTo('PATCH', '/action-notes/11/status')[0].config.data)).toEqual({ status: 'in_progress', resolution_notes: '' })
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined)
    serve({
      'GET /action-notes': () => ({ data: NOTES }),
      'PATCH /action-notes/*': () => ({ status: 422, data: { message: 'The note is already resolved.' } }),
    })
    await wrapper.find('[data-note="11"] button').trigger('click')
    await flushPromises()
    expect(alert).toHaveBeenCalledWith('Failed to update task: The note is already resolved.')
  })

  it('in a single-store business hides the section but still loads the notes and refreshes the pending count', async () => {
    dashboardServer(() => ({ data: {} }), ONE_BRANCH, NOTES)
    const { wrapper } = await mountScreen(DashboardView, '/')
    expect(wrapper.find('[data-testid="action-notes"]').exists()).toBe(false)
    expect(requestsTo('GET', '/action-notes')[0].params).toEqual({})
    expect(requestsTo('GET', '/action-notes/pending-count')).toHaveLength(1)
    expect(useNavigationStore().actionNotesPendingCount).toBe(2)
  })

  it('delegates a task to the first active branch by default, and keeps the dialog open when refused', async () => {
    dashboardServer(() => ({ data: {} }), THREE_BRANCHES, NOTES)
    const { wrapper } = await mountScreen(DashboardView, '/', OWNER_USER)
    const open = wrapper.findAll('button').find((b) => b.text() === 'Delegate Task')!
    await open.trigger('click')
    const dialog = () => document.querySelector('#delegate-task-dialog') as HTMLElement
    const submit = dialog().querySelector('button[type="submit"]') as HTMLButtonElement
    expect(submit.disabled).toBe(true)
    const title = dialog().querySelector('#delegate-title') as HTMLInputElement
    title.value = 'Audit the float'
    title.dispatchEvent(new Event('input'))
    await flushPromises()
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined)
    serve({ 'POST /action-notes': () => ({ status: 422, data: { message: 'The branch is closed.', errors: { branch_id: ['The branch is closed.'] } } }) })
    submit.click()
    await flushPromises()
    expect(JSON.parse(requestsTo('POST', '/action-notes')[0].config.data)).toEqual({ branch_id: 1, title: 'Audit the float', description: '', priority: 'medium' })
    expect(alert).toHaveBeenCalledWith('Failed to delegate task: The branch is closed.')
    expect(dialog()).not.toBeNull()
    expect((dialog().querySelector('#delegate-title') as HTMLInputElement).value).toBe('Audit the float')
  })
})
