// @vitest-environment node
import { inspect } from 'node:util'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeBranch } from '@/e2e/fake-server/routes/branches'
import { apiClient, setSandboxTransport } from '@/session/apiClient'
import { demoSandboxTransport } from '@/demo/sandboxTransport'
import { useAuthStore } from '@/session/auth'
import { resetDataStores } from '@/session/storeRegistry'
import { useNavigationStore } from './navigation'

const api = setUpApiServer({ business_id: 1, role: 'Business Owner' })

beforeEach(() => {
  setActivePinia(createPinia())
  vi.spyOn(console, 'warn').mockImplementation(() => undefined)
})
afterEach(() => {
  setSandboxTransport(null)
  const headers = apiClient.defaults.headers.common as Record<string, unknown>
  for (const name of ['X-Branch-ID', 'X-View-As-Role', 'X-View-As-Active']) delete headers[name]
  vi.restoreAllMocks()
})

const branch = (id: number, fields: Partial<FakeBranch> = {}): FakeBranch => ({
  id,
  business_id: 1,
  name: `Branch ${id}`,
  code: '',
  is_primary: false,
  status: 'active',
  address: '',
  city: '',
  phone: '',
  ...fields,
})

/** The store of a demo started from the welcome screen: no session, the sandbox answering. */
async function demoNavigation(mode: 'single' | 'multi') {
  localStorage.removeItem('qivo_user')
  localStorage.removeItem('qivo_token')
  localStorage.setItem('qivo_demo_mode', mode)
  setSandboxTransport(demoSandboxTransport)
  setActivePinia(createPinia())
  const navigation = useNavigationStore()
  await navigation.fetchBranches()
  return navigation
}

function serverHasBranches(...list: FakeBranch[]) {
  api.server.db.branches = list
}

