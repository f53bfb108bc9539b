// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type DOMWrapper, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeBranch } from '@/e2e/fake-server/routes/branches'
import { NOT_RECORDED_TEXT } from '@/common/onceOnly'
import UsersView from './UsersView.vue'

const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), info: vi.fn(), warning: vi.fn() }))
vi.mock('@/common/toast', () => ({ useToast: () => toast }))

const api = setUpApiServer(null)
/** Replies come from a real local server; on a loaded machine they take their time. */
const PATIENT = { timeout: 30_000 }

const OWNER = { name: 'Test Owner', email: 'test.owner@marlune.test', role: 'Business Owner', business_id: 7, branch_id: 1 }

function addSecondBranch(): void {
  const branches = api.server.db.branches as FakeBranch[]
  branches.push({ ...branches[0], id: 2, name: 'Gulshan Branch', code: 'GUL', is_primary: false, status: 'inactive' })
  api.server.db.users.find((u) => u.id === 703)!.branch_id = 2
}

let page: VueWrapper
async function open(): Promise<void> {
  const pinia = createPinia()
  setActivePinia(pinia)
  page = mount(UsersView, { attachTo: document.body, global: { plugins: [pinia] } })
  await vi.waitFor(() => expect(page.findAll('[data-testid="staff-row"]').length).toBeGreaterThan(0), PATIENT)
  await flushPromises()
}

const cards = () => page.findAll('.stat-card').map((card) => [card.find('.stat-card-label').text(), card.find('.stat-card-value').text()])
const names = () => page.findAll('[data-testid="staff-row"] .person-name').map((cell) => cell.text())
const row = (name: string) => page.findAll('[data-testid="staff-row"]').find((r) => r.text().includes(name))!
const buttonIn = (scope: VueWrapper | DOMWrapper<Element>, text: string) => scope.findAll('button').find((b) => b.text().includes(text))!
const dialog = () => document.querySelector<HTMLElement>('#staff-form-dialog')
const field = (id: string) => document.querySelector<HTMLInputElement & HTMLSelectElement>(`#${id}`)!

async function type(id: string, value: string): Promise<void> {
  const input = field(id)
  input.value = value
  input.dispatchEvent(new Event(input.tagName === 'SELECT' ? 'change' : 'input'))
  await flushPromises()
}
async function submit(): Promise<void> {
  document.querySelector('#staff-form')!.dispatchEvent(new Event('submit', { cancelable: true }))
  await flushPromises()
}

beforeEach(() => {
  vi.clearAllMocks()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  page?.unmount()
  vi.restoreAllMocks()
})

