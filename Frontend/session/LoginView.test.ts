import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeReply } from '@/e2e/fake-server/types'
import { testRouter } from '@/frame/routerHarness.testkit'
import LoginView from './LoginView.vue'

const api = setUpApiServer(null)

const SALESPERSON = { id: 5, name: 'Sana', email: 'sana@shop.pk', role: 'Salesperson', business_id: 3 }

function loginAnswers(reply: FakeReply): void {
  api.server.override('POST', '/auth/login', () => reply, true)
}

async function openLogin() {
  const router = testRouter({ guarded: false })
  await router.push('/login')
  const wrapper = mount(LoginView, { global: { plugins: [router] }, attachTo: document.body })
  return { router, wrapper }
}

async function fill(wrapper: Awaited<ReturnType<typeof openLogin>>['wrapper'], email: string, password: string, remember?: boolean) {
  await wrapper.get('#login-email').setValue(email)
  await wrapper.get('#login-password').setValue(password)
  if (remember !== undefined) await wrapper.get('#login-remember').setValue(remember)
}

const text = (wrapper: Awaited<ReturnType<typeof openLogin>>['wrapper']) => wrapper.text()

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('login screen', () => {
  it('shows both field messages for an empty form and sends nothing', async () => {
    const { wrapper } = await openLogin()
    await wrapper.get('form').trigger('submit')
    await flushPromises()
    expect(text(wrapper)).toContain('Please enter your email.')
    expect(text(wrapper)).toContain('Please enter your password.')
    expect(api.server.requests).toHaveLength(0)
  })

  it('asks only for what is missing', async () => {
    const { wrapper } = await openLogin()
    await fill(wrapper, '   ', 'secret')
    await wrapper.get('form').trigger('submit')
    expect(text(wrapper)).toContain('Please enter your email.')
    expect(text(wrapper)).not.toContain('Please enter your password.')
  })

  it('signs in, says so and goes to "/" 800 ms later', async () => {
    loginAnswers({ body: { user: SALESPERSON, access_token: 'tok-5' } })
    const { router, wrapper } = await openLogin()
    await fill(wrapper, ' sana@shop.pk ', 'secret')
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(text(wrapper)).toContain('Sign in successful.'))
    expect(api.server.requestsTo('POST', '/auth/login')[0]!.body).toEqual({ email: 'sana@shop.pk', password: 'secret' })
    expect(localStorage.getItem('qivo_token')).toBe('tok-5')
    expect(router.currentRoute.value.path).toBe('/login')
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/'), { timeout: 2000 })
  })

  it.each([
    ['the server message', { status: 401, body: { message: 'These credentials do not match our records.' } }, 'These credentials do not match our records.'],
    ['the fallback for a reply without message', { status: 500, body: {} }, 'Invalid credentials or server error.'],
    ['the fallback without a reply', { drop: true }, 'Invalid credentials or server error.'],
  ])('a refused sign-in shows %s and stays on the screen with the fields kept', async (_case, reply, message) => {
    loginAnswers(reply)
    const { router, wrapper } = await openLogin()
    await fill(wrapper, 'sana@shop.pk', 'wrong', true)
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(text(wrapper)).toContain(message))
    expect(router.currentRoute.value.path).toBe('/login')
    expect((wrapper.get('#login-email').element as HTMLInputElement).value).toBe('sana@shop.pk')
    expect((wrapper.get('#login-password').element as HTMLInputElement).value).toBe('wrong')
    // ticked "Remember me" keeps the e-mail even though the sign-in failed
    expect(localStorage.getItem('qivoRememberedEmail')).toBe('sana@shop.pk')
    expect(wrapper.get('button[type=submit]').text()).toBe('Sign In')
  })

  it('shows the start of a refusal of any length, with the whole of it as its tooltip', async () => {
    const message = `Refused: ${'W'.repeat(65_000)}`
    loginAnswers({ status: 401, body: { message } })
    const { wrapper } = await openLogin()
    await fill(wrapper, 'sana@shop.pk', 'wrong')
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(wrapper.find('.alert-danger [title]').exists()).toBe(true))
    const shown = wrapper.get('.alert-danger [title]')
    expect(shown.attributes('title')).toBe(message)
    expect(shown.text().length).toBeLessThan(2_000)
  })

  it('fills in the remembered e-mail, and forgets it when a sign-in is made without "Remember me"', async () => {
    localStorage.setItem('qivoRememberedEmail', 'kept@shop.pk')
    loginAnswers({ status: 401, body: { message: 'No.' } })
    const { wrapper } = await openLogin()
    expect((wrapper.get('#login-email').element as HTMLInputElement).value).toBe('kept@shop.pk')
    expect((wrapper.get('#login-remember').element as HTMLInputElement).checked).toBe(true)
    await fill(wrapper, 'other@shop.pk', 'pw', false)
    await wrapper.get('form').trigger('submit')
    await vi.waitFor(() => expect(text(wrapper)).toContain('No.'))
    expect(localStorage.getItem('qivoRememberedEmail')).toBeNull()
  })

  it('shows "Signing In..." on a disabled button while the request runs', async () => {
    let release: () => void = () => undefined
    const held = new Promise<void>((resolve) => (release = resolve))
    api.server.override('POST', '/auth/login', async () => {
      await held
      return { status: 401, body: { message: 'No.' } }
    }, true)
    const { wrapper } = await openLogin()
    await fill(wrapper, 'a@b.pk', 'pw')
    await wrapper.get('form').trigger('submit')
    const button = wrapper.get('button[type=submit]')
    expect(button.text()).toBe('Signing In...')
    expect(button.attributes('disabled')).toBeDefined()
    release()
    await vi.waitFor(() => expect(button.text()).toBe('Sign In'))
  })

  it('shows and hides the password', async () => {
    const { wrapper } = await openLogin()
    const eye = wrapper.get('.eye-button')
    expect(eye.attributes('aria-label')).toBe('Show password')
    await eye.trigger('click')
    expect(wrapper.get('#login-password').attributes('type')).toBe('text')
    expect(eye.attributes('aria-label')).toBe('Hide password')
  })

  it('links back to the welcome screen and on to registration', async () => {
    const { wrapper } = await openLogin()
    const links = wrapper.findAll('a').map((a) => [a.text(), a.attributes('href')])
    expect(links).toContainEqual(['Back to Welcome', '/welcome'])
    expect(links).toContainEqual(['Register', '/register'])
  })
})
