// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { apiClient, setSandboxTransport } from '@/session/apiClient'
import { useAuthStore } from '@/session/auth'
import SettingsView from '../SettingsView.vue'
import UserProfileView from './UserProfileView.vue'

const api = setUpApiServer({ business_id: 1, name: 'Hina Qureshi', email: 'hina@example.test', role: 'Business Owner', business_name: 'Marlune Mart' })
let wrapper: VueWrapper | null = null

beforeEach(() => setActivePinia(createPinia()))
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  vi.restoreAllMocks()
})

async function open(path: string): Promise<{ router: Router }> {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/settings', component: SettingsView }, { path: '/:rest(.*)', component: { render: () => null } }] })
  await router.push(path)
  wrapper = mount(SettingsView, { global: { plugins: [router] }, attachTo: document.body })
  await vi.waitFor(() => expect(wrapper!.findComponent(UserProfileView).exists()).toBe(true))
  await flushPromises()
  return { router }
}

const view = () => wrapper!.findComponent(UserProfileView)
const waitForMessage = (kind: 'success' | 'danger') => vi.waitFor(() => expect(view().find(`.alert-${kind}`).exists()).toBe(true))
const storedUser = () => JSON.parse(localStorage.getItem('qivo_user')!)

describe('profile section', () => {
  it('switches to the security section keeping the other query keys, and drops unsaved input', async () => {
    const { router } = await open('/settings?tab=profile&from=menu')
    await view().find('#pf-name').setValue('Unsaved')
    await view().find('[data-switch="security"]').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.query).toEqual({ tab: 'account-security', from: 'menu' })
    await vi.waitFor(() => expect(view().attributes('data-profile-section')).toBe('security'))
    await view().find('[data-switch="profile"]').trigger('click')
    await flushPromises()
    await vi.waitFor(() => expect(view().find<HTMLInputElement>('#pf-name').element.value).toBe('Hina Qureshi'))
    expect(router.currentRoute.value.query).toEqual({ tab: 'profile', from: 'menu' })
  })

  it('saves the profile into the signed-in user and the stored keys', async () => {
    await open('/settings?tab=profile')
    expect(view().find<HTMLInputElement>('#pf-phone').element.value).toBe('')
    await view().find('#pf-phone').setValue('0300-7654321')
    await view().find('#pf-business').setValue('Marlune Mart Clifton')
    await view().find('[data-form="profile"]').trigger('submit')
    await waitForMessage('success')
    expect(view().find('.alert-success').text()).toContain('Profile updated successfully.')
    expect(api.server.requestsTo('PUT', '/profile')[0].body).toEqual({
      name: 'Hina Qureshi', email: 'hina@example.test', phone: '0300-7654321', business_name: 'Marlune Mart Clifton', notes: '',
    })
    expect(useAuthStore().user).toMatchObject({ phone: '0300-7654321', business_name: 'Marlune Mart Clifton' })
    expect(storedUser()).toMatchObject({ phone: '0300-7654321', business_name: 'Marlune Mart Clifton' })
    expect(localStorage.getItem('qivo_business_name')).toBe('Marlune Mart Clifton')
  })

  it("never starts from the business name an earlier session left behind, so a save cannot write it", async () => {
    localStorage.setItem('qivo_business_name', 'Marlune Mart Clifton')
    api.signIn({ business_id: 12, name: 'Bilal Ahmed', email: 'bilal@example.test', role: 'Business Owner' })
    await open('/settings?tab=profile')
    expect(view().find<HTMLInputElement>('#pf-name').element.value).toBe('Bilal Ahmed')
    expect(view().find<HTMLInputElement>('#pf-business').element.value).not.toContain('Marlune')
    await view().find('[data-form="profile"]').trigger('submit')
    await waitForMessage('success')
    expect(api.server.requestsTo('PUT', '/profile')[0].body.business_name).not.toContain('Marlune')
  })

  it('leaves the user and the stored keys as they were after a refused save, with the server\'s message', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await open('/settings?tab=profile')
    const before = localStorage.getItem('qivo_user')
    await view().find('#pf-email').setValue('not-an-email')
    await view().find('#pf-phone').setValue('0300-1111111')
    await view().find('[data-form="profile"]').trigger('submit')
    await waitForMessage('danger')
    expect(view().find('.alert-danger').text()).toContain('The email must be a valid email address.')
    expect(localStorage.getItem('qivo_user')).toBe(before)
    expect(useAuthStore().user!.phone).toBeUndefined()
    expect(localStorage.getItem('qivo_business_name')).toBeNull()
    expect(view().find<HTMLInputElement>('#pf-phone').element.value).toBe('0300-1111111')
  })

  it('starts a user without a business name with an empty field and no sample name, and saves only what was typed', async () => {
    api.signIn({ business_id: 1, name: 'Bilal Ahmed', email: 'bilal@example.test', role: 'Business Owner' })
    await open('/settings?tab=profile')
    expect(view().find<HTMLInputElement>('#pf-business').element.value).toBe('')
    expect(view().find('.profile-badges').text()).not.toContain('QIVO')
    await view().find('[data-form="profile"]').trigger('submit')
    await waitForMessage('success')
    expect(api.server.requestsTo('PUT', '/profile')[0].body).toMatchObject({ name: 'Bilal Ahmed', business_name: '' })
  })

  it('in a demo saves to the sandbox only: the stored user, the business name and the signed-in user stay as they were', async () => {
    localStorage.setItem('qivo_business_name', 'Marlune Mart')
    const before = localStorage.getItem('qivo_user')
    const sent: unknown[] = []
    setSandboxTransport(async (config) => {
      if (config.method === 'put') sent.push(JSON.parse(String(config.data)))
      return { data: { data: {}, message: 'Profile updated successfully in demo sandbox.' }, status: 200, statusText: 'OK', headers: {}, config }
    })
    localStorage.setItem('qivo_demo_mode', 'single')
    try {
      await open('/settings?tab=profile')
      await view().find('#pf-name').setValue('Demo Owner')
      await view().find('#pf-business').setValue('Sandbox Mart')
      await view().find('[data-form="profile"]').trigger('submit')
      await waitForMessage('success')
    } finally {
      localStorage.removeItem('qivo_demo_mode')
      setSandboxTransport(null)
    }
    expect(sent).toEqual([expect.objectContaining({ name: 'Demo Owner', business_name: 'Sandbox Mart' })])
    expect([localStorage.getItem('qivo_user'), localStorage.getItem('qivo_business_name')]).toEqual([before, 'Marlune Mart'])
    expect(useAuthStore().user).toMatchObject({ name: 'Hina Qureshi', business_name: 'Marlune Mart' })
  })

  it('writes nothing to the stored user when no user is signed in', async () => {
    api.server.override('PUT', '/profile', () => ({ body: { message: 'Saved.' } }))
    localStorage.removeItem('qivo_user')
    await open('/settings?tab=profile')
    expect(useAuthStore().user).toBeNull()
    await view().find('#pf-email').setValue('owner@example.test')
    await view().find('[data-form="profile"]').trigger('submit')
    await waitForMessage('success')
    expect(localStorage.getItem('qivo_user')).toBeNull()
    expect(useAuthStore().user).toBeNull()
  })
})

