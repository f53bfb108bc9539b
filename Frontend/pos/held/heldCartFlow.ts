import { ref } from 'vue'
import type { ToastService } from '@/common/toast'
import type { customer } from '@/retail/customerRecords'
import { WALK_IN_CUSTOMER } from '@/retail/saleCompletion'
import type { action_result, cart_item, held_cart } from '@/retail/types'
import type { CounterState } from '../counterState'
import { nameCustomer, pickCustomer } from '../customer/customerChoice'

/** The retail store's cart and held-cart actions, as the counter uses them. */
export interface held_cart_store {
  readonly cart: cart_item[]
  loadHeldCarts(): held_cart[]
  holdCart(note: string, customerId: number | string | null, customerName: string): action_result
  resumeCart(heldId: string): action_result
  discardCart(heldId: string): action_result
}

export interface held_cart_deps {
  retail: held_cart_store
  customers: () => readonly customer[] | null | undefined
  state: CounterState
  toast: ToastService
  /** the browser's prompt: null when cancelled */
  prompt: (message: string) => string | null
  confirm: (message: string) => boolean
}

export const HOLD_NOTE_QUESTION = 'Optional hold note (e.g. Customer stepped out, Table 4):'
export const AUTO_HOLD_NOTE = 'Auto-held prior to resume'

export type restored_customer = { kind: 'record'; record: customer } | { kind: 'name'; name: string } | { kind: 'walk_in' }

/**
 * Who a resumed cart belongs to: the customer with the held id when that
 * record still exists (same-named customers stay apart), else the first
 * customer of that exact name, else the name alone.
 */
export function restoredCustomer(held: held_cart, list: readonly customer[] | null | undefined): restored_customer {
  const records = list ?? []
  if (held.customer_id !== null && held.customer_id !== undefined && held.customer_id !== '') {
    const byId = records.find((record) => String(record.id) === String(held.customer_id))
    if (byId) return { kind: 'record', record: byId }
  }
  const name = held.customer_name
  if (!name || name === WALK_IN_CUSTOMER) return { kind: 'walk_in' }
  const byName = records.find((record) => record.name === name)
  return byName ? { kind: 'record', record: byName } : { kind: 'name', name }
}

/** Items in the cart: quantities summed, not lines (3 + 2 is 5). */
/** The counter's hold, resume and discard, with the list and resume dialog they open. */
export function createHeldCartFlow(deps: held_cart_deps) {
  const { retail, state, toast } = deps
  const listOpen = ref(false)
  const resumeDialogOpen = ref(false)
  const pendingHeldId = ref<string | null>(null)

  const customerId = () => state.selectedCustomer.value?.id ?? null

  function openList(): void {
    retail.loadHeldCarts()
    listOpen.value = true
  }

  function closeList(): void {
    listOpen.value = false
  }

  function holdActiveCart(): void {
    if (retail.cart.length === 0) {
      toast.error('Cannot hold an empty cart.')
      return
    }
    const note = deps.prompt(HOLD_NOTE_QUESTION) ?? ''
    const result = retail.holdCart(note, customerId(), state.customerName.value)
    if (!result.success) {
      toast.error(result.message || 'Could not hold the cart.')
      return
    }
    toast.success(`Cart held successfully (#${String(result.held_id)})`)
    state.forgetApproval()
    state.resetToWalkIn()
  }

  function applyCustomer(held: held_cart): void {
    const who = restoredCustomer(held, deps.customers())
    if (who.kind === 'record') pickCustomer(state, who.record)
    else if (who.kind === 'name') nameCustomer(state, who.name)
    else state.resetToWalkIn()
  }

  /** True when the held cart became the active cart. */
  function resumeHeldCart(heldId: string): boolean {
    const result = retail.resumeCart(heldId)
    if (!result.success) {
      toast.error(result.message || 'Held cart not found.')
      return false
    }
    // Credentials given for the cart just replaced do not carry over to this one.
    state.forgetApproval()
    applyCustomer(result.record as held_cart)
    toast.success('Held cart resumed successfully.')
    listOpen.value = false
    return true
  }

  function requestResumeHeldCart(heldId: string): void {
    if (retail.cart.length > 0) {
      pendingHeldId.value = heldId
      resumeDialogOpen.value = true
      return
    }
    resumeHeldCart(heldId)
  }

  function takePending(): string | null {
    const id = pendingHeldId.value
    pendingHeldId.value = null
    resumeDialogOpen.value = false
    return id
  }

  function cancelResume(): void {
    takePending()
  }

  /** Parks the active cart, then resumes; when the park fails nothing changes and the toast says why. */
  function holdActiveAndResume(): void {
    const id = takePending()
    if (id === null) return
    // A cart already taken by another window would leave the counter with nothing: check before parking.
    if (!retail.loadHeldCarts().some((held) => held.held_id === id)) {
      toast.error('Held cart not found.')
      return
    }
    const held = retail.holdCart(AUTO_HOLD_NOTE, customerId(), state.customerName.value)
    if (!held.success) {
      toast.error(held.message || 'Could not hold the active cart.')
      return
    }
    state.forgetApproval()
    resumeHeldCart(id)
  }

  /** The held cart replaces the active one; a failed resume leaves the active cart as it was. */
  function replaceAndResume(): void {
    const id = takePending()
    if (id !== null) resumeHeldCart(id)
  }

  function discardHeldCart(heldId: string): void {
    if (!deps.confirm('Are you sure you want to discard this held cart?')) return
    const result = retail.discardCart(heldId)
    if (result.success) toast.info('Held cart discarded.')
    else toast.error(result.message || 'Could not discard the held cart.')
  }

  return {
    listOpen,
    resumeDialogOpen,
    pendingHeldId,
    openList,
    closeList,
    holdActiveCart,
    requestResumeHeldCart,
    resumeHeldCart,
    cancelResume,
    holdActiveAndResume,
    replaceAndResume,
    discardHeldCart,
  }
}
