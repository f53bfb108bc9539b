import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import type { Component } from 'vue'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { useToast } from '@/common/toast'
import { testRouter } from '@/frame/routerHarness.testkit'
import { useAuthStore } from '@/session/auth'
import BusinessSetup1View from './BusinessSetup1View.vue'
import BusniessSetupView from './BusniessSetupView.vue'
import CompleteReviewView from './CompleteReviewView.vue'
import MainStoreSetupView from './MainStoreSetupView.vue'

// Replies come from a real server over HTTP: give them time on a busy machine.
const SLOW = { timeout: 5000 }

const api = setUpApiServer({ business_id: 31, business_name: 'Noor Kiryana', role: 'Business Owner' })

async function open(screen: Component, path: string) {
  const router = testRouter({ guarded: false })
  await router.push(path)
  const wrapper = mount(screen, { global: { plugins: [router] }, attachTo: document.body })
  await vi.waitFor(() => expect(api.server.requestsTo('GET', '/onboarding/status')).toHaveLength(1), SLOW)
  return { router, wrapper }
}

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('wizard pages', () => {
  it('sends a completed business on from the first page to "/"', async () => {
    api.server.override('GET', '/onboarding/status', () => ({ body: { business: { name: 'Noor', onboarding_status: 'completed' } } }))
    const { router } = await open(BusinessSetup1View, '/businesssetup1')
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/'), SLOW)
  })

  it('refuses a name of spaces, then saves the trimmed name and goes on', async () => {
    const { router, wrapper } = await open(BusinessSetup1View, '/businesssetup1')
    await vi.waitFor(() => expect((wrapper.get('#business-name').element as HTMLInputElement).value).toBe('Noor Kiryana'), SLOW)
    await wrapper.get('#business-name').setValue('   ')
    await wrapper.get('form').trigger('submit')
    expect(wrapper.get('.wizard-error').text()).toBe('Business name is required')
    expect(api.server.requestsTo('POST', '/onboarding/step')).toHaveLength(0)
    await wrapper.get('#business-name').setValue('  Noor Store  ')
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/mainstoresetup'), SLOW)
    expect(api.server.requestsTo('POST', '/onboarding/step')[0].body).toMatchObject({ step: 2, name: 'Noor Store' })
  })

  it('keeps the page and says why when the server refuses a step', async () => {
    const error = vi.spyOn(useToast(), 'error')
    api.server.override('POST', '/onboarding/step', () => ({ status: 422, body: { message: 'Branch code taken.' } }))
    const { router, wrapper } = await open(MainStoreSetupView, '/mainstoresetup')
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith('Branch code taken.'), SLOW)
    expect(router.currentRoute.value.path).toBe('/mainstoresetup')
    expect(wrapper.get('.wizard-continue').attributes('disabled')).toBeUndefined()
  })

  it.each([
    ['with the business id: it becomes the active business', { message: 'Done', business: { id: 44 } }, '44'],
    ['without a business: the active business stays', { message: 'Done' }, '31'],
  ])('completes the setup %s', async (_case, reply, activeId) => {
    const success = vi.spyOn(useToast(), 'success')
    api.server.override('POST', '/onboarding/step', () => ({ body: reply }))
    const { router, wrapper } = await open(CompleteReviewView, '/completereview')
    expect(wrapper.get('.wizard-continue').attributes('disabled')).toBeDefined()
    await wrapper.get('#review-confirm').setValue(true)
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/'), SLOW)
    expect(success).toHaveBeenCalledWith('Business onboarding completed successfully!')
    expect(api.server.requestsTo('POST', '/onboarding/step')[0].body).toEqual({ step: 5, confirm: true })
    expect(String(useAuthStore().activeBusinessId)).toBe(activeId)
    expect(localStorage.getItem('qivo_business_id')).toBe(activeId)
  })

  it('sends step 5 once however often it is pressed while the business\'s local database opens', async () => {
    api.server.override('POST', '/onboarding/step', () => ({ body: { message: 'Done', business: { id: 44 } } }))
    const { router, wrapper } = await open(CompleteReviewView, '/completereview')
    const auth = useAuthStore()
    const openDatabase = auth.setActiveBusinessId.bind(auth)
    let opened!: () => void
    const opening = new Promise<void>((resolve) => (opened = resolve))
    const setActive = vi.spyOn(auth, 'setActiveBusinessId').mockImplementation(async (id) => {
      await opening
      await openDatabase(id)
    })
    await wrapper.get('#review-confirm').setValue(true)
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(setActive).toHaveBeenCalled(), SLOW)
    expect(wrapper.get('.wizard-continue').attributes('disabled')).toBeDefined()
    await wrapper.get('form').trigger('submit')
    await wrapper.get('.wizard-continue').trigger('click')
    opened()
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/'), SLOW)
    expect(api.server.requestsTo('POST', '/onboarding/step')).toHaveLength(1)
  })

  it('opens the main store page on the main branch the server lists when the status names none', async () => {
    const { wrapper } = await open(MainStoreSetupView, '/mainstoresetup')
    await vi.waitFor(() => expect((wrapper.get('#store-name').element as HTMLInputElement).value).toBe('Main Store'), SLOW)
    const values = ['#store-code', '#store-phone', '#store-address', '#store-city'].map((id) => (wrapper.get(id).element as HTMLInputElement).value)
    expect(values).toEqual(['MAIN', '021-3456789', 'Shop 4, Tariq Road', 'Karachi'])
  })
})

