import { logFailure } from '@/session/failureLog'
import type { ToastService } from '@/common/toast'
import type { action_result } from '@/retail/types'
import type { CounterState } from '../counterState'
import { customerLabel } from './customerSearch'
import { createdCustomer, quickAddBody, quickAddFormValid, type quick_add_form } from './quickAdd'

export interface quick_add_deps {
  state: CounterState
  addCustomer: (body: Record<string, unknown>) => Promise<action_result>
  toast: ToastService
}

/**
 * Creates the customer and makes it the sale's customer. True when it was
 * created (the dialog closes); on a refusal the form stays for correction.
 */
export async function saveQuickAddCustomer(form: quick_add_form, deps: quick_add_deps): Promise<boolean> {
  if (!quickAddFormValid(form)) return false
  const body = quickAddBody(form)
  let result: action_result
  try {
    result = await deps.addCustomer({ ...body })
  } catch (error) {
    logFailure('Error creating customer:', error)
    deps.toast.error('Network error creating customer.')
    return false
  }
  if (!result.success) {
    deps.toast.error(result.message || 'Failed to add customer.')
    return false
  }
  const { state } = deps
  deps.toast.success(`Customer "${body.name}" added successfully!`)
  state.customerType.value = 'regular'
  state.customerName.value = body.name
  state.selectedCustomer.value = createdCustomer(result, body)
  state.customerSearch.value = customerLabel(body.name, body.phone)
  state.customerListOpen.value = false
  return true
}
