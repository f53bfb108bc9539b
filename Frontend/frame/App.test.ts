import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { apiClient } from '@/session/apiClient'
import { syncCoordinator } from '@/retail/syncCoordinator'
import App from './App.vue'
import { testRouter } from './routerHarness.testkit'

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})
afterEach(() => {
  vi.restoreAllMocks()
})

async function appAt(address: string) {
  const router = testRouter({ guarded: true })
  await router.push(address)
  const wrapper = mount(App, { global: { plugins: [router] } })
  await flushPromises()
  return wrapper
}

describe('App', () => {
  it('shows no layout until the first navigation has settled', async () => {
    const wrapper = mount(App, { global: { plugins: [testRouter({ guarded: true })] } })
    expect(wrapper.html()).toBe('<!--v-if-->')
    await flushPromises()
    expect(wrapper.find('.auth-layout').exists()).toBe(true)
  })

  it.each(['/login', '/Register/', '/welcome'])('shows %s on the bare page', async (address) => {
    const wrapper = await appAt(address)
    expect(wrapper.find('.auth-layout').exists()).toBe(true)
    expect(wrapper.find('.sidebar').exists()).toBe(false)
  })

  it('frames the about page with the owner menus and sends nothing without a session', async () => {
    const get = vi.spyOn(apiClient, 'get')
    const wrapper = await appAt('/about')
    expect(wrapper.find('.auth-layout').exists()).toBe(false)
    expect(wrapper.get('[data-testid=main-menu]').text()).toContain('Main Dashboard')
    expect(wrapper.get('[data-testid=lower-menu]').text()).toContain('Settings')
    expect(get).not.toHaveBeenCalled()
  })

  it('frames a salesperson screen with the salesperson menu', async () => {
    localStorage.setItem('qivo_token', 'tok')
    localStorage.setItem('qivo_user', JSON.stringify({ id: 1, name: 'Sana', role: 'Salesperson' }))
    vi.spyOn(apiClient, 'get').mockResolvedValue({ data: [] })
    // The outbox's timers would outlive the test: the layout starting them is MainLayout's test.
    vi.spyOn(syncCoordinator, 'init').mockResolvedValue()
    const wrapper = await appAt('/sales')
    const menu = wrapper.get('[data-testid=main-menu]').text()
    expect(menu).toContain('Sales History')
    expect(menu).not.toContain('Main Dashboard')
    expect(wrapper.get('[data-testid=lower-menu]').text()).toBe('Help / Support')
    expect(apiClient.get).toHaveBeenCalledWith('/branches')
  })
})
