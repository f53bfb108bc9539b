import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeBranch } from '@/e2e/fake-server/routes/branches'
import { apiClient } from '@/session/apiClient'
import { useNavigationStore } from '@/frame/navigation'
import { dropLocalDatabase, outboxEntry, queue } from '@/retail/outboxFixtures.testkit'
import { syncCoordinator } from '@/retail/syncCoordinator'
import { CHECK_FAILED_TEXT, NOT_RECORDED_TEXT } from '@/common/onceOnly'
import BranchesView from './BranchesView.vue'

const api = setUpApiServer({ business_id: 1, role: 'Business Owner' })
let wrapper: VueWrapper | null = null

const branch = (id: number, name: string, fields: Partial<FakeBranch> = {}): FakeBranch => ({
  id, business_id: null, name, code: `BR-0${id}`, is_primary: false, status: 'active', address: `${id} Mall Road`, city: 'Lahore', phone: '042-111', ...fields,
})

beforeEach(() => {
  setActivePinia(createPinia())
  api.server.db.branches = [
    branch(1, 'Main Store', { is_primary: true }),
    branch(2, 'Gulberg Outlet'),
    branch(3, 'DHA Kiosk', { status: 'inactive' }),
    branch(4, 'Johar Town Counter', { status: 'inactive', address: '', city: '', phone: '' }),
  ]
})
afterEach(async () => {
  // The reloads an action starts (the section's list, then the navigation's) must be
  // answered before the next test signs in: one answered after the server's tokens
  // were reset would be refused and sign the next test out.
  await vi.waitFor(
    async () => {
      const seen = api.server.requests.length
      await new Promise((resolve) => setTimeout(resolve, 100))
      expect(api.server.requests.length).toBe(seen)
      expect(useNavigationStore().fetchStatus).not.toBe('LOADING')
    },
    { timeout: 10_000 },
  )
  await flushPromises()
  useNavigationStore().exitViewAs()
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
  vi.restoreAllMocks()
  await dropLocalDatabase()
})

async function open() {
  wrapper = mount(BranchesView, { attachTo: document.body })
  await vi.waitFor(() => expect(wrapper!.findAll('.branch-card')).toHaveLength(4))
  const card = (id: number) => wrapper!.find(`[data-branch="${id}"]`)
  const act = async (id: number, action: string) => {
    await card(id).find(`[data-action="${action}"]`).trigger('click')
    await flushPromises()
  }
  const dialog = (id: string) => document.getElementById(id)
  const button = (id: string, text: string) => [...dialog(id)!.closest('.app-dialog')!.querySelectorAll('button')].find((b) => b.textContent!.trim() === text)!
  const outcome = () => wrapper!.find('.flash-banner')
  return { card, act, dialog, button, outcome }
}

const waitFor = (check: () => void) => vi.waitFor(check, { timeout: 5000 })

describe('branch cards', () => {
  it('shows the state of each branch and never offers to close the main store', async () => {
    const { card } = await open()
    const actions = (id: number) => card(id).findAll('[data-action]').map((b) => b.attributes('data-action'))
    expect(actions(1)).toEqual(['readiness', 'view-as'])
    expect(actions(2)).toEqual(['readiness', 'view-as', 'consolidate', 'deactivate'])
    expect(actions(3)).toEqual(['readiness', 'activate', 'purge'])
    expect(card(1).text()).toContain('Main Store')
    expect(card(3).find('.badge.text-bg-secondary').text()).toBe('INACTIVE')
    expect(card(4).text()).toContain('No phone recorded')
    expect(card(4).text()).toContain('No address recorded')
  })
})

