import { groupedAmount, localClock, localDay, rupees } from '@/common/amountText'
import { decimal } from '@/common/decimal'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import type { once_words } from '@/common/onceOnly'
import { countOf } from '@/common/plural'
import { matchRecorded, type match_window } from '@/common/recordMatch'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import type { branch } from '@/session/branchContext'
import type {
  embedded_branch,
  record_id,
  stock_transfer,
  stock_transfer_item,
  transfer_create_body,
  transfer_product,
} from './transferRecords'

/**
 * What the transfer page shows of a transfer and what it sends: status
 * labels and the actions each status offers, branch and line texts, the
 * create form, its checks and its body, and the failure messages.
 */

export type transfer_action = 'dispatch' | 'receive' | 'cancel'
export type badge_tone = 'grey' | 'amber' | 'green' | 'red' | 'light'

export interface status_view {
  label: string
  tone: badge_tone
  actions: transfer_action[]
}

const STATUSES: Record<string, status_view> = {
  draft: { label: 'Draft', tone: 'grey', actions: ['dispatch', 'cancel'] },
  dispatched: { label: 'In-Transit', tone: 'amber', actions: ['receive', 'cancel'] },
  received: { label: 'Received', tone: 'green', actions: [] },
  cancelled: { label: 'Cancelled', tone: 'red', actions: [] },
}

export function statusView(status: unknown): status_view {
  if (status === null || status === undefined || status === '') return { label: '', tone: 'light', actions: [] }
  const text = String(status)
  return STATUSES[text] ?? { label: text.charAt(0).toUpperCase() + text.slice(1), tone: 'light', actions: [] }
}

export const ACTION_BUTTONS: Record<transfer_action, { label: string; title: string }> = {
  dispatch: { label: 'Dispatch', title: 'Dispatch Stock (In-Transit)' },
  receive: { label: 'Receive', title: 'Confirm & Receive Stock' },
  cancel: { label: 'Cancel Transfer', title: 'Cancel Transfer' },
}

export const STATUS_FILTERS: readonly { value: string; label: string }[] = [
  { value: '', label: 'All Statuses' },
  { value: 'draft', label: 'Draft' },
  { value: 'dispatched', label: 'Dispatched (In-Transit)' },
  { value: 'received', label: 'Received' },
  { value: 'cancelled', label: 'Cancelled' },
]

/** The embedded branch's name, else "Branch #" and the id. */
export function branchText(embedded: embedded_branch | null | undefined, id: record_id | null | undefined): string {
  return embedded?.name || `Branch #${id ?? ''}`
}

export function itemsText(transfer: stock_transfer): string {
  return countOf(Array.isArray(transfer.items) ? transfer.items.length : 0, 'product')
}

function given(value: unknown): boolean {
  return value !== null && value !== undefined && value !== ''
}

/** A quantity as the exact decimal it is (2.500 shows 2.5); text that is no number as it came. */
export function quantityText(value: unknown): string {
  if (!given(value)) return '-'
  try {
    return groupedAmount(decimal(typeof value === 'number' ? value : String(value)))
  } catch {
    return String(value)
  }
}

export function productText(line: stock_transfer_item): string {
  return line.product?.name || `Product #${line.product_id}`
}

/** Sent, else the quantity asked for in the draft. */
export function sentQuantity(line: { quantity_sent?: unknown; quantity_requested?: unknown }): string {
  return quantityText(given(line.quantity_sent) ? line.quantity_sent : line.quantity_requested)
}

export function receivedQuantity(line: { quantity_received?: unknown }): string {
  return quantityText(line.quantity_received)
}

export function unitCostText(line: stock_transfer_item): string {
  return given(line.unit_cost) ? `Rs ${rupees(line.unit_cost)}` : '-'
}

/** The local date, a space and the local time (hh:mm); "-" when missing or unreadable. */
export function dateTimeText(value: unknown): string {
  if (!given(value)) return '-'
  const moment = new Date(String(value))
  if (Number.isNaN(moment.getTime())) return '-'
  return `${localDay(moment)} ${localClock(moment)}`
}

/** How the form offers a product: its name and its cost. */
export function productChoice(p: transfer_product): string {
  return `${p.name ? shortDataText(p.name, OPTION_NAME_CHARACTERS) : `Product #${p.id}`} (Cost: ${given(p.cost_price) ? shortDataText(p.cost_price, OPTION_NAME_CHARACTERS) : '0.00'})`
}

export function branchChoice(b: branch): string {
  const name = shortDataText(b.name, OPTION_NAME_CHARACTERS)
  return b.code ? `${name} (${shortDataText(b.code, OPTION_NAME_CHARACTERS)})` : name
}

export interface form_line {
  product_id: record_id | ''
  quantity: string
}

export interface transfer_form {
  from_branch_id: record_id | ''
  to_branch_id: record_id | ''
  notes: string
  items: form_line[]
}

export const newLine = (): form_line => ({ product_id: '', quantity: '1' })

/** A fresh form: the first active branch as the source, no destination, one empty line. */
export function newTransferForm(activeBranches: readonly branch[]): transfer_form {
  return { from_branch_id: activeBranches[0]?.id ?? '', to_branch_id: '', notes: '', items: [newLine()] }
}

