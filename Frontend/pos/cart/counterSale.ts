import { computed } from 'vue'
import { useRouter } from 'vue-router'
import { COUNTER_PATH } from '../catalogue/catalogueQuery'
import { useToast, type ToastSettings } from '@/common/toast'
import { awaitsApproval } from '@/retail/priceApproval'
import { useCustomersStore } from '@/retail/customersStore'
import { useRetailStore } from '@/retail/retailStore'
import type { action_result } from '@/retail/types'
import { useCounterState, type CounterState, type payment_choice } from '../counterState'
import { counterTotals, saleCustomerId, singleTenderOptions, splitFigures, splitSaleOptions, type single_method } from './tender'

export const KHATA_WALK_IN_WARNING =
  'Khata (Pay Later) is only available for Regular Customers. Please select or add a Regular Customer first.'
export const KHATA_CONFIRM_WARNING =
  'Khata (Pay Later) is only available for Regular Customers. Please select or add a Regular Customer.'
/** How long a refusal that concerns an approved price stays: time to read its two or three sentences. */
export const APPROVAL_TOAST_MS = 12000

/**
 * Taking payment at the counter: the bill's totals, the payment choice, the
 * split-tender figures, both completions and the reset that ends a sale.
 * Must be called in a component's setup inside the counter screen (the
 * screen itself passes the state it provides).
 */
export function useCounterSale(state: CounterState = useCounterState()) {
  const retail = useRetailStore()
  const customers = useCustomersStore()
  const router = useRouter()
  const toast = useToast()

  const totals = computed(() => counterTotals(retail.cartSubtotal, retail.cartDiscount))
  const grandTotal = computed(() => totals.value.total)
  const split = computed(() => splitFigures(state.splitTender, grandTotal.value, state.isWalkIn.value))

  function party() {
    return {
      customerId: saleCustomerId(state.isWalkIn.value, state.selectedCustomer.value, state.customerName.value, customers.customers),
      customerName: state.customerName.value,
      approval: state.pendingOverrideAuthorization.value,
    }
  }

  function selectPaymentMethod(method: payment_choice): void {
    if (method === 'Khata' && state.isWalkIn.value) {
      toast.warning(KHATA_WALK_IN_WARNING)
      return
    }
    if (method === 'Split') {
      openSplitDialog()
      return
    }
    state.paymentMethod.value = method
  }

  function openSplitDialog(): void {
    const total = grandTotal.value
    state.paymentMethod.value = 'Split'
    Object.assign(state.splitTender, { cash_applied: total, cash_tendered: total, online: 0, khata: 0 })
    state.splitDialogOpen.value = true
  }

  /** While the split sale is being posted the dialog stays: a refusal must find it open with its amounts. */
  function closeSplitDialog(): void {
    if (state.saleInProgress.value) return
    state.splitDialogOpen.value = false
  }

  /** Runs one completion; the approver's credentials go with this attempt only, whatever its outcome. */
  async function complete(run: () => Promise<action_result>): Promise<action_result> {
    state.saleInProgress.value = true
    try {
      return await run()
    } catch (error) {
      return { success: false, message: error instanceof Error ? error.message : undefined }
    } finally {
      state.saleInProgress.value = false
      state.forgetApproval()
    }
  }

  /**
   * A refusal of a sale that carried an approval, or whose lines still need
   * one, says what the cashier can do next: it stays long enough to be read
   * (a click closes it sooner).
   */
  function failureToast(who: ReturnType<typeof party>): ToastSettings | undefined {
    return who.approval !== null || retail.cart.some(awaitsApproval) ? { timeout: APPROVAL_TOAST_MS } : undefined
  }

  function showReceipt(result: action_result): void {
    state.completedInvoice.value = (result.invoice as typeof state.completedInvoice.value) ?? null
    state.successShown.value = true
  }

  async function completeSingleTenderSale(): Promise<void> {
    if (state.saleInProgress.value) return
    if (retail.cart.length === 0) {
      toast.error('Please add at least one product to the cart.')
      return
    }
    const method = state.paymentMethod.value as single_method
    if (method === 'Khata' && state.isWalkIn.value) {
      toast.warning(KHATA_CONFIRM_WARNING)
      return
    }
    const who = party()
    const options = singleTenderOptions(method, grandTotal.value, who)
    const result = await complete(() => retail.completeSale(method, who.customerId, who.customerName, options))
    if (result.success) {
      showReceipt(result)
      toast.success('Sale completed successfully!')
    } else {
      toast.error(result.message || 'Error completing sale', failureToast(who))
    }
  }

  async function completeSplitSale(): Promise<void> {
    const figures = split.value
    if (!figures.canComplete || state.saleInProgress.value) return
    const who = party()
    const options = splitSaleOptions(figures, who)
    const result = await complete(() => retail.completeSale('Split', who.customerId, who.customerName, options))
    if (result.success) {
      closeSplitDialog()
      showReceipt(result)
      toast.success('Split tender sale completed successfully!')
    } else {
      toast.error(result.message || 'Split tender sale failed.', failureToast(who))
    }
  }

  function confirmOrder(): Promise<void> | void {
    if (state.paymentMethod.value === 'Split') return openSplitDialog()
    if (state.paymentMethod.value === 'Khata' && state.isWalkIn.value) {
      toast.warning(KHATA_CONFIRM_WARNING)
      return
    }
    return completeSingleTenderSale()
  }

  /** Ends the sale shown or abandons the one rung up: an empty cart for a walk-in paying cash. */
  /** Resolves once the address is a fresh sale's: true, or false when a sale being posted kept the cart. */
  function startNewSale(): Promise<boolean> {
    // A sale being posted is not abandoned: its outcome decides whether the cart goes.
    if (state.saleInProgress.value) return Promise.resolve(false)
    state.successShown.value = false
    state.completedInvoice.value = null
    state.splitDialogOpen.value = false
    retail.clearCart()
    state.resetToWalkIn()
    state.paymentMethod.value = 'Cash'
    state.forgetApproval()
    state.focusSearch()
    return router.push({ path: COUNTER_PATH, query: { tab: 'sales' } }).then(() => true)
  }

  return {
    totals,
    grandTotal,
    split,
    selectPaymentMethod,
    openSplitDialog,
    closeSplitDialog,
    confirmOrder,
    completeSingleTenderSale,
    completeSplitSale,
    startNewSale,
  }
}
