import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { useNavigationStore, type branch } from '@/frame/navigation'
import { apiClient } from '@/session/apiClient'
import SettingsView from './SettingsView.vue'
import { chooseSettingsTab, settingsSection } from './settingsSections'

describe('choosing the settings section', () => {
  it.each([
    [undefined, false, 'users'],
    ['', true, 'users'],
    ['branches', false, 'users'],
    ['branches', true, 'branches'],
    ['roles', false, 'roles'],
    ['audit', true, 'audit'],
    [['receipts', 'roles'], false, 'receipts'],
  ])('tab %j with multi-branch %s shows %s', (query, multi, expected) => {
    expect(chooseSettingsTab(query, multi)).toBe(expected)
  })

  it('maps the spellings of one section to the same screen and names no section for others', () => {
    expect(settingsSection('sync')!.component).toBe(settingsSection('offline-sync')!.component)
    expect(settingsSection('account-security')).toEqual(settingsSection('security-password'))
    expect(settingsSection('account-security')!.props).toEqual({ initialSection: 'security' })
    expect(settingsSection('profile')!.props).toEqual({ initialSection: 'profile' })
    expect(settingsSection('audit')).toBeNull()
    expect(settingsSection('constructor')).toBeNull()
  })
})

describe('SettingsView', () => {
  // The sections load when first shown; loaded here first, none is still being
  // imported when the file's environment is torn down.
  beforeAll(async () => {
    await Promise.all([
      import('./users/UsersView.vue'),
      import('./branches/BranchesView.vue'),
      import('./roles/RolesView.vue'),
      import('./receipts/ReceiptsView.vue'),
      import('./audit/SecurityView.vue'),
      import('./sync/OfflineSyncView.vue'),
      import('./profile/UserProfileView.vue'),
    ])
  }, 60_000)
  beforeEach(() => {
    setActivePinia(createPinia())
    // The sections read their lists when shown; what they read is not what these tests are about.
    vi.spyOn(apiClient, 'get').mockResolvedValue({ data: [] })
  })
  afterEach(() => vi.restoreAllMocks())

  async function open(path: string) {
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/settings', component: SettingsView }] })
    await router.push(path)
    const page = mount(SettingsView, { global: { plugins: [router] } })
    await flushPromises()
    return { page, router }
  }
  const active = (id: number): branch => ({ id, name: `Branch ${id}`, status: 'active' }) as branch

  it('keeps the branches section while the branch list reloads, and follows later tab changes', async () => {
    const navigation = useNavigationStore()
    navigation.branches = [active(1), active(2)]
    navigation.fetchStatus = 'SUCCESS'
    const { page, router } = await open('/settings?tab=branches')
    expect(page.attributes('data-tab')).toBe('branches')
    navigation.fetchStatus = 'LOADING'
    await flushPromises()
    expect(page.attributes('data-tab')).toBe('branches')
    await router.push('/settings?tab=audit')
    await flushPromises()
    expect(page.attributes('data-tab')).toBe('audit')
    expect(page.find('.settings-empty').exists()).toBe(true)
  })

  it.each([
    ['two active branches', 'branches', [active(1), active(2)]],
    ['one active branch', 'users', [active(1), { ...active(2), status: 'inactive' } as branch]],
  ])('shows the users section for branches until the branch list is known; then, with %s, the %s section', async (_case, shown, branches) => {
    const { page } = await open('/settings?tab=branches')
    expect(page.attributes('data-tab')).toBe('users')
    const navigation = useNavigationStore()
    navigation.branches = branches
    navigation.fetchStatus = 'SUCCESS'
    await flushPromises()
    expect(page.attributes('data-tab')).toBe(shown)
  })

  it('keeps the section the address names when the business turns out to have several branches', async () => {
    const { page } = await open('/settings?tab=roles')
    const navigation = useNavigationStore()
    navigation.branches = [active(1), active(2)]
    navigation.fetchStatus = 'SUCCESS'
    await flushPromises()
    expect(page.attributes('data-tab')).toBe('roles')
  })
})
