import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import type { ToastService } from '@/common/toast'
import type { customer } from '@/retail/customerRecords'
import { useRetailStore } from '@/retail/retailStore'
import type { held_cart, product } from '@/retail/types'
import { createCounterState } from '../counterState'
import { pickCustomer } from '../customer/customerChoice'
import { AUTO_HOLD_NOTE, HOLD_NOTE_QUESTION, createHeldCartFlow, restoredCustomer } from './heldCartFlow'
import { cartItemCount } from '../cart/cartLineRules'

const ALI_SADDAR: customer = { id: 11, name: 'Ali Khan', phone: '0300-1111111' }
const ALI_GULBERG: customer = { id: 12, name: 'Ali Khan', phone: '0321-2222222' }
const HINA: customer = { id: 13, name: 'Hina', phone: '' }

const item = (id: number, price: number) => ({ id, name: `Item ${id}`, price, stock: 100 }) as unknown as product

function setUp(customers: customer[] = [ALI_SADDAR, ALI_GULBERG, HINA]) {
  const retail = useRetailStore()
  const state = createCounterState()
  const toasts: [string, string][] = []
  const record = (kind: string) => (message: string) => void toasts.push([kind, message])
  const toast: ToastService = { success: record('success'), error: record('error'), info: record('info'), warning: record('warning') }
  const prompt = vi.fn<(message: string) => string | null>(() => '')
  const confirm = vi.fn<(message: string) => boolean>(() => true)
  const list = { customers }
  const flow = createHeldCartFlow({ retail, customers: () => list.customers, state, toast, prompt, confirm })
  const fill = (...lines: [number, number, number][]) => {
    for (const [id, price, quantity] of lines) retail.addToCart(item(id, price), undefined, quantity)
  }
  return { retail, state, toasts, prompt, confirm, flow, fill, list }
}

const heldIds = () => useRetailStore().heldCarts.map((h) => h.held_id)
const cartIds = () => useRetailStore().cart.map((line) => line.productId)

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  localStorage.setItem('qivo_user', JSON.stringify({ id: 5, name: 'Sana', business_id: 3, branch_id: 2 }))
})

describe('holding the active cart', () => {
  it('parks the cart with the note, the customer id and name, then serves a walk-in with no approval pending', () => {
    const { retail, state, toasts, prompt, flow, fill } = setUp()
    fill([1, 100, 2])
    pickCustomer(state, ALI_GULBERG)
    state.paymentMethod.value = 'Online'
    state.pendingOverrideAuthorization.value = { approver_email: 'boss@shop.pk', approver_password: 'pw' } as never
    prompt.mockReturnValue('Table 4')

    flow.holdActiveCart()

    expect(prompt).toHaveBeenCalledWith(HOLD_NOTE_QUESTION)
    const [held] = retail.heldCarts
    expect(held).toMatchObject({ customer_id: 12, customer_name: 'Ali Khan', customer_note: 'Table 4', held_by_user_name: 'Sana' })
    expect(toasts).toEqual([['success', `Cart held successfully (#${held!.held_id})`]])
    expect(retail.cart).toEqual([])
    expect(state.pendingOverrideAuthorization.value).toBeNull()
    expect([state.customerType.value, state.customerName.value, state.selectedCustomer.value, state.customerSearch.value]).toEqual(['walk_in', 'Walk-in Customer', null, ''])
    expect(state.paymentMethod.value).toBe('Online')
  })

  it('a cancelled note prompt still holds, with an empty note', () => {
    const { retail, prompt, flow, fill } = setUp()
    fill([1, 100, 1])
    prompt.mockReturnValue(null)
    flow.holdActiveCart()
    expect(retail.heldCarts).toHaveLength(1)
    expect(retail.heldCarts[0]!.customer_note).toBe('')
  })

  it('refuses an empty cart without asking for a note', () => {
    const { retail, toasts, prompt, flow } = setUp()
    flow.holdActiveCart()
    expect(prompt).not.toHaveBeenCalled()
    expect(toasts).toEqual([['error', 'Cannot hold an empty cart.']])
    expect(retail.loadHeldCarts()).toEqual([])
  })

  it('a refused hold says why and keeps the cart, the customer and the approval', () => {
    const { retail, state, toasts, flow, fill } = setUp()
    fill([1, 100, 1])
    retail.cart[0]!.quantity = 1.2345
    pickCustomer(state, HINA)
    state.pendingOverrideAuthorization.value = { approver_email: 'boss@shop.pk', approver_password: 'pw' } as never
    flow.holdActiveCart()
    expect(toasts).toEqual([['error', "Item 'Item 1' quantity exceeds maximum allowed scale of 3 decimal places."]])
    expect(retail.cart).toHaveLength(1)
    expect(state.selectedCustomer.value).toEqual(HINA)
    expect(state.pendingOverrideAuthorization.value).not.toBeNull()
  })
})