describe('business set-up summary', () => {
  const summary = (wrapper: Awaited<ReturnType<typeof open>>['wrapper']) =>
    Object.fromEntries(
      wrapper.findAll('.review-block').map((card) => [
        card.get('h2').text().trim(),
        { edit: card.find('a').exists() ? card.get('a').attributes('href') : null, rows: card.findAll('dd').map((dd) => dd.text()) },
      ]),
    )
  const actions = (wrapper: Awaited<ReturnType<typeof open>>['wrapper']) => wrapper.findAll('.info-actions > *').map((b) => b.text())

  it.each([
    ['a set-up under way: every card can be edited and the set-up completed', 'pending', '/businesssetup1', ['Back', 'Complete Setup']],
    ['a completed set-up: the business details page is closed to it and there is nothing to complete', 'completed', null, ['Back']],
  ])('shows the business as the server knows it, %s', async (_case, onboarding_status, businessEdit, buttons) => {
    api.server.override('GET', '/onboarding/status', () => ({
      body: { business: { name: 'Noor Kiryana', type: 'Pharmacy', city: 'Multan', onboarding_status }, primary_branch: null, settings: { invoice_prefix: 'NK-' }, user: { name: 'Sadia Noor' } },
    }))
    const { router, wrapper } = await open(BusniessSetupView, '/busniesssetup')
    await vi.waitFor(() => expect(wrapper.findAll('.review-block')).toHaveLength(3), SLOW)
    expect(summary(wrapper)).toEqual({
      'Business Information': { edit: businessEdit, rows: ['Noor Kiryana', 'Pharmacy', 'Sadia Noor'] },
      'Store Details': { edit: '/mainstoresetup', rows: ['Main Store', 'Shop 4, Tariq Road, Karachi', '021-3456789'] },
      Preferences: { edit: '/preferences', rows: ['PKR', '-', 'NK-', '-'] },
    })
    expect(actions(wrapper)).toEqual(buttons)
    if (onboarding_status === 'pending') {
      await wrapper.findAll('.info-actions a').at(-1)!.trigger('click')
      await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/completereview'), SLOW)
    }
  })

  it('says so when the set-up cannot be read, shows only what the session knows, and reads it again on Retry', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    api.server.fault('GET', '/onboarding/status', { kind: 'fail-before', status: 500 })
    const { wrapper } = await open(BusniessSetupView, '/busniesssetup')
    await vi.waitFor(() => expect(wrapper.find('.load-error').exists()).toBe(true), SLOW)
    expect(summary(wrapper)['Business Information'].rows).toEqual(['Noor Kiryana', '-', 'Test Cashier'])
    expect(actions(wrapper)).toEqual(['Back'])
    await wrapper.get('.load-error button').trigger('click')
    await vi.waitFor(() => expect(wrapper.find('.load-error').exists()).toBe(false), SLOW)
    expect(actions(wrapper)).toEqual(['Back', 'Complete Setup'])
  })
})
