import { computed, onScopeDispose, ref, shallowRef, type ShallowRef } from 'vue'
import type { Decimal } from '@/common/decimal'
import { rupees } from '@/common/amountText'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { useOnceOnly, type once_attempt, type once_notice, type once_operation, type OnceOnly } from '@/common/onceOnly'
import { outcomeUnknown } from '@/common/requestOutcome'
import { getFinancialAccounts } from '@/retail/financialAccountService'
import type { financial_account } from '@/retail/registerRecords'
import type { sale } from '@/retail/types'
import { logFailure } from '@/session/failureLog'
import {
  accountBalance,
  defaultRefundAccount,
  returnAmounts,
  returnBody,
  returnIdOf,
  refundTrace,
  returnLinesOf,
  returnTrace,
  returnedAfter,
  returnedReadBack,
  withReturned,
  type account_balance,
  type return_line,
} from './saleReturn'
import {
  NO_QUANTITY,
  NO_RETURN_ID,
  REFUND_FAILED,
  RETURN_DONE,
  RETURN_FAILED,
  ReadGap,
  SALE_UNLISTED,
  balanceUnread,
  noAccountMessage,
  payoutUnrecordable,
  readFailure,
  refundBlind,
  refundChecking,
  refundCheckFailed,
  refundUndecided,
  returnChecking,
  returnCheckFailed,
  returnUndecided,
  type read_failure,
  type refund_found,
} from './returnNotices'
import { postSaleReturn, readSales, settleRefund } from './saleReturnService'
import { askConfirm, showAlert } from '@/common/nativeDialogs'

/**
 * One sale return at a time, from the history page: the lines, the refund
 * account, and the two requests. Once the server has accepted a return the
 * flow keeps its id: a payout that fails is retried alone (by itself after a
 * server error, on request otherwise), so the goods are never
 * booked back twice. Each request carries its own key. When the return gets
 * no reply, the sales list is read again: the sale's lines show whether it
 * was recorded before anything is sent again, and the dialog shows them as
 * read. A return found that way has no id (the lost reply held it), so its
 * payout cannot be recorded at all, and the user is told what that means for
 * the drawer. A payout is read back by the balance of the account it is paid
 * from (`balance`, else `current_balance`): read just before it is sent, and
 * again when its reply is lost or a retry fails. Lower by exactly the payout,
 * it is recorded; unchanged, it is not, and may be sent again under the same
 * key; moved otherwise, another payment came between and it cannot be told.
 * A payout is not sent while the accounts cannot be read; an account listed
 * without a figure does not hold it, but then a lost reply cannot be judged
 * and the user is told so. Once a send got no reply the payout stays with its
 * account and key: a gateway that gave up may still see it booked later.
 */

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

/** The server's words when a send was refused; undefined when it brought no reply at all (or none was sent). */
function refusalOf(error: unknown, fallback: string): string | undefined {
  return error === undefined || outcomeUnknown(error) ? undefined : failureText(error, fallback)
}

/** What the last send and the last read of an operation failed with. */
interface last_failures {
  send?: unknown
  read?: unknown
}

/** The operation, noting in `seen` what its sends and reads fail with, for the words of its notice. */
function noting<R>(operation: once_operation<R>, seen: ShallowRef<last_failures>): once_operation<R> {
  const noted =
    <T>(call: (attempt: once_attempt) => Promise<T>, field: keyof last_failures) =>
    async (attempt: once_attempt): Promise<T> => {
      try {
        return await call(attempt)
      } catch (error) {
        seen.value = { ...seen.value, [field]: error }
        throw error
      }
    }
  return { ...operation, send: noted(operation.send, 'send'), reread: noted(operation.reread, 'read') }
}

/**
 * An operation's notice in this dialog's words: a check that follows a
 * refused retry says the server refused it, not that no reply came, and a
 * failed read says why it failed.
 */
function worded(
  once: OnceOnly,
  seen: last_failures,
  refusedFallback: string,
  checking: (refusal: string) => string,
  checkFailed: (refusal: string | undefined, failure: read_failure) => string,
): once_notice | null {
  const notice = once.notice.value
  const refusal = refusalOf(seen.send, refusedFallback)
  if (notice && once.state.value === 'checking' && refusal !== undefined) return { ...notice, text: checking(refusal) }
  if (notice && once.state.value === 'check-failed') return { ...notice, text: checkFailed(refusal, readFailure(seen.read)) }
  return notice
}

