// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeExpense } from '@/e2e/fake-server/routes/expenses'
import ExpensesView from './ExpensesView.vue'

const api = setUpApiServer({ business_id: 7, branch_id: 1 })
/** Replies come from a real local server; on a loaded machine they take their time. */
const PATIENT = { timeout: 30_000 }

function seed(count: number): void {
  const rows = api.server.db.expenses as FakeExpense[]
  for (let i = 1; i <= count; i++) {
    rows.push({
      id: i, business_id: 7, description: `Expense ${i}`, amount: 100, category: i % 2 ? 'Utilities' : 'Shop Rent', date: '2026-12-01',
      method: 'Cash', branch: 'Main Store', reference: `REC-${i}`, notes: '', created_at: '2026-12-01T06:00:00Z',
    })
  }
}

let page: VueWrapper
async function open(path = '/expenses', ready: () => void = () => undefined): Promise<VueWrapper> {
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:rest(.*)*', component: ExpensesView }] })
  await router.push(path)
  page = mount(ExpensesView, { global: { plugins: [pinia, router] }, attachTo: document.body })
  // The three lists come from a real (local) server: wait until all three replies are in.
  await vi.waitFor(() => expect(api.server.requests.filter((r) => r.method === 'GET')).toHaveLength(3), PATIENT)
  await vi.waitFor(ready, PATIENT)
  await flushPromises()
  return page
}

const footer = () => page.find('.data-pager-summary').text()
const button = (text: string) => page.findAll('button').find((b) => b.text().includes(text))!
const dialogButton = (text: string) => [...document.querySelectorAll<HTMLButtonElement>('#expense-form-dialog button')].find((b) => b.textContent!.includes(text))!

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => undefined))
afterEach(() => {
  page?.unmount()
  vi.restoreAllMocks()
})

describe('the expense page', { timeout: 90_000 }, () => {
  it('pages eight rows and goes back to the first page when a filter changes', async () => {
    seed(17)
    await open('/expenses', () => expect(footer()).toContain('of 17 entries'))
    const steps = () => page.findAll('.ledger-pager .page-link').map((b) => b.text())
    expect(footer()).toBe('Showing 1 to 8 of 17 entries')
    expect(steps()).toEqual(['Previous', 'Page 1 of 3', 'Next'])
    await button('Next').trigger('click')
    await button('Next').trigger('click')
    expect(footer()).toBe('Showing 17 to 17 of 17 entries')
    expect(steps()).toEqual(['Previous', 'Page 3 of 3', 'Next'])
    expect(button('Next').attributes('disabled')).toBeDefined()
    expect(page.findAll('[data-testid="ledger-row"]')).toHaveLength(1)
    await page.find('input[type="search"]').setValue('Expense 1')
    expect(footer()).toBe('Showing 1 to 8 of 9 entries')
    expect(page.find('[data-testid="ledger-total"]').text()).toBe('PKR 900 (9)')
  })

  it('deletes after the user agrees, and says so in the success banner', async () => {
    seed(2)
    await open('/expenses', () => expect(footer()).toContain('of 2 entries'))
    const agree = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true)
    await page.findAll('[aria-label="Delete Expense"]')[0].trigger('click')
    expect(api.server.requests.filter((r) => r.method === 'DELETE')).toHaveLength(0)
    await page.findAll('[aria-label="Delete Expense"]')[0].trigger('click')
    await vi.waitFor(() => expect(page.text()).toContain('Success! Expense deleted successfully.'), PATIENT)
    expect(agree).toHaveBeenCalledWith('Are you sure you want to delete this expense record?')
    expect(page.text()).toContain('Success! Expense deleted successfully.')
    expect(page.findAll('[data-testid="ledger-row"]')).toHaveLength(1)
  })

  it('keeps the dialog and everything typed when the server refuses, and sends once however often Save is pressed', async () => {
    await open('/expenses', () => expect(page.find('.ledger-loading').exists()).toBe(false))
    await button('Record Expense').trigger('click')
    const description = document.querySelector<HTMLInputElement>('#expense-description')!
    description.value = 'Generator diesel'
    description.dispatchEvent(new Event('input'))
    const amount = document.querySelector<HTMLInputElement>('#expense-amount')!
    amount.value = '4500'
    amount.dispatchEvent(new Event('input'))
    let release!: () => void
    api.server.override('POST', '/expenses', () => new Promise((resolve) => (release = () => resolve({ status: 422, body: { message: 'The date is not a valid date.', errors: { date: ['The date is not a valid date.'] } } }))))
    const form = document.querySelector<HTMLFormElement>('#expense-form')!
    form.dispatchEvent(new Event('submit'))
    form.dispatchEvent(new Event('submit'))
    await vi.waitFor(() => expect(release).toBeTypeOf('function'), PATIENT)
    await flushPromises()
    expect(dialogButton('Save Expense').disabled).toBe(true)
    release()
    await vi.waitFor(() => expect(document.querySelector('[data-testid="expense-form-error"]')?.textContent).toContain('The date is not a valid date.'), PATIENT)
    expect(api.server.requestsTo('POST', '/expenses')).toHaveLength(1)
    expect(description.value).toBe('Generator diesel')
    expect(dialogButton('Save Expense').disabled).toBe(false)
  })

  it('opens the categories view from ?tab=categories, listing unused categories with their delete button', async () => {
    seed(1)
    await open('/expenses?tab=categories', () => expect(page.findAll('[data-testid="category-row"]')[0].find('.share-amount').text()).toBe('PKR 100'))
    const rows = page.findAll('[data-testid="category-row"]')
    expect(rows.map((r) => r.find('.share-name').text())).toEqual(['Utilities', 'Shop Rent', 'Staff Salaries', 'Tea & Refreshment'])
    expect(rows.map((r) => r.find('button').attributes('disabled') === undefined)).toEqual([false, true, true, true])
    expect(page.find('[data-testid="category-count"]').text()).toBe('4 Active Categories')
  })
})
