import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { nextTick } from 'vue'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { customer } from '@/retail/customerRecords'
import { useCustomersStore } from '@/retail/customersStore'
import { mountInCounter, recordToasts, type mounted_in_counter } from '../counterHarness.testkit'
import CustomerPicker from './CustomerPicker.vue'

const api = setUpApiServer({ business_id: 7, branch_id: 1 })

const SHOP: customer[] = [
  { id: 1, name: 'Zainab Bibi', phone: '0300-1234567', address: 'Gulberg III', current_balance: 1500 },
  { id: 2, name: 'Ahmed Raza', phone: '0321-7654321', current_balance: 0 },
  { id: 3, name: 'Ahsan', phone: '0333 4445556', current_balance: '250.5' },
]

let toasts: ReturnType<typeof recordToasts>
let mounted: mounted_in_counter
beforeEach(() => {
  toasts = recordToasts()
})
afterEach(() => {
  mounted?.wrapper.unmount()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function picker(list: customer[] = SHOP) {
  mounted = await mountInCounter(CustomerPicker)
  useCustomersStore().customers = list.map((c) => ({ ...c }))
  await nextTick()
  return mounted
}

const el = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T | null
const rows = () => [...document.querySelectorAll<HTMLElement>('#customer-search-list [role="option"]')]
const rowTexts = () =>
  rows().map((row) =>
    [...row.querySelectorAll('span')]
      .filter((part) => part.children.length === 0)
      .map((part) => part.textContent!.trim())
      .join(' | '),
  )

async function chooseType(value: 'walk_in' | 'regular') {
  const select = el<HTMLSelectElement>('customer-type-select')!
  select.value = value
  select.dispatchEvent(new Event('change'))
  await nextTick()
}

async function type(text: string) {
  const input = el<HTMLInputElement>('customer-search-input')!
  input.value = text
  input.dispatchEvent(new Event('input'))
  await nextTick()
}

async function key(name: string) {
  el('customer-search-input')!.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true }))
  await nextTick()
}

describe('customer type', () => {
  it('offers walk-in and regular; regular opens the list with no name yet, so the sale still counts as a walk-in', async () => {
    const { state } = await picker()
    const select = el<HTMLSelectElement>('customer-type-select')!
    expect([...select.options].map((o) => [o.value, o.text])).toEqual([
      ['walk_in', '🚶 Walk-in Customer'],
      ['regular', '⭐ Regular Customer'],
    ])
    expect(el('customer-search-input')).toBeNull()

    await chooseType('regular')
    expect(state.customerListOpen.value).toBe(true)
    expect(state.customerName.value).toBe('')
    expect(state.isWalkIn.value).toBe(true)
    expect(rows()).toHaveLength(3)
    expect(document.body.textContent).toContain('Type 1 or more characters to search existing customers.')
  })

  it('back to walk-in forgets the customer and turns Khata into Cash with no khata leg', async () => {
    const { state } = await picker()
    await chooseType('regular')
    rows()[0]!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    state.paymentMethod.value = 'Khata'
    state.splitTender.khata = 700
    await chooseType('walk_in')
    expect([state.customerType.value, state.customerName.value, state.selectedCustomer.value, state.customerSearch.value]).toEqual(['walk_in', 'Walk-in Customer', null, ''])
    expect(state.paymentMethod.value).toBe('Cash')
    expect(state.splitTender.khata).toBe(0)
  })

  it("choosing regular from the select's list opens the customer list, though the browser then clicks the select", async () => {
    const { state } = await picker()
    await chooseType('regular')
    el('customer-type-select')!.click()
    expect(state.customerListOpen.value).toBe(true)
  })

  it('regular again brings back the name of a customer still selected', async () => {
    const { state } = await picker()
    state.selectedCustomer.value = SHOP[2]!
    await chooseType('regular')
    expect(state.customerName.value).toBe('Ahsan')
  })
})

