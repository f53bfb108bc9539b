import { beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { apiClient } from '@/session/apiClient'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeUser } from '@/e2e/fake-server/types'
import ReorderView from './ReorderView.vue'

const api = setUpApiServer(null)
const SHOP = 7

function reply(days: number, fields: Record<string, unknown> = {}) {
  return {
    reorder_analytics: {
      total_requiring_reorder: 2, critical_count: 1, total_deficit_units: 12.5, estimated_reorder_value: 25200.5,
      items: [
        { inventory_id: 11, product_name: 'Super Basmati Rice 5 kg', sku: 'MM-0001', unit: 'pcs', branch_name: 'Clifton Outlet', quantity_on_hand: 0, threshold: 5, deficit: 10, formula_explanation: '(5 × 2) − 0 = 10', estimated_reorder_cost: 21000, is_out_of_stock: true },
        { inventory_id: 12, product_name: 'Premium Dal Chana', sku: 'MM-0013', unit: 'kg', branch_name: 'Tariq Road', quantity_on_hand: 2.5, threshold: 5, deficit: 2.5, formula_explanation: '5 − 2.5 = 2.5', estimated_reorder_cost: 825, is_out_of_stock: false },
      ],
    },
    sales_velocity: { days, products_count: 1, rankings: [{ product_id: 2, rank: 1, product_name: 'Gold Danedar Tea 900g', sku: 'MM-0002', unit: 'pcs', total_sold_quantity: 42, daily_velocity: 1.4, transactions_count: 30, total_revenue: 58380 }] },
    dead_stock: { days, dead_stock_count: 1, total_dead_quantity: 18, total_locked_capital: 12960, items: [{ inventory_id: 31, product_name: 'Silky Shine Shampoo', sku: 'MM-0012', unit: 'pcs', branch_name: 'Gulshan Branch', quantity_on_hand: 18, days_without_sale: days, cost_price: 720, locked_capital: 12960 }] },
    ...fields,
  }
}

function signIn(fields: Partial<FakeUser>): void {
  api.signIn({ business_id: SHOP, ...fields })
}

/** Mounts the page; its first load is under way. */
async function mountPage() {
  setActivePinia(createPinia())
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  await router.push('/reorder')
  const wrapper = mount(ReorderView, { global: { plugins: [router] }, attachTo: document.body })
  return { wrapper, router }
}

async function open() {
  const page = await mountPage()
  await idle(page.wrapper)
  return page
}

/** Waits until no load runs (the request goes to the fake server over the network). */
async function idle(wrapper: ReturnType<typeof mount>): Promise<void> {
  await flushPromises()
  await vi.waitFor(() => expect(wrapper.find('.refresh').attributes('disabled')).toBeUndefined(), { timeout: 5000 })
}

const requests = () => api.server.requestsTo('GET', '/inventory').map((r) => r.query)
const text = (el: { text(): string }) => el.text().replace(/\s+/g, ' ').trim()

beforeEach(() => {
  api.server.db.stock_intelligence = { [SHOP]: { 30: reply(30), 60: reply(60), 90: reply(90, { dead_stock: undefined }) } }
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})