describe('provisioning', () => {
  async function fillProvision(name: string) {
    await wrapper!.find('[data-action="add-branch"]').trigger('click')
    ;(document.getElementById('br-name') as HTMLInputElement).value = name
    document.getElementById('br-name')!.dispatchEvent(new Event('input'))
    document.getElementById('provisionForm')!.dispatchEvent(new Event('submit'))
    await flushPromises()
  }

  async function provision(name: string) {
    const view = await open()
    await fillProvision(name)
    return view
  }

  it('stages a new branch inactive and reloads the lists', async () => {
    const view = await provision('Bahria Outlet')
    await waitFor(() => expect(view.outcome().text()).toContain("Branch 'Bahria Outlet' provisioned in staged inactive mode. Run readiness audit to activate."))
    expect(api.server.requestsTo('POST', '/branches')[0].body).toEqual({ name: 'Bahria Outlet', code: '', phone: '', address: '', city: '', status: 'inactive' })
    await waitFor(() => expect(wrapper!.findAll('.branch-card')).toHaveLength(5))
    expect(view.card(5).attributes('data-status')).toBe('inactive')
    expect(document.getElementById('provisionDialog')).toBeNull()
    await waitFor(() => expect(useNavigationStore().branches).toHaveLength(5))
  })

  it('reports a branch created by a reply without its name under the typed name', async () => {
    api.server.override('POST', '/branches', () => ({ status: 201, body: { message: 'Created.' } }))
    const view = await provision('Saddar Kiosk')
    await waitFor(() => expect(view.outcome().text()).toContain("Branch 'Saddar Kiosk' provisioned in staged inactive mode."))
    expect(view.outcome().classes()).toContain('alert-success')
    expect(document.getElementById('provisionDialog')).toBeNull()
  })

  it('never takes a branch the list showed before for a new one of the same name whose reply was lost', async () => {
    ;(api.server.db.branches as FakeBranch[])[3].code = ''
    const view = await open()
    api.server.override('POST', '/branches', () => ({ drop: true }))
    await fillProvision('Johar Town Counter')
    const submit = document.querySelector<HTMLButtonElement>('button[form="provisionForm"]')!
    await waitFor(() => expect(submit.disabled).toBe(false))
    expect(document.querySelector('#provisionDialog .outcome-notice')?.textContent?.trim()).toBe(NOT_RECORDED_TEXT)
    expect(view.outcome().exists()).toBe(false)
  })

  it.each([
    ['refuses', { status: 422, body: { message: 'The code has already been taken.' } }, true, 'Failed to provision branch: The code has already been taken.', undefined],
    ['does not reply, and the list shows no such branch', { drop: true }, true, undefined, NOT_RECORDED_TEXT],
    ['does not reply, and the list cannot be read', { drop: true }, false, 'Failed to provision branch: the server did not reply. Check the connection and try again.', CHECK_FAILED_TEXT],
  ])('keeps the dialog and its input, and says why in it, when the server %s', async (_case, reply, listed, message, notice) => {
    const view = await open()
    api.server.override('POST', '/branches', () => reply)
    if (!listed) api.server.override('GET', '/branches', () => ({ status: 500, body: { message: 'Server Error' } }))
    await fillProvision('Gulberg Outlet')
    const submit = document.querySelector<HTMLButtonElement>('button[form="provisionForm"]')!
    await waitFor(() => expect(submit.disabled).toBe(false))
    // The dialog covers the page's own message: the reason stands in the dialog.
    expect(document.querySelector('#provisionDialog .flash-banner')?.textContent?.trim()).toBe(message)
    expect(document.querySelector('#provisionDialog .outcome-notice')?.textContent?.trim()).toBe(notice)
    expect(view.outcome().exists()).toBe(false)
    expect((document.getElementById('br-name') as HTMLInputElement).value).toBe('Gulberg Outlet')
  })
})

describe('readiness and activation', () => {
  it.each([
    [4, 'Pending Mandatory Items', ['Pass', 'Blocking', 'Warning'], false],
    [3, 'Ready for Operational Activation', ['Pass', 'Pass', 'Pass'], true],
    [2, 'Ready for Operational Activation', ['Pass', 'Pass', 'Pass'], false],
  ])('the report of branch %i reads %s with %j; activation offered: %s', async (id, badge, pills, offered) => {
    const { act, dialog } = await open()
    await act(id, 'readiness')
    await waitFor(() => expect(dialog('readinessDialog')).not.toBeNull())
    expect(dialog('readinessDialog')!.textContent).toContain(badge)
    expect([...dialog('readinessDialog')!.querySelectorAll('.check-pill')].map((p) => p.textContent)).toEqual(pills)
    expect(dialog('readinessDialog')!.textContent!.includes('Activate Branch Now')).toBe(offered)
  })

  it('activates a ready branch from its report', async () => {
    const { act, button, outcome, card } = await open()
    await act(3, 'readiness')
    await waitFor(() => expect(document.getElementById('readinessDialog')).not.toBeNull())
    button('readinessDialog', 'Activate Branch Now').click()
    await waitFor(() => expect(outcome().text()).toContain("Branch 'DHA Kiosk' activated successfully."))
    expect(api.server.requestsTo('PUT', '/branches/3')[0].body).toEqual({ status: 'active' })
    await waitFor(() => expect(card(3).attributes('data-status')).toBe('active'))
    await waitFor(() => expect(useNavigationStore().fetchStatus).toBe('SUCCESS'))
  })

  it('reports a failed audit and opens nothing', async () => {
    api.server.override('GET', '/branches/:id/readiness', () => ({ status: 500, body: { message: 'Audit service down.' } }))
    const { act, outcome } = await open()
    await act(2, 'readiness')
    await waitFor(() => expect(outcome().text()).toBe('Readiness audit failed: Audit service down.'))
    expect(document.getElementById('readinessDialog')).toBeNull()
  })
})

