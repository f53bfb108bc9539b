// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { fakeCustomer, type FakeCustomer, type FakeCustomerPayment } from '@/e2e/fake-server/routes/customers'
import { recordToasts } from '@/common/toastRecorder.testkit'
import CustomerView from './CustomerView.vue'
import { buttonNamed, byId, eventually, mountScreen, seedShop, squeeze, typeInto, type mounted_screen } from './customerScreen.testkit'

const api = setUpApiServer({ business_id: 7, branch_id: 1 })
// Each test drives the screen through several replies of the fake server; a loaded machine makes that slow.
vi.setConfig({ testTimeout: 20_000 })

let screen: mounted_screen | undefined
let toasts: ReturnType<typeof recordToasts>
beforeEach(() => {
  seedShop(api)
  toasts = recordToasts()
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(() => {
  screen?.wrapper.unmount()
  screen = undefined
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function open(path: string, props: Record<string, unknown> = {}): Promise<mounted_screen> {
  screen = await mountScreen(CustomerView, path, props)
  await eventually(() => expect(api.server.requestsTo('GET', '/customers').length).toBeGreaterThan(0))
  await flushPromises()
  return screen
}

const requests = () => api.server.requests.map((r) => `${r.method} ${r.path}`)
const customersOnServer = () => api.server.db.customers as FakeCustomer[]
const paymentsOnServer = () => api.server.db.customer_payments as FakeCustomerPayment[]
const rowNames = () => [...document.querySelectorAll('.customer-row .who-name')].map((n) => squeeze(n.textContent))
const ledgerRows = () =>
  [...document.querySelectorAll('.ledger-table tbody tr')].map((row) => [...row.querySelectorAll('td')].map((td) => squeeze(td.textContent)))
/** The text of the last toast shown. */
const flashText = () => toasts.at(-1)?.[1]
const click = async (button: HTMLElement) => {
  button.click()
  await flushPromises()
}

describe('start-up and deep links', () => {
  it('writes the tab into the address and lists the customers', async () => {
    const { router } = await open('/customers')
    expect(router.currentRoute.value.fullPath).toBe('/customer?tab=customers')
    expect(rowNames()).toEqual(['Ahmed Raza', 'Zainab Bibi', 'Bina Traders'])
  })

  it('opens the account a customer_id names once the list has loaded, with its ledger', async () => {
    await open('/customer?tab=customers&customer_id=7')
    await eventually(() => expect(ledgerRows()).toHaveLength(2))
    expect(squeeze(document.querySelector('.account-number')?.textContent)).toBe('Customer Account #7')
    expect(ledgerRows()[1]).toEqual(['2026-02-01', 'Payment', '41', 'Payment received (Cash) Cash', '—', 'PKR 500', 'PKR 1,750.5', 'Reverse'])
    expect(requests()).toEqual(['GET /customers', 'GET /customers/7/ledger'])
  })

  it.each([['12'], ['7/../../auth/logout'], ['abc']])('with a customer_id %j that no loaded customer has shows the list and asks nothing more', async (id) => {
    await open(`/customer?tab=customers&customer_id=${encodeURIComponent(id)}`)
    expect(rowNames()).toHaveLength(3)
    expect(document.querySelector('[data-testid="customer-account"]')).toBeNull()
    expect(requests()).toEqual(['GET /customers'])
  })

  it('opens the payment dialog with the first customer who owes when asked for a payment', async () => {
    await open('/customer?tab=customers&action=payment')
    expect(byId('recordPaymentModal')).not.toBeNull()
    expect(byId<HTMLSelectElement>('payment-customer')!.selectedOptions[0].textContent).toBe('Zainab Bibi (0300-1234567) — Due: PKR 1,750.5')
    expect(byId<HTMLInputElement>('payment-amount')!.value).toBe('1750.5')
    expect(rowNames()).toHaveLength(3)
  })

  it('going back removes the customer from the address', async () => {
    const { router } = await open('/customer?tab=customers&id=7&from=pos')
    await eventually(() => expect(ledgerRows()).toHaveLength(2))
    await click(buttonNamed('Back to All Customers'))
    expect(router.currentRoute.value.fullPath).toBe('/customer?tab=customers&from=pos')
    expect(rowNames()).toHaveLength(3)
  })

  it('says when the list cannot be loaded, and loads it again on Retry', async () => {
    api.server.override('GET', '/customers', () => ({ status: 500, body: { message: 'Server busy.' } }))
    await open('/customer?tab=customers')
    expect(squeeze(document.querySelector('.load-error')?.textContent)).toContain('Server busy.')
    api.server.clearOverrides()
    await click(buttonNamed('Retry'))
    await eventually(() => expect(rowNames()).toHaveLength(3))
    expect(document.querySelector('.load-error')).toBeNull()
  })
})

describe('list pages', () => {
  it('shows the last page of 23 and goes back to page 1 when a search leaves fewer rows', async () => {
    api.server.db.customers = Array.from({ length: 23 }, (_, i) =>
      fakeCustomer({ id: i + 1, name: `${i % 6 === 0 ? 'Khan' : 'Shah'} ${i + 1}`, phone: `0300-${1000000 + i}` }),
    )
    await open('/customer?tab=customers')
    await click(buttonNamed('3'))
    expect(squeeze(document.querySelector('.data-pager-summary')?.textContent)).toBe('Showing 21 to 23 of 23 results')
    expect(rowNames()).toEqual(['Shah 21', 'Shah 22', 'Shah 23'])
    const search = document.querySelector<HTMLInputElement>('.toolbar-search input')!
    search.value = 'khan'
    search.dispatchEvent(new Event('input'))
    await flushPromises()
    expect(rowNames()).toEqual(['Khan 1', 'Khan 7', 'Khan 13', 'Khan 19'])
    expect(squeeze(document.querySelector('.data-pager-summary')?.textContent)).toBe('Showing 1 to 4 of 4 results')
    expect(document.querySelector('[aria-current="page"]')?.textContent?.trim()).toBe('1')
  })
})

describe('add and edit', () => {
  it('refuses to send a new customer without a phone', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined)
    await open('/customer?tab=customers')
    await click(buttonNamed('Add Customer'))
    await typeInto('add-customer-name', 'Sana')
    await click(buttonNamed('Save Customer'))
    expect(alert).toHaveBeenCalledWith('Name and Phone are required.')
    expect(byId('addCustomerModal')).not.toBeNull()
    expect(api.server.requestsTo('POST', '/customers')).toEqual([])
  })

  it('keeps a refused customer as typed with the message under its field, and closes only on success', async () => {
    await open('/customer?tab=customers')
    await click(buttonNamed('Add Customer'))
    await typeInto('add-customer-name', 'Zainab Two')
    await typeInto('add-customer-phone', '0300-1234567')
    await typeInto('add-customer-address', 'Shop 4, Tariq Road')
    await typeInto('add-customer-opening', '1200.75')
    await click(buttonNamed('Save Customer'))
    await eventually(() => expect(document.querySelector('#addCustomerModal .invalid-feedback')).not.toBeNull())
    expect(squeeze(document.querySelector('#addCustomerModal .invalid-feedback')!.textContent)).toBe('The phone has already been taken.')
    expect(byId<HTMLInputElement>('add-customer-name')!.value).toBe('Zainab Two')
    expect(byId<HTMLTextAreaElement>('add-customer-address')!.value).toBe('Shop 4, Tariq Road')
    expect(customersOnServer()).toHaveLength(3)

    await typeInto('add-customer-phone', '0300-7654321')
    await click(buttonNamed('Save Customer'))
    await eventually(() => expect(byId('addCustomerModal')).toBeNull())
    expect(api.server.requestsTo('POST', '/customers').at(-1)!.body).toEqual({
      name: 'Zainab Two',
      phone: '0300-7654321',
      email: '',
      address: 'Shop 4, Tariq Road',
      credit_limit: 0,
      opening_balance: 1200.75,
      balance: 1200.75,
      type: 'regular',
    })
    expect(rowNames()[0]).toBe('Zainab Two')
  })

  it('sends one save however often Save is pressed while it runs', async () => {
    let release!: () => void
    const held = new Promise<void>((ok) => (release = ok))
    api.server.override('POST', '/customers', async () => {
      await held
      return { status: 201, body: fakeCustomer({ id: 50, name: 'Sana', phone: '0311' }) }
    })
    await open('/customer?tab=customers')
    await click(buttonNamed('Add Customer'))
    await typeInto('add-customer-name', 'Sana')
    await typeInto('add-customer-phone', '0311')
    const save = buttonNamed('Save Customer')
    await click(save)
    expect(save.disabled).toBe(true)
    byId<HTMLFormElement>('add-customer-form')!.requestSubmit()
    await flushPromises()
    release()
    await eventually(() => expect(byId('addCustomerModal')).toBeNull())
    expect(api.server.requestsTo('POST', '/customers')).toHaveLength(1)
  })

  it('keeps a refused edit open with the server\'s message, and shows the change on success', async () => {
    await open('/customer?tab=customers&id=7')
    await eventually(() => expect(ledgerRows()).toHaveLength(2))
    await click(buttonNamed('Edit Customer'))
    await typeInto('edit-customer-name', '   ')
    await click(buttonNamed('Update Customer'))
    await eventually(() => expect(squeeze(document.querySelector('#editCustomerModal .invalid-feedback')?.textContent)).toBe('The name field is required.'))
    await typeInto('edit-customer-name', 'Zainab Bibi Khan')
    await click(buttonNamed('Update Customer'))
    await eventually(() => expect(byId('editCustomerModal')).toBeNull())
    expect(squeeze(document.querySelector('.details-name')?.textContent)).toBe('Zainab Bibi Khan')
  })

  it('says so when a customer cannot be deleted, and keeps the row', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true)
    await open('/customer?tab=customers')
    const zainab = document.querySelector('[data-customer-id="7"]')!
    await click(buttonNamed('Delete Customer', zainab))
    await eventually(() => expect(flashText()).toBe('A customer who still owes money cannot be deleted.'))
    expect(rowNames()).toContain('Zainab Bibi')
    await click(buttonNamed('Delete Customer', document.querySelector('[data-customer-id="9"]')!))
    await eventually(() => expect(rowNames()).toEqual(['Ahmed Raza', 'Zainab Bibi']))
    expect(window.confirm).toHaveBeenCalledWith('Are you sure you want to delete this customer?')
  })
})

