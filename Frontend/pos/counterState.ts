import { computed, inject, provide, reactive, ref, shallowRef, type InjectionKey } from 'vue'
import type { customer } from '@/retail/customerRecords'
import type { cart_item, invoice, override_authorization } from '@/retail/types'
import { WALK_IN_CUSTOMER } from '@/retail/saleCompletion'
import { returnFocusTo } from './scanFocus'

/**
 * The state of one mounted counter screen, shared by its panels and dialogs.
 * It is made afresh on every mount and never written to storage: the cart,
 * the held carts and the register session live in the retail store instead.
 */

export type customer_kind = 'walk_in' | 'regular'
export type payment_choice = 'Cash' | 'Online' | 'Khata' | 'Split'

/** Amounts of the split-tender dialog, rupees; an emptied field is '' and counts as 0. */
export interface split_tender {
  cash_applied: number | ''
  cash_tendered: number | ''
  online: number | ''
  khata: number | ''
}

export function createCounterState() {
  // the sale's customer
  const customerType = ref<customer_kind>('walk_in')
  const customerName = ref<string>(WALK_IN_CUSTOMER)
  const selectedCustomer = ref<customer | null>(null)
  const customerSearch = ref('')
  const customerListOpen = ref(false)

  // tender
  const paymentMethod = ref<payment_choice>('Cash')
  const splitTender = reactive<split_tender>({ cash_applied: 0, cash_tendered: 0, online: 0, khata: 0 })
  const splitDialogOpen = ref(false)
  const saleInProgress = ref(false)

  // approver credentials waiting for the next sale attempt; memory only
  const pendingOverrideAuthorization = ref<override_authorization | null>(null)
  /** the cart line whose price the override dialog is changing; null while it is closed */
  const overrideTarget = ref<cart_item | null>(null)

  // the completed sale shown on the success overlay
  const completedInvoice = ref<invoice | null>(null)
  const successShown = ref(false)

  // catalogue search text (the search field and the barcode entry share it)
  const searchText = ref('')
  /** the search field, where a scanner's code must land */
  const searchField = shallowRef<HTMLInputElement | null>(null)

  /** Hands the focus back to the search field, unless the cashier is typing in another field. */
  function focusSearch(): void {
    returnFocusTo(searchField.value)
  }

  const isWalkIn = computed(() => {
    const name = customerName.value.trim()
    return customerType.value === 'walk_in' || name === '' || name === WALK_IN_CUSTOMER
  })

  /** Back to a walk-in customer; a Khata choice becomes Cash, as a walk-in has no credit account. */
  function resetToWalkIn(): void {
    customerType.value = 'walk_in'
    customerName.value = WALK_IN_CUSTOMER
    selectedCustomer.value = null
    customerSearch.value = ''
    customerListOpen.value = false
  }

  /** A walk-in cannot buy on credit: Khata falls back to Cash and the split's khata leg to 0. */
  function dropKhata(): void {
    if (paymentMethod.value === 'Khata') paymentMethod.value = 'Cash'
    splitTender.khata = 0
  }

  function forgetApproval(): void {
    pendingOverrideAuthorization.value = null
  }

  return {
    customerType,
    customerName,
    selectedCustomer,
    customerSearch,
    customerListOpen,
    paymentMethod,
    splitTender,
    splitDialogOpen,
    saleInProgress,
    pendingOverrideAuthorization,
    overrideTarget,
    completedInvoice,
    successShown,
    searchText,
    searchField,
    focusSearch,
    isWalkIn,
    resetToWalkIn,
    dropKhata,
    forgetApproval,
  }
}

export type CounterState = ReturnType<typeof createCounterState>

const COUNTER_STATE: InjectionKey<CounterState> = Symbol('counter state')

/** Made by the counter screen for its panels and dialogs. */
export function provideCounterState(state: CounterState = createCounterState()): CounterState {
  provide(COUNTER_STATE, state)
  return state
}

export function useCounterState(): CounterState {
  const state = inject(COUNTER_STATE, null)
  if (!state) throw new Error('The counter state is only available inside the counter screen.')
  return state
}