describe('who a resumed cart belongs to', () => {
  const held = (customer_id: held_cart['customer_id'], customer_name: string) => ({ customer_id, customer_name }) as held_cart
  const renamed = { ...ALI_GULBERG, name: 'Ali Khan (Gulberg)' }
  it.each([
    ['the held id, even when another customer has the same name first', held(12, 'Ali Khan'), [ALI_SADDAR, ALI_GULBERG], { kind: 'record', record: ALI_GULBERG }],
    ['the held id as text against a numeric id', held('12', 'Ali Khan'), [ALI_SADDAR, ALI_GULBERG], { kind: 'record', record: ALI_GULBERG }],
    ['the held id after a rename: the record as it is now', held(12, 'Ali Khan'), [ALI_SADDAR, renamed], { kind: 'record', record: renamed }],
    ['an id no longer in the list falls back to the exact name', held(99, 'Hina'), [ALI_SADDAR, HINA], { kind: 'record', record: HINA }],
    ['no id: the first customer of that exact name', held(null, 'Ali Khan'), [ALI_SADDAR, ALI_GULBERG], { kind: 'record', record: ALI_SADDAR }],
    ['no id and a renamed customer: the name alone', held(null, 'Ali Khan'), [renamed], { kind: 'name', name: 'Ali Khan' }],
    ['the name must match exactly', held(null, 'ali khan'), [ALI_SADDAR], { kind: 'name', name: 'ali khan' }],
    ['a walk-in', held(null, 'Walk-in Customer'), [ALI_SADDAR], { kind: 'walk_in' }],
    ['no name', held(null, ''), [ALI_SADDAR], { kind: 'walk_in' }],
    ['a missing customer list', held(12, 'Ali Khan'), undefined, { kind: 'name', name: 'Ali Khan' }],
  ])('%s', (_case, record, list, expected) => {
    expect(restoredCustomer(record, list as customer[] | undefined)).toEqual(expected)
  })
})

describe('resuming a held cart', () => {
  it('brings back the very customer held, not the first of the same name', () => {
    const { state, toasts, flow, fill } = setUp()
    fill([1, 100, 2])
    pickCustomer(state, ALI_GULBERG)
    flow.holdActiveCart()
    const id = heldIds()[0]!
    flow.openList()
    toasts.length = 0

    flow.requestResumeHeldCart(id)

    expect(cartIds()).toEqual(['1'])
    expect(state.selectedCustomer.value).toEqual(ALI_GULBERG)
    expect([state.customerType.value, state.customerName.value, state.customerSearch.value]).toEqual(['regular', 'Ali Khan', 'Ali Khan 0321-2222222'])
    expect(toasts).toEqual([['success', 'Held cart resumed successfully.']])
    expect(flow.listOpen.value).toBe(false)
    expect(heldIds()).toEqual([])
  })

  it('a customer renamed since a hold without an id comes back as a name with no record, so the sale has no customer id', () => {
    const { retail, state, flow, fill, list } = setUp()
    fill([1, 100, 1])
    retail.holdCart('', null, 'Hina')
    list.customers = [{ ...HINA, name: 'Hina Baji' }]
    flow.requestResumeHeldCart(heldIds()[0]!)
    expect([state.customerType.value, state.customerName.value, state.selectedCustomer.value, state.customerSearch.value]).toEqual(['regular', 'Hina', null, 'Hina'])
    expect(state.isWalkIn.value).toBe(false)
  })

  it('a walk-in cart resumed over a regular customer sets the walk-in back', () => {
    const { retail, state, flow, fill } = setUp()
    fill([1, 100, 1])
    retail.holdCart('', null, 'Walk-in Customer')
    pickCustomer(state, HINA)
    flow.requestResumeHeldCart(heldIds()[0]!)
    expect([state.customerType.value, state.customerName.value, state.selectedCustomer.value]).toEqual(['walk_in', 'Walk-in Customer', null])
  })

  it('a cart another window already took: "Held cart not found.", the list stays open and the cart is unchanged', () => {
    const { retail, toasts, flow, fill } = setUp()
    fill([1, 100, 1])
    retail.holdCart('', null, '')
    const id = heldIds()[0]!
    flow.openList()
    localStorage.setItem('qivo_held_carts_3_2', '[]')
    flow.requestResumeHeldCart(id)
    expect(toasts).toEqual([['error', 'Held cart not found.']])
    expect(flow.listOpen.value).toBe(true)
    expect(retail.cart).toEqual([])
  })

  it('a held quantity with more than 3 decimals is refused and the held cart stays', () => {
    const { retail, toasts, flow, fill } = setUp()
    fill([1, 100, 1])
    retail.holdCart('', null, '')
    const stored = retail.loadHeldCarts()
    stored[0]!.items[0]!.quantity = 0.12345
    localStorage.setItem('qivo_held_carts_3_2', JSON.stringify(stored))
    flow.requestResumeHeldCart(stored[0]!.held_id)
    expect(toasts).toEqual([['error', "Held cart contains item with quantity '0.12345' exceeding maximum allowed scale of 3 decimal places."]])
    expect(retail.cart).toEqual([])
    expect(heldIds()).toEqual([stored[0]!.held_id])
  })
})