describe('deactivation', () => {
  const confirm = async (view: Awaited<ReturnType<typeof open>>, id: number) => {
    await view.act(id, 'deactivate')
    view.button('deactivateDialog', 'Confirm Deactivation').click()
  }

  it('tells the server there is nothing unsent, and only the deactivation carries that header', async () => {
    const view = await open()
    await confirm(view, 2)
    await waitFor(() => expect(view.outcome().text()).toContain("Branch 'Gulberg Outlet' safely deactivated. Historical records preserved."))
    const carrying = api.server.requests.filter((r) => r.headers['x-unsynced-branch-count'] !== undefined)
    expect(carrying.map((r) => [r.method, r.path, r.headers['x-unsynced-branch-count']])).toEqual([['PUT', '/branches/2', '0']])
    // The deactivation is followed by the reloads of both lists.
    await waitFor(() => expect(api.server.requests.length).toBeGreaterThan(2))
    await waitFor(() => expect(useNavigationStore().fetchStatus).toBe('SUCCESS'))
  })

  it('refuses before any request while this device holds unsent sales of the branch, and cannot be pressed until they are sent', async () => {
    await queue(outboxEntry(1, { branch_id: 2 }), outboxEntry(2, { branch_id: 2, status: 'FAILED' }), outboxEntry(3, { branch_id: 3 }))
    const view = await open()
    await confirm(view, 2)
    const refusal = () => document.querySelector('[data-testid="deactivation-refusal"]')?.textContent
    const confirmButton = () => view.button('deactivateDialog', 'Confirm Deactivation')
    await waitFor(() => expect(refusal()).toContain('still holds 2 unsent transactions of Gulberg Outlet'))
    expect(document.getElementById('deactivateDialog')!.textContent).not.toContain('1-Click Consolidate')
    expect(api.server.requestsTo('PUT', '/branches/2')).toEqual([])
    expect(confirmButton().disabled).toBe(true)

    // The sales reach the server one by one: the figure follows, and the block lifts with the last.
    await queue(outboxEntry(1, { branch_id: 2, status: 'SYNCED' }))
    syncCoordinator.notifyListeners()
    await waitFor(() => expect(refusal()).toContain('still holds 1 unsent transaction of Gulberg Outlet'))
    expect(confirmButton().disabled).toBe(true)
    await queue(outboxEntry(2, { branch_id: 2, status: 'SYNCED' }))
    syncCoordinator.notifyListeners()
    await waitFor(() => expect(confirmButton().disabled).toBe(false))
    expect(refusal()).toBeUndefined()
    confirmButton().click()
    await waitFor(() => expect(view.outcome().text()).toContain("Branch 'Gulberg Outlet' safely deactivated. Historical records preserved."))
  })

  it('shows a server refusal and offers to consolidate that branch instead', async () => {
    api.server.override('PUT', '/branches/:id', () => ({ status: 422, body: { message: 'There are 1 in-transit transfers for this branch.' } }))
    const view = await open()
    await confirm(view, 2)
    await waitFor(() => expect(document.querySelector('[data-testid="deactivation-refusal"]')?.textContent).toBe('There are 1 in-transit transfers for this branch.'))
    view.button('deactivateDialog', '1-Click Consolidate & Return to Single Store').click()
    await waitFor(() => expect(document.getElementById('consolidateDialog')).not.toBeNull())
    expect(document.getElementById('deactivateDialog')).toBeNull()
    expect(api.server.requestsTo('GET', '/branches/2/decommission-preview')).toHaveLength(1)
  })

  it.each([
    ['no reply', { drop: true }, 'the server did not reply. Check the connection and try again.'],
    ['a server error', { status: 500, body: { message: 'Server Error' } }, 'Server Error'],
  ])('after %s says the deactivation failed, not that rules blocked it, and offers nothing instead', async (_case, reply, reason) => {
    api.server.override('PUT', '/branches/:id', () => reply)
    const view = await open()
    await confirm(view, 2)
    await waitFor(() => expect(document.querySelector('[data-testid="deactivation-refusal"]')?.textContent).toBe(reason))
    const box = document.querySelector('#deactivateDialog [role="alert"]')!.textContent!
    expect(box).toContain('Deactivation failed:')
    expect(box).not.toContain('blocked')
    expect(box).not.toContain('1-Click Consolidate')
  })
})

