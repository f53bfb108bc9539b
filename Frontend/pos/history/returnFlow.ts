import { computed, onScopeDispose, ref, shallowRef } from 'vue'
import { rupees } from '@/common/amountText'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { useOnceOnly } from '@/common/onceOnly'
import { claimRecord } from '@/common/recordMatch'
import { getFinancialAccounts } from '@/retail/financialAccountService'
import type { financial_account } from '@/retail/registerRecords'
import type { sale } from '@/retail/types'
import { logFailure } from '@/session/failureLog'
import { defaultRefundAccount, refundOnRecord, returnAmounts, returnBody, returnIdOf, returnLinesOf, returnOnRecord, type return_line } from './saleReturn'
import { getSaleReturns, postSaleReturn, settleRefund } from './saleReturnService'
import { askConfirm, showAlert } from '@/common/nativeDialogs'

/**
 * One sale return at a time, from the history page: the lines, the refund
 * account, and the two requests. Once the server has accepted a return the
 * flow keeps its id: a payout that fails is retried alone (by itself when the
 * server could not be reached, on request otherwise), so the goods are never
 * booked back twice. Each request carries its own key; when one gets no
 * reply, the sale's returns are read to see whether the return, or its
 * payout, was recorded before anything is sent again.
 */

export const NO_QUANTITY = 'Please specify return quantity for at least one item.'
export const RETURN_DONE = 'Return processed successfully!'
export const RETURN_FAILED = 'Failed to process return.'
export const REFUND_FAILED = 'The refund could not be recorded.'
export const NO_RETURN_ID = 'The server did not name the return, so its payout cannot be recorded here.'

export function noAccountMessage(net: number, accountsListed: boolean): string {
  return accountsListed
    ? `Choose the cash drawer or bank account that pays the refund of Rs. ${rupees(net)}.`
    : `No cash drawer or bank account could be loaded to pay the refund of Rs. ${rupees(net)}. Reload the accounts and try again.`
}

/** A return the server accepted whose payout is not recorded yet. */
export interface unsettled_refund {
  /** null when the reply named no return: the payout cannot be recorded from here */
  returnId: string | number | null
  amount: number
}

export interface sale_return_options {
  /** reloads the sale list (after a return is accepted) */
  refreshSales: () => Promise<unknown>
  alert?: (message: string) => void
  confirm?: (message: string) => boolean
  /** waits before the automatic retries of a payout the server could not be reached for */
  retryDelays?: readonly number[]
}

/** message, else error, else the fallback */
function failureText(error: unknown, fallback: string): string {
  return serverMessage(error, MessageFrom.message, '') || serverMessage(error, MessageFrom.errorOrMessage, fallback)
}

/** No reply at all, or a server fault: worth trying again without the user. */
function transient(error: unknown): boolean {
  const status = (error as { response?: { status?: number } } | null)?.response?.status
  return status === undefined || status >= 500
}

