// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest'
import { DEMO_RELOAD_MARK } from './demoReload'
import { decideNavigation, type GuardTarget } from './navigationGuard'
import { testRouter } from './routerHarness.testkit'

type Who =
  | 'nobody'
  | 'demo single'
  | 'demo multi'
  | 'Business Owner'
  | 'Salesperson'
  | 'Branch Manager'
  | 'Accountant'
  | 'Inventory Manager'
  | 'Cashier without permissions'
  | 'user without role'
  | 'unreadable user'

/** Writes the local storage a session of `who` leaves behind. */
function storeSession(who: Who): void {
  localStorage.clear()
  if (who === 'nobody') return
  if (who.startsWith('demo ')) {
    localStorage.setItem('qivo_demo_mode', who.slice(5))
    return
  }
  localStorage.setItem('qivo_token', 'token-1')
  if (who === 'unreadable user') {
    localStorage.setItem('qivo_user', '{not json')
    return
  }
  const role = who === 'user without role' ? undefined : who === 'Cashier without permissions' ? 'Cashier' : who
  localStorage.setItem('qivo_user', JSON.stringify({ id: 7, name: 'Test', role, permissions: [] }))
}

/** Where the router ends for `address`: as the page's first navigation, or after an earlier screen. */
async function landing(address: string, first = false): Promise<string> {
  const router = testRouter({ guarded: true })
  if (!first) {
    await router.push('/about')
    expect(router.currentRoute.value.name).toBe('About')
  }
  await router.push(address)
  return router.currentRoute.value.fullPath
}

beforeEach(() => {
  localStorage.clear()
  sessionStorage.clear()
})

describe('navigation guard: role × address → destination', () => {
  it.each<[Who, string, string]>([
    // Without a session only the entry screens open.
    ['nobody', '/about', '/about'],
    ['nobody', '/welcome', '/welcome'],
    ['nobody', '/login', '/login'],
    ['nobody', '/register', '/register'],
    ['nobody', '/sales', '/welcome'],
    ['nobody', '/support', '/welcome'],
    ['nobody', '/dashboard', '/welcome'],
    ['nobody', '/khata', '/welcome'],

    // Salesperson: the counter instead of the back office, however the address is spelled.
    ['Salesperson', '/dashboard', '/POS'],
    ['Salesperson', '/dashboard/', '/POS'],
    ['Salesperson', '/', '/POS'],
    ['Salesperson', '/reports', '/POS'],
    ['Salesperson', '/Reports', '/POS'],
    ['Salesperson', '/report', '/POS'],
    ['Salesperson', '/analytics', '/POS'],
    ['Salesperson', '/settings?tab=users', '/POS'],
    ['Salesperson', '/employees', '/POS'],
    ['Salesperson', '/reorderdetail', '/POS'],
    ['Salesperson', '/supplier-payable', '/POS'],
    ['Salesperson', '/supplier', '/POS'],
    ['Salesperson', '/INVENTORY/products', '/POS'],
    ['Salesperson', '/branches', '/POS'],
    ['Salesperson', '/sales', '/sales'],
    ['Salesperson', '/customer', '/customer'],
    ['Salesperson', '/khata', '/customer?tab=customers'],
    ['Salesperson', '/notifications', '/notifications'],
    ['Salesperson', '/support', '/support'],
    ['Salesperson', '/about', '/about'],
    ['Salesperson', '/pos/', '/pos/'],

    // Branch Manager: everything but administration.
    ['Branch Manager', '/settings', '/'],
    ['Branch Manager', '/Settings/', '/'],
    ['Branch Manager', '/businesssetup1', '/'],
    ['Branch Manager', '/busniesssetup', '/'],
    ['Branch Manager', '/branches', '/'],
    ['Branch Manager', '/employees', '/'],
    ['Branch Manager', '/mainstoresetup', '/mainstoresetup'],
    ['Branch Manager', '/completereview', '/completereview'],
    ['Branch Manager', '/transfers', '/transfers'],
    ['Branch Manager', '/reports', '/reports'],

    // Accountant: reports through the role's own permissions; administration leads to its landing page.
    ['Accountant', '/reports', '/reports'],
    ['Accountant', '/analytics', '/reports'],
    ['Accountant', '/settings', '/reports'],
    ['Accountant', '/inventry', '/inventry'],
    ['Accountant', '/supplierpayable', '/supplierpayable'],

    // Inventory Manager: no reports permission; the redirected /employees is judged as /settings.
    ['Inventory Manager', '/reports', '/inventry'],
    ['Inventory Manager', '/Reports/', '/inventry'],
    ['Inventory Manager', '/report', '/inventry'],
    ['Inventory Manager', '/supplierpayable', '/supplierpayable'],
    ['Inventory Manager', '/purchase', '/purchase'],
    ['Inventory Manager', '/employees', '/inventry'],
    ['Inventory Manager', '/products', '/products'],

    // A role the interface does not know, without permissions.
    ['Cashier without permissions', '/reports', '/support'],
    ['Cashier without permissions', '/inventry', '/support'],
    ['Cashier without permissions', '/inventory', '/support'],
    ['Cashier without permissions', '/supplierpayable', '/support'],
    ['Cashier without permissions', '/supplier-payable', '/support'],
    ['Cashier without permissions', '/', '/'],
    ['Cashier without permissions', '/POS', '/POS'],

    // The owner and a user the guard cannot place are stopped by no role rule.
    ['Business Owner', '/settings?tab=users', '/settings?tab=users'],
    ['Business Owner', '/transfers', '/transfers'],
    ['user without role', '/settings', '/settings'],
    ['unreadable user', '/reports', '/reports'],

    // A signed-in user who opens the entry screens lands on the page of the role.
    ['Salesperson', '/login', '/POS'],
    ['Business Owner', '/login', '/'],
    ['Branch Manager', '/register', '/'],
    ['Accountant', '/Login/', '/reports'],
    ['unreadable user', '/login', '/support'],
    ['demo multi', '/login', '/'],

    // Demo sessions count as the owner; only the single-store demo has no transfers.
    ['demo single', '/stock-transfers', '/inventry?tab=products'],
    ['demo single', '/transfers?x=1', '/inventry?tab=products'],
    ['demo single', '/inventory/transfers', '/inventry?tab=products'],
    ['demo multi', '/stock-transfers', '/stock-transfers'],
    ['demo single', '/settings', '/settings'],
    ['demo multi', '/dashboard', '/dashboard'],
  ])('%s opening %s ends at %s', async (who, address, destination) => {
    storeSession(who)
    expect(await landing(address)).toBe(destination)
  })
})

