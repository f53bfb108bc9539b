import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { syncCoordinator } from '@/retail/syncCoordinator'
import { useNavigationStore } from '../navigation'
import { useNotificationsStore } from '@/retail/notifications'
import { testRouter } from '../routerHarness.testkit'
import MainLayout from './MainLayout.vue'

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})
afterEach(() => {
  vi.restoreAllMocks()
})

/** Mounts the layout with every fetch it may start stubbed, and reports which it started. */
async function mountWithSpies(width = 1366) {
  vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(width)
  const notifications = useNotificationsStore()
  const navigation = useNavigationStore()
  const started = {
    notifications: vi.spyOn(notifications, 'fetchNotifications').mockResolvedValue(),
    branches: vi.spyOn(navigation, 'fetchBranches').mockResolvedValue([]),
    pendingNotes: vi.spyOn(navigation, 'fetchActionNotesPendingCount').mockResolvedValue(0),
    coordinator: vi.spyOn(syncCoordinator, 'init').mockResolvedValue(),
  }
  const router = testRouter({ guarded: false })
  await router.push('/about')
  const wrapper = mount(MainLayout, { global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  const calls = Object.fromEntries(Object.entries(started).map(([name, spy]) => [name, spy.mock.calls.length]))
  return { wrapper, calls }
}

describe('what the main layout starts when it mounts', () => {
  it.each([
    ['a real session', { qivo_token: 'tok' }, { notifications: 1, branches: 1, pendingNotes: 1, coordinator: 1 }],
    ['the demo', { qivo_demo_mode: 'multi' }, { notifications: 1, branches: 1, pendingNotes: 0, coordinator: 0 }],
    ['any demo flag', { qivo_demo_mode: 'other' }, { notifications: 1, branches: 1, pendingNotes: 0, coordinator: 0 }],
    ['no session', {}, { notifications: 0, branches: 0, pendingNotes: 0, coordinator: 0 }],
  ])('with %s', async (_case, stored: Record<string, string>, expected) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value)
    const { wrapper, calls } = await mountWithSpies()
    expect(calls).toEqual(expected)
    wrapper.unmount()
  })

  it.each([
    [768, true],
    [769, false],
  ])('a window %i px wide starts with icons only: %s', async (width, collapsed) => {
    const { wrapper } = await mountWithSpies(width)
    expect(wrapper.get('.app').classes('sidebar-collapsed')).toBe(collapsed)
    wrapper.unmount()
  })

  it('the menu button collapses a wide sidebar and opens the drawer of a narrow one', async () => {
    const { wrapper } = await mountWithSpies(1366)
    const toggle = wrapper.get('[aria-label="Toggle navigation menu"]')
    await toggle.trigger('click')
    expect(wrapper.get('.app').classes('sidebar-collapsed')).toBe(true)
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(900)
    await toggle.trigger('click')
    expect(wrapper.get('.sidebar').classes('open')).toBe(true)
    expect(wrapper.get('.app').classes('sidebar-collapsed')).toBe(true)
    await wrapper.get('.sidebar-overlay').trigger('click')
    expect(wrapper.get('.sidebar').classes('open')).toBe(false)
    wrapper.unmount()
  })
})
