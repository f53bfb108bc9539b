// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import type { ToastService } from '@/common/toast'
import type { customer } from '@/retail/customerRecords'
import type { action_result } from '@/retail/types'
import { createCounterState } from '../counterState'
import { createdCustomer, duplicateCustomer, quickAddBody, quickAddFormValid, type quick_add_form } from './quickAdd'
import { saveQuickAddCustomer } from './quickAddSave'

const form = (fields: Partial<quick_add_form>): quick_add_form => ({ name: '', phone: '', secondary_phone: '', address: '', ...fields })

describe('quick-add body', () => {
  it('trims every field, keeps the phone as typed and sends empty optional fields as null, keys in order', () => {
    const body = quickAddBody(form({ name: '  Bilal Khan ', phone: ' +92 300-1234567 ', secondary_phone: '   ', address: '' }))
    expect(JSON.stringify(body)).toBe('{"name":"Bilal Khan","phone":"+92 300-1234567","secondary_phone":null,"address":null}')
  })

  it('keeps filled optional fields, trimmed', () => {
    expect(quickAddBody(form({ name: 'Ali', phone: '0300', secondary_phone: ' 0321 ', address: ' Shop 4, Saddar ' }))).toEqual({
      name: 'Ali',
      phone: '0300',
      secondary_phone: '0321',
      address: 'Shop 4, Saddar',
    })
  })

  it.each([
    ['name and phone long enough', 'Al', '0300123', true],
    ['a 1-letter name', 'A', '03001234567', false],
    ['a name of blanks around one letter', '  A  ', '03001234567', false],
    ['a 6-character phone', 'Ali', '030012', false],
    ['a phone padded with blanks to 7', 'Ali', ' 030012 ', false],
  ])('%s: valid %s', (_case, name, phone, valid) => {
    expect(quickAddFormValid(form({ name, phone }))).toBe(valid)
  })
})

describe('the customer selected after a create', () => {
  const body = { name: 'Ali', phone: '0300', secondary_phone: null, address: null }
  it.each([
    ['the reply customer first', { success: true, customer: { id: 1, name: 'From customer' }, data: { id: 2, name: 'From data' } }, { id: 1, name: 'From customer' }],
    ['else the created record in data', { success: true, data: { id: 2, name: 'From data' } }, { id: 2, name: 'From data' }],
    ['else the reply id with the body', { success: true, id: 9 }, { id: 9, ...body }],
  ])('%s', (_case, result, expected) => {
    expect(createdCustomer(result as action_result, body)).toEqual(expected)
  })
})

describe('duplicateCustomer', () => {
  const shop: customer[] = [
    { id: 1, name: 'No phone' },
    { id: 2, name: 'Dashed', phone: '0300-1234567' },
    { id: 3, name: 'Plus form', phone: '+92 321 7654321' },
    { id: 4, name: 'Second of the same', phone: '03001234567' },
    { id: 5, name: 'Secondary only', phone: '0345 1111111', secondary_phone: '03339999999' },
  ]
  it.each([
    ['+92 with blanks finds the 03 form with a dash', '+92 300 1234567', 2],
    ['the 03 form finds the +92 form', '03217654321', 3],
    ['10 digits without the 0 find both forms (the first)', '3001234567', 2],
    ['a 9-digit number is not compared', '030012345', null],
    ['only the primary phone is compared', '03339999999', null],
    ['an unknown number', '03111111111', null],
    ['empty', '', null],
  ])('%s', (_case, phone, id) => {
    expect(duplicateCustomer(shop, phone)?.id ?? null).toBe(id)
  })

  it('treats a missing list as empty', () => {
    expect(duplicateCustomer(undefined, '03001234567')).toBeNull()
  })
})

describe('saveQuickAddCustomer', () => {
  function setUp(addCustomer: (body: Record<string, unknown>) => Promise<action_result>) {
    const state = createCounterState()
    const toasts: [string, string][] = []
    const record = (kind: string) => (message: string) => void toasts.push([kind, message])
    const toast: ToastService = { success: record('success'), error: record('error'), info: record('info'), warning: record('warning') }
    const add = vi.fn(addCustomer)
    return { state, toasts, add, deps: { state, toast, addCustomer: add } }
  }
  const filled = form({ name: ' Bilal Khan ', phone: ' 0300 1234567 ', address: 'Saddar' })

  it('selects the created customer and says so', async () => {
    const created = { id: 41, name: 'Bilal Khan', phone: '0300 1234567' }
    const { state, toasts, add, deps } = setUp(async () => ({ success: true, data: created }))
    state.customerListOpen.value = true
    expect(await saveQuickAddCustomer(filled, deps)).toBe(true)
    expect(add).toHaveBeenCalledWith({ name: 'Bilal Khan', phone: '0300 1234567', secondary_phone: null, address: 'Saddar' })
    expect(toasts).toEqual([['success', 'Customer "Bilal Khan" added successfully!']])
    expect(state.customerType.value).toBe('regular')
    expect(state.customerName.value).toBe('Bilal Khan')
    expect(state.selectedCustomer.value).toEqual(created)
    expect(state.customerSearch.value).toBe('Bilal Khan 0300 1234567')
    expect(state.customerListOpen.value).toBe(false)
    expect(state.isWalkIn.value).toBe(false)
  })

  it.each([
    ['the server message', { success: false, message: 'The phone has already been taken.' }, 'The phone has already been taken.'],
    ['a fallback without one', { success: false }, 'Failed to add customer.'],
  ])('a refusal shows %s and leaves the sale a walk-in', async (_case, reply, message) => {
    const { state, toasts, deps } = setUp(async () => reply)
    expect(await saveQuickAddCustomer(filled, deps)).toBe(false)
    expect(toasts).toEqual([['error', message]])
    expect(state.customerType.value).toBe('walk_in')
    expect(state.selectedCustomer.value).toBeNull()
  })

  it('a call that throws is logged and reported as a network error', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    // A request error carries the typed body in its config: only method, path and message reach the log.
    const failure = Object.assign(new Error('socket hang up'), { isAxiosError: true, config: { method: 'post', url: '/customers', data: '{"phone":"0300"}' } })
    const { toasts, deps } = setUp(async () => {
      throw failure
    })
    expect(await saveQuickAddCustomer(filled, deps)).toBe(false)
    expect(log).toHaveBeenCalledWith('Error creating customer:', 'POST /customers no reply socket hang up')
    expect(toasts).toEqual([['error', 'Network error creating customer.']])
    log.mockRestore()
  })

  it('sends nothing for a form that is not valid', async () => {
    const { add, deps } = setUp(async () => ({ success: true }))
    expect(await saveQuickAddCustomer(form({ name: 'Bilal', phone: '0300' }), deps)).toBe(false)
    expect(add).not.toHaveBeenCalled()
  })
})