describe('navigation store: branches', () => {
  it('sends one request for calls made while it runs, and every caller gets the same list', async () => {
    serverHasBranches(branch(1, { is_primary: 1 }), branch(2))
    const navigation = useNavigationStore()
    const [first, second] = await Promise.all([navigation.fetchBranches(), navigation.fetchBranches()])
    expect(api.server.requestsTo('GET', '/branches')).toHaveLength(1)
    expect(first.map((b) => b.id)).toEqual([1, 2])
    expect(second).toEqual(first)
    await navigation.fetchBranches()
    expect(api.server.requestsTo('GET', '/branches')).toHaveLength(2)
  })

  it.each<[string, FakeBranch[], string, boolean]>([
    ['no branch', [], 'ZERO_BRANCHES_FALLBACK', false],
    ['one active and one inactive branch', [branch(1, { is_primary: true }), branch(2, { status: 'inactive' })], 'SINGLE_STORE', false],
    ['two active branches', [branch(1, { is_primary: 1 }), branch(2)], 'MULTI_BRANCH', true],
  ])('%s: shape %s', async (_case, list, shape, multi) => {
    serverHasBranches(...list)
    const navigation = useNavigationStore()
    expect(navigation.businessShape).toBe('CONTEXT_LOADING')
    await navigation.fetchBranches()
    expect(navigation.businessShape).toBe(shape)
    expect(navigation.isMultiBranch).toBe(multi)
    expect(navigation.branchSelectorVisible).toBe(multi)
    expect(navigation.visibleNavItems.some((entry) => entry.name === 'Stock Transfers')).toBe(multi)
    expect(navigation.bottomNavItems[0]!.children!.some((child) => child.name === 'Branches')).toBe(multi)
  })

  it.each([
    ['a bare list', [branch(4)], [4]],
    ['a list under data', { data: [branch(4)] }, [4]],
    ['neither', { branches: [branch(4)] }, []],
  ])('reads %s', async (_case, body, ids) => {
    api.server.override('GET', '/branches', () => ({ body }))
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    expect(navigation.branches.map((b) => b.id)).toEqual(ids)
    expect(navigation.fetchStatus).toBe('SUCCESS')
  })

  it('returns the scope to "all" when the selected branch is no longer active', async () => {
    serverHasBranches(branch(1), branch(2))
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    navigation.setSelectedBranchScope(2)
    await navigation.fetchBranches()
    expect(navigation.selectedBranchScope).toBe(2)
    serverHasBranches(branch(1), branch(2, { status: 'inactive' }), branch(3))
    await navigation.fetchBranches()
    expect(navigation.selectedBranchScope).toBe('all')
  })

  it.each([
    ['no preview', false, undefined],
    ['a preview of branch 3, after it ends', true, undefined],
  ])('drops the branch header when the chosen branch is no longer active (%s)', async (_case, previewing, header) => {
    serverHasBranches(branch(1), branch(2), branch(3))
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    navigation.chooseBranchScope(2)
    if (previewing) navigation.enterViewAs('Accountant', 3, 'Branch 3')
    serverHasBranches(branch(1), branch(2, { status: 'inactive' }), branch(3))
    await navigation.fetchBranches()
    expect(navigation.selectedBranchScope).toBe('all')
    if (previewing) navigation.exitViewAs()
    await navigation.fetchBranches()
    expect(api.server.requestsTo('GET', '/branches').at(-1)!.headers['x-branch-id']).toBe(header)
  })

  it('keeps the earlier list after a failed fetch, acts as one store and returns an empty list', async () => {
    serverHasBranches(branch(1), branch(2))
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    api.server.override('GET', '/branches', () => ({ drop: true }))
    await expect(navigation.fetchBranches()).resolves.toEqual([])
    expect(navigation.branches.map((b) => b.id)).toEqual([1, 2])
    expect(navigation.businessShape).toBe('CONTEXT_ERROR')
    expect(navigation.isMultiBranch).toBe(false)
    expect(console.warn).toHaveBeenCalledWith('[QIVO Navigation] Could not fetch branches:', expect.anything())
  })

  it.each([
    ['the connection is cut', { drop: true as const }, 'GET /branches no reply'],
    ['the server fails', { status: 500, body: { message: 'Server Error' } }, 'GET /branches 500 Server Error'],
  ])('warns without the token when %s', async (_case, reply, described) => {
    api.server.override('GET', '/branches', () => reply)
    await useNavigationStore().fetchBranches()
    const token = localStorage.getItem('qivo_token')!
    const logged = vi.mocked(console.warn).mock.calls.flat().map((part) => inspect(part, { depth: 8 })).join(' ')
    expect(logged).toContain(described)
    expect(logged).not.toContain(token)
  })

  it('drops the reply of a request that was running when the session ended', async () => {
    serverHasBranches(branch(1), branch(2))
    let release: () => void = () => undefined
    let arrived = false
    const held = new Promise<void>((resolve) => (release = resolve))
    api.server.override('GET', '/branches', async (_req, db) => {
      arrived = true
      await held
      return { body: db.branches }
    })
    const navigation = useNavigationStore()
    const running = navigation.fetchBranches()
    await vi.waitFor(() => expect(arrived).toBe(true))
    await resetDataStores()
    release()
    await running
    expect(navigation.branches).toEqual([])
    expect(navigation.fetchStatus).toBe('IDLE')
  })

  it('hides the branch selector from every role but the owner, and from a session without a user', async () => {
    serverHasBranches(branch(1), branch(2))
    localStorage.setItem('qivo_user', JSON.stringify({ id: 1, role: 'Branch Manager' }))
    setActivePinia(createPinia())
    const manager = useNavigationStore()
    await manager.fetchBranches()
    expect(manager.isMultiBranch).toBe(true)
    expect(manager.branchSelectorVisible).toBe(false)

    localStorage.removeItem('qivo_user')
    setActivePinia(createPinia())
    const nobody = useNavigationStore()
    await nobody.fetchBranches()
    expect(nobody.branchSelectorVisible).toBe(false)
    expect(nobody.visibleNavItems.map((entry) => entry.name)).toContain('Stock Transfers')
  })

  it('shows the multi-branch demo its branch selector: the demo runs as its owner', async () => {
    const demo = await demoNavigation('multi')
    expect(demo.activeBranches.map((b) => b.name)).toEqual(['Velmora Main Store', 'Tarsel Express', 'Quennet Outlet'])
    expect(demo.branchSelectorVisible).toBe(true)

    const single = await demoNavigation('single')
    expect([single.isMultiBranch, single.branchSelectorVisible]).toEqual([false, false])
  })

  it('keeps the branch chosen to sell from for a demo without a user, and gives it up for "all"', async () => {
    const demo = await demoNavigation('multi')
    expect(demo.workingBranch).toBeNull()
    demo.chooseBranchScope(2)
    expect([demo.workingBranchId, demo.workingBranch?.name, demo.selectedBranchScope]).toEqual(['2', 'Tarsel Express', 2])
    expect((apiClient.defaults.headers.common as Record<string, unknown>)['X-Branch-ID']).toBe('2')
    demo.chooseBranchScope('all')
    expect([demo.workingBranchId, demo.workingBranch]).toEqual([null, null])
  })

  it("follows the signed-in user's branch, also after another is chosen", async () => {
    serverHasBranches(branch(1, { is_primary: true }), branch(2, { name: 'Clifton' }))
    localStorage.setItem('qivo_user', JSON.stringify({ id: 1, role: 'Business Owner', branch_id: 1, branch_name: 'Branch 1' }))
    setActivePinia(createPinia())
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    expect(navigation.workingBranch?.name).toBe('Branch 1')
    navigation.chooseBranchScope(2)
    expect(navigation.workingBranch?.name).toBe('Clifton')
  })
})

