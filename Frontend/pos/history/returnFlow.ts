import { computed, onScopeDispose, ref, shallowRef } from 'vue'
import { rupees } from '@/common/amountText'
import { toNumber, type Decimal } from '@/common/decimal'
import { exactAmountOrNull } from '@/common/money'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { useOnceOnly } from '@/common/onceOnly'
import { getFinancialAccounts } from '@/retail/financialAccountService'
import type { financial_account } from '@/retail/registerRecords'
import type { sale } from '@/retail/types'
import { logFailure } from '@/session/failureLog'
import {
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
  type moved_line,
  type return_line,
} from './saleReturn'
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
 * from: read just before it is sent, and again when its reply is lost or a
 * retry is refused. Lower by exactly the payout, it is recorded; unchanged,
 * it is not, and may be sent again under the same key; moved otherwise,
 * another payment came between and it cannot be told. No payout is sent
 * without that first figure: without it a lost reply could never be judged.
 */

export const NO_QUANTITY = 'Please specify return quantity for at least one item.'
export const RETURN_DONE = 'Return processed successfully!'
export const RETURN_FAILED = 'Failed to process return.'
export const REFUND_FAILED = 'The refund could not be recorded.'
export const NO_RETURN_ID = 'The server did not name the return, so its payout cannot be recorded here.'
export const SALE_UNLISTED =
  'No reply from the server, and the sale is no longer in its list of sales, so it cannot be told whether the return was recorded. Check the sale before returning anything again.'

/**
 * The return was found by reading the sale: its reply, and with it the
 * return's id, was lost, and nothing else names the return to pay its refund.
 */
export function payoutUnrecordable(amount: number, invoice: unknown): string {
  const of = typeof invoice === 'string' && invoice ? ` of invoice ${invoice}` : ''
  const refund = `Rs. ${rupees(amount)}`
  return (
    `The reply to the return was lost, and with it the number the server gave the return, so this app cannot record its refund of ${refund}: ` +
    'none has been recorded, and none can be. Do not return these goods again. ' +
    `The refund is in no drawer's or account's figures: paid out in cash, it leaves the day close ${refund} short, ` +
    `and the close's Discrepancy Reason should say it was the refund${of}.`
  )
}

/** The sale's lines moved by other than this return: a return made elsewhere meanwhile. */
export function returnUndecided(lines: readonly moved_line[]): string {
  const shown = lines.map((l) => (Number.isNaN(l.now) ? `${l.product_name}: no longer listed` : `${l.product_name}: ${l.before} returned before, ${l.sent} in this return, ${l.now} returned now`))
  return (
    `No reply from the server, and the sale's returned quantities changed by more than this return (${shown.join('; ')}), ` +
    'so it cannot be told whether this return was recorded. Close the dialog and check the sale in the list before returning anything again.'
  )
}

/** A payout whose reply was lost, and the balances of the account it is paid from. */
export interface refund_found {
  amount: number
  /** the account's name */
  account: string
  /** the balance read just before the payout was sent */
  before: number
  /** the balance read after the reply was lost */
  now: number
}

/** The balance fell by exactly the payout. */
export function refundFoundText(found: refund_found): string {
  return (
    `No reply came to the refund of Rs. ${rupees(found.amount)}, but the balance of ${found.account} went from Rs. ${rupees(found.before)} ` +
    `to Rs. ${rupees(found.now)}, lower by exactly the refund.`
  )
}

/** The balance moved by other than the payout: another payment of the account came between. */
export function refundUndecided(found: refund_found): string {
  return (
    `No reply came to the refund of Rs. ${rupees(found.amount)}, and the balance of ${found.account} moved by other than the refund: ` +
    `Rs. ${rupees(found.before)} before it was sent, Rs. ${rupees(found.now)} now. Another payment moved the account meanwhile, ` +
    "so it cannot be told whether the refund was recorded. Check the account's entries before paying the customer."
  )
}

/** No figure to judge a lost reply by: the payout is not sent. */
export function balanceUnread(amount: number, account: string): string {
  return (
    `The balance of ${account} could not be read, so the refund of Rs. ${rupees(amount)} was not sent: ` +
    'were its reply lost, nothing would tell whether it was paid. Retry Refund reads the balance again first.'
  )
}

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
  /** a payout whose reply was lost, found recorded by its account's balance */
  const refundFound = ref<refund_found | null>(null)
  const returnOnce = useOnceOnly()
  const refundOnce = useOnceOnly()
  /** what is known of a return or payout whose reply was lost */
  const notice = computed(() => returnOnce.notice.value ?? refundOnce.notice.value)
  /** a send of the payout got no reply, and it is not (yet) known whether it was recorded */
  const refundInDoubt = computed(() => ['checking', 'check-failed', 'undecided', 'unknown'].includes(refundOnce.state.value))
  /** the account moved by other than the payout: nothing the screen can read will tell, so nothing is offered to send */
  const refundUndecidable = computed(() => refundOnce.state.value === 'undecided')
  /**
   * The account a payout is sent from stays as it is once the payout is found
   * or in doubt: another account would make a new payout under a new key,
   * and pay twice if the first was recorded.
   */
  const accountLocked = computed(() => refundFound.value !== null || refundInDoubt.value)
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
    refundFound.value = null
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
   * balance of one of them; null when it is not listed or has no balance.
   */
  async function readBalance(id: string | number): Promise<Decimal | null> {
    const listed = await getFinancialAccounts()
    accounts.value = listed
    const account = listed.find((a) => String(a.id) === String(id))
    return account ? exactAmountOrNull(account.balance) : null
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
    const account = chosenAccount.value
    if (accountId.value === null || !account) {
      alert(noAccountMessage(open.amount, accounts.value.length > 0))
      return 'open'
    }
    const returnId = open.returnId
    const refund = { financial_account_id: accountId.value, amount: open.amount }
    let fresh: Decimal | null = null
    try {
      fresh = await readBalance(refund.financial_account_id)
    } catch (error) {
      logFailure('Failed to load financial accounts for refund:', error)
    }
    if (!fresh) {
      refundError.value = balanceUnread(open.amount, account.name)
      return 'open'
    }
    const before = fresh
    // The read above, until a send follows it: a send still in doubt is judged by it before this one goes.
    let unjudged: Decimal | null = before
    let found: refund_found | null = null
    const result = await refundOnce.run<unknown>({
      fingerprint: { returnId, refund },
      send: (attempt) => {
        // A send goes only when nothing is on record under its key, or the balance read just now shows the last send unrecorded: either way it is the figure to judge by.
        attempt.memo.before = before
        unjudged = null
        return settleRefund(returnId, refund, attempt.key)
      },
      reread: async (attempt) => {
        const now = unjudged ?? (await readBalance(refund.financial_account_id))
        unjudged = null
        if (!now) throw new Error(`The balance of ${account.name} could not be read.`)
        const sentAt = attempt.memo.before as Decimal
        const figures = { amount: open.amount, account: account.name, before: toNumber(sentAt), now: toNumber(now) }
        const trace = refundTrace(sentAt, now, open.amount)
        if (trace === 'recorded') return { found: (found = figures) }
        return trace === 'absent' ? { absent: true } : { undecided: refundUndecided(figures) }
      },
    })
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
      const posted = await returnOnce.run<unknown>({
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
      })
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
