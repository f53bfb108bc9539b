// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { setUpApiServer } from '@/e2e/support/apiServer'
import SalesView from './SalesView.vue'

/** The sales history screen against the fake REST server. */

const api = setUpApiServer({ business_id: 1, name: 'Sana Iqbal', business_name: 'Marlune Mart' })

/** Sale n was made n hours before 15 March 2026 12:00 in Karachi. */
const NOON = Date.parse('2026-03-15T12:00:00+05:00')

function sales(count: number, fields: (n: number) => Record<string, unknown> = () => ({})) {
  return Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    business_id: 1,
    invoice_number: `INV-${String(i + 1).padStart(8, '0')}`,
    created_at: new Date(NOON - (i + 1) * 3_600_000).toISOString(),
    status: 'completed',
    payment_method: 'Cash',
    total: 100,
    items: [],
    ...fields(i + 1),
  }))
}

/** Waits for the screen (a loaded machine answers requests slowly). */
const until = (check: () => void) => vi.waitFor(async () => (await flushPromises(), check()), { timeout: 10_000 })

let wrapper: VueWrapper | null = null
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  vi.useRealTimers()
  vi.restoreAllMocks()
})

async function open(list: unknown[], now = NOON): Promise<VueWrapper> {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(now)
  api.server.db.sales = list
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: { render: () => null } }] })
  await router.push('/sales')
  wrapper = mount(SalesView, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await until(() => {
    expect(wrapper!.find('.sales-loading').exists()).toBe(false)
    expect(invoices(wrapper!).length).toBe(Math.min(list.length, 50))
  })
  return wrapper
}

const invoices = (w: VueWrapper) => w.findAll('[data-testid="sale-row"] .invoice').map((c) => c.text())
const footer = (w: VueWrapper) => w.find('.data-pager-summary').text()
const pageButtons = (w: VueWrapper) => w.findAll('.pagination .page-link').map((b) => b.text() || b.attributes('title'))

async function choose(w: VueWrapper, label: string, value: string): Promise<void> {
  await w.find(`select[aria-label="${label}"]`).setValue(value)
  await flushPromises()
}

async function goTo(w: VueWrapper, page: string): Promise<void> {
  await w.findAll('.pagination .page-link').find((b) => b.text() === page)!.trigger('click')
}

describe('sales history paging', { timeout: 30_000 }, () => {
  it('shows the last page of 120 at 50 a page, and goes back to page 1 when a filter changes', async () => {
    const w = await open(sales(120))
    expect(w.find('[data-testid="sales-count"]').text()).toBe('120 sales')
    expect(footer(w)).toBe('Showing 1 to 50 of 120 sales')
    await goTo(w, '3')
    expect(footer(w)).toBe('Showing 101 to 120 of 120 sales')
    expect(invoices(w)).toHaveLength(20)
    expect(invoices(w)[0]).toBe('INV-00000101')

    await choose(w, 'Period', 'last_7_days')
    expect(footer(w)).toBe('Showing 1 to 50 of 120 sales')
    await goTo(w, '2')
    await choose(w, 'Sales per page', '100')
    expect(footer(w)).toBe('Showing 1 to 100 of 120 sales')
  })

  it.each([
    ['1', ['First Page', 'Prev', '1', '2', '3', '4', '5', '...', '20', 'Next', 'Last Page']],
    ['10', ['First Page', 'Prev', '1', '...', '9', '10', '11', '...', '20', 'Next', 'Last Page']],
    ['18', ['First Page', 'Prev', '1', '...', '16', '17', '18', '19', '20', 'Next', 'Last Page']],
  ])('twenty pages, on page %s', async (target, buttons) => {
    const w = await open(sales(500))
    await choose(w, 'Sales per page', '25')
    // Reach the page as a user would: forward with Next, or back from the last page.
    const steps = Number(target) > 10 ? ['Last Page', ...Array(20 - Number(target)).fill('Prev')] : Array(Number(target) - 1).fill('Next')
    for (const step of steps) {
      await w.findAll('.pagination .page-link').find((b) => b.text() === step || b.attributes('title') === step)!.trigger('click')
    }
    expect(pageButtons(w)).toEqual(buttons)
    expect(w.find('.page-item.active').text()).toBe(target)
    const disabled = w.findAll('.pagination .page-link').filter((b) => b.attributes('disabled') !== undefined).map((b) => b.text() || b.attributes('title'))
    expect(disabled).toEqual([...(target === '1' ? ['First Page', 'Prev'] : []), ...buttons.filter((b) => b === '...')])
  })

  it('has no footer, and says so, when nothing matches', async () => {
    const w = await open(sales(3))
    await w.find('input[type="search"]').setValue('nothing like this')
    expect(w.text()).toContain('No sales matching criteria found.')
    expect(w.find('.data-pager').exists()).toBe(false)
    expect(w.find('[data-testid="sales-count"]').text()).toBe('0 sales')
  })
})