describe('navigation store: pending action notes, preview, reset', () => {
  it.each([
    ['a count', { status: 200, body: { count: 4 } }, 4],
    ['no count', { status: 200, body: {} }, 0],
    ['a failure', { status: 500, body: { message: 'down' } }, 0],
  ])('sets the pending count from %s', async (_case, reply, count) => {
    api.server.override('GET', '/action-notes/pending-count', () => reply)
    const navigation = useNavigationStore()
    navigation.actionNotesPendingCount = 9
    await expect(navigation.fetchActionNotesPendingCount()).resolves.toBe(count)
    expect(navigation.actionNotesPendingCount).toBe(count)
  })

  /** The view-as and branch headers of the next request. */
  async function headersOfNextRequest(): Promise<(string | undefined)[]> {
    await useNavigationStore().fetchBranches()
    const sent = api.server.requestsTo('GET', '/branches').at(-1)!.headers
    return [sent['x-view-as-role'], sent['x-view-as-active'], sent['x-branch-id']] as (string | undefined)[]
  }

  it.each([
    ['no branch chosen', null, undefined],
    ['branch 1 chosen', 1, '1'],
    ['"All Stores" chosen after branch 1', 'all', undefined],
  ] as const)('sends the preview headers while previewing; leaving restores the branch header (%s)', async (_case, before, after) => {
    serverHasBranches(branch(1), branch(3))
    const navigation = useNavigationStore()
    if (before === 'all') navigation.chooseBranchScope(1)
    if (before !== null) navigation.chooseBranchScope(before)
    navigation.enterViewAs('Salesperson', 3, 'Tarsel Express')
    expect(navigation.isViewAsActive).toBe(true)
    expect(await headersOfNextRequest()).toEqual(['Salesperson', 'true', '3'])

    navigation.exitViewAs()
    expect([navigation.viewAsRole, navigation.viewAsBranchId, navigation.viewAsBranchName]).toEqual([null, null, null])
    expect(await headersOfNextRequest()).toEqual([undefined, undefined, after])
  })

  it('"All Stores" drops the branch header but keeps the user\'s branch; a branch sets both', async () => {
    serverHasBranches(branch(1), branch(2))
    const navigation = useNavigationStore()
    const auth = useAuthStore()
    auth.user = { id: 5, role: 'Business Owner', branch_id: 1 }
    navigation.chooseBranchScope(2)
    expect([navigation.selectedBranchScope, auth.user.branch_id]).toEqual([2, 2])
    expect((await headersOfNextRequest())[2]).toBe('2')
    navigation.chooseBranchScope('all')
    expect([navigation.selectedBranchScope, auth.user.branch_id]).toEqual(['all', 2])
    expect((await headersOfNextRequest())[2]).toBeUndefined()
  })

  it('a branch chosen during a preview leaves the previewed branch in the header until the preview ends', async () => {
    serverHasBranches(branch(1), branch(2), branch(3))
    const navigation = useNavigationStore()
    navigation.enterViewAs('Accountant', 3, 'Branch 3')
    navigation.chooseBranchScope(2)
    expect(await headersOfNextRequest()).toEqual(['Accountant', 'true', '3'])
    navigation.exitViewAs()
    expect(await headersOfNextRequest()).toEqual([undefined, undefined, '2'])
  })

  it('is emptied by logout', async () => {
    serverHasBranches(branch(1), branch(2))
    api.server.override('GET', '/action-notes/pending-count', () => ({ body: { count: 2 } }))
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    await navigation.fetchActionNotesPendingCount()
    navigation.setSelectedBranchScope(2)
    navigation.enterViewAs('Accountant', 2, 'Branch 2')
    await useAuthStore().clearAuthData(false)
    expect(navigation.branches).toEqual([])
    expect(navigation.selectedBranchScope).toBe('all')
    expect(navigation.fetchStatus).toBe('IDLE')
    expect(navigation.isViewAsActive).toBe(false)
    expect(navigation.actionNotesPendingCount).toBe(0)
  })
})