describe('recording a payment', () => {
  async function payFromAccount() {
    await open('/customer?tab=customers&id=7')
    await eventually(() => expect(ledgerRows()).toHaveLength(2))
    await click(buttonNamed('Record Payment', document.querySelector('.details-actions')!))
  }

  it('posts once, reloads the list and the ledger, and shows the new balance the server keeps', async () => {
    await payFromAccount()
    await typeInto('payment-amount', '1500.50')
    await typeInto('payment-notes', 'Raast slip #102')
    const method = byId<HTMLSelectElement>('payment-method')!
    method.value = 'Online'
    method.dispatchEvent(new Event('change'))
    const submit = document.querySelector<HTMLButtonElement>('[data-testid="record-payment-form-submit"]')!
    submit.click()
    submit.click()
    byId('payment-amount')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))
    byId<HTMLFormElement>('record-payment-form')!.requestSubmit()
    await eventually(() => expect(byId('recordPaymentModal')).toBeNull())

    const posted = api.server.requestsTo('POST', '/customers/7/payments')
    expect(posted).toHaveLength(1)
    expect(posted[0].body).toMatchObject({ amount: 1500.5, payment_method: 'Online', notes: 'Raast slip #102 (Online)' })
    expect(api.server.requestsTo('GET', '/customers')).toHaveLength(2)
    expect(api.server.requestsTo('GET', '/customers/7/ledger')).toHaveLength(2)
    expect(flashText()).toBe('Payment of PKR 1,500.5 recorded successfully!')
    expect(squeeze(document.querySelector('[data-testid="figure-balance"] .stat-card-value')?.textContent)).toBe('PKR 250')
    expect(squeeze(document.querySelector('[data-testid="figure-settled"] .stat-card-value')?.textContent)).toBe('PKR 2,000.5')
    expect(ledgerRows().at(-1)!.slice(1, 7)).toEqual(['Payment', '42', 'Raast slip #102 (Online) Online', '—', 'PKR 1,500.5', 'PKR 250'])
  })

  it('counts a success without a body as recorded', async () => {
    api.server.override('POST', '/customers/:id/payments', () => ({ status: 204 }))
    await payFromAccount()
    await click(document.querySelector<HTMLButtonElement>('[data-testid="record-payment-form-submit"]')!)
    await eventually(() => expect(byId('recordPaymentModal')).toBeNull())
    expect(flashText()).toBe('Payment of PKR 1,750.5 recorded successfully!')
  })

  it.each([
    ['', 'Please enter a valid payment amount greater than zero.'],
    ['0', 'Please enter a valid payment amount greater than zero.'],
    ['-5', 'Please enter a valid payment amount greater than zero.'],
    ['100.555', 'Please enter the amount in rupees with at most 2 decimals.'],
  ])('refuses the amount %j before sending anything', async (amount, message) => {
    await payFromAccount()
    await typeInto('payment-amount', amount)
    await click(document.querySelector<HTMLButtonElement>('[data-testid="record-payment-form-submit"]')!)
    expect(squeeze(document.querySelector('#recordPaymentModal .alert-danger')?.textContent)).toBe(message)
    expect(api.server.requestsTo('POST', '/customers/7/payments')).toEqual([])
  })

  it('keeps the dialog as typed with the server\'s refusal', async () => {
    api.server.override('POST', '/customers/:id/payments', () => ({ status: 422, body: { message: 'x', errors: { amount: ['Account is frozen.'] } } }))
    await payFromAccount()
    await typeInto('payment-amount', '300')
    await typeInto('payment-notes', 'part')
    await click(document.querySelector<HTMLButtonElement>('[data-testid="record-payment-form-submit"]')!)
    await eventually(() => expect(squeeze(document.querySelector('#recordPaymentModal .alert-danger')?.textContent)).toBe('Account is frozen.'))
    expect([byId<HTMLInputElement>('payment-amount')!.value, byId<HTMLInputElement>('payment-notes')!.value]).toEqual(['300', 'part'])
    expect(paymentsOnServer()).toHaveLength(1)
  })

  it('offers the due of the customer chosen in the dialog, not of the one before', async () => {
    await open('/customer?tab=customers')
    await click(buttonNamed('Record Payment', document.querySelector('[data-customer-id="3"]')!))
    expect(byId<HTMLInputElement>('payment-amount')!.value).toBe('')
    const select = byId<HTMLSelectElement>('payment-customer')!
    select.value = [...select.options].find((o) => o.textContent!.startsWith('Zainab'))!.value
    select.dispatchEvent(new Event('change'))
    await flushPromises()
    expect(byId<HTMLInputElement>('payment-amount')!.value).toBe('1750.5')
  })
})