describe('navigation guard: the first navigation of a page', () => {
  it('without a token ends a leftover demo and shows the welcome screen', async () => {
    storeSession('demo multi')
    expect(await landing('/index.html', true)).toBe('/welcome')
    expect(localStorage.getItem('qivo_demo_mode')).toBeNull()
  })

  it('keeps a running demo on any page but the dashboard', async () => {
    storeSession('demo single')
    expect(await landing('/POS', true)).toBe('/POS')
    expect(localStorage.getItem('qivo_demo_mode')).toBe('single')
  })

  it('keeps the demo on the dashboard after a demo switch or reset, once', async () => {
    storeSession('demo multi')
    sessionStorage.setItem(DEMO_RELOAD_MARK, '1')
    expect(await landing('/dashboard', true)).toBe('/dashboard')
    expect(localStorage.getItem('qivo_demo_mode')).toBe('multi')
    expect(sessionStorage.getItem(DEMO_RELOAD_MARK)).toBeNull()
    // the next page load is an ordinary start again
    expect(await landing('/dashboard', true)).toBe('/welcome')
  })

  it.each<[Who, string]>([
    ['Salesperson', '/POS'],
    ['Business Owner', '/'],
    // the dashboard is in no list of the Accountant's rules
    ['Accountant', '/'],
    ['nobody', '/welcome'],
  ])('opened at /index.html, %s lands on %s', async (who, destination) => {
    storeSession(who)
    expect(await landing('/index.html', true)).toBe(destination)
  })
})

describe('navigation guard decision', () => {
  const dashboard: GuardTarget = { name: 'Dashboard', path: '/Dashboard', meta: {}, matched: [{ path: '/', aliasOf: undefined }] }
  const session = { token: null, demoFlag: 'single', userText: null }

  it('asks to end the demo only on the start rule', () => {
    expect(decideNavigation(dashboard, { name: undefined }, session)).toEqual({ proceed: false, to: { name: 'Welcome' }, endDemo: true })
    expect(decideNavigation(dashboard, { name: 'About' }, session)).toEqual({ proceed: true })
    expect(decideNavigation(dashboard, { name: undefined }, { ...session, resumingDemo: true })).toEqual({ proceed: true })
  })

  it('reads nothing but its arguments: a demo flag of another value is no session', () => {
    const target: GuardTarget = { name: 'Sales', path: '/sales', meta: { layout: 'MainLayout' }, matched: [{ path: '/sales' }] }
    localStorage.setItem('qivo_token', 'stored-but-not-passed')
    expect(decideNavigation(target, { name: 'About' }, { token: null, demoFlag: 'yes', userText: null })).toEqual({
      proceed: false,
      to: { name: 'Welcome' },
      endDemo: false,
    })
  })
})