describe('sales history rows', { timeout: 30_000 }, () => {
  it('shows each status with the actions it allows, and the unpaid khata', async () => {
    const statuses = ['completed', 'partially_returned', 'returned', 'cancelled', undefined]
    const w = await open(
      sales(5, (n) => ({
        status: statuses[n - 1],
        due_amount: n === 1 ? 1250.5 : 0,
        customer: n === 1 ? { id: 3, name: 'Bilal Traders', phone: '0300-1234567' } : null,
        customer_name: n === 2 ? 'Counter Name' : undefined,
        total: 12500.75,
      })),
    )
    const rows = w.findAll('[data-testid="sale-row"]').map((row) => [
      row.find('.customer').text(),
      row.find('.status').text(),
      row.findAll('.actions button').map((b) => b.attributes('aria-label')),
    ])
    expect(rows).toEqual([
      ['Bilal Traders', 'Completed', ['Reprint', 'Return']],
      ['Counter Name', 'Partially Returned', ['Reprint', 'Return']],
      ['Walk-in Customer', 'Returned', ['Reprint']],
      ['Walk-in Customer', 'Cancelled', ['Reprint']],
      ['Walk-in Customer', 'Completed', ['Reprint']],
    ])
    const first = w.find('[data-testid="sale-row"]')
    expect(first.find('.phone').text()).toBe('0300-1234567')
    expect(first.find('.due').text()).toBe('Due: Rs. 1,250.5')
    expect(first.text()).toContain('Rs. 12,500.75')
  })

  it('at 00:30 in Karachi, today already holds the sales made after midnight', async () => {
    const w = await open(
      [
        { id: 1, business_id: 1, invoice_number: 'AFTER-MIDNIGHT', created_at: '2026-03-14T19:10:00Z', status: 'completed' },
        { id: 2, business_id: 1, invoice_number: 'LAST-NIGHT', created_at: '2026-03-14T18:50:00Z', status: 'completed' },
      ],
      Date.parse('2026-03-14T19:30:00Z'), // 00:30 on 15 March in Karachi
    )
    expect(invoices(w)).toEqual(['AFTER-MIDNIGHT', 'LAST-NIGHT'])
    await choose(w, 'Period', 'today')
    expect(invoices(w)).toEqual(['AFTER-MIDNIGHT'])
    await choose(w, 'Period', 'yesterday')
    expect(invoices(w)).toEqual(['LAST-NIGHT'])
  })

  it('clears the custom dates and shows every dated sale again', async () => {
    const w = await open(sales(3 * 24))
    await choose(w, 'Period', 'custom')
    await w.find('input[aria-label="From Date"]').setValue('2026-03-14')
    await w.find('input[aria-label="To Date"]').setValue('2026-03-14')
    expect(w.find('[data-testid="sales-count"]').text()).toBe('24 sales')
    await w.findAll('button').find((b) => b.text() === 'Clear Dates')!.trigger('click')
    expect(w.find('[data-testid="sales-count"]').text()).toBe('72 sales')
    expect((w.find('input[aria-label="From Date"]').element as HTMLInputElement).value).toBe('')
  })

  it('offers days after today in the custom range, where a sale dated tomorrow is found', async () => {
    const tomorrow = { id: 99, business_id: 1, invoice_number: 'TOMORROW', created_at: '2026-03-16T10:00:00+05:00', status: 'completed', items: [] }
    const w = await open([...sales(3), tomorrow])
    await choose(w, 'Period', 'this_month')
    expect(invoices(w)).toEqual(['INV-00000001', 'INV-00000002', 'INV-00000003'])
    await choose(w, 'Period', 'custom')
    const fields = ['From Date', 'To Date'].map((label) => w.find(`input[aria-label="${label}"]`))
    for (const field of fields) await field.setValue('2026-03-16')
    expect(fields.map((field) => (field.element as HTMLInputElement).validity.valid)).toEqual([true, true])
    expect(invoices(w)).toEqual(['TOMORROW'])
  })

  it('says when the list could not be loaded, keeps what it had, and loads it again', async () => {
    const w = await open(sales(2))
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('GET', '/sales', () => ({ status: 500, body: { message: 'The server is busy.' } }))
    await w.findAll('button').find((b) => b.text() === 'Refresh')!.trigger('click')
    await until(() => expect(w.find('.load-error').exists()).toBe(true))
    expect(w.find('.load-error').text()).toContain('The server is busy.')
    expect(invoices(w)).toHaveLength(2)
    api.server.clearOverrides()
    api.server.db.sales = sales(3)
    await w.find('.load-error button').trigger('click')
    await until(() => expect(invoices(w)).toHaveLength(3))
    expect(w.find('.load-error').exists()).toBe(false)
  })
})