describe('reversing a payment', () => {
  async function reverseFirstPayment() {
    await open('/customer?tab=customers&id=7')
    await eventually(() => expect(ledgerRows()).toHaveLength(2))
    await click(buttonNamed('Reverse'))
  }

  it('needs a reason, posts it once and shows the restored balance and the voided entry', async () => {
    await reverseFirstPayment()
    expect(squeeze(document.querySelector('[data-testid="reversal-amount"]')!.textContent)).toBe('PKR 500')
    await typeInto('reversal-reason', '   ')
    expect(buttonNamed('Confirm Reversal').disabled).toBe(true)
    await typeInto('reversal-reason', 'Cheque bounced')
    const confirm = buttonNamed('Confirm Reversal')
    confirm.click()
    confirm.click()
    await eventually(() => expect(byId('reversePaymentModal')).toBeNull())
    const posted = api.server.requestsTo('POST', '/customer-payments/41/reverse')
    expect(posted.map((r) => r.body)).toEqual([{ reason: 'Cheque bounced' }])
    expect(flashText()).toBe('Payment reversed successfully and customer balance restored!')
    expect(squeeze(document.querySelector('[data-testid="figure-balance"] .stat-card-value')?.textContent)).toBe('PKR 2,250.5')
    expect(squeeze(document.querySelector('[data-testid="figure-settled"] .stat-card-value')?.textContent)).toBe('PKR 0')
    expect(ledgerRows()[1].slice(1, 8)).toEqual(['Voided', '41', 'Reversed: Cheque bounced Cash', '—', '—', 'PKR 2,250.5', 'Reversed'])
  })

  it('keeps the dialog open and says why when the server refuses', async () => {
    await reverseFirstPayment()
    paymentsOnServer()[0].status = 'voided'
    await click(buttonNamed('Confirm Reversal'))
    await eventually(() => expect(flashText()).toBe('PAYMENT_ALREADY_VOIDED'))
    expect(byId('reversePaymentModal')).not.toBeNull()
    expect(toasts.at(-1)?.[0]).toBe('error')
  })
})