describe('the staff directory', { timeout: 90_000 }, () => {
  it('counts the whole list in the cards whatever the filters, and finds the users of a branch by part of its name', async () => {
    addSecondBranch()
    api.server.db.users.find((u) => u.id === 705)!.is_active = false
    api.signIn(OWNER)
    await open()
    const figures = [
      ['Total Accounts', '6'],
      ['Active Users', '5'],
      ['Pending Verification', '1'],
      ['Assigned Roles', '5 Roles'],
    ]
    expect(cards()).toEqual(figures)
    expect(page.findAll('thead th').map((th) => th.text())).toContain('Branch')
    expect(row('Sana Iqbal').text()).toContain('Gulshan Branch')
    expect(row('Usman Tariq').text()).toContain('Main Store')

    await page.find('input[type="search"]').setValue('GULSH')
    expect(names()).toEqual(['Sana Iqbal'])
    await page.find('input[type="search"]').setValue('0300-7000')
    expect(page.text()).toContain('No users found')
    await page.find('input[type="search"]').setValue('')
    await page.find('select[aria-label="Status"]').setValue('Inactive')
    expect(names()).toEqual(['Ayesha Khan'])
    expect(cards()).toEqual(figures)
  })

  it('draws 20 rows a page and goes back to the first page when a filter changes', async () => {
    const seller = api.server.db.users.find((u) => u.id === 703)!
    for (let i = 1; i <= 40; i++) api.server.db.users.push({ ...seller, id: 1000 + i, name: `Counter Staff ${i}`, email: `counter${i}@marlune.test` })
    api.signIn(OWNER)
    await open()
    const pager = () => page.find('.data-pager')
    expect(names()).toHaveLength(20)
    expect(pager().text()).toContain('Showing 1 to 20 of 46 users')
    await buttonIn(pager(), '3').trigger('click')
    expect(pager().text()).toContain('Showing 41 to 46 of 46 users')
    expect(names()).toHaveLength(6)

    await page.find('input[type="search"]').setValue('counter staff 3')
    expect(names()).toEqual(['Counter Staff 3', 'Counter Staff 30', 'Counter Staff 31', 'Counter Staff 32', 'Counter Staff 33', 'Counter Staff 34', 'Counter Staff 35', 'Counter Staff 36', 'Counter Staff 37', 'Counter Staff 38', 'Counter Staff 39'])
    expect(page.find('.data-pager').exists()).toBe(false)
    await page.find('input[type="search"]').setValue('counter')
    expect(pager().text()).toContain('Showing 1 to 20 of 40 users')
    expect(cards()[0]).toEqual(['Total Accounts', '46'])
  })

  it('in a one-branch business shows no branch column and offers no branch manager', async () => {
    api.signIn(OWNER)
    await open()
    expect(page.findAll('thead th').map((th) => th.text())).not.toContain('Branch')
    expect(page.findAll('select[aria-label="Role"] option').map((o) => o.text())).toEqual([
      'All Roles', 'Business Owner', 'Salesperson', 'Accountant', 'Inventory Manager',
    ])
  })

  it('asks before a status change: declining sends nothing, accepting sends the opposite flag and reloads', async () => {
    api.signIn(OWNER)
    await open()
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false)
    await buttonIn(row('Sana Iqbal'), 'Deactivate').trigger('click')
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to deactivate user account "Sana Iqbal"?')
    expect(api.server.requestsTo('POST', '/users/703/status')).toEqual([])

    confirm.mockReturnValue(true)
    await buttonIn(row('Sana Iqbal'), 'Deactivate').trigger('click')
    await vi.waitFor(() => expect(row('Sana Iqbal').text()).toContain('Inactive'), PATIENT)
    expect(api.server.requestsTo('POST', '/users/703/status').map((r) => r.body)).toEqual([{ is_active: false }])
    expect(toast.success).toHaveBeenCalledWith('User "Sana Iqbal" deactivated.')

    await buttonIn(row('Sana Iqbal'), 'Activate').trigger('click')
    expect(confirm).toHaveBeenLastCalledWith('Are you sure you want to activate user account "Sana Iqbal"?')
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('User "Sana Iqbal" activated.'), PATIENT)
    expect(api.server.requestsTo('POST', '/users/703/status').map((r) => r.body)).toEqual([{ is_active: false }, { is_active: true }])
    // The reload that follows is awaited: answered after the next test's sign-in, its refusal would sign that test out.
    await vi.waitFor(() => expect(row('Sana Iqbal').find('.status-pill').text()).toBe('Active'), PATIENT)
  })

  it('shows the server\'s refusal of a status change and leaves the list as it was', async () => {
    const me = api.signIn(OWNER)
    await open()
    vi.spyOn(window, 'confirm').mockReturnValue(true)
    await buttonIn(row('Test Owner'), 'Deactivate').trigger('click')
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalledWith('You cannot deactivate your own account.'), PATIENT)
    expect(row('Test Owner').text()).toContain('Active')
    expect(api.server.db.users.find((u) => u.id === me.id)!.is_active).toBeUndefined()
  })

  it('creates an account: a 7-character password is refused before any request, then the body is sent and the list reloads', async () => {
    addSecondBranch()
    api.signIn(OWNER)
    await open()
    await buttonIn(page, 'ADD USER').trigger('click')
    expect(dialog()!.textContent).toContain('Create Staff User')
    expect([...document.querySelectorAll('#staff-form input[type="password"]')].map((i) => i.getAttribute('autocomplete'))).toEqual([
      'new-password', 'new-password',
    ])
    await type('staff-name', 'Zara Ali')
    await type('staff-email', 'zara@marlune.test')
    expect(field('staff-role').value).toBe('Salesperson')
    expect([...field('staff-branch').options].map((o) => o.text)).toEqual(['Main Store', 'Gulshan Branch'])
    await type('staff-password', 'abcdefg')
    await type('staff-confirm', 'abcdefg')
    await submit()
    expect(toast.error).toHaveBeenCalledWith('Password must be at least 8 characters.')
    expect(api.server.requestsTo('POST', '/users')).toEqual([])

    await type('staff-password', 'Zara#Till-2026')
    await type('staff-confirm', 'Zara#Till-2026')
    await type('staff-branch', '2')
    await submit()
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Staff user "Zara Ali" created successfully!'), PATIENT)
    expect(api.server.requestsTo('POST', '/users').map((r) => r.body)).toEqual([
      { name: 'Zara Ali', email: 'zara@marlune.test', role: 'Salesperson', branch_id: 2, password: 'Zara#Till-2026', password_confirmation: 'Zara#Till-2026' },
    ])
    expect(dialog()).toBeNull()
    await vi.waitFor(() => expect(names()).toContain('Zara Ali'), PATIENT)
    expect(row('Zara Ali').text()).toContain('Gulshan Branch')
  })

  it('keeps the form open with what was typed when the server refuses, and forgets the passwords when closed', async () => {
    api.signIn(OWNER)
    await open()
    await buttonIn(page, 'ADD USER').trigger('click')
    await type('staff-name', 'Second Sana')
    await type('staff-email', 'sales@marlune.test')
    await type('staff-password', 'Zara#Till-2026')
    await type('staff-confirm', 'Zara#Till-2026')
    await submit()
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalledWith('The email has already been taken.'), PATIENT)
    expect(field('staff-name').value).toBe('Second Sana')
    expect(field('staff-password').value).toBe('Zara#Till-2026')

    buttonIn(page, 'ADD USER') // the page's own button is behind the dialog
    ;[...dialog()!.querySelectorAll('button')].find((b) => b.textContent!.includes('Cancel'))!.click()
    await flushPromises()
    expect(dialog()).toBeNull()
    await buttonIn(page, 'ADD USER').trigger('click')
    expect([field('staff-name').value, field('staff-password').value, field('staff-confirm').value]).toEqual(['', '', ''])
  })

  it('never takes an account the list already showed for a new one whose reply was lost', async () => {
    // Made a moment ago, and listed.
    api.server.db.users.push({ id: 950, name: 'Zara Ali', email: 'zara@marlune.test', password: 'Zara#Till-2026', business_id: 7, branch_id: 1, role: 'Salesperson', created_at: new Date().toISOString() })
    api.signIn(OWNER)
    await open()
    await buttonIn(page, 'ADD USER').trigger('click')
    await type('staff-name', 'Zara Ali')
    await type('staff-email', 'zara@marlune.test')
    await type('staff-password', 'Zara#Till-2026')
    await type('staff-confirm', 'Zara#Till-2026')
    // The server refuses the taken address, and the refusal is lost on the way.
    api.server.fault('POST', '/users', { kind: 'commit-then-cut' })
    await submit()
    await vi.waitFor(() => expect(dialog()!.querySelector('[data-testid="outcome-notice"]')?.textContent?.trim()).toBe(NOT_RECORDED_TEXT), PATIENT)
    expect(toast.success).not.toHaveBeenCalled()
    expect(field('staff-password').value).toBe('Zara#Till-2026')
  })

  it.each([
    ['a branch manager in a one-branch business', 702, 'Bilal Ahmed', 'Branch Manager', 1],
    ['an accountant', 704, 'Usman Tariq', 'Accountant', 1],
  ])('editing %s keeps the role as a preserved choice and sends no password keys', async (_case, id, name, role, branchId) => {
    api.signIn(OWNER)
    await open()
    await buttonIn(row(name), 'Edit').trigger('click')
    expect(dialog()!.textContent).toContain('Update account details and role assignment')
    expect(field('staff-branch' as string)).toBeNull()
    const role_ = field('staff-role')
    expect(role_.value).toBe(role)
    expect(role_.selectedOptions[0].text).toBe(`${role} (Preserved Role)`)
    await type('staff-name', `${name} Khan`)
    await submit()
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith(`User "${name} Khan" updated successfully!`), PATIENT)
    const [sent] = api.server.requestsTo('PUT', `/users/${id}`)
    expect(sent.body).toEqual({ name: `${name} Khan`, email: expect.any(String), role, branch_id: branchId })
    expect(api.server.db.users.find((u) => u.id === id)!.role).toBe(role)
    await vi.waitFor(() => expect(names()).toContain(`${name} Khan`), PATIENT)
  })

  it('a user without a role sees no audit sub-tab, and a refused load is reported', async () => {
    api.signIn({ ...OWNER, role: undefined, email: 'norole@marlune.test' })
    const pinia = createPinia()
    setActivePinia(pinia)
    page = mount(UsersView, { attachTo: document.body, global: { plugins: [pinia] } })
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalledWith('Failed to load user accounts.'), PATIENT)
    expect(vi.mocked(console.error).mock.calls.some((call) => call[0] === 'Failed to load user accounts:')).toBe(true)
    expect(page.findAll('[role="tab"]').map((t) => t.text())).toEqual(['User Directory'])
    expect(page.text()).toContain('No users found')
  })
})