describe('security section', () => {
  it.each([
    ['inside the shell, the platform the shell reports', { environment: 'qivo_desktop', platform: 'windows', app_version: '1.0.0' }, 'Windows — Desktop App'],
    ['in a browser, the browser as such', null, /Web Browser$/],
  ])('names this device %s, and the session this window holds', async (_case, reply, title) => {
    const shell = window as unknown as { __QIVO_SHELL__?: unknown }
    if (reply) shell.__QIVO_SHELL__ = { invoke: vi.fn(async () => reply) }
    try {
      await open('/settings?tab=account-security')
      await vi.waitFor(() => expect(view().find('[data-testid="device-title"]').text()).toMatch(title))
      expect(view().find('.profile-device small').text()).toBe('Signed in as hina@example.test')
      expect(view().find('[data-testid="session-card"]').text()).toBe('Active SessionsThis DeviceSigned in as hina@example.test')
      expect(view().text()).not.toMatch(/Windows PC|Localhost|127\.0\.0\.1|1 Current Device/)
    } finally {
      delete shell.__QIVO_SHELL__
    }
  })

  it('refuses a confirmation that does not match without sending anything', async () => {
    await open('/settings?tab=security-password')
    await view().find('#pw-current').setValue('secret-1')
    await view().find('#pw-new').setValue('Abcdefghi1')
    expect(view().find('[data-testid="password-strength"]').text()).toBe('Password strength: Strong & Secure')
    await view().find('#pw-confirm').setValue('Abcdefghi2')
    expect(view().find('[data-testid="password-mismatch"]').text()).toBe('Passwords do not match!')
    expect(view().find('[data-action="update-password"]').attributes('disabled')).toBeDefined()
    await view().find('[data-form="password"]').trigger('submit')
    expect(view().find('.alert-danger').text()).toContain('New password and confirmation do not match.')
    expect(api.server.requestsTo('PUT', '/profile/password')).toEqual([])
  })

  it.each([
    ['the right current password', 'not-used', 'success', 'Password changed successfully.', ''],
    ['a wrong current password', 'wrong-one', 'danger', 'The current password is incorrect.', 'wrong-one'],
  ] as const)('with %s the change reports the server and keeps the fields only on failure', async (_case, current, kind, text, left) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    await open('/settings?tab=account-security')
    await view().find('#pw-current').setValue(current)
    await view().find('#pw-new').setValue('Karachi2026')
    await view().find('#pw-confirm').setValue('Karachi2026')
    await view().find('[data-form="password"]').trigger('submit')
    await waitForMessage(kind)
    expect(view().find(`.alert-${kind}`).text()).toContain(text)
    expect(view().find<HTMLInputElement>('#pw-current').element.value).toBe(left)
  })

  it('logs out the other devices and keeps this one signed in', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true)
    const other = api.server.issueToken(storedUser().id)
    await open('/settings?tab=account-security')
    await view().find('[data-action="logout-others"]').trigger('click')
    await waitForMessage('success')
    expect(view().find('.alert-success').text()).toContain('All other remote sessions were terminated successfully.')
    expect(api.server.db.tokens.has(other)).toBe(false)
    expect((await apiClient.get('/settings')).status).toBe(200)
    expect(useAuthStore().token).toBe(localStorage.getItem('qivo_token'))
  })

  it.each([
    [false, 0, null],
    [true, 1, 'Failed to revoke remote devices.'],
  ])('a logout of the other devices confirmed %s against a failing server sends %i requests', async (accept, requests, message) => {
    vi.spyOn(window, 'confirm').mockReturnValue(accept)
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('POST', '/auth/logout-all-devices', () => ({ status: 500, body: { message: 'down' } }))
    await open('/settings?tab=account-security')
    await view().find('[data-action="logout-others"]').trigger('click')
    if (message) await waitForMessage('danger')
    else await flushPromises()
    expect(api.server.requestsTo('POST', '/auth/logout-all-devices')).toHaveLength(requests)
    expect(view().find('.alert-danger').exists()).toBe(!!message)
    if (message) expect(view().find('.alert-danger').text()).toContain(message)
  })
})
