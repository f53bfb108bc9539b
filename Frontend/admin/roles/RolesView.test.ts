import { beforeEach, describe, expect, it } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { useNavigationStore, type branch } from '@/frame/navigation'
import RolesView from './RolesView.vue'

const active = (id: number): branch => ({ id, name: `Branch ${id}`, status: 'active' })

function shape(branches: branch[]): void {
  const navigation = useNavigationStore()
  navigation.branches = branches
  navigation.fetchStatus = 'SUCCESS'
}

beforeEach(() => setActivePinia(createPinia()))

describe('the roles matrix', () => {
  it.each([
    [
      'single store',
      [active(1), { ...active(2), status: 'inactive' }],
      ['MODULES', 'BUSINESS OWNERFull Business Control', 'SALESPERSONPOS & Counter Sales'],
      ['Business Owner (Full Control)', '|', 'Salesperson (POS & Counter)'],
      ['BUSINESS OWNER – Full Governance', 'SALESPERSON – POS & Counter'],
      'Complete authority over business settings, users, and operations',
      'QIVO role-based governance enforces business boundaries, and immutable audit logs. Business Owner governs policy and operations, and Salesperson handles counter transactions.',
    ],
    [
      'multi-branch',
      [active(1), active(2)],
      ['MODULES', 'BUSINESS OWNERFull Business Control', 'BRANCH MANAGERBranch Operational Access', 'SALESPERSONPOS & Counter Sales'],
      ['Business Owner (Full Control)', '|', 'Branch Manager (Operational Access)', '|', 'Salesperson (POS & Counter)'],
      ['BUSINESS OWNER – Full Governance', 'BRANCH MANAGER – Branch Operations', 'SALESPERSON – POS & Counter'],
      'Complete authority over business settings, users, and branches',
      'QIVO role-based governance enforces business boundaries, branch-isolated operations, and immutable audit logs. Business Owner governs policy, Branch Manager directs local operations, and Salesperson handles counter transactions.',
    ],
  ])('%s: columns, pills, guide cards and banner', async (_case, branches, heads, pills, cards, ownerLine, banner) => {
    shape(branches)
    const page = mount(RolesView)
    expect(page.findAll('thead th').map((th) => th.text())).toEqual(heads)
    expect(page.findAll('[data-testid="role-pills"] span').map((s) => s.text())).toEqual(pills)
    expect(page.findAll('.guide-card h3').map((h) => h.text())).toEqual(cards)
    expect(page.find('.guide-card li').text()).toBe(ownerLine)
    expect(page.find('[data-testid="governance-banner"]').text()).toBe(banner)
    expect(page.findAll('tbody tr')).toHaveLength(10)
    expect(page.text()).not.toMatch(/Accountant|Inventory Manager/)
  })

  it('marks the owner granted everywhere and the others by their cell', () => {
    shape([active(1), active(2)])
    const page = mount(RolesView)
    const purchases = page.findAll('tbody tr').find((tr) => tr.text().startsWith('Purchases'))!
    const marks = purchases.findAll('td .cell-mark').map((i) => i.classes().find((c) => c.startsWith('mark-')))
    expect(marks).toEqual(['mark-success', 'mark-warning', 'mark-danger'])
    expect(purchases.findAll('td')[1].text()).toBe('View PurchasesCreate Disabled')
  })

  it('follows the business shape while shown', async () => {
    shape([active(1)])
    const page = mount(RolesView)
    expect(page.findAll('thead th')).toHaveLength(3)
    useNavigationStore().branches = [active(1), active(2)]
    await flushPromises()
    expect(page.findAll('thead th')).toHaveLength(4)
    expect(page.findAll('.guide-card')).toHaveLength(3)
  })
})