describe('searching and picking', () => {
  it('shows badge, name, phone, address and the khata figure of each row', async () => {
    await picker()
    await chooseType('regular')
    await type('a')
    expect(rowTexts()).toEqual([
      'AH | Ahmed Raza | 0321-7654321 | Clear',
      'AH | Ahsan | 0333 4445556 | Khata: Rs 250.5',
      'ZA | Zainab Bibi | 0300-1234567 | Gulberg III | Khata: Rs 1,500',
    ])
  })

  it('picks on mouse-down: field shows name and phone, the green line shows the due, and the list closes', async () => {
    const { state } = await picker()
    await chooseType('regular')
    await type('0300 123')
    expect(rows()).toHaveLength(1)
    const down = new MouseEvent('mousedown', { bubbles: true, cancelable: true })
    rows()[0]!.dispatchEvent(down)
    await nextTick()
    expect(down.defaultPrevented).toBe(true) // the field keeps focus, so the pick is not lost to a blur
    expect(state.selectedCustomer.value).toEqual(SHOP[0])
    expect(state.customerName.value).toBe('Zainab Bibi')
    expect(el<HTMLInputElement>('customer-search-input')!.value).toBe('Zainab Bibi 0300-1234567')
    expect(state.customerListOpen.value).toBe(false)
    const selectedLine = el('customer-selected')!
    expect(selectedLine.textContent!.replace(/\s+/g, ' ')).toContain('Zainab Bibi (0300-1234567)')
    expect(selectedLine.querySelector('.customer-selected-due')!.textContent).toBe('Due: Rs 1,500')

    // reopening the list with the combined text shows no match, and the selected row is highlighted when listed
    await type('Zainab Bibi 0300-1234567')
    expect(document.body.textContent).toContain('No regular customer matches "Zainab Bibi 0300-1234567"')
    await type('zainab')
    expect(rows()[0]!.classList.contains('selected')).toBe(true)
    expect(rows()[0]!.getAttribute('aria-selected')).toBe('true')
  })

  it('arrow keys move through the rows, Enter picks, Escape closes', async () => {
    const { state } = await picker()
    await chooseType('regular')
    await type('a')
    await key('ArrowDown')
    await key('ArrowDown')
    expect(rows()[1]!.classList.contains('active')).toBe(true)
    await key('Enter')
    expect(state.selectedCustomer.value?.name).toBe('Ahsan')
    await type('a')
    await key('Escape')
    expect(state.customerListOpen.value).toBe(false)
  })

  it('the clear button empties the search and the customer, keeps the list open and drops Khata', async () => {
    const { state } = await picker()
    await chooseType('regular')
    rows()[2]!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    state.paymentMethod.value = 'Khata'
    await nextTick()
    const clear = el('btn-customer-clear')!
    expect(clear.title).toBe('Clear customer search')
    clear.click()
    await nextTick()
    expect([state.customerSearch.value, state.selectedCustomer.value, state.customerName.value, state.customerListOpen.value]).toEqual(['', null, '', true])
    expect(state.paymentMethod.value).toBe('Cash')
    expect(el('btn-customer-clear')).toBeNull()
  })

  it('a click outside the search area closes the list; one inside does not; none is heard after unmount', async () => {
    const { state, wrapper } = await picker()
    await chooseType('regular')
    el('customer-search-input')!.click()
    expect(state.customerListOpen.value).toBe(true)
    document.body.click()
    expect(state.customerListOpen.value).toBe(false)

    wrapper.unmount()
    state.customerListOpen.value = true
    document.body.click()
    expect(state.customerListOpen.value).toBe(true)
  })

  it('a missing customer list reads as empty', async () => {
    await picker()
    useCustomersStore().customers = undefined as never
    await chooseType('regular')
    expect(document.body.textContent).toContain('No regular customer matches ""')
  })
})

