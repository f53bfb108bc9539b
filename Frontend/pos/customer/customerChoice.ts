import type { customer } from '@/retail/customerRecords'
import type { CounterState } from '../counterState'
import { customerLabel } from './customerSearch'

/** The sale's customer becomes this regular customer; the field shows its name and phone. */
export function pickCustomer(state: CounterState, record: customer): void {
  state.customerType.value = 'regular'
  state.customerName.value = record.name
  state.selectedCustomer.value = record
  state.customerSearch.value = customerLabel(record.name, record.phone)
  state.customerListOpen.value = false
}

/** A regular customer known by name only (no record to select), e.g. one renamed since. */
export function nameCustomer(state: CounterState, name: string): void {
  state.customerType.value = 'regular'
  state.customerName.value = name
  state.selectedCustomer.value = null
  state.customerSearch.value = name
  state.customerListOpen.value = false
}

/** The type select: a walk-in drops any credit tender; a regular customer opens the list. */
export function chooseCustomerType(state: CounterState, type: 'walk_in' | 'regular'): void {
  if (type === 'walk_in') {
    state.resetToWalkIn()
    state.dropKhata()
    return
  }
  state.customerType.value = 'regular'
  state.customerListOpen.value = true
  state.customerName.value = state.selectedCustomer.value?.name ?? ''
}

/** The clear button: no customer, an empty search with the list open, and no credit tender. */
export function clearCustomer(state: CounterState): void {
  state.customerSearch.value = ''
  state.selectedCustomer.value = null
  state.customerName.value = ''
  state.customerListOpen.value = true
  state.dropKhata()
}
