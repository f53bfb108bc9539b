import { ONE_BRANCH, THREE_BRANCHES, held, mountScreen, received, requestsTo, serve, type route_handler } from './insights.testkit'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, type VueWrapper } from '@vue/test-utils'
import { setSandboxTransport } from '@/session/apiClient'
import ReportsView from './ReportsView.vue'

const SALES = { summary: { gross_sales: 1500, return_adjustment: 0, net_sales: 1500, gross_profit: 300 }, sales: [{ id: 1, invoice_number: 'INV-1', branch_name: 'Tarsel Express', total: 1500 }] }
const INVENTORY = { summary: { units_on_hand: 12 }, inventories: [{ id: 1, product_name: 'Pelaro Tea', quantity_on_hand: 12, minimum_stock: 5 }] }

function reportServer(reports: Record<string, route_handler>, branches: object[] = ONE_BRANCH) {
  serve({ 'GET /branches': () => ({ data: { data: branches } }), ...Object.fromEntries(Object.entries(reports).map(([path, handler]) => [`GET ${path}`, handler])) })
}

const cardValues = (w: VueWrapper) => w.findAll('.stat-card-value').map((v) => v.text())
const tab = (w: VueWrapper, label: string) => w.findAll('[role="tab"]').find((t) => t.text() === label)!

afterEach(() => {
  vi.restoreAllMocks()
  setSandboxTransport(null)
  document.body.innerHTML = ''
})

describe('choosing the report', () => {
  it('opens the sales report for an unknown tab and asks for the branches and the report at once', async () => {
    reportServer({ '/reports/sales': () => ({ data: { data: SALES, ...SALES } }) })
    const { wrapper } = await mountScreen(ReportsView, '/reports?tab=reports')
    expect(received.map((r) => r.path).sort()).toEqual(['/branches', '/reports/sales'])
    expect(requestsTo('GET', '/reports/sales')[0].params).toEqual({ preset: 'this_month' })
    expect(cardValues(wrapper)).toEqual(['PKR 1,500', 'PKR 0', 'PKR 1,500', 'PKR 300'])
    expect(wrapper.text()).toContain('Sales Report & Revenue Intelligence')
  })

  it('follows a tab to the address and sends the last chosen period also where its selector is hidden', async () => {
    reportServer({ '/reports/sales': () => ({ data: SALES }), '/reports/inventory': () => ({ data: INVENTORY }) })
    const { wrapper, router } = await mountScreen(ReportsView, '/report?tab=sales&x=1')
    await wrapper.find('select[aria-label="Report Period"]').setValue('this_quarter')
    await flushPromises()
    await tab(wrapper, 'Inventory Report').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.fullPath).toBe('/reports?tab=inventory&x=1')
    expect(requestsTo('GET', '/reports/inventory')[0].params).toEqual({ preset: 'this_quarter' })
    expect(wrapper.find('select[aria-label="Report Period"]').exists()).toBe(false)
    expect(wrapper.text()).toContain('Inventory Stock Ledger')
  })

  it('never draws a kind with another kind\'s data: a failed switch shows no figures', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    reportServer({ '/reports/sales': () => ({ data: SALES }), '/reports/inventory': () => ({ status: 500, data: { message: 'Stock is being counted.' } }) })
    const { wrapper, router } = await mountScreen(ReportsView, '/reports?tab=sales')
    await router.replace('/reports?tab=inventory')
    await flushPromises()
    expect(wrapper.find('[role="alert"]').text()).toContain('Stock is being counted.')
    expect(wrapper.find('[role="alert"]').text()).not.toContain('last successful load')
    expect(wrapper.findAll('.stat-card')).toHaveLength(0)
    expect(wrapper.find('[data-testid="report-table"]').exists()).toBe(false)
    expect(console.error).toHaveBeenCalledWith('Error loading inventory report:', expect.any(String))
  })

  it('drops a late reply to an earlier period and keeps the newer one', async () => {
    const slow = held<{ data: unknown }>()
    reportServer({ '/reports/sales': (config) => (config.params.preset === 'this_month' ? slow.promise : { data: SALES }) })
    const { wrapper } = await mountScreen(ReportsView, '/reports')
    await wrapper.find('select[aria-label="Report Period"]').setValue('today')
    await flushPromises()
    slow.release({ data: { summary: { gross_sales: 999 }, sales: [] } })
    await flushPromises()
    expect(cardValues(wrapper)[0]).toBe('PKR 1,500')
  })
})