export function useSaleReturn(options: sale_return_options) {
  const alert = options.alert ?? ((message: string) => showAlert(message))
  const confirm = options.confirm ?? ((message: string) => askConfirm(message))
  const retryDelays = options.retryDelays ?? [2000, 5000]

  const target = shallowRef<sale | null>(null)
  const lines = ref<return_line[]>([])
  const reason = ref('')
  const accounts = ref<financial_account[]>([])
  const accountsLoading = ref(false)
  const accountId = ref<string | number | null>(null)
  const processing = ref(false)
  const unsettled = ref<unsettled_refund | null>(null)
  const refundError = ref('')
  const returnOnce = useOnceOnly()
  const refundOnce = useOnceOnly()
  /** what is known of a return or payout whose reply was lost */
  const notice = computed(() => returnOnce.notice.value ?? refundOnce.notice.value)
  /** the payout's reply was lost and it is not known yet whether it was recorded */
  const refundInDoubt = computed(() => refundOnce.state.value === 'check-failed' || refundOnce.state.value === 'checking')

  const amounts = computed(() => returnAmounts(lines.value, target.value ?? {}))
  const chosenAccount = computed(() => accounts.value.find((a) => String(a.id) === String(accountId.value)) ?? null)

  let retryTimer: ReturnType<typeof setTimeout> | undefined
  /** waits of the automatic retries still to come for the current return */
  let retriesLeft: number[] = []
  const cancelRetry = () => {
    if (retryTimer !== undefined) clearTimeout(retryTimer)
    retryTimer = undefined
  }
  onScopeDispose(() => {
    cancelRetry()
    retriesLeft = []
  })

  async function loadAccounts(): Promise<void> {
    accountsLoading.value = true
    try {
      accounts.value = await getFinancialAccounts()
      if (accounts.value.length && accountId.value === null) accountId.value = defaultRefundAccount(accounts.value)?.id ?? null
    } catch (error) {
      logFailure('Failed to load financial accounts for refund:', error)
    } finally {
      accountsLoading.value = false
    }
  }

  function forget(): void {
    cancelRetry()
    retriesLeft = []
    target.value = null
    lines.value = []
    unsettled.value = null
    refundError.value = ''
    returnOnce.reset()
    refundOnce.reset()
  }

  async function open(sale: sale): Promise<void> {
    forget()
    reason.value = ''
    if (!accounts.value.length) await loadAccounts()
    lines.value = returnLinesOf(sale)
    target.value = sale
  }

  /** Closes the dialog; a return whose payout is still open asks first. False when the dialog stays. */
  function close(): boolean {
    if (processing.value) return false
    const open = unsettled.value
    const state = refundInDoubt.value ? 'not confirmed' : 'not recorded'
    if (open && open.returnId !== null && !confirm(`The refund of Rs. ${rupees(open.amount)} for this return is ${state} yet. Close anyway?`)) {
      return false
    }
    forget()
    return true
  }

  async function finish(): Promise<void> {
    await options.refreshSales()
    forget()
    alert(RETURN_DONE)
  }

  function scheduleRetry(): void {
    if (retryTimer !== undefined || !retriesLeft.length) return
    retryTimer = setTimeout(() => {
      retryTimer = undefined
      void retryRefund()
    }, retriesLeft.shift())
  }

  /** Records the payout of the accepted return; true when it is recorded (or found recorded). */
  async function payOut(): Promise<boolean> {
    const open = unsettled.value
    const sale = target.value
    if (!open || open.returnId === null || !sale) return false
    cancelRetry()
    if (accountId.value === null || !chosenAccount.value) {
      alert(noAccountMessage(open.amount, accounts.value.length > 0))
      return false
    }
    const returnId = open.returnId
    const refund = { financial_account_id: accountId.value, amount: open.amount }
    const result = await refundOnce.run({
      fingerprint: { returnId, refund },
      send: (attempt) => settleRefund(returnId, refund, attempt.key),
      reread: async (attempt) => (refundOnRecord(await getSaleReturns(sale.id as string | number), returnId, refund, attempt) ? { found: null } : { absent: true }),
    })
    if (result.kind === 'recorded') {
      unsettled.value = null
      refundError.value = ''
      return true
    }
    if (result.kind === 'failed') {
      logFailure('Failed to process return:', result.error)
      refundError.value = failureText(result.error, REFUND_FAILED)
      if (transient(result.error)) scheduleRetry()
    } else if (result.kind === 'unsettled') {
      refundError.value = ''
      scheduleRetry()
    }
    return false
  }

  /** Sends only the payout of a return the server already accepted. */
  async function retryRefund(): Promise<void> {
    if (processing.value || !unsettled.value) return
    processing.value = true
    try {
      if (await payOut()) await finish()
    } finally {
      processing.value = false
    }
  }

  async function submit(): Promise<void> {
    const sale = target.value
    if (!sale || processing.value) return
    if (unsettled.value) {
      await retryRefund()
      return
    }
    const body = returnBody(lines.value, reason.value)
    if (!body) {
      alert(NO_QUANTITY)
      return
    }
    const net = amounts.value.netRefund
    if (net > 0 && (accountId.value === null || !chosenAccount.value)) {
      alert(noAccountMessage(net, accounts.value.length > 0))
      return
    }
    processing.value = true
    try {
      const saleId = sale.id as string | number
      const posted = await returnOnce.run<unknown>({
        fingerprint: { saleId, body },
        send: async (attempt) => {
          const reply = await postSaleReturn(saleId, body, attempt.key)
          claimRecord('sale-return', returnIdOf(reply))
          return reply
        },
        reread: async (attempt) => {
          const found = returnOnRecord(await getSaleReturns(saleId), body, attempt)
          return found ? { found } : { absent: true }
        },
      })
      if (posted.kind === 'failed') {
        logFailure('Failed to process return:', posted.error)
        alert(failureText(posted.error, RETURN_FAILED))
        return
      }
      // No reply and not found (or not readable): the dialog says so and keeps the lines as they are.
      if (posted.kind !== 'recorded') return
      const reply = posted.value
      if (net > 0) {
        const returnId = returnIdOf(reply)
        unsettled.value = { returnId, amount: net }
        retriesLeft = [...retryDelays]
        if (returnId === null) refundError.value = NO_RETURN_ID
        if (returnId === null || !(await payOut())) {
          // The goods are back whatever became of the payout: the list must say so.
          await options.refreshSales()
          return
        }
      }
      await finish()
    } finally {
      processing.value = false
    }
  }

  return {
    target,
    lines,
    reason,
    accounts,
    accountsLoading,
    accountId,
    chosenAccount,
    processing,
    unsettled,
    refundError,
    notice,
    refundInDoubt,
    amounts,
    loadAccounts,
    open,
    close,
    submit,
    retryRefund,
  }
}

export type SaleReturn = ReturnType<typeof useSaleReturn>
