import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { counterCatalogue } from '@/e2e/fake-server/routes/catalogue'
import { useCustomersStore } from '@/retail/customersStore'
import { useToast } from '@/common/toast'
import { useRetailStore } from '@/retail/retailStore'
import { mountInCounter, recordToasts } from '../counterHarness.testkit'
import { APPROVAL_TOAST_MS, useCounterSale } from './counterSale'

/**
 * Taking payment against the fake REST server: what POST /sales receives for
 * each tender, and what the counter keeps when the server refuses.
 */

const api = setUpApiServer({ business_id: 1, branch_id: 1 })

let sale!: ReturnType<typeof useCounterSale>
const Probe = defineComponent({
  setup() {
    sale = useCounterSale()
    return () => null
  },
})

async function counter(lines: [number, number][] = [], discount = 0) {
  const { products, categories } = counterCatalogue(1)
  api.server.db.products = products
  api.server.db.categories = categories
  const mounted = await mountInCounter(Probe)
  const retail = useRetailStore()
  await retail.fetchProducts()
  for (const [id, quantity] of lines) expect(retail.addToCart(retail.findProductById(id)!, undefined, quantity).success).toBe(true)
  retail.cartDiscount = discount
  return { ...mounted, retail, toasts: recordToasts() }
}

const posted = () => api.server.requestsTo('POST', '/sales').map((r) => r.body as Record<string, unknown>)