/** The destinations offered: every active branch but the source. */
export function destinationChoices(activeBranches: readonly branch[], sourceId: record_id | ''): branch[] {
  return activeBranches.filter((b) => String(b.id) !== String(sourceId))
}

function isQuantity(text: string): boolean {
  if (text.trim() === '') return false
  const n = Number(text)
  return Number.isFinite(n) && n > 0
}

/**
 * What is wrong with the form before anything is sent, or null. The source
 * can change after the destination was chosen, so the two may meet here.
 */
export function formProblem(form: transfer_form): string | null {
  if (!given(form.from_branch_id)) return 'Choose the source branch.'
  if (!given(form.to_branch_id)) return 'Choose the destination branch.'
  if (String(form.from_branch_id) === String(form.to_branch_id)) {
    return 'The source and destination are the same branch. Choose another destination.'
  }
  if (form.items.length === 0) return 'Add at least one product to transfer.'
  for (const [index, line] of form.items.entries()) {
    if (!given(line.product_id)) return `Line ${index + 1}: choose a product.`
    if (!isQuantity(line.quantity)) return `Line ${index + 1}: the quantity must be a number above 0.`
  }
  return null
}

/** The create body, keys in the server's order; quantities as typed. Call after `formProblem` found nothing. */
export function createBody(form: transfer_form): transfer_create_body {
  return {
    from_branch_id: form.from_branch_id as record_id,
    to_branch_id: form.to_branch_id as record_id,
    notes: form.notes,
    items: form.items.map((line) => ({ product_id: line.product_id as record_id, quantity: line.quantity })),
  }
}

/** The server's message of a failed request, else the error's own, after the action's prefix. */
export function failureText(prefix: string, error: unknown): string {
  const own = error instanceof Error && error.message ? error.message : 'no reply from the server'
  return prefix + serverMessage(error, MessageFrom.message, own)
}

/** The lines of a transfer in one text: which products, how many (as numbers: "2.500" is 2.5). */
function linesText(items: readonly { product_id?: unknown; quantity?: unknown; quantity_requested?: unknown }[]): string {
  return items
    .map((line) => `${String(line.product_id)}:${Number(line.quantity ?? line.quantity_requested)}`)
    .sort()
    .join(',')
}

/** The draft the server made of this body after the press, if it made one. */
export function draftOnRecord(transfers: readonly stock_transfer[], body: transfer_create_body, window: match_window): stock_transfer | null {
  const records = transfers.map((t) => ({
    id: t.id,
    party: `${String(t.from_branch_id)}>${String(t.to_branch_id)}`,
    reference: `${linesText(t.items ?? [])}|${t.notes ?? ''}`,
    createdAt: t.created_at,
    transfer: t,
  }))
  const wanted = { party: `${String(body.from_branch_id)}>${String(body.to_branch_id)}`, reference: `${linesText(body.items)}|${body.notes}` }
  return matchRecorded('transfer', records, wanted, window)?.transfer ?? null
}

/** Whether the transfer as the server holds it now shows the action done. */
export function actionDone(transfer: stock_transfer | undefined, action: transfer_action): boolean {
  if (!transfer) return false
  if (action === 'dispatch') return !!transfer.dispatched_at || transfer.status === 'dispatched' || transfer.status === 'received'
  if (action === 'receive') return transfer.status === 'received'
  return transfer.status === 'cancelled'
}

const ACTION_WORDS: Record<transfer_action, { noun: string; done: string; again: string }> = {
  dispatch: { noun: 'dispatch', done: 'dispatched', again: '' },
  receive: { noun: 'receipt', done: 'received', again: '' },
  // A changed reason would be another cancellation, sent without looking first.
  cancel: { noun: 'cancellation', done: 'cancelled', again: ', with the same reason,' },
}

/**
 * The transfer as a notice names it: its number, else its id, cut to a name's
 * room and set apart, so that no character of it turns the sentence around it.
 */
export function transferName(transfer: stock_transfer): string {
  const number = given(transfer.transfer_number) ? String(transfer.transfer_number) : `#${String(transfer.id)}`
  return `transfer \u2068${shortDataText(number, OPTION_NAME_CHARACTERS)}\u2069`
}

/**
 * What the page says of a dispatch, receipt or cancellation whose reply was
 * lost: which action of which transfer, and, when the transfers cannot be
 * read, that its row may still show it as it was before. Nothing was typed
 * for it, so nothing is said to be kept.
 */
export function actionWords(transfer: stock_transfer, action: transfer_action): once_words {
  const { noun, done, again } = ACTION_WORDS[action]
  const button = ACTION_BUTTONS[action].label
  const name = transferName(transfer)
  const before = statusView(transfer.status).label
  const row = before
    ? `Its row below may not show it yet: it may still read ${before}, with its ${button} button.`
    : 'Its row below may not show it yet.'
  return {
    checking: `No reply from the server to the ${noun} of ${name}. Checking whether it was ${done}…`,
    notRecorded: `The ${noun} of ${name} was not recorded. You can press ${button} again.`,
    checkFailed:
      `No reply from the server to the ${noun} of ${name}, and the transfers could not be read, so it is not known whether it was ${done}. ` +
      `${row} Press ${button} again${again} once the connection is back; it is checked before anything is sent again.`,
  }
}
