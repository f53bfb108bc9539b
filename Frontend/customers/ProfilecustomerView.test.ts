import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setUpApiServer } from '@/e2e/support/apiServer'
import ProfilecustomerView from './ProfilecustomerView.vue'
import { eventually, mountScreen, seedShop, squeeze, type mounted_screen } from './customerScreen.testkit'

const api = setUpApiServer({ business_id: 7, branch_id: 1 })
// Each test drives the screen through several replies of the fake server; a loaded machine makes that slow.
vi.setConfig({ testTimeout: 20_000 })

let screen: mounted_screen | undefined
beforeEach(() => {
  seedShop(api)
  api.server.db.sales = [{ business_id: 7, customer_id: 7, invoice_number: 'INV-001245', total: 4500, paid_amount: 0, created_at: '2026-03-05T08:00:00.000Z', status: 'completed' }]
})
afterEach(() => {
  screen?.wrapper.unmount()
  screen = undefined
  document.body.innerHTML = ''
})

const text = (selector: string) => squeeze(document.querySelector(selector)?.textContent)
/** The texts of an element's innermost parts, in order: what a reader sees, word groups kept apart. */
const parts = (element: Element) =>
  [...element.querySelectorAll('*')].filter((e) => e.children.length === 0).map((e) => squeeze(e.textContent)).filter(Boolean).join(' | ')
const rows = () =>
  [...document.querySelectorAll('.profile-ledger tbody tr')].map((row) => [...row.querySelectorAll('td')].map((td) => (td.children.length ? parts(td) : squeeze(td.textContent))))

describe('customer profile', () => {
  it('shows the customer the address names, from the shop\'s own data, newest entry first', async () => {
    screen = await mountScreen(ProfilecustomerView, '/profilecustomer?id=7')
    await eventually(() => expect(rows()).toHaveLength(3))
    expect(text('.profile-name')).toBe('Zainab Bibi')
    expect(text('.profile-avatar')).toBe('ZB')
    expect(parts(document.querySelector('.profile-boxes')!)).toBe('Credit Limit | Rs 25,000 | Outstanding | Rs 1,750.5')
    expect([...document.querySelectorAll('.profile-figures .stat-card')].map(parts)).toEqual([
      'Total Purchases | Rs 48,500',
      'Total Paid | Rs 500',
      'Current Balance | Rs 1,750.5 | Dr',
    ])
    expect(rows()).toEqual([
      ['Mar 05, 2026', 'Credit Sale - INV-001245 | Credit sale INV-001245', '4,500', '-', '6,250.5'],
      ['Feb 01, 2026', 'Payment Received | CASH | 41', '-', '500', '1,750.5'],
      ['Jan 10, 2026', 'Opening Balance | Opening balance', '2,250.5', '-', '2,250.5'],
    ])
    expect(parts(document.querySelector('.profile-ledger tfoot')!)).toBe('Totals (Period): | 6,750.5 | 500 | 6,250.5')
    const links = [...document.querySelectorAll<HTMLAnchorElement>('.profile-actions a')].map((a) => [squeeze(a.textContent), a.getAttribute('href')])
    expect(links).toEqual([
      ['Edit Customer', '/customer?tab=customers&id=7'],
      ['New Sale', '/pos'],
      ['Record Payment', '/customer?tab=customers&id=7&action=payment'],
    ])
  })

  it.each([['/profilecustomer'], ['/profilecustomer?id=../../auth/logout']])('without a customer of the shop (%s) shows no figures and asks for no ledger', async (path) => {
    screen = await mountScreen(ProfilecustomerView, path)
    await eventually(() => expect(text('.empty-state')).toContain('No customer chosen'))
    expect(document.querySelector('.profile-card')).toBeNull()
    expect(api.server.requests.map((r) => `${r.method} ${r.path}`)).toEqual(['GET /customers'])
  })
})