async function regularCustomer(state: Awaited<ReturnType<typeof counter>>['state'], name = 'Ayesha Rehman') {
  const customers = useCustomersStore()
  const result = await customers.addCustomer({ name, phone: '0300-1234567' })
  state.customerType.value = 'regular'
  state.customerName.value = name
  state.selectedCustomer.value = result.data as never
  return (result.data as { id: number }).id
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})
afterEach(async () => {
  // Each accepted sale reloads the catalogue behind the receipt: let it land before the server is reset.
  const accepted = api.server.requestsTo('POST', '/sales').filter((r) => r.status === 201).length
  await vi.waitFor(() => expect(api.server.requestsTo('GET', '/products').length).toBe(1 + accepted))
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('single tender', () => {
  // Sugar 165 x 2 + biryani masala 130 x 1: subtotal 460, tax 46.
  it.each([
    ['Cash', 0, { paid_amount: 506, payments: [{ payment_method: 'Cash', amount: 506 }], total: 506 }],
    ['Online', 6, { paid_amount: 500, payments: [{ payment_method: 'Online', amount: 500 }], total: 500, discount: 6 }],
  ] as const)('%s sends the whole bill as one paid leg', async (method, discount, expected) => {
    const { state, retail, toasts } = await counter([[4, 2], [9, 1]], discount)
    state.paymentMethod.value = method
    await sale.confirmOrder()
    expect(posted()).toEqual([expect.objectContaining({ payment_method: method, subtotal: 460, tax: 46, customer_id: null, ...expected })])
    expect(retail.cart).toEqual([])
    expect(state.successShown.value).toBe(true)
    expect(state.completedInvoice.value).toMatchObject({ total: expected.total, paymentMethod: method })
    expect(toasts).toContainEqual(['success', 'Sale completed successfully!'])
  })

  it('Khata for a regular customer pays nothing now and puts the whole bill on one Khata leg', async () => {
    const { state } = await counter([[4, 2], [9, 1]])
    const id = await regularCustomer(state)
    sale.selectPaymentMethod('Khata')
    await sale.confirmOrder()
    expect(posted()).toEqual([
      expect.objectContaining({ payment_method: 'Khata', customer_id: id, paid_amount: 0, payments: [{ payment_method: 'Khata', amount: 506 }] }),
    ])
    expect(api.server.db.customers).toMatchObject([{ id, current_balance: 506 }])
  })

  it('Khata is refused for a walk-in before any request', async () => {
    const { state, toasts } = await counter([[4, 1]])
    sale.selectPaymentMethod('Khata')
    expect(state.paymentMethod.value).toBe('Cash')
    state.paymentMethod.value = 'Khata'
    await sale.confirmOrder()
    await sale.completeSingleTenderSale()
    expect(posted()).toEqual([])
    expect(toasts).toEqual([
      ['warning', 'Khata (Pay Later) is only available for Regular Customers. Please select or add a Regular Customer first.'],
      ['warning', 'Khata (Pay Later) is only available for Regular Customers. Please select or add a Regular Customer.'],
      ['warning', 'Khata (Pay Later) is only available for Regular Customers. Please select or add a Regular Customer.'],
    ])
  })

  it('an empty cart is refused with a message', async () => {
    const { toasts } = await counter()
    await sale.completeSingleTenderSale()
    expect(toasts).toEqual([['error', 'Please add at least one product to the cart.']])
    expect(posted()).toEqual([])
  })

  it('a refusal keeps the cart, the customer and the method, and forgets the approver all the same', async () => {
    const { state, retail, toasts } = await counter([[4, 2]])
    api.server.override('POST', '/sales', () => ({ status: 422, body: { message: 'Approver credentials are not valid.' } }))
    state.paymentMethod.value = 'Online'
    state.pendingOverrideAuthorization.value = { approver_email: 'bilal@x.test', approver_password: 'secret', reason: 'Damaged box' }
    await sale.confirmOrder()
    expect(posted()[0]).toMatchObject({ override_authorization: { approver_email: 'bilal@x.test' } })
    expect(toasts).toEqual([['error', 'Approver credentials are not valid.']])
    expect(retail.cart.map((line) => [line.productId, line.quantity])).toEqual([['4', 2]])
    expect([state.paymentMethod.value, state.successShown.value, state.saleInProgress.value]).toEqual(['Online', false, false])
    expect(state.pendingOverrideAuthorization.value).toBeNull()

    api.server.clearOverrides()
    await sale.confirmOrder()
    expect(posted()[1]).not.toHaveProperty('override_authorization')
  })
})

describe('a price set with an approver’s credentials', () => {
  const APPROVAL = { approver_email: 'bilal@x.test', approver_password: 'secret', reason: 'Damaged box' }

  /** Sugar (Rs 165) at Rs 150 by a cashier's override; `approved` puts the approval at hand. */
  async function overridden(approved: boolean) {
    const setUp = await counter([[4, 2]])
    expect(setUp.retail.overrideItemPrice(setUp.retail.cart[0].cartItemId, 150, true).success).toBe(true)
    if (approved) setUp.state.pendingOverrideAuthorization.value = { ...APPROVAL }
    return setUp
  }

  /** The toasts' texts with whether each stays until closed. */
  const shown = () =>
    vi.mocked(useToast().error).mock.calls.map(([message, settings]) => [message, settings?.timeout === APPROVAL_TOAST_MS] as [string, boolean])

  it.each<[string, boolean, () => void, RegExp, boolean]>([
    ['a lost reply of the approved sale', true, () => api.server.override('POST', '/sales', () => ({ drop: true })), /got no reply from the server/, true],
    ['a refusal of the approved sale', true, () => api.server.override('POST', '/sales', () => ({ status: 422, body: { message: 'needs manager approval' } })), /^needs manager approval$/, true],
    ['the approval already used', false, () => undefined, /"Refined White Sugar 1 kg" at Rs 150 needs a manager's approval again/, true],
  ])('%s is said in a toast that stays long enough to read; the approval is gone and the cart kept', async (_case, approved, arrange, message, lasting) => {
    const { state, retail } = await overridden(approved)
    arrange()
    await sale.confirmOrder()
    expect(shown()).toEqual([[expect.stringMatching(message), lasting]])
    expect(state.pendingOverrideAuthorization.value).toBeNull()
    expect(retail.cart.map((line) => [line.productId, line.quantity, line.price])).toEqual([['4', 2, 150]])
    expect(state.successShown.value).toBe(false)
  })

  it('a refusal of a sale with no approval at stake goes as any toast does', async () => {
    await counter([[4, 2]])
    api.server.override('POST', '/sales', () => ({ status: 422, body: { message: 'Out of stock.' } }))
    await sale.confirmOrder()
    expect(shown()).toEqual([['Out of stock.', false]])
  })

  it('after a lost reply, Confirm again sends nothing and says the server may hold the sale', async () => {
    const { retail } = await overridden(true)
    api.server.override('POST', '/sales', () => ({ drop: true }))
    await sale.confirmOrder()
    await sale.confirmOrder()
    expect(shown()[1][0]).toMatch(/approval again\..* An earlier attempt got no reply/)
    expect(api.server.requestsTo('POST', '/sales').length).toBe(1)
    expect(retail.cart).toHaveLength(1)
  })
})

describe('split tender', () => {
  // Rice 2450 less a discount of 1695 plus 245 tax: a bill of exactly 1000.
  async function splitOf1000() {
    const setUp = await counter([[1, 1]], 1695)
    sale.openSplitDialog()
    expect(sale.grandTotal.value).toBe(1000)
    return setUp
  }

  it('600 cash and 399.50 online settle a bill of 1000 and go as two legs paying 999.5', async () => {
    const { state, toasts } = await splitOf1000()
    expect(state.splitTender).toEqual({ cash_applied: 1000, cash_tendered: 1000, online: 0, khata: 0 })
    Object.assign(state.splitTender, { cash_applied: 600, cash_tendered: 700, online: 399.5 })
    expect(sale.split.value).toMatchObject({ settled: 999.5, isSettled: true, change: 100 })
    await sale.completeSplitSale()
    expect(posted()).toEqual([
      expect.objectContaining({
        payment_method: 'Split',
        total: 1000,
        paid_amount: 999.5,
        payments: [
          { payment_method: 'Cash', amount: 600 },
          { payment_method: 'Online', amount: 399.5 },
        ],
      }),
    ])
    expect(JSON.stringify(posted()[0])).not.toMatch(/tendered|change/)
    expect([state.splitDialogOpen.value, state.successShown.value]).toEqual([false, true])
    expect(toasts).toContainEqual(['success', 'Split tender sale completed successfully!'])
  })

  it('399 online leaves Rs 1 to settle and sends nothing', async () => {
    const { state } = await splitOf1000()
    Object.assign(state.splitTender, { cash_applied: 600, online: 399 })
    expect(sale.split.value).toMatchObject({ isSettled: false, remaining: 1, canComplete: false })
    await sale.completeSplitSale()
    expect(posted()).toEqual([])
    expect(state.splitDialogOpen.value).toBe(true)
  })

  it('cash handed over beyond the bill shows change and sends one Cash leg', async () => {
    const { state } = await splitOf1000()
    state.splitTender.cash_tendered = 1500
    expect(sale.split.value.change).toBe(500)
    await sale.completeSplitSale()
    expect(posted()[0]).toMatchObject({ payments: [{ payment_method: 'Cash', amount: 1000 }], paid_amount: 1000 })
  })

  it('a khata leg goes to a regular customer’s account', async () => {
    const { state } = await splitOf1000()
    const id = await regularCustomer(state)
    Object.assign(state.splitTender, { cash_applied: 400, online: 0 })
    state.splitTender.khata = sale.split.value.remainingToKhata
    await sale.completeSplitSale()
    expect(posted()[0]).toMatchObject({
      customer_id: id,
      paid_amount: 400,
      payments: [
        { payment_method: 'Cash', amount: 400 },
        { payment_method: 'Khata', amount: 600 },
      ],
    })
  })

  it('a refused split keeps the dialog and the cart and says why', async () => {
    const { state, retail, toasts } = await splitOf1000()
    api.server.override('POST', '/sales', () => ({ status: 422, body: {} }))
    await sale.completeSplitSale()
    expect(toasts.at(-1)?.[0]).toBe('error')
    expect([state.splitDialogOpen.value, retail.cart.length, state.successShown.value]).toEqual([true, 1, false])
  })

  it('while the sale is being posted, neither closing the dialog nor Cancel drops it; the refusal finds both', async () => {
    const { state, retail, toasts } = await splitOf1000()
    let answer!: () => void
    api.server.override('POST', '/sales', () => new Promise((resolve) => (answer = () => resolve({ status: 422, body: { message: 'Approver not valid.' } }))))
    const posting = sale.completeSplitSale()
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'))
    sale.closeSplitDialog()
    sale.startNewSale()
    expect([state.splitDialogOpen.value, retail.cart.length]).toEqual([true, 1])
    answer()
    await posting
    expect([state.splitDialogOpen.value, retail.cart.length, state.paymentMethod.value]).toEqual([true, 1, 'Split'])
    expect(toasts.at(-1)).toEqual(['error', 'Approver not valid.'])
  })

  it('with an empty cart the dialog shows a settled 0 and completing ends with the store’s message', async () => {
    const { state, toasts } = await counter()
    sale.openSplitDialog()
    expect([state.paymentMethod.value, sale.split.value.isSettled, sale.split.value.canComplete]).toEqual(['Split', true, true])
    await sale.completeSplitSale()
    expect(toasts).toEqual([['error', 'Cart is empty.']])
  })
})

describe('a new sale', () => {
  it('empties the cart and discount, returns to a walk-in paying cash, forgets the approver and shows all products', async () => {
    const { state, retail, router } = await counter([[4, 1]], 10)
    await regularCustomer(state)
    await router.push('/POS?tab=sales&category=Grocery&search=sug')
    state.paymentMethod.value = 'Khata'
    state.pendingOverrideAuthorization.value = { approver_email: 'a@x.test', approver_password: 'pw', reason: 'x' }
    state.completedInvoice.value = { invoiceNumber: 'INV-1' } as never
    state.successShown.value = true
    sale.startNewSale()
    await flushPromises()
    expect([retail.cart.length, retail.cartDiscount, state.customerType.value, state.customerName.value, state.paymentMethod.value]).toEqual([
      0,
      0,
      'walk_in',
      'Walk-in Customer',
      'Cash',
    ])
    expect([state.selectedCustomer.value, state.pendingOverrideAuthorization.value, state.completedInvoice.value, state.successShown.value]).toEqual([
      null,
      null,
      null,
      false,
    ])
    expect(router.currentRoute.value.fullPath).toBe('/POS?tab=sales')
  })
})
