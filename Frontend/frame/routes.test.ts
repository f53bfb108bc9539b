// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { testRouter } from './routerHarness.testkit'
import { routes, screens } from './routes'

async function open(address: string) {
  const router = testRouter({ guarded: false })
  await router.push(address)
  const route = router.currentRoute.value
  return { fullPath: route.fullPath, name: route.name, path: route.path, meta: route.meta }
}

describe('route table: where an address ends', () => {
  it.each([
    ['/khata?tab=payments', '/customer?tab=payments'],
    ['/khata', '/customer?tab=customers'],
    ['/khatas?x=1', '/customer?tab=customers&x=1'],
    ['/analytics?preset=today', '/reports?preset=today'],
    ['/reports1', '/reports'],
    ['/settings/offline-sync', '/settings?tab=sync'],
    ['/settings/branches?tab=roles', '/settings?tab=branches'],
    ['/profile', '/settings?tab=profile'],
    ['/employees', '/settings?tab=users'],
    ['/supplier?tab=payments', '/supplierpayable?tab=supplier-profile'],
    ['/supplier-invoices', '/supplierpayable?tab=supplier-profile'],
    ['/suppliers', '/supplierpayable?tab=supplier-profile'],
    ['/supplierpayment?x=1', '/supplierpayable?tab=payments'],
    ['/operational-activity', '/notifications?tab=activity'],
    ['/index.html', '/'],
    ['/accounts?from=menu', '/?from=menu'],
    ['/no/such/page', '/'],
  ])('%s ends at %s', async (address, expected) => {
    expect((await open(address)).fullPath).toBe(expected)
  })

  it('keeps the incoming hash through a redirect, also when the target sets its own query', async () => {
    expect((await open('/settings/users#top')).fullPath).toBe('/settings?tab=users#top')
    expect((await open('/analytics?preset=today#chart')).fullPath).toBe('/reports?preset=today#chart')
  })
})

describe('route table: spellings of one route', () => {
  it.each([
    ['/Dashboard/', 'Dashboard', '/Dashboard/'],
    ['/dashboard', 'Dashboard', '/dashboard'],
    ['/pos/', 'PosSale', '/pos/'],
    ['/Pos', 'PosSale', '/Pos'],
    ['/POS', 'PosSale', '/POS'],
    ['/stocktransfers', 'StockTransfers', '/stocktransfers'],
    ['/inventory/transfers', 'StockTransfers', '/inventory/transfers'],
    ['/branches', 'BusniessSetup', '/branches'],
    ['/customers', 'Customer', '/customers'],
    ['/inventory', 'Inventry', '/inventory'],
    ['/INVENTORY/PRODUCTS', 'InventoryProducts', '/INVENTORY/PRODUCTS'],
    ['/report', 'Reports', '/report'],
    ['/supplier-payables', 'Supplierpayable', '/supplier-payables'],
  ])('%s reaches %s with the path as requested', async (address, name, path) => {
    const route = await open(address)
    expect(route.name).toBe(name)
    expect(route.path).toBe(path)
  })

  it('shows the inventory screen for /products, /inventory/products and /inventry alike', () => {
    const byName = (name: string) => routes.find((record) => record.name === name) as { component?: unknown }
    for (const name of ['Products', 'InventoryProducts', 'Inventry']) expect(byName(name).component).toBe(screens.InventryView)
  })

  it.each([
    ['/welcome', 'auth', false],
    ['/login', 'auth', undefined],
    ['/register', 'auth', undefined],
    ['/support', 'MainLayout', true],
    ['/transfers', 'MainLayout', true],
    ['/about', 'MainLayout', undefined],
    ['/', 'MainLayout', undefined],
  ])('%s has layout %s and requiresAuth %s', async (address, layout, requiresAuth) => {
    const { meta } = await open(address)
    expect(meta.layout).toBe(layout)
    expect(meta.requiresAuth).toBe(requiresAuth)
  })
})
