import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeReply } from '@/e2e/fake-server/types'
import { testRouter } from '@/frame/routerHarness.testkit'
import { setApplicationExit } from './sessionMode'
import WelcomeView from './WelcomeView.vue'

const api = setUpApiServer(null)

function healthAnswers(reply: FakeReply): void {
  api.server.override('GET', '/health', () => reply, true)
}

async function openWelcome() {
  const router = testRouter({ guarded: false })
  await router.push('/welcome')
  const wrapper = mount(WelcomeView, { global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  return { router, wrapper }
}

function storeSavedSession(person: Record<string, unknown>): void {
  localStorage.setItem('qivo_token', 'tok-1')
  localStorage.setItem('qivo_user', JSON.stringify(person))
  localStorage.setItem('qivo_business_id', '1')
}

const button = (wrapper: VueWrapper, label: string) => {
  const found = wrapper.findAll('button').find((b) => b.text() === label)
  if (!found) throw new Error(`no button "${label}"`)
  return found
}

beforeEach(() => {
  setActivePinia(createPinia())
  healthAnswers({ body: { status: 'ok' } })
})
afterEach(() => {
  setApplicationExit(null)
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('welcome screen: status and saved session', () => {
  it.each([
    ['a healthy server', { body: { status: 'ok' } }, 'System Connected', 'status-online'],
    ['a 503 reply', { status: 503, body: {} }, 'Local Standalone Mode', 'status-offline'],
    ['no reply', { drop: true }, 'Local Standalone Mode', 'status-offline'],
  ])('shows %s as "%s"', async (_case, reply, label, className) => {
    healthAnswers(reply)
    const { wrapper } = await openWelcome()
    await vi.waitFor(() => expect(wrapper.get('[data-testid=system-status]').text()).toBe(label))
    expect(wrapper.get('[data-testid=system-status]').classes()).toContain(className)
  })

  it('ends a running demo when it opens', async () => {
    localStorage.setItem('qivo_demo_mode', 'multi')
    await openWelcome()
    expect(localStorage.getItem('qivo_demo_mode')).toBeNull()
  })

  it('offers the saved session, with "My Store" when no business name is known', async () => {
    storeSavedSession({ id: 1, name: 'Bilal', role: 'Business Owner' })
    const { wrapper } = await openWelcome()
    const banner = wrapper.get('[data-testid=saved-session]')
    expect(banner.text()).toContain('Active Account Found')
    expect(banner.text()).toContain('Bilal')
    expect(banner.get('.saved-business').text()).toBe('My Store')
    expect(banner.text()).toContain('You have an active session saved on this computer.')
  })

  it('shows no saved session for a token without a user', async () => {
    localStorage.setItem('qivo_token', 'tok-1')
    const { wrapper } = await openWelcome()
    expect(wrapper.find('[data-testid=saved-session]').exists()).toBe(false)
  })

  it.each([
    ['a salesperson named only in roles[]', { id: 2, name: 'Sana', roles: [{ name: 'Salesperson' }] }, '/POS'],
    ['an accountant', { id: 3, name: 'Asad', role: 'Accountant', business_name: 'Hira Mart' }, '/dashboard'],
  ])('"Resume Work" takes %s to %s', async (_case, person, path) => {
    storeSavedSession(person)
    const { router, wrapper } = await openWelcome()
    await button(wrapper, 'Resume Work').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.path).toBe(path)
  })

  it('"Switch Account" forgets the stored session here and hides the banner', async () => {
    storeSavedSession({ id: 1, name: 'Bilal', role: 'Business Owner' })
    localStorage.setItem('qivoRememberedEmail', 'bilal@shop.pk')
    const { wrapper } = await openWelcome()
    await button(wrapper, 'Switch Account').trigger('click')
    expect(wrapper.find('[data-testid=saved-session]').exists()).toBe(false)
    expect(['qivo_token', 'qivo_user', 'qivo_business_id'].map((key) => localStorage.getItem(key))).toEqual([null, null, null])
    expect(localStorage.getItem('qivoRememberedEmail')).toBe('bilal@shop.pk')
  })

  it('"Exit App" asks the desktop bridge to exit without forcing', async () => {
    const exit = vi.fn(async () => true)
    setApplicationExit(exit)
    const { wrapper } = await openWelcome()
    await button(wrapper, 'Exit App').trigger('click')
    expect(exit).toHaveBeenCalledWith(false)
  })
})

describe('welcome screen: ways in', () => {
  it.each([
    ['login', '/login'],
    ['register', '/register'],
  ])('a click anywhere on the %s card goes to %s, as its button does', async (action, path) => {
    const first = await openWelcome()
    await first.wrapper.get(`[data-testid=entry-${action}] h2`).trigger('click')
    await flushPromises()
    expect(first.router.currentRoute.value.path).toBe(path)

    const second = await openWelcome()
    await second.wrapper.get(`[data-testid=entry-${action}] button`).trigger('click')
    await flushPromises()
    expect(second.router.currentRoute.value.path).toBe(path)
  })

  it('opens the demo chooser from the demo card; only the dimmed area, ×, Cancel and Escape close it', async () => {
    const { wrapper } = await openWelcome()
    const chooser = () => wrapper.find('[data-testid=demo-chooser]')
    const open = async () => {
      await wrapper.get('[data-testid=entry-demo]').trigger('click')
      expect(chooser().exists()).toBe(true)
    }

    await open()
    await wrapper.get('.chooser').trigger('click')
    await wrapper.get('[data-testid=demo-multi]').trigger('click')
    expect(chooser().exists()).toBe(true)
    expect(wrapper.get('[data-testid=demo-multi]').classes()).toContain('highlighted')
    expect(wrapper.get('[data-testid=demo-single]').classes()).not.toContain('highlighted')

    await chooser().trigger('click')
    expect(chooser().exists()).toBe(false)

    await open()
    await wrapper.get('[aria-label="Close dialog"]').trigger('click')
    expect(chooser().exists()).toBe(false)

    await open()
    await button(wrapper, 'Cancel').trigger('click')
    expect(chooser().exists()).toBe(false)

    await open()
    for (const key of ['Enter', 'a', 'Tab']) document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }))
    await flushPromises()
    expect(chooser().exists()).toBe(true)
    document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    await flushPromises()
    expect(chooser().exists()).toBe(false)
  })

  it('keeps the keyboard in the chooser while it is open, and gives it back to the demo card’s button', async () => {
    const { wrapper } = await openWelcome()
    const tryDemo = wrapper.get<HTMLButtonElement>('[data-testid=entry-demo] button').element
    tryDemo.focus()
    tryDemo.click()
    await flushPromises()
    const card = wrapper.get<HTMLElement>('.chooser').element
    expect(document.activeElement).toBe(card)
    for (const shiftKey of [false, false, false, false, false, true, true]) {
      document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true, cancelable: true }))
      expect(card.contains(document.activeElement)).toBe(true)
    }
    document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    await flushPromises()
    expect(wrapper.find('[data-testid=demo-chooser]').exists()).toBe(false)
    expect(document.activeElement).toBe(tryDemo)
  })

  it.each([
    ['single', 'Launch Single-Store Demo →'],
    ['multi', 'Launch Multi-Store Demo →'],
  ])('launching the %s demo sets the flag, drops the stored session and goes to the dashboard', async (type, label) => {
    storeSavedSession({ id: 1, name: 'Bilal', role: 'Salesperson' })
    const { router, wrapper } = await openWelcome()
    await wrapper.get('[data-testid=entry-demo] button').trigger('click')
    // the launch buttons do not depend on the highlighted box
    await button(wrapper, label).trigger('click')
    await flushPromises()
    expect(localStorage.getItem('qivo_demo_mode')).toBe(type)
    expect(localStorage.getItem('qivo_token')).toBeNull()
    expect(wrapper.find('[data-testid=demo-chooser]').exists()).toBe(false)
    expect(router.currentRoute.value.path).toBe('/dashboard')
  })
})