describe('resuming over a cart that has lines', () => {
  /** A held cart of product 1 for Hina, then an active cart of products 2 (3) and 3 (2) for Ali of Gulberg. */
  function busyCounter() {
    const setup = setUp()
    setup.fill([1, 100, 1])
    setup.retail.holdCart('', HINA.id, HINA.name)
    const heldId = heldIds()[0]!
    setup.fill([2, 50, 3], [3, 20, 2])
    pickCustomer(setup.state, ALI_GULBERG)
    setup.state.pendingOverrideAuthorization.value = { approver_email: 'boss@shop.pk', approver_password: 'pw' } as never
    setup.flow.openList()
    setup.flow.requestResumeHeldCart(heldId)
    setup.toasts.length = 0
    return { ...setup, heldId }
  }

  it('asks first, counting quantities (3 + 2 = 5), and changes nothing yet', () => {
    const { flow, heldId, retail } = busyCounter()
    expect(flow.resumeDialogOpen.value).toBe(true)
    expect(flow.pendingHeldId.value).toBe(heldId)
    expect(cartItemCount(retail.cart)).toBe(5)
    expect(cartIds()).toEqual(['2', '3'])
  })

  it('"Hold Active Cart & Resume": the active cart is parked first (with its customer id), the held one resumed and gone', () => {
    const { flow, state, toasts, heldId } = busyCounter()
    flow.holdActiveAndResume()
    const [auto, ...rest] = useRetailStore().heldCarts
    expect(rest).toEqual([])
    expect(auto).toMatchObject({ customer_note: AUTO_HOLD_NOTE, customer_id: 12, customer_name: 'Ali Khan' })
    expect(auto!.items.map((line) => [line.productId, line.quantity])).toEqual([['2', 3], ['3', 2]])
    expect(heldIds()).not.toContain(heldId)
    expect(cartIds()).toEqual(['1'])
    expect(state.selectedCustomer.value).toEqual(HINA)
    expect(state.pendingOverrideAuthorization.value).toBeNull()
    expect(toasts).toEqual([['success', 'Held cart resumed successfully.']])
    expect(flow.resumeDialogOpen.value).toBe(false)
    expect(flow.pendingHeldId.value).toBeNull()
  })

  it('"Hold Active Cart & Resume" whose hold fails keeps both carts where they were and says why', () => {
    const { flow, retail, state, toasts, heldId } = busyCounter()
    retail.cart[0]!.quantity = 2.0001
    flow.holdActiveAndResume()
    expect(toasts).toEqual([['error', "Item 'Item 2' quantity exceeds maximum allowed scale of 3 decimal places."]])
    expect(cartIds()).toEqual(['2', '3'])
    expect(heldIds()).toEqual([heldId])
    expect(state.selectedCustomer.value).toEqual(ALI_GULBERG)
    expect(flow.resumeDialogOpen.value).toBe(false)
  })

  it('"Replace Current Cart": the held cart replaces the active one, nothing is parked', () => {
    const { flow, retail, state, heldId } = busyCounter()
    retail.cartDiscount = 15
    flow.replaceAndResume()
    expect(cartIds()).toEqual(['1'])
    expect(retail.cartDiscount).toBe(0)
    expect(heldIds()).not.toContain(heldId)
    expect(heldIds()).toEqual([])
    expect(state.selectedCustomer.value).toEqual(HINA)
  })

  it.each([
    ['Hold Active Cart & Resume', 'holdActiveAndResume'],
    ['Replace Current Cart', 'replaceAndResume'],
  ] as const)('"%s" for a cart another window took keeps the active cart and parks nothing', (_choice, action) => {
    const { flow, toasts } = busyCounter()
    localStorage.setItem('qivo_held_carts_3_2', '[]')
    flow[action]()
    expect(toasts).toEqual([['error', 'Held cart not found.']])
    expect(cartIds()).toEqual(['2', '3'])
    expect(useRetailStore().loadHeldCarts()).toEqual([])
  })

  it('Cancel forgets the request and keeps both carts', () => {
    const { flow, heldId } = busyCounter()
    flow.cancelResume()
    expect([flow.resumeDialogOpen.value, flow.pendingHeldId.value]).toEqual([false, null])
    expect(cartIds()).toEqual(['2', '3'])
    expect(heldIds()).toEqual([heldId])
  })
})

describe('discarding a held cart', () => {
  it.each([
    [true, [], [['info', 'Held cart discarded.']]],
    [false, ['kept'], []],
  ])('confirmed %s', (answer, left, toastsShown) => {
    const { retail, confirm, toasts, flow, fill } = setUp()
    fill([1, 100, 1])
    retail.holdCart('', null, '')
    const id = heldIds()[0]!
    confirm.mockReturnValue(answer)
    flow.discardHeldCart(id)
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to discard this held cart?')
    expect(heldIds()).toEqual(left.map(() => id))
    expect(toasts).toEqual(toastsShown)
  })
})

describe('cartItemCount', () => {
  it.each([
    [[], 0],
    [[3, 2], 5],
    [[0.1, 0.2], 0.3],
    [[1.25, '2'], 3.25],
  ])('of quantities %j is %s', (quantities, count) => {
    expect(cartItemCount(quantities.map((quantity) => ({ quantity }) as never))).toBe(count)
  })
})
