import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { testRouter } from '@/frame/routerHarness.testkit'
import RegisterView from './RegisterView.vue'

// Replies come from a real server over HTTP: give them time on a busy machine.
const SLOW = { timeout: 5000 }

const api = setUpApiServer(null)

async function openRegister() {
  const router = testRouter({ guarded: false })
  await router.push('/register')
  const wrapper = mount(RegisterView, { global: { plugins: [router] }, attachTo: document.body })
  return { router, wrapper }
}

type Wrapper = Awaited<ReturnType<typeof openRegister>>['wrapper']

async function fillIn(wrapper: Wrapper, email = 'ahmed@noor.pk') {
  await wrapper.get('#register-business_name').setValue('Noor Kiryana')
  await wrapper.get('#register-name').setValue('Ahmed Raza')
  await wrapper.get('#register-email').setValue(email)
  await wrapper.get('#register-password').setValue('Kiryana#2026')
  await wrapper.get('#register-password_confirmation').setValue('Kiryana#2026')
  await wrapper.get('#register-terms').setValue(true)
}

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('registration screen', () => {
  it('keeps the passwords as new-password fields, shown and hidden together', async () => {
    const { wrapper } = await openRegister()
    const types = () => ['#register-password', '#register-password_confirmation'].map((id) => wrapper.get(id).attributes('type'))
    expect(['#register-password', '#register-password_confirmation'].map((id) => wrapper.get(id).attributes('autocomplete'))).toEqual([
      'new-password',
      'new-password',
    ])
    expect(types()).toEqual(['password', 'password'])
    await wrapper.get('.eye-button').trigger('click')
    expect(types()).toEqual(['text', 'text'])
  })

  it('stores the session and leaves demo mode before the wizard opens', async () => {
    localStorage.setItem('qivo_demo_mode', 'multi')
    const { router, wrapper } = await openRegister()
    let keysAtWizard: (string | null)[] = []
    router.beforeEach((to) => {
      if (to.path === '/businesssetup1') keysAtWizard = ['qivo_token', 'qivo_business_id', 'qivo_demo_mode'].map((k) => localStorage.getItem(k))
    })
    await fillIn(wrapper)
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/businesssetup1'), SLOW)
    expect(keysAtWizard[0]).toMatch(/^tok_/)
    expect(keysAtWizard[1]).toBe(String(api.server.db.users.at(-1)!.business_id))
    expect(keysAtWizard[2]).toBeNull()
    const [sent] = api.server.requestsTo('POST', '/auth/register')
    expect(Object.keys(sent.body)).toEqual(['business_name', 'name', 'email', 'phone', 'password', 'password_confirmation'])
    expect(sent.body.phone).toBe('')
  })

  it('shows the server refusal under its field and loses nothing typed', async () => {
    const { router, wrapper } = await openRegister()
    await fillIn(wrapper, 'owner@marlune.test')
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(wrapper.find('#register-email-error').exists()).toBe(true), SLOW)
    expect(wrapper.get('#register-email-error').text()).toBe('The email has already been taken.')
    expect(wrapper.find('.general-error').exists()).toBe(false)
    expect((wrapper.get('#register-business_name').element as HTMLInputElement).value).toBe('Noor Kiryana')
    expect((wrapper.get('#register-password').element as HTMLInputElement).value).toBe('Kiryana#2026')
    expect(wrapper.get('button[type=submit]').attributes('disabled')).toBeUndefined()
    expect(router.currentRoute.value.path).toBe('/register')
    expect(localStorage.getItem('qivo_token')).toBeNull()
  })

  it('disables the button while the request runs, so a double click registers once', async () => {
    const { wrapper } = await openRegister()
    await fillIn(wrapper)
    await wrapper.get('form').trigger('submit')
    expect(wrapper.get('button[type=submit]').text()).toBe('Creating Account...')
    expect(wrapper.get('button[type=submit]').attributes('disabled')).toBeDefined()
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(wrapper.get('button[type=submit]').text()).toBe('Create Account'), SLOW)
    expect(api.server.requestsTo('POST', '/auth/register')).toHaveLength(1)
  })
})