describe('branches', () => {
  it('with one branch listed: no selector, no Branch column, never a branch_id', async () => {
    reportServer({ '/reports/sales': () => ({ data: SALES }) })
    const { wrapper } = await mountScreen(ReportsView, '/reports')
    expect(wrapper.find('select[aria-label="Report Branch"]').exists()).toBe(false)
    expect(wrapper.findAll('th').map((h) => h.text())).not.toContain('Branch')
  })

  it('with several: the consolidated choice first, a Branch column, and the chosen branch sent', async () => {
    reportServer({ '/reports/sales': () => ({ data: SALES }) }, THREE_BRANCHES)
    const { wrapper } = await mountScreen(ReportsView, '/reports')
    const select = wrapper.find('select[aria-label="Report Branch"]')
    expect(select.findAll('option').map((o) => o.text())).toEqual(['All Branches (Consolidated)', 'Velmora Main Store', 'Tarsel Express', 'Quennet Outlet'])
    expect(wrapper.findAll('th').map((h) => h.text())).toContain('Branch')
    await select.setValue('2')
    await flushPromises()
    expect(requestsTo('GET', '/reports/sales').at(-1)!.params).toEqual({ preset: 'this_month', branch_id: '2' })
  })
})

describe('exporting the CSV', () => {
  function captureDownloads() {
    const saved: { name: string; blob: Blob }[] = []
    const blobs = new Map<string, Blob>()
    URL.createObjectURL = vi.fn((blob: Blob) => {
      const url = `blob:test/${blobs.size}`
      blobs.set(url, blob)
      return url
    })
    URL.revokeObjectURL = vi.fn()
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push({ name: this.download, blob: blobs.get(this.href)! })
    })
    return saved
  }
  const exportButton = (w: VueWrapper) => w.findAll('button').find((b) => b.text() === 'Export CSV')!

  it('asks the server through the shared client, with the session\'s headers, and saves the reply under its own name', async () => {
    const saved = captureDownloads()
    reportServer({
      '/reports/financial-accounts': (config) =>
        config.params.export === 'csv'
          ? { data: new Blob(['Account,Balance\nCash,100\n']), headers: { 'content-disposition': 'attachment; filename="accounts-july.csv"' } }
          : { data: { accounts: [] } },
    }, THREE_BRANCHES)
    const { wrapper } = await mountScreen(ReportsView, '/reports?tab=accounts')
    await wrapper.find('select[aria-label="Report Branch"]').setValue('3')
    await flushPromises()
    await exportButton(wrapper).trigger('click')
    await flushPromises()
    const sent = requestsTo('GET', '/reports/financial-accounts').at(-1)!
    expect(sent.params).toEqual({ export: 'csv', preset: 'this_month', branch_id: '3' })
    expect(Object.keys(sent.params)).toEqual(['export', 'preset', 'branch_id'])
    expect(sent.config.headers.get('Authorization')).toBe('Bearer tok_test')
    expect(sent.config.headers.get('X-Business-ID')).toBe('7')
    expect(sent.config.responseType).toBe('blob')
    expect(saved.map((s) => s.name)).toEqual(['accounts-july.csv'])
    expect(await saved[0].blob.text()).toBe('Account,Balance\nCash,100\n')
  })

  it('names the file after the kind and period when the server gives no name, and says when the export fails', async () => {
    const saved = captureDownloads()
    let fail = false
    reportServer({
      '/reports/expenses': (config) =>
        config.params.export !== 'csv' ? { data: { expenses: [] } } : fail ? { status: 403, data: new Blob([JSON.stringify({ message: 'Exports need the owner.' })]) } : { data: new Blob(['x']) },
    })
    const { wrapper } = await mountScreen(ReportsView, '/reports?tab=expenses')
    await exportButton(wrapper).trigger('click')
    await flushPromises()
    expect(saved.map((s) => s.name)).toEqual(['expenses-this_month.csv'])
    fail = true
    await exportButton(wrapper).trigger('click')
    await flushPromises()
    expect(wrapper.find('.flash-banner').text()).toBe('Exports need the owner.')
    expect(saved).toHaveLength(1)
  })

  it('in the demo writes the report shown, asking nothing more', async () => {
    const saved = captureDownloads()
    const sandbox = vi.fn(async (config) => ({ data: SALES, status: 200, statusText: 'OK', headers: {}, config }))
    setSandboxTransport(sandbox)
    serve({})
    const { wrapper: demo } = await mountScreen(ReportsView, '/reports?tab=sales', null, { qivo_demo_mode: 'single' })
    const asked = sandbox.mock.calls.length
    await exportButton(demo).trigger('click')
    await flushPromises()
    expect(sandbox.mock.calls.length).toBe(asked)
    expect(received).toHaveLength(0)
    expect(saved.map((s) => s.name)).toEqual(['sales-this_month.csv'])
    expect(await saved[0].blob.text()).toBe('Invoice #,Date,Customer,Paid Amount,Due Amount,Total,Status\nINV-1,–,–,,,1500,completed')
  })
})
