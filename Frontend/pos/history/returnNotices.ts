import { groupedRs, rupees } from '@/common/amountText'
import type { Decimal } from '@/common/decimal'
import { gotNoReply } from '@/common/errorMessage'
import type { financial_account } from '@/retail/registerRecords'
import { accountBalance, type account_balance, type moved_line } from './saleReturn'

/**
 * What the return dialog tells the user, in words that say only what is
 * known: the figures exact as the server gave them, a lost reply told from a
 * refusal, and the connection named only when it is what failed.
 */

export const NO_QUANTITY = 'Please specify return quantity for at least one item.'
export const RETURN_DONE = 'Return processed successfully!'
export const RETURN_FAILED = 'Failed to process return.'
export const REFUND_FAILED = 'The refund could not be recorded.'
export const NO_RETURN_ID = 'The server did not name the return, so its payout cannot be recorded here.'
export const SALE_UNLISTED =
  'No reply from the server, and the sale is no longer in its list of sales, so it cannot be told whether the return was recorded. Check the sale before returning anything again.'
export const BALANCE_NOT_READ = 'balance not read'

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

export function noAccountMessage(net: number, accountsListed: boolean): string {
  return accountsListed
    ? `Choose the cash drawer or bank account that pays the refund of Rs. ${rupees(net)}.`
    : `No cash drawer or bank account could be loaded to pay the refund of Rs. ${rupees(net)}. Reload the accounts and try again.`
}

/** The picker's line for an account: its balance exact as listed, or that none was read; marked when the last read failed. */
export function accountOptionText(account: financial_account, stale: boolean): string {
  const balance = accountBalance(account)
  const figure = balance.kind === 'none' ? BALANCE_NOT_READ : `Balance: ${groupedRs(balance.value)}${stale ? ' (last read, not current)' : ''}`
  return `${account.name} (${String(account.type ?? '').toUpperCase()}) — ${figure}`
}

/** Why a read of what the server holds failed. `connection` only when no reply came because the connection failed. */
export interface read_failure {
  why: string
  connection: boolean
}

/** A read that was answered without what the check needs; its message finishes "could not be read (…)". */
export class ReadGap extends Error {}

export function readFailure(error: unknown): read_failure {
  const status = (error as { response?: { status?: unknown } } | null)?.response?.status
  if (typeof status === 'number') return { why: `the server replied with error ${status}`, connection: false }
  if (gotNoReply(error)) {
    const code = (error as { code?: string }).code
    return code === 'ECONNABORTED' || code === 'ETIMEDOUT'
      ? { why: 'the server did not answer in time', connection: false }
      : { why: 'the connection to the server failed', connection: true }
  }
  return { why: error instanceof ReadGap ? error.message : "the server's reply could not be read", connection: false }
}

/** How the last send of an operation ended when it brought no clear answer: no reply, or the server's refusal of a retry. */
export type send_failure = { kind: 'no-reply' } | { kind: 'refused'; message: string }

const AGAIN = ' Try again once the connection is back.'

/** The balance of a refund's account could not be read just before its payout: nothing is sent. */
export function balanceUnread(amount: number, account: string, failure: read_failure): string {
  return (
    `The balance of ${account} could not be read (${failure.why}), so the refund of Rs. ${rupees(amount)} was not sent: ` +
    "the balance is what tells whether a refund whose reply is lost was paid. Retry Refund reads the balance again first." +
    (failure.connection ? AGAIN : '')
  )
}

/** A payout whose reply was lost (or whose retry was refused), and the balances of the account it is paid from. */
export interface refund_found {
  amount: number
  /** the account's name */
  account: string
  /** the balance read just before the payout was sent */
  before: Decimal
  /** the balance read after */
  now: Decimal
  /** the server's message, when what was read after was a retry's refusal */
  refusal?: string
}

/** What happened to the last send of a payout, to open a sentence. */
function payoutLead(amount: number, refusal: string | undefined): string {
  const refund = `the refund of Rs. ${rupees(amount)}`
  return refusal === undefined ? `No reply came to ${refund}` : `The server refused to pay ${refund} again ("${refusal}")`
}

/** The balance fell by exactly the payout. */
export function refundFoundText(found: refund_found): string {
  return (
    `${payoutLead(found.amount, found.refusal)}, but the balance of ${found.account} went from ${groupedRs(found.before)} ` +
    `to ${groupedRs(found.now)}, lower by exactly the refund.`
  )
}

/** The balance moved by other than the payout: another payment of the account came between. */
export function refundUndecided(found: refund_found): string {
  return (
    `${payoutLead(found.amount, found.refusal)}, and the balance of ${found.account} moved by other than the refund: ` +
    `${groupedRs(found.before)} before it was sent, ${groupedRs(found.now)} now. Another payment moved the account meanwhile, ` +
    "so it cannot be told whether the refund was recorded. Check the account's entries before paying the customer."
  )
}

/** A payout whose balances cannot show it, and what was read of them. */
export interface refund_blind {
  amount: number
  account: string
  before: account_balance
  /** null when the read after failed */
  now: account_balance | null
  refusal?: string
}

/**
 * Nothing the screen can read tells whether the payout was recorded: no
 * balance was listed when it was sent, or one too large to show it. The
 * payout may still be sent again, from the same account.
 */
export function refundBlind(blind: refund_blind): string {
  const coarse = [blind.before, blind.now].find((b) => b?.kind === 'coarse')
  const why =
    blind.before.kind === 'none'
      ? `the server listed no balance for ${blind.account} when it was sent`
      : `the balance of ${blind.account}, ${groupedRs((coarse as { value: Decimal }).value)}, is too large a number for a change of Rs. ${rupees(blind.amount)} to show in it`
  return (
    `${payoutLead(blind.amount, blind.refusal)}, and ${why}, so whether the refund was recorded is not known. ` +
    `Check the entries of ${blind.account} before paying the customer or retrying: Retry Refund sends the same refund from the same account.`
  )
}

/** The balance could not be read after a lost reply: not known until a read answers. */
export function refundCheckFailed(amount: number, account: string, refusal: string | undefined, failure: read_failure): string {
  return (
    `${payoutLead(amount, refusal)}, and the balance of ${account} could not be read (${failure.why}), so whether the refund was recorded is not known. ` +
    'Retry Refund reads the balance first and sends nothing if it shows the refund.' +
    (failure.connection ? AGAIN : '')
  )
}

/** A retry of the payout was refused; the balance is read before the refusal is believed. */
export function refundChecking(amount: number, account: string, refusal: string): string {
  return `${payoutLead(amount, refusal)}. Reading the balance of ${account} to see whether the refund was recorded…`
}

/** What the server holds of a return whose reply was lost could not be read. */
export function returnCheckFailed(refusal: string | undefined, failure: read_failure): string {
  const lead = refusal === undefined ? 'No reply came to the return' : `The server refused the return when it was sent again ("${refusal}")`
  return (
    `${lead}, and the sales list could not be read (${failure.why}), so whether the return was recorded is not known. ` +
    'What you entered is kept: Confirm Return reads the sale again before sending anything.' +
    (failure.connection ? AGAIN : '')
  )
}

/** A retry of the return was refused; the sale is read before the refusal is believed. */
export function returnChecking(refusal: string): string {
  return `The server refused the return when it was sent again ("${refusal}"). Reading the sale to see whether it was recorded…`
}
