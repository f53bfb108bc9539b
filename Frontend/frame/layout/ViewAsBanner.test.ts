import { inspect } from 'node:util'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { useNavigationStore } from '../navigation'
import ViewAsBanner from './ViewAsBanner.vue'

const api = setUpApiServer({ role: 'Business Owner' })

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'warn').mockImplementation(() => undefined)
})
afterEach(() => vi.restoreAllMocks())

describe('leaving the read-only preview when the server does not confirm it', () => {
  it.each([
    ['refuses it', { status: 500, body: { message: 'Server Error' } }, 'POST /view-as/exit 500 Server Error'],
    ['cuts the connection', { drop: true as const }, 'POST /view-as/exit no reply'],
  ])('the server %s: the preview ends here and the warning names the request, not the token', async (_case, reply, described) => {
    api.server.override('POST', '/view-as/exit', () => reply)
    const navigation = useNavigationStore()
    navigation.enterViewAs('Salesperson', 2, 'Clifton Outlet')
    const wrapper = mount(ViewAsBanner)
    await wrapper.get('button').trigger('click')
    await vi.waitFor(() => expect(navigation.isViewAsActive).toBe(false))
    await flushPromises()
    expect(wrapper.find('[data-testid="view-as-banner"]').exists()).toBe(false)
    const logged = vi.mocked(console.warn).mock.calls.flat().map((part) => inspect(part, { depth: 8 })).join(' ')
    expect(logged).toContain('View-As exit API call completed with notice:')
    expect(logged).toContain(described)
    expect(logged).not.toContain(localStorage.getItem('qivo_token')!)
    wrapper.unmount()
  })
})