describe('quick add', () => {
  const dialog = () => el('quick-add-customer-dialog')
  const save = () => el<HTMLButtonElement>('btn-save-quick-add')!

  async function fill(values: Record<string, string>) {
    for (const [id, value] of Object.entries(values)) {
      const input = el<HTMLInputElement>(id)!
      input.value = value
      input.dispatchEvent(new Event('input'))
    }
    await nextTick()
  }

  async function openFromNoMatch(search: string) {
    const counter = await picker()
    await chooseType('regular')
    await type(search)
    el('btn-add-new-from-search')!.click()
    await nextTick()
    return counter
  }

  it('opens empty from the no-match text and from "+ New", every time', async () => {
    await openFromNoMatch('Kashif')
    expect(dialog()!.getAttribute('aria-label')).toBe('Quick Add Customer')
    await fill({ 'quick-add-name': 'Kashif' })
    el('quick-add-customer-dialog')!.querySelector<HTMLButtonElement>('.btn-outline-secondary')!.click()
    await nextTick()
    expect(dialog()).toBeNull()
    const add = el('btn-customer-new')!
    expect(add.title).toBe('Add New Regular Customer')
    add.click()
    await nextTick()
    expect(el<HTMLInputElement>('quick-add-name')!.value).toBe('')
    expect(document.body.textContent).toContain('Opening Balance and Credit Limit are omitted at checkout counter per store policy.')
  })

  it.each([
    ['a 1-letter name', 'A', '03001234567', true],
    ['a 6-character phone', 'Kashif', '030012', true],
    ['name of 2 and phone of 7', 'Ka', '0300123', false],
  ])('save with %s: disabled %s', async (_case, name, phone, disabled) => {
    await openFromNoMatch('x')
    await fill({ 'quick-add-name': name, 'quick-add-phone': phone })
    expect(save().disabled).toBe(disabled)
  })

  it('warns of a +92 number already on file in the 03 form, and "Select Customer" picks that customer', async () => {
    const { state } = await openFromNoMatch('Zainab of Lahore')
    await fill({ 'quick-add-name': 'Zainab B', 'quick-add-phone': '030012345' })
    expect(dialog()!.textContent).not.toContain('Customer Exists:')
    await fill({ 'quick-add-phone': '+92 300 1234567' })
    expect(dialog()!.textContent!.replace(/\s+/g, ' ')).toContain('Customer Exists: Zainab Bibi (0300-1234567)')
    expect(save().disabled).toBe(false) // a warning does not block saving
    el('btn-select-existing-customer')!.click()
    await nextTick()
    expect(dialog()).toBeNull()
    expect(state.selectedCustomer.value).toEqual(SHOP[0])
    expect([state.customerType.value, state.customerSearch.value]).toEqual(['regular', 'Zainab Bibi 0300-1234567'])
    expect(toasts).toEqual([['success', 'Selected customer Zainab Bibi']])
  })

  it('saves, posts the trimmed body and selects the created customer', async () => {
    const { state } = await openFromNoMatch('Kashif')
    await fill({ 'quick-add-name': ' Kashif Mehmood ', 'quick-add-phone': ' 0345 1112223 ', 'quick-add-address': ' Saddar ' })
    save().click()
    await nextTick()
    expect(save().querySelector('.spinner-border')).not.toBeNull()
    expect(save().disabled).toBe(true)
    await vi.waitFor(() => expect(dialog()).toBeNull())
    const [post] = api.server.requestsTo('POST', '/customers')
    expect(JSON.stringify(post!.body)).toBe('{"name":"Kashif Mehmood","phone":"0345 1112223","secondary_phone":null,"address":"Saddar"}')
    expect(state.selectedCustomer.value).toMatchObject({ name: 'Kashif Mehmood', phone: '0345 1112223', id: expect.any(Number) })
    expect(useCustomersStore().customers[0]!.name).toBe('Kashif Mehmood')
    expect(state.customerSearch.value).toBe('Kashif Mehmood 0345 1112223')
    expect(toasts).toEqual([['success', 'Customer "Kashif Mehmood" added successfully!']])
  })

  it('a refused save shows the server message and keeps the dialog and the form', async () => {
    api.server.override('POST', '/customers', () => ({ status: 422, body: { message: 'x', errors: { phone: ['The phone has already been taken.'] } } }))
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { state } = await openFromNoMatch('Kashif')
    await fill({ 'quick-add-name': 'Kashif', 'quick-add-phone': '03451112223' })
    save().click()
    await flushPromises()
    await vi.waitFor(() => expect(toasts).toEqual([['error', 'The phone has already been taken.']]))
    expect(dialog()).not.toBeNull()
    expect(el<HTMLInputElement>('quick-add-name')!.value).toBe('Kashif')
    expect(save().disabled).toBe(false)
    expect(state.selectedCustomer.value).toBeNull()
  })
})
