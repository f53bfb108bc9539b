import { ref } from 'vue'
import { askConfirm, askPrompt } from '@/common/nativeDialogs'
import { useOnceOnly } from '@/common/onceOnly'
import { claimRecord } from '@/common/recordMatch'
import { useBranchContextStore } from '@/session/branchContext'
import { logFailure } from '@/session/failureLog'
import { replyRecordId } from '@/session/replyEnvelope'
import type { challan, record_id, stock_transfer, transfer_product } from './transferRecords'
import { listTransferProducts, transferService } from './transferService'
import {
  actionDone,
  actionWords,
  createBody,
  draftOnRecord,
  failureText,
  formProblem,
  newLine,
  newTransferForm,
  type transfer_action,
  type transfer_form,
} from './transferRules'

/**
 * The state and actions of the transfer page: the list with its status
 * filter, the one message of the page, the create form, the three actions
 * and the two dialogs. The server owns every transfer's status; after each
 * action the list is read again, whatever the outcome. Each write keeps its
 * key for its retries; when one gets no reply, the transfers are read to see
 * whether it was done before it may be sent again.
 */

export interface page_message {
  text: string
  kind: 'success' | 'error'
}

export interface transfer_page_deps {
  service: typeof transferService
  loadProducts: () => Promise<transfer_product[]>
  confirm: (question: string) => boolean
  prompt: (question: string, initial: string) => string | null
}

const browserDeps: transfer_page_deps = {
  service: transferService,
  loadProducts: listTransferProducts,
  confirm: (question) => askConfirm(question),
  prompt: (question, initial) => askPrompt(question, initial),
}

const ACTIONS: Record<transfer_action, { question: string; done: string; failed: string }> = {
  dispatch: {
    question: 'Are you sure you want to dispatch this stock? Source stock will be decremented immediately.',
    done: 'Transfer dispatched! Stock is now in-transit.',
    failed: 'Dispatch failed: ',
  },
  receive: {
    question: 'Confirm physical arrival and verification of stock at destination branch?',
    done: 'Transfer received successfully! Stock incremented at destination.',
    failed: 'Receive failed: ',
  },
  cancel: { question: 'Please enter cancellation reason:', done: 'Transfer cancelled.', failed: 'Cancel failed: ' },
}

export const CANCEL_REASON_DEFAULT = 'Cancelled by supervisor'