describe('embedded', () => {
  it.each([
    ['on its own page: over a backdrop that dims the page', '/customer?tab=customers&action=payment', {}, 1],
    ['embedded in another screen: over no backdrop', '/dashboard', { isModal: true, modalPage: 'payment' }, 0],
  ])('opens the payment dialog %s', async (_case, path, props, backdrops) => {
    await open(path, props)
    expect(byId('recordPaymentModal')).not.toBeNull()
    expect(document.querySelectorAll('.app-dialog-backdrop')).toHaveLength(backdrops)
    expect(document.querySelectorAll('.app-dialog-layer')).toHaveLength(1 - backdrops)
  })

  it('shows only the payment dialog and reports the recorded payment', async () => {
    const { wrapper, router } = await open('/dashboard', { isModal: true, modalPage: 'payment' })
    expect(router.currentRoute.value.fullPath).toBe('/dashboard')
    expect(document.querySelector('[data-testid="customer-list"]')).toBeNull()
    await click(document.querySelector<HTMLButtonElement>('[data-testid="record-payment-form-submit"]')!)
    await eventually(() => expect(wrapper.emitted('success')).toEqual([['Payment recorded successfully!']]))
    expect(api.server.requestsTo('POST', '/customers/7/payments')[0].body).toMatchObject({ amount: 1750.5 })
  })
})