describe('reprint from the history', { timeout: 30_000 }, () => {
  it('heads the slip with the shop, its address, phone and return policy from the settings', async () => {
    const settings = api.server.db.settings as { receipt_settings: Record<string, unknown> }
    settings.receipt_settings = { ...settings.receipt_settings, address: 'Shop 4, Tariq Road, Karachi', phone: '021 3455 8899' }
    const w = await open(sales(1, () => ({ subtotal: 100, total: 110, tax: 10 })))
    await w.find('[data-testid="sale-row"] button[aria-label="Reprint"]').trigger('click')
    const slip = document.querySelector('#reprintSlipArea')!
    expect([...slip.querySelectorAll('.slip-head > div')].map((e) => e.textContent)).toEqual([
      'MARLUNE MART',
      'Shop 4, Tariq Road, Karachi',
      'Tel: 021 3455 8899',
    ])
    expect(slip.textContent).toContain('Exchange within 7 days with the original receipt.')
    expect(slip.querySelector('[data-row="tax"]')!.textContent).toContain('Rs. 10')
    document.querySelector<HTMLButtonElement>('#reprintDialog .app-dialog-foot .btn-outline-secondary')!.click()
    await flushPromises()
    expect(document.querySelector('#reprintSlipArea')).toBeNull()
  })
})