describe('consolidation', () => {
  it.each([
    [1, 'There is 1 in-transit transfer. Please receive it before closing this branch.'],
    [2, 'There are 2 in-transit transfers. Please receive them before closing this branch.'],
  ])('cannot be confirmed with %i of the branch\'s transfers in transit, and says so', async (count, notice) => {
    api.server.db.transfers = Array.from({ length: count }, (_, i) => ({ id: i + 1, business_id: 1, status: 'dispatched', from_branch_id: 1, to_branch_id: 2 }))
    const view = await open()
    await view.act(2, 'consolidate')
    await waitFor(() => expect(document.getElementById('consolidateDialog')).not.toBeNull())
    expect(document.querySelector('#consolidateDialog [role="alert"]')!.textContent!.replace(/\s+/g, ' ').trim()).toBe(`Action Required: ${notice}`)
    expect(view.button('consolidateDialog', 'Confirm 1-Click Consolidation').disabled).toBe(true)
  })

  it('tells on the page what is known of one whose reply was lost after its dialog was closed', async () => {
    api.server.db.transfers = []
    let answer!: () => void
    const answered = new Promise<void>((resolve) => (answer = resolve))
    api.server.override('POST', '/branches/:id/consolidate-and-decommission', async () => {
      await answered
      return { drop: true }
    })
    const view = await open()
    await view.act(2, 'consolidate')
    await waitFor(() => expect(view.dialog('consolidateDialog')).not.toBeNull())
    view.button('consolidateDialog', 'Confirm 1-Click Consolidation').click()
    await waitFor(() => expect(api.server.busy).toBe(1))
    ;(view.dialog('consolidateDialog')!.closest('.app-dialog')!.querySelector('[aria-label="Close"]') as HTMLButtonElement).click()
    await flushPromises()
    expect(view.dialog('consolidateDialog')).toBeNull()
    answer()
    await waitFor(() => expect(view.outcome().text()).toBe("Consolidation of 'Gulberg Outlet': It was not recorded. You can send it again."))
  })
})

describe('view-as', () => {
  const previewHeaders = () => {
    const common = apiClient.defaults.headers.common as Record<string, unknown>
    return [common['X-View-As-Active'], common['X-View-As-Role']]
  }

  it('sets the preview headers only after the server accepted the entry', async () => {
    const view = await open()
    await view.act(2, 'view-as')
    const entry = [...document.querySelectorAll('.view-as-menu button')].find((b) => b.textContent === 'Manager Preview') as HTMLButtonElement
    entry.click()
    await waitFor(() => expect(view.outcome().text()).toBe('Entered read-only View-As preview as Branch Manager for Gulberg Outlet.'))
    const [sent] = api.server.requestsTo('POST', '/view-as/enter')
    expect(sent.body).toEqual({ branch_id: 2, role: 'Branch Manager' })
    expect(sent.headers['x-view-as-active']).toBeUndefined()
    expect(previewHeaders()).toEqual(['true', 'Branch Manager'])
    expect(useNavigationStore().viewAsBranchName).toBe('Gulberg Outlet')
  })

  it('starts no preview when the server refuses it', async () => {
    api.server.override('POST', '/view-as/enter', () => ({ status: 403, body: { message: 'Preview is not available.' } }))
    const view = await open()
    await view.act(1, 'view-as')
    ;([...document.querySelectorAll('.view-as-menu button')].find((b) => b.textContent === 'Cashier Counter Preview') as HTMLButtonElement).click()
    await waitFor(() => expect(view.outcome().text()).toBe('Could not enter View-As: Preview is not available.'))
    expect(previewHeaders()).toEqual([undefined, undefined])
    expect(useNavigationStore().isViewAsActive).toBe(false)
  })
})
