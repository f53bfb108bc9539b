import { ref, shallowRef } from 'vue'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { UNTYPED_WORDS, useOnceOnly } from '@/common/onceOnly'
import { claimRecord } from '@/common/recordMatch'
import { logFailure } from '@/session/failureLog'
import { replyList, replyRecordId } from '@/session/replyEnvelope'
import type { action_result } from '@/retail/types'
import { PURCHASE_RECORD, SUPPLIER_PAYMENT_RECORD, paymentOnRecord, purchaseOnRecord } from '../onRecord'
import type { hub_purchase_body, purchase, record_id, supplier, supplier_body, supplier_payment, supplier_payment_body } from '../records'
import { invoiceProblem, hubPurchaseBody, openInvoiceForm, type invoice_form } from './invoiceRules'
import { openPaymentForm, paymentBody, paymentProblem, withSupplier, type payment_form } from './paymentRules'
import { editSupplierForm, newSupplierForm, supplierBody, supplierFormProblem, type supplier_form } from './supplierRules'

/**
 * What the supplier hub posts: supplier payments, their reversal, purchase
 * invoices and supplier records. Each dialog posts once at a time: a second
 * click or Enter while a request runs sends nothing, and a refusal keeps the
 * dialog open with everything typed. Payments, reversals and invoices carry
 * their operation's key; when one gets no reply, the supplier's payments or
 * purchases are read to see whether it was recorded before it may be sent
 * again, and the dialog says so.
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
  recordPayment: (supplierId: record_id, body: supplier_payment_body, key?: string) => Promise<unknown>
  reversePayment: (paymentId: record_id, key?: string) => Promise<unknown>
  /** the supplier's payments as the server holds them now */
  listPayments: (supplierId: record_id) => Promise<unknown>
}

export interface invoice_requests {
  createPurchase: (body: hub_purchase_body, key?: string) => Promise<unknown>
  /** the supplier's purchases as the server holds them now */
  listPurchases: (supplierId: record_id) => Promise<unknown>
}

export function usePaymentDialog(deps: hub_deps, requests: Pick<payment_requests, 'recordPayment' | 'listPayments'>) {
  const open = ref(false)
  const posting = ref(false)
  const form = ref<payment_form>(openPaymentForm({}, null, []))
  const once = useOnceOnly()

  function show(given: { supplier?: supplier | null; purchase?: purchase | null } = {}): void {
    form.value = openPaymentForm(given, deps.profile(), deps.suppliers())
    once.reset()
    open.value = true
  }

  function chooseSupplier(id: record_id | null): void {
    form.value = withSupplier(form.value, id)
  }

  function close(): void {
    if (posting.value) return
    once.reset()
    open.value = false
  }

  async function post(): Promise<void> {
    if (posting.value) return
    const problem = paymentProblem(form.value)
    if (problem) return deps.alert(problem)
    const supplierId = form.value.supplier_id as record_id
    const body = paymentBody(form.value)
    posting.value = true
    try {
      const result = await once.run({
        fingerprint: { supplierId, body },
        async send(attempt) {
          // Any success status is a recorded payment, with a body or without (201, 204): posting again would pay twice.
          claimRecord(SUPPLIER_PAYMENT_RECORD, replyRecordId(await requests.recordPayment(supplierId, body, attempt.key)))
        },
        async reread(attempt) {
          const held = replyList<supplier_payment>(await requests.listPayments(supplierId))
          return paymentOnRecord(held, supplierId, body, attempt) ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'failed') {
        logFailure('Payment failed:', result.error)
        deps.alert(serverMessage(result.error, MessageFrom.message, 'Payment submission failed.'))
      }
      if (result.kind !== 'recorded') return
      open.value = false
      await deps.changed('Supplier payment recorded successfully!', { purchases: true, payments: true, accounts: true })
    } finally {
      posting.value = false
    }
  }

  return { open, posting, form, notice: once.notice, show, chooseSupplier, close, post }
}

export function useReversalDialog(deps: hub_deps, requests: Pick<payment_requests, 'reversePayment' | 'listPayments'>) {
  const payment = shallowRef<supplier_payment | null>(null)
  const working = ref(false)
  const once = useOnceOnly()

  function show(p: supplier_payment): void {
    once.reset()
    payment.value = p
  }

  function close(): void {
    if (working.value) return
    once.reset()
    payment.value = null
  }

  async function confirm(): Promise<void> {
    const target = payment.value
    if (working.value || !target) return
    const supplierId = target.supplier_id ?? deps.profile()?.id
    working.value = true
    try {
      const result = await once.run({
        fingerprint: target.id,
        words: UNTYPED_WORDS,
        send: (attempt) => requests.reversePayment(target.id, attempt.key),
        async reread() {
          if (supplierId === undefined || supplierId === null) throw new Error('The payment names no supplier to read.')
          const held = replyList<supplier_payment>(await requests.listPayments(supplierId)).find((p) => String(p.id) === String(target.id))
          return held?.status === 'reversed' ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'failed') {
        logFailure('Reversal failed:', result.error)
        deps.alert(serverMessage(result.error, MessageFrom.message, 'Failed to reverse payment.'))
      }
      if (result.kind !== 'recorded') return
      payment.value = null
      await deps.changed('Payment reversed successfully.', { purchases: true, payments: true, accounts: true })
    } finally {
      working.value = false
    }
  }

  return { payment, working, notice: once.notice, show, close, confirm }
}

export function useInvoiceForm(deps: hub_deps, requests: invoice_requests) {
  const form = ref<invoice_form | null>(null)
  const saving = ref(false)
  const once = useOnceOnly()

  function show(given: supplier | null = null): void {
    once.reset()
    form.value = openInvoiceForm(deps.suppliers(), given)
  }

  function close(): void {
    if (saving.value) return
    once.reset()
    form.value = null
  }

  async function save(): Promise<void> {
    const current = form.value
    if (saving.value || !current) return
    const problem = invoiceProblem(current)
    if (problem) return deps.alert(problem)
    const body = hubPurchaseBody(current)
    saving.value = true
    try {
      const result = await once.run({
        fingerprint: body,
        async send(attempt) {
          claimRecord(PURCHASE_RECORD, replyRecordId(await requests.createPurchase(body, attempt.key)))
        },
        async reread(attempt) {
          const held = replyList<purchase>(await requests.listPurchases(body.supplier_id))
          const wanted = { supplierId: body.supplier_id, reference: body.invoice_number, total: body.total_amount }
          return purchaseOnRecord(held, wanted, attempt) ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'failed') {
        logFailure('Failed to create purchase:', result.error)
        // The fixed sentence first; the server's reason (a number already on record, a product gone) after it.
        const reason = serverMessage(result.error, MessageFrom.message, '')
        deps.alert(reason ? `Failed to save purchase. ${reason}` : 'Failed to save purchase.')
      }
      if (result.kind !== 'recorded') return
      form.value = null
      await deps.changed('Purchase invoice created and stock received successfully!', { purchases: true })
    } finally {
      saving.value = false
    }
  }

  return { form, saving, notice: once.notice, show, close, save }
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
      logFailure('Failed to save the supplier:', error)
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