describe('return dialog', { timeout: 30_000 }, () => {
  const returnable = () =>
    sales(1, () => ({
      subtotal: 3250,
      due_amount: 800,
      customer_id: null,
      items: [
        { id: 11, product_id: 1, product_name: 'Tapal Danedar 950g', sku: 'TEA-950', quantity: 5, returned_quantity: 2, unit_price: 500 },
        { id: 12, product_id: 2, product: { name: 'Basmati Rice', allow_fractional: true }, quantity: 2.5, returned_quantity: 0.75, unit_price: 1000 },
      ],
    }))

  async function openReturn(): Promise<HTMLElement> {
    const w = await open(returnable())
    await w.find('[data-testid="sale-row"] button[aria-label="Return"]').trigger('click')
    await until(() => expect(document.querySelector('#returnDialog')).not.toBeNull())
    await flushPromises()
    return document.querySelector<HTMLElement>('#returnDialog')!
  }
  const button = (dialog: HTMLElement, label: string) => dialog.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`)!
  const footerButton = (dialog: HTMLElement) => dialog.querySelector<HTMLButtonElement>('.app-dialog-foot .btn-danger, .app-dialog-foot .btn-warning')!
  const text = (dialog: HTMLElement, id: string) => dialog.querySelector(`[data-testid="${id}"]`)?.textContent?.trim() ?? null

  it('keeps the buttons within what may still come back, and shows what the khata absorbs', async () => {
    const dialog = await openReturn()
    expect(footerButton(dialog).disabled).toBe(true) // nothing to return yet
    for (let i = 0; i < 4; i += 1) button(dialog, 'More Tapal Danedar 950g').click()
    await flushPromises()
    const tea = dialog.querySelector<HTMLInputElement>('input[aria-label="Return quantity of Tapal Danedar 950g"]')!
    expect([tea.value, button(dialog, 'More Tapal Danedar 950g').disabled]).toEqual(['3', true])
    button(dialog, 'Less Tapal Danedar 950g').click()
    await flushPromises()
    expect(tea.value).toBe('2')
    expect([text(dialog, 'gross-value'), text(dialog, 'khata-offset'), text(dialog, 'net-refund')]).toEqual(['Rs. 1,000', '− Rs. 800', 'Rs. 200'])
    expect(text(dialog, 'net-payout')).toBe('Net Payout: Rs. 200')

    button(dialog, 'Less Tapal Danedar 950g').click()
    await flushPromises()
    expect(text(dialog, 'khata-absorbed')).toBe(
      'Full return value of Rs. 500 is absorbed by Khata receivable reduction. Zero cash/bank payout required.',
    )
    expect(dialog.querySelector('select[aria-label="Refund account"]')).toBeNull()

    const rice = dialog.querySelector<HTMLInputElement>('input[aria-label="Return quantity of Basmati Rice"]')!
    for (let i = 0; i < 5; i += 1) button(dialog, 'More Basmati Rice').click()
    await flushPromises()
    expect([rice.value, rice.step]).toEqual(['1.75', '0.001'])
    expect(text(dialog, 'gross-value')).toBe('Rs. 2,250')
  })

  it('names the accounts with their type and balance, the default cash drawer chosen', async () => {
    const dialog = await openReturn()
    for (let i = 0; i < 3; i += 1) button(dialog, 'More Tapal Danedar 950g').click()
    await flushPromises()
    const select = dialog.querySelector<HTMLSelectElement>('select[aria-label="Refund account"]')!
    expect([...select.options].map((o) => o.textContent!.trim())).toEqual([
      'Main Cash Drawer (CASH) — Balance: Rs. 0',
      'Business Bank Account (BANK) — Balance: Rs. 0',
    ])
    expect(select.selectedIndex).toBe(0)
  })

  it('says plainly when the goods are back but the payout is not, and retries only the payout', async () => {
    vi.spyOn(window, 'alert').mockImplementation(() => undefined)
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('POST', '/sale-returns/:id/settle-refund', () => ({ status: 422, body: { message: 'The cash drawer is closed.' } }))
    const dialog = await openReturn()
    for (let i = 0; i < 3; i += 1) button(dialog, 'More Tapal Danedar 950g').click()
    await flushPromises()
    footerButton(dialog).click()
    await until(() => expect(text(dialog, 'refund-pending')).toContain('The cash drawer is closed.'))
    expect(text(dialog, 'refund-pending')).toContain('the goods are back, but the refund payout of Rs. 700 is not recorded yet')
    await until(() => expect(footerButton(dialog).textContent).toContain('Retry Refund'))
    expect(button(dialog, 'More Tapal Danedar 950g').disabled).toBe(true) // the return itself is done

    api.server.clearOverrides()
    footerButton(dialog).click()
    await until(() => expect(document.querySelector('#returnDialog')).toBeNull())
    expect(window.alert).toHaveBeenCalledWith('Return processed successfully!')
    expect(api.server.requests.filter((r) => r.method === 'POST').map((r) => r.path)).toEqual([
      '/sales/1/returns',
      '/sale-returns/1/settle-refund',
      '/sale-returns/1/settle-refund',
    ])
    // The list was fetched again and carries the server's new status.
    expect(wrapper!.find('.status').text()).toBe('Partially Returned')
  })
})
