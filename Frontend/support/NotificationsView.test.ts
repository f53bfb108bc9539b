import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeNotification } from '@/e2e/fake-server/routes/notifications'
import { testRouter } from '@/frame/routerHarness.testkit'
import NotificationsView from './NotificationsView.vue'

// The expense form is loaded the first time it opens, which takes a while on a busy machine.
const SLOW = { timeout: 5000 }

const api = setUpApiServer({ id: 901, business_id: 7, role: 'Business Owner', branch_id: 1 })

function note(id: number, fields: Partial<FakeNotification>): FakeNotification {
  return { id, business_id: 7, user_id: null, title: `Note ${id}`, message: `Message ${id}`, read_at: null, created_at: `2026-03-0${id}T05:00:00Z`, ...fields }
}

async function openPage(path = '/notifications', notes: FakeNotification[] = []) {
  api.server.db.notifications = notes
  const router = testRouter({ guarded: false })
  await router.push(path)
  const wrapper = mount(NotificationsView, { global: { plugins: [router] }, attachTo: document.body })
  await vi.waitFor(() => expect(wrapper.findAll('[data-notification]')).toHaveLength(notes.filter((n) => tabShows(path, n)).length), SLOW)
  return { router, wrapper }
}

const tabShows = (path: string, n: FakeNotification) => !path.includes('tab=') || (path.includes('needs_attention') ? n.type === 'Alerts & Attention' : n.type === 'Common / Activity')
const card = (wrapper: Awaited<ReturnType<typeof openPage>>['wrapper'], id: number) => wrapper.get(`[data-notification="${id}"]`)
const dialog = () => document.querySelector('#notification-action') as HTMLElement | null
const button = (root: ParentNode, name: string) =>
  [...root.querySelectorAll('button')].find((b) => b.textContent?.trim().startsWith(name)) as HTMLButtonElement

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('notifications page', () => {
  it.each([
    ['/notifications?tab=needs_attention', 'Needs Attention / Alerts'],
    ['/notifications?tab=activity', 'Activity & System'],
  ])('%s opens on its tab', async (path, label) => {
    const { wrapper } = await openPage(path, [note(1, { type: 'Alerts & Attention' }), note(2, { type: 'Common / Activity' })])
    expect(wrapper.get('[role=tab][aria-selected=true]').text()).toContain(label)
  })

  it('banner and highlighted tab count the unread alerts and important items, not the read ones the attention tab lists; no banner on that tab', async () => {
    const { wrapper } = await openPage('/notifications', [
      note(1, { type: 'Alerts & Attention' }),
      note(2, { type: 'Alerts & Attention', read_at: '2026-03-01T00:00:00Z' }),
      note(3, { type: 'Important/Soon' }),
      note(4, { type: 'Important/Soon' }),
      note(5, { type: 'Common / Activity' }),
    ])
    const attentionTab = () => wrapper.findAll('[role=tab]')[1]
    expect(wrapper.get('.attention-banner strong').text()).toBe('Needs Your Attention (3)')
    expect(attentionTab().get('.tab-count').classes()).toContain('hot')
    await wrapper.get('.attention-banner button').trigger('click')
    expect(wrapper.findAll('[data-notification]').map((n) => n.attributes('data-notification')).sort()).toEqual(['1', '2'])
    expect(attentionTab().get('.tab-count').text()).toBe('2')
    expect(wrapper.find('.attention-banner').exists()).toBe(false)
  })

  it('marks an unread notification read before following its internal address', async () => {
    const { router, wrapper } = await openPage('/notifications', [note(1, { action_type: 'navigate', action_payload: '/khata', action_label: 'Open Khata' })])
    await card(wrapper, 1).get('button').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.path).not.toBe('/notifications'), SLOW)
    // the route table's redirect of /khata applies
    expect(router.currentRoute.value.path).toBe('/customer')
    expect(api.server.requestsTo('PUT', '/notifications/1/mark-read')).toHaveLength(1)
  })

  it('never follows an address to another origin', async () => {
    const { router, wrapper } = await openPage('/notifications', [note(1, { action_type: 'navigate', action_payload: '//evil.test/x', read_at: '2026-03-01T00:00:00Z' })])
    await card(wrapper, 1).get('button').trigger('click')
    await new Promise((resolve) => setTimeout(resolve, 50))
    expect(router.currentRoute.value.fullPath).toBe('/notifications')
    expect(dialog()).toBeNull()
  })

  it.each([
    ['REORDER_STOCK', 'Low Stock Warning', '/purchase'],
    ['SEND_FAX', 'Unknown action type. Cannot proceed.', '/notifications'],
  ])('%s: the modal says %j and confirming dismisses it', async (kind, body, endPath) => {
    const { router, wrapper } = await openPage('/notifications', [note(1, { action_type: kind })])
    await card(wrapper, 1).get('button').trigger('click')
    await vi.waitFor(() => expect(dialog()?.textContent).toContain(body), SLOW)
    expect(api.server.requestsTo('PUT', '/notifications/1/mark-read')).toHaveLength(1)
    button(dialog()!, 'Confirm Action').click()
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe(endPath), SLOW)
    await vi.waitFor(() => expect(wrapper.findAll('[data-notification]')).toHaveLength(0), SLOW)
    expect(api.server.requestsTo('DELETE', '/notifications/1')).toHaveLength(1)
  })

  it.each([
    ['PAY_EXPENSE', 'Have you paid this expense?'],
    ['PAY_SALARY', 'Confirm Salary Payment'],
  ])('%s stays until the payment is recorded as an expense', async (kind, question) => {
    const payload = { amount: 18500, category: 'Utilities', note: 'K-Electric March' }
    const { wrapper } = await openPage('/notifications', [note(1, { action_type: kind, action_payload: JSON.stringify(payload), title: 'Electricity bill due' })])
    await card(wrapper, 1).get('button').trigger('click')
    await vi.waitFor(() => expect(dialog()?.textContent).toContain(question), SLOW)
    ;(document.querySelector('#action-choice-bank') as HTMLInputElement).click()
    button(dialog()!, 'Confirm Action').click()
    const amount = () => document.querySelector('#expense-amount') as HTMLInputElement | null
    await vi.waitFor(() => expect(amount()?.value).toBe('18500'), SLOW)
    expect((document.querySelector('#expense-category') as HTMLSelectElement).value).toBe('Utilities')
    expect((document.querySelector('#expense-method') as HTMLSelectElement).value).toBe('Bank')

    // Cancelling the expense leaves the reminder.
    button(document.querySelector('#expense-form-dialog')!, 'Cancel').click()
    await vi.waitFor(() => expect(amount()).toBeNull(), SLOW)
    expect(api.server.requestsTo('DELETE', '/notifications/1')).toHaveLength(0)
    expect(wrapper.findAll('[data-notification]')).toHaveLength(1)

    // Recording it settles the reminder.
    await card(wrapper, 1).get('button').trigger('click')
    await vi.waitFor(() => expect(dialog()).not.toBeNull(), SLOW)
    button(dialog()!, 'Confirm Action').click()
    await vi.waitFor(() => expect(amount()?.value).toBe('18500'), SLOW)
    ;(document.querySelector('#expense-form') as HTMLFormElement).requestSubmit()
    await vi.waitFor(() => expect(api.server.requestsTo('DELETE', '/notifications/1')).toHaveLength(1), SLOW)
    expect(api.server.requestsTo('POST', '/expenses')[0].body).toMatchObject({ amount: 18500, category: 'Utilities' })
    await vi.waitFor(() => expect(wrapper.findAll('[data-notification]')).toHaveLength(0), SLOW)
  })

  it('keeps the reminder when the server refuses the expense', async () => {
    api.server.override('POST', '/expenses', () => ({ status: 422, body: { message: 'Closed period.', errors: { date: ['Closed period.'] } } }))
    const { wrapper } = await openPage('/notifications', [note(1, { action_type: 'PAY_EXPENSE', action_payload: { amount: 500, category: 'Utilities' } as never })])
    await card(wrapper, 1).get('button').trigger('click')
    await vi.waitFor(() => expect(dialog()).not.toBeNull(), SLOW)
    button(dialog()!, 'Confirm Action').click()
    await vi.waitFor(() => expect(document.querySelector('#expense-form')).not.toBeNull(), SLOW)
    ;(document.querySelector('#expense-form') as HTMLFormElement).requestSubmit()
    await vi.waitFor(() => expect(document.querySelector('[data-testid=expense-form-error]')?.textContent).toContain('Closed period.'), SLOW)
    expect(api.server.requestsTo('DELETE', '/notifications/1')).toHaveLength(0)
  })

  it.each([
    ['sugar', 'No alerts matched your search query.'],
    ['', "You don't have any items in this category right now."],
  ])('an empty list with filter %j says %j', async (text, line) => {
    const { wrapper } = await openPage('/notifications', text ? [note(1, { title: 'Rice', read_at: '2026-03-01T00:00:00Z' })] : [])
    await wrapper.get('input[type=search]').setValue(text)
    expect(wrapper.text()).toContain('No notifications found')
    expect(wrapper.text()).toContain(line)
    expect(wrapper.text()).not.toContain('Mark All Read')
  })
})