describe('the reorder page', () => {
  it('asks once per window: the window already shown sends nothing, another sends its days as parameters', async () => {
    signIn({ role: 'Business Owner' })
    const { wrapper } = await open()
    const windowButton = (days: number) => wrapper.findAll('.window-choice button').find((b) => b.text() === `${days} Days`)!
    await windowButton(30).trigger('click')
    await idle(wrapper)
    expect(requests()).toEqual(['?intelligence=1&days=30'])
    await windowButton(60).trigger('click')
    await idle(wrapper)
    await windowButton(60).trigger('click')
    await idle(wrapper)
    expect(requests()).toEqual(['?intelligence=1&days=30', '?intelligence=1&days=60'])
    expect(windowButton(60).classes()).toContain('btn-primary')
    expect(wrapper.findAll('thead th').map(text).slice(0, 3)).toEqual(['Product', 'Branch', 'Current Stock'])
    await wrapper.findAll('.section-button')[1].trigger('click')
    expect(wrapper.findAll('thead th').map(text)).toContain('Units Sold (60d)')
    wrapper.unmount()
  })

  it('shows the sections, figures and rows of the reply in the page formats', async () => {
    signIn({ role: 'Business Owner' })
    const { wrapper } = await open()
    expect(wrapper.findAll('.section-button').map(text)).toEqual([
      'Smart Reorder & Deficits (2)', 'Sales Velocity Rankings (1)', 'Dead Stock & Frozen Capital (1)',
    ])
    expect(wrapper.findAll('.stat-card').map((card) => [text(card.find('.stat-card-label')), text(card.find('.stat-card-value'))])).toEqual([
      ['Requiring Reorder', '2'], ['Critical (Out of Stock)', '1'], ['Total Deficit Units', '12.5'],
      ['Estimated Reorder Value', 'PKR 25,200.50'], ['Dead Stock Frozen Capital', 'PKR 12,960.00'],
    ])
    expect(wrapper.findAll('tbody tr')[1].findAll('td').map(text)).toEqual([
      'Premium Dal ChanaSKU: MM-0013 | Unit: kg', 'Tariq Road', '2.5', '5', '2.5', '5 − 2.5 = 2.5', 'PKR 825.00', 'Needs Reorder', '+ Order',
    ])
    expect(wrapper.find('tbody tr td.stock').classes()).toContain('stock-out')
    wrapper.unmount()
  })

  it('a reply without dead stock shows 0 in its button and card and the empty text in its section', async () => {
    signIn({ role: 'Business Owner' })
    const { wrapper } = await open()
    await wrapper.findAll('.window-choice button')[2].trigger('click')
    await idle(wrapper)
    expect(text(wrapper.findAll('.section-button')[2])).toBe('Dead Stock & Frozen Capital (0)')
    expect(text(wrapper.findAll('.stat-card-value')[4])).toBe('PKR 0.00')
    await wrapper.findAll('.section-button')[2].trigger('click')
    expect(text(wrapper.find('tbody'))).toBe('No dead stock detected in the selected 90-day window.')
    wrapper.unmount()
  })

  it('filters all three sections by one search: a branch name leaves the velocity rankings empty', async () => {
    signIn({ role: 'Business Owner' })
    const { wrapper } = await open()
    await wrapper.find('input[type="search"]').setValue('  CLIFTON ')
    expect(wrapper.findAll('tbody tr').map((row) => text(row.find('.product-name')))).toEqual(['Super Basmati Rice 5 kg'])
    await wrapper.findAll('.section-button')[1].trigger('click')
    expect(text(wrapper.find('tbody'))).toBe('No sales recorded in the selected 30-day window.')
    wrapper.unmount()
  })

  it.each([['+ Order', 0], ['Action', 2]])('"%s" opens a new purchase', async (label, section) => {
    signIn({ role: 'Business Owner' })
    const { wrapper, router } = await open()
    await wrapper.findAll('.section-button')[section].trigger('click')
    await wrapper.findAll('tbody button').find((b) => text(b) === label)!.trigger('click')
    await idle(wrapper)
    expect(router.currentRoute.value.fullPath).toBe('/purchase?new=true')
    wrapper.unmount()
  })

  it('hides every cost from a user without "view product costs"', async () => {
    signIn({ role: 'Salesperson', permissions: ['create sales'] })
    const { wrapper } = await open()
    expect(wrapper.findAll('.stat-card-label').map(text)).toEqual(['Requiring Reorder', 'Critical (Out of Stock)', 'Total Deficit Units'])
    expect(wrapper.findAll('thead th').map(text)).not.toContain('Est. Reorder Cost')
    expect(wrapper.text()).not.toContain('PKR')
    await wrapper.findAll('.section-button')[2].trigger('click')
    expect(wrapper.findAll('thead th').map(text)).toEqual(['Product', 'Branch', 'Quantity on Hand', 'Inactivity Window', 'Action'])
    wrapper.unmount()
  })

  it('keeps the figures of the last load when one fails, and says why until the next load starts', async () => {
    signIn({ role: 'Business Owner' })
    const { wrapper } = await open()
    api.server.override('GET', '/inventory', () => ({ status: 500, body: { message: 'Intelligence engine unavailable' } }))
    await wrapper.find('.refresh').trigger('click')
    await idle(wrapper)
    expect(text(wrapper.find('.load-error'))).toContain('Intelligence engine unavailable')
    expect(text(wrapper.findAll('.section-button')[0])).toBe('Smart Reorder & Deficits (2)')
    api.server.override('GET', '/inventory', () => ({ status: 503, body: {} }))
    await wrapper.findAll('.window-choice button')[1].trigger('click')
    await idle(wrapper)
    expect(text(wrapper.find('.load-error strong'))).toBe('Failed to load stock intelligence data.')
    api.server.clearOverrides()
    await wrapper.find('.load-error button').trigger('click')
    await idle(wrapper)
    expect(wrapper.find('.load-error').exists()).toBe(false)
    wrapper.unmount()
  })

  describe('with two windows loading at once, only the newest shows its figures, its failure or its end', () => {
    /** A reply the test lets go of; `answered` resolves once the page's client has it. */
    function held() {
      let release!: () => void
      let answered!: () => void
      const gate = new Promise<void>((resolve) => (release = resolve))
      const received = new Promise<void>((resolve) => (answered = resolve))
      return { gate, release, received, answered }
    }

    it.each([
      ['fails after the newer one answered', 'fails', 'newer first'],
      ['answers before the newer one', 'answers', 'older first'],
      ['fails before the newer one', 'fails', 'older first'],
    ] as const)('the 30-day load %s', async (_case, olderOutcome, order) => {
      signIn({ role: 'Business Owner' })
      const newer = reply(60)
      newer.reorder_analytics = { ...newer.reorder_analytics, total_requiring_reorder: 7 }
      const replies = { '30': reply(30), '60': newer }
      const loads = { '30': held(), '60': held() }
      const arrived: string[] = []
      api.server.override('GET', '/inventory', async (req) => {
        const days = req.query.get('days') as '30' | '60'
        arrived.push(days)
        await loads[days].gate
        if (days === '30' && olderOutcome === 'fails') return { status: 500, body: { message: 'Older window failed' } }
        return { body: replies[days] }
      })
      const answered = (config?: { params?: { days?: number } }) => loads[String(config?.params?.days) as '30' | '60']?.answered()
      const seen = apiClient.interceptors.response.use(
        (response) => (answered(response.config), response),
        (failure) => (answered(failure.config), Promise.reject(failure)),
      )
      try {
        const { wrapper } = await mountPage()
        await flushPromises()
        await wrapper.findAll('.window-choice button')[1].trigger('click')
        await vi.waitFor(() => expect([...arrived].sort()).toEqual(['30', '60']))

        const state = () => ({
          loading: wrapper.find('.refresh').attributes('disabled') !== undefined,
          error: wrapper.find('.load-error').exists(),
          requiring: text(wrapper.findAll('.stat-card-value')[0]),
        })
        const settle = async (days: '30' | '60') => {
          loads[days].release()
          await loads[days].received
          await flushPromises()
        }
        const newest = { loading: false, error: false, requiring: '7' }
        if (order === 'older first') {
          await settle('30')
          expect(state()).toEqual({ loading: true, error: false, requiring: '0' })
          await settle('60')
        } else {
          await settle('60')
          expect(state()).toEqual(newest)
          await settle('30')
        }
        expect(state()).toEqual(newest)
        wrapper.unmount()
      } finally {
        apiClient.interceptors.response.eject(seen)
      }
    })
  })
})