/** The account a payout was sent from. */
interface payout_account {
  id: string | number
  name: string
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
  /** a payout whose reply was lost, found recorded by its account's balance */
  const refundFound = ref<refund_found | null>(null)
  /** the last read of the accounts failed: the picker shows the balances read before it */
  const accountsStale = ref(false)
  /** the account the payout was last sent from */
  const payingFrom = ref<payout_account | null>(null)
  /** a send of the payout brought no clear answer: every retry goes from the same account, under the same key */
  const payoutHeld = ref(false)
  const returnOnce = useOnceOnly()
  const refundOnce = useOnceOnly()
  const returnSeen = shallowRef<last_failures>({})
  const refundSeen = shallowRef<last_failures>({})
  /** what is known of a return or payout whose reply was lost */
  const notice = computed(
    () =>
      worded(returnOnce, returnSeen.value, RETURN_FAILED, returnChecking, returnCheckFailed) ??
      worded(
        refundOnce,
        refundSeen.value,
        REFUND_FAILED,
        (refusal) => refundChecking(unsettled.value?.amount ?? 0, payingFrom.value?.name ?? '', refusal),
        (refusal, failure) => refundCheckFailed(unsettled.value?.amount ?? 0, payingFrom.value?.name ?? '', refusal, failure),
      ),
  )
  /** a send of the payout got no reply, and it is not (yet) known whether it was recorded */
  const refundInDoubt = computed(() => ['checking', 'check-failed', 'undecided', 'unknown'].includes(refundOnce.state.value))
  /** the account moved by other than the payout: nothing the screen can read will tell, so nothing is offered to send */
  const refundUndecidable = computed(() => refundOnce.state.value === 'undecided')
  /**
   * The account a payout is sent from stays as it is once the payout is found,
   * or once a send of it brought no clear answer, even when a read then showed
   * it unrecorded (a gateway that gave up may see it booked later): another
   * account would make a new payout under a new key, and pay twice.
   */
  const accountLocked = computed(() => refundFound.value !== null || refundInDoubt.value || payoutHeld.value)
  /** by sale id, each item's returned quantity as of the returns this screen saw recorded */
  const returnedSeen = new Map<string, Map<string, number>>()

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
      accountsStale.value = false
      if (accounts.value.length && accountId.value === null) accountId.value = defaultRefundAccount(accounts.value)?.id ?? null
    } catch (error) {
      accountsStale.value = accounts.value.length > 0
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
    refundFound.value = null
    payingFrom.value = null
    payoutHeld.value = false
    returnSeen.value = {}
    refundSeen.value = {}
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

  /**
   * The accounts as the server lists them now, shown in the picker, and the
   * balance of one of them. Throws when they cannot be read or the account
   * is not listed.
   */
  async function readBalance(account: payout_account): Promise<account_balance> {
    let listed: financial_account[]
    try {
      listed = await getFinancialAccounts()
    } catch (error) {
      accountsStale.value = accounts.value.length > 0
      throw error
    }
    accounts.value = listed
    accountsStale.value = false
    const held = listed.find((a) => String(a.id) === String(account.id))
    if (!held) throw new ReadGap(`the server no longer lists ${account.name}`)
    return accountBalance(held)
  }

  /**
   * Records the payout of the accepted return: 'paid' when the server says
   * so, 'found' when its lost reply is found by the account's balance, 'open'
   * while it is not recorded or not known.
   */
  async function payOut(): Promise<'paid' | 'found' | 'open'> {
    const open = unsettled.value
    if (!open || open.returnId === null || !target.value) return 'open'
    cancelRetry()
    const locked = payoutHeld.value ? payingFrom.value : null
    if (locked) accountId.value = locked.id
    const chosen = chosenAccount.value
    const account: payout_account | null = locked ?? (chosen ? { id: chosen.id, name: chosen.name } : null)
    if (!account) {
      alert(noAccountMessage(open.amount, accounts.value.length > 0))
      return 'open'
    }
    payingFrom.value = account
    const returnId = open.returnId
    const refund = { financial_account_id: account.id, amount: open.amount }
    let before: account_balance
    try {
      before = await readBalance(account)
    } catch (error) {
      logFailure('Failed to load financial accounts for refund:', error)
      refundError.value = balanceUnread(open.amount, account.name, readFailure(error))
      return 'open'
    }
    // The read above, until a send follows it: a send still in doubt is judged by it before this one goes.
    let unjudged: account_balance | null = before
    let found: refund_found | null = null
    const result = await refundOnce.run<unknown>(
      noting(
        {
          fingerprint: { returnId, refund },
          keepsDoubt: true,
          send: async (attempt) => {
            // A send goes only when nothing is on record under its key, or the balance read just now shows the last send unrecorded: either way it is the figure to judge by.
            attempt.memo.before = before
            unjudged = null
            try {
              return await settleRefund(returnId, refund, attempt.key)
            } catch (error) {
              if (outcomeUnknown(error)) payoutHeld.value = true
              throw error
            }
          },
          reread: async (attempt) => {
            const sentAt = attempt.memo.before as account_balance
            let now = unjudged
            unjudged = null
            if (!now) {
              try {
                now = await readBalance(account)
              } catch (error) {
                // Without a figure from the send, no read can tell: a failed one changes nothing.
                if (sentAt.kind === 'exact') throw error
                logFailure('Failed to load financial accounts for refund:', error)
              }
            }
            const refusal = refusalOf(refundSeen.value.send, REFUND_FAILED)
            const trace = refundTrace(sentAt, now, open.amount)
            if (trace === 'unread') throw new ReadGap(`the server listed ${account.name} without a balance`)
            if (trace === 'blind') return { unknown: refundBlind({ amount: open.amount, account: account.name, before: sentAt, now, refusal }) }
            if (trace === 'absent') return { absent: true }
            const figures = {
              amount: open.amount,
              account: account.name,
              before: (sentAt as { value: Decimal }).value,
              now: (now as { value: Decimal }).value,
              ...(refusal === undefined ? {} : { refusal }),
            }
            return trace === 'recorded' ? { found: (found = figures) } : { undecided: refundUndecided(figures) }
          },
        },
        refundSeen,
      ),
    )
    if (result.kind === 'recorded') {
      unsettled.value = null
      refundError.value = ''
      if (!result.reread) return 'paid'
      refundFound.value = found
      return 'found'
    }
    if (result.kind === 'failed') {
      logFailure('Failed to process return:', result.error)
      refundError.value = failureText(result.error, REFUND_FAILED)
      if (transient(result.error)) scheduleRetry()
    } else if (result.kind === 'unsettled') {
      // Not sent again by itself: the notice says what the balance showed, and the user decides.
      refundError.value = ''
    }
    return 'open'
  }

  /** Sends only the payout of a return the server already accepted. */
  async function retryRefund(): Promise<void> {
    if (processing.value || !unsettled.value) return
    processing.value = true
    try {
      const paid = await payOut()
      if (paid === 'paid') await finish()
      else if (paid === 'found') await options.refreshSales()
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
      const opened = lines.value
      const before = returnedSeen.get(String(saleId)) ?? new Map<string, number>()
      /** the sale as read back, when that found the return */
      let readBack: sale | null = null
      const posted = await returnOnce.run<unknown>(
        noting(
          {
            fingerprint: { saleId, body },
            send: (attempt) => postSaleReturn(saleId, body, attempt.key),
            reread: async () => {
              const held = (await readSales()).find((s) => String(s.id) === String(saleId))
              if (!held) return { undecided: SALE_UNLISTED }
              const trace = returnTrace(opened, before, held, body)
              if (trace.kind === 'recorded') {
                readBack = held
                return { found: null }
              }
              return trace.kind === 'absent' ? { absent: true } : { undecided: returnUndecided(trace.lines) }
            },
          },
          returnSeen,
        ),
      )
      if (posted.kind === 'failed') {
        logFailure('Failed to process return:', posted.error)
        alert(failureText(posted.error, RETURN_FAILED))
        return
      }
      if (posted.kind !== 'recorded') {
        // No reply and not found (or not readable): the dialog says so and keeps the lines as they are.
        // When the sale moved otherwise, the list behind it shows what the server holds now.
        if (returnOnce.state.value === 'undecided') await options.refreshSales()
        return
      }
      // The list behind the dialog may not be read again: a next return of this sale starts from here.
      const after = returnedAfter(opened, before, body)
      returnedSeen.set(String(saleId), after)
      // While the dialog stays for the payout, its table shows the goods back: as read back, else as sent.
      lines.value = readBack ? returnedReadBack(opened, readBack) : withReturned(opened, after)
      const reply = posted.value
      if (net > 0) {
        const returnId = returnIdOf(reply)
        unsettled.value = { returnId, amount: net }
        retriesLeft = [...retryDelays]
        if (returnId === null) refundError.value = posted.reread ? payoutUnrecordable(net, sale.invoice_number) : NO_RETURN_ID
        if (returnId === null || (await payOut()) !== 'paid') {
          // The goods are back whatever became of the payout (a payout found by the balance stays to be read): the list must say so.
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
    accountsStale,
    chosenAccount,
    processing,
    unsettled,
    refundError,
    refundFound,
    notice,
    refundInDoubt,
    refundUndecidable,
    accountLocked,
    amounts,
    loadAccounts,
    open,
    close,
    submit,
    retryRefund,
  }
}

export type SaleReturn = ReturnType<typeof useSaleReturn>