export function useTransferPage(deps: transfer_page_deps = browserDeps) {
  const navigation = useBranchContextStore()
  const { service } = deps

  const transfers = ref<stock_transfer[]>([])
  const loading = ref(false)
  const statusFilter = ref('')
  const message = ref<page_message | null>(null)

  const form = ref<transfer_form | null>(null)
  const formError = ref('')
  const saving = ref(false)
  const products = ref<transfer_product[]>([])
  const productsFailed = ref(false)

  /** the transfer whose action request runs; every action waits for it */
  const working = ref<{ id: record_id; action: transfer_action } | null>(null)
  const challanFor = ref<record_id | null>(null)
  const details = ref<stock_transfer | null>(null)
  const challanShown = ref<challan | null>(null)
  const createOnce = useOnceOnly()
  /** the last dispatch, receipt or cancellation: what is known of it when its reply was lost */
  const actionOnce = useOnceOnly()

  function say(kind: page_message['kind'], text: string): void {
    message.value = { kind, text }
  }

  // Each read of the list has a ticket: only the newest one's reply (or failure) counts.
  let listTicket = 0

  /** Reads the list again; `quiet` keeps the message of the action that just failed. */
  async function load(quiet = false): Promise<void> {
    const ticket = ++listTicket
    loading.value = true
    const status = statusFilter.value
    try {
      const rows = await service.list(status ? { status } : {})
      if (ticket === listTicket) transfers.value = rows
    } catch (error) {
      if (ticket === listTicket && !quiet) say('error', failureText('Failed to load transfers: ', error))
    } finally {
      if (ticket === listTicket) loading.value = false
    }
  }

  async function loadProducts(): Promise<void> {
    productsFailed.value = false
    try {
      products.value = await deps.loadProducts()
    } catch (error) {
      logFailure('Could not load products:', error)
      products.value = []
      productsFailed.value = true
    }
  }

  function openCreate(): void {
    createOnce.reset()
    form.value = newTransferForm(navigation.activeBranches)
    formError.value = ''
    void loadProducts()
  }

  function closeCreate(): void {
    if (saving.value) return
    createOnce.reset()
    form.value = null
  }

  function addLine(): void {
    form.value?.items.push(newLine())
  }

  function removeLine(index: number): void {
    if (form.value && form.value.items.length > 1) form.value.items.splice(index, 1)
  }

  async function submitCreate(): Promise<void> {
    const current = form.value
    if (!current || saving.value) return
    const problem = formProblem(current)
    formError.value = problem ?? ''
    if (problem) return
    const body = createBody(current)
    saving.value = true
    try {
      const result = await createOnce.run({
        fingerprint: body,
        async send(attempt) {
          claimRecord('transfer', replyRecordId(await service.create(body, attempt.key)))
        },
        async reread(attempt) {
          return draftOnRecord(await service.list(), body, attempt) ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'failed') {
        const text = failureText('Could not create transfer: ', result.error)
        say('error', text)
        formError.value = text
      }
      if (result.kind !== 'recorded') return
      form.value = null
      say('success', 'Draft stock transfer created successfully.')
      void load()
    } finally {
      saving.value = false
    }
  }

  async function runAction(transfer: stock_transfer, action: transfer_action): Promise<void> {
    if (working.value) return
    const step = ACTIONS[action]
    let reason = ''
    if (action === 'cancel') {
      const answer = deps.prompt(step.question, CANCEL_REASON_DEFAULT)
      // A dismissed prompt sends nothing; an emptied one sends an empty reason.
      if (answer === null) return
      reason = answer
    } else if (!deps.confirm(step.question)) {
      return
    }
    working.value = { id: transfer.id, action }
    try {
      const result = await actionOnce.run({
        fingerprint: { id: transfer.id, action, reason },
        words: actionWords(transfer, action),
        send(attempt) {
          if (action === 'dispatch') return service.dispatch(transfer.id, attempt.key)
          if (action === 'receive') return service.receive(transfer.id, attempt.key)
          return service.cancel(transfer.id, reason, attempt.key)
        },
        async reread() {
          const held = (await service.list()).find((t) => String(t.id) === String(transfer.id))
          return actionDone(held, action) ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'recorded') {
        say('success', step.done)
        await load()
        return
      }
      if (result.kind === 'failed') say('error', failureText(step.failed, result.error))
      // No reply: the notice above the list says what the server was found to hold.
      else if (result.kind === 'unsettled') message.value = null
      // The server's list, not a guess: another till may have moved the transfer on.
      await load(true)
    } finally {
      working.value = null
    }
  }

  async function openChallan(transfer: stock_transfer): Promise<void> {
    if (challanFor.value !== null) return
    challanFor.value = transfer.id
    try {
      challanShown.value = await service.getChallan(transfer.id)
    } catch (error) {
      say('error', failureText('Failed to load delivery challan: ', error))
    } finally {
      challanFor.value = null
    }
  }

  return {
    transfers,
    loading,
    statusFilter,
    message,
    form,
    formError,
    saving,
    products,
    productsFailed,
    working,
    createNotice: createOnce.notice,
    actionNotice: actionOnce.notice,
    challanFor,
    details,
    challanShown,
    load,
    openCreate,
    closeCreate,
    addLine,
    removeLine,
    submitCreate,
    runAction,
    openChallan,
    showDetails: (transfer: stock_transfer) => (details.value = transfer),
    closeDetails: () => (details.value = null),
    closeChallan: () => (challanShown.value = null),
    dismissMessage: () => (message.value = null),
  }
}
