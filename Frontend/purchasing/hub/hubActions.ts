import { ref, shallowRef } from 'vue'
import { serverMessage } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import type { action_result } from '@/retail/types'
import type { hub_purchase_body, purchase, record_id, supplier, supplier_body, supplier_payment, supplier_payment_body } from '../records'
import { invoiceProblem, hubPurchaseBody, openInvoiceForm, type invoice_form } from './invoiceRules'
import { openPaymentForm, paymentBody, paymentProblem, withSupplier, type payment_form } from './paymentRules'
import { editSupplierForm, newSupplierForm, supplierBody, supplierFormProblem, type supplier_form } from './supplierRules'

/**
 * What the supplier hub posts: supplier payments, their reversal, purchase
 * invoices and supplier records. Each dialog posts once at a time: a second
 * click or Enter while a request runs sends nothing, and a refusal keeps the
 * dialog open with everything typed.
 */

export interface hub_deps {
  suppliers: () => readonly supplier[]
  /** the supplier whose profile is open */
  profile: () => supplier | null
  alert: (message: string) => void
  /** after a change: reload what it touched and say so in the banner */
  changed: (message: string, touched: { purchases?: boolean; payments?: boolean; accounts?: boolean }) => Promise<void>
}

export interface payment_requests {
  recordPayment: (supplierId: record_id, body: supplier_payment_body) => Promise<unknown>
  reversePayment: (paymentId: record_id) => Promise<unknown>
}

export function usePaymentDialog(deps: hub_deps, requests: Pick<payment_requests, 'recordPayment'>) {
  const open = ref(false)
  const posting = ref(false)
  const form = ref<payment_form>(openPaymentForm({}, null, []))

  function show(given: { supplier?: supplier | null; purchase?: purchase | null } = {}): void {
    form.value = openPaymentForm(given, deps.profile(), deps.suppliers())
    open.value = true
  }

  function chooseSupplier(id: record_id | null): void {
    form.value = withSupplier(form.value, id)
  }

  function close(): void {
    if (!posting.value) open.value = false
  }

  async function post(): Promise<void> {
    if (posting.value) return
    const problem = paymentProblem(form.value)
    if (problem) return deps.alert(problem)
    posting.value = true
    try {
      // Any success status is a recorded payment, with a body or without (201, 204): posting again would pay twice.
      await requests.recordPayment(form.value.supplier_id as record_id, paymentBody(form.value))
      open.value = false
      await deps.changed('Supplier payment recorded successfully!', { purchases: true, payments: true, accounts: true })
    } catch (error) {
      logFailure('Payment failed:', error)
      deps.alert(serverMessage(error, 'M', 'Payment submission failed.'))
    } finally {
      posting.value = false
    }
  }

  return { open, posting, form, show, chooseSupplier, close, post }
}

export function useReversalDialog(deps: hub_deps, requests: Pick<payment_requests, 'reversePayment'>) {
  const payment = shallowRef<supplier_payment | null>(null)
  const working = ref(false)

  function show(p: supplier_payment): void {
    payment.value = p
  }

  function close(): void {
    if (!working.value) payment.value = null
  }

  async function confirm(): Promise<void> {
    const target = payment.value
    if (working.value || !target) return
    working.value = true
    try {
      await requests.reversePayment(target.id)
      payment.value = null
      await deps.changed('Payment reversed successfully.', { purchases: true, payments: true, accounts: true })
    } catch (error) {
      logFailure('Reversal failed:', error)
      deps.alert(serverMessage(error, 'M', 'Failed to reverse payment.'))
    } finally {
      working.value = false
    }
  }

  return { payment, working, show, close, confirm }
}

export function useInvoiceForm(deps: hub_deps, createPurchase: (body: hub_purchase_body) => Promise<unknown>) {
  const form = ref<invoice_form | null>(null)
  const saving = ref(false)

  function show(given: supplier | null = null): void {
    form.value = openInvoiceForm(deps.suppliers(), given)
  }

  function close(): void {
    if (!saving.value) form.value = null
  }

  async function save(): Promise<void> {
    const current = form.value
    if (saving.value || !current) return
    const problem = invoiceProblem(current)
    if (problem) return deps.alert(problem)
    saving.value = true
    try {
      await createPurchase(hubPurchaseBody(current))
      form.value = null
      await deps.changed('Purchase invoice created and stock received successfully!', { purchases: true })
    } catch (error) {
      logFailure('Failed to create purchase:', error)
      // The fixed sentence first; the server's reason (a number already on record, a product gone) after it.
      const reason = serverMessage(error, 'M', '')
      deps.alert(reason ? `Failed to save purchase. ${reason}` : 'Failed to save purchase.')
    } finally {
      saving.value = false
    }
  }

  return { form, saving, show, close, save }
}

export interface supplier_store_actions {
  addSupplier: (body: supplier_body) => Promise<action_result>
  updateSupplier: (id: record_id, body: supplier_body) => Promise<action_result>
  deleteSupplier: (id: record_id) => Promise<action_result>
}

export function useSupplierForm(
  deps: hub_deps & { confirm: (question: string) => boolean; deleted: (id: record_id) => Promise<void> },
  store: supplier_store_actions,
) {
  const form = ref<supplier_form | null>(null)
  const saving = ref(false)
  const editing = ref(false)

  function showCreate(): void {
    editing.value = false
    form.value = newSupplierForm(deps.suppliers())
  }

  function showEdit(s: supplier): void {
    editing.value = true
    form.value = editSupplierForm(s)
  }

  function close(): void {
    if (!saving.value) form.value = null
  }

  async function save(): Promise<void> {
    const current = form.value
    if (saving.value || !current) return
    const problem = supplierFormProblem(current)
    if (problem) return deps.alert(problem)
    saving.value = true
    try {
      const body = supplierBody(current)
      const result = editing.value && current.id !== null ? await store.updateSupplier(current.id, body) : await store.addSupplier(body)
      if (!result.success) {
        deps.alert(result.message || (editing.value ? 'Failed to update supplier' : 'Failed to add supplier'))
        return
      }
      form.value = null
      await deps.changed(editing.value ? 'Supplier updated successfully!' : 'Supplier added successfully!', {})
    } catch (error) {
      console.error(error)
      deps.alert('An error occurred while saving the supplier.')
    } finally {
      saving.value = false
    }
  }

  const deleting = ref(false)
  async function remove(s: supplier): Promise<void> {
    if (deleting.value || !deps.confirm('Are you sure you want to remove this supplier?')) return
    deleting.value = true
    try {
      const result = await store.deleteSupplier(s.id)
      if (!result.success) {
        deps.alert(result.message || 'Failed to delete supplier')
        return
      }
      await deps.deleted(s.id)
    } finally {
      deleting.value = false
    }
  }

  return { form, saving, editing, deleting, showCreate, showEdit, close, save, remove }
}
