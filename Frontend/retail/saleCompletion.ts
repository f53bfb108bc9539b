import { computed, type Ref } from 'vue'
import { errorBody, MessageFrom, serverMessage } from '@/common/errorMessage'
import { plainCopy } from '@/common/plainCopy'
import { randomUuid } from '@/common/uuid'
import { isPreviewActive } from '@/session/apiClient'
import { isDemoMode } from '@/session/demoMode'
import { PREVIEW_READ_ONLY_MESSAGE } from '@/session/previewGuard'
import { logFailure } from '@/session/failureLog'
import { replyRecord } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { getDeviceId } from './deviceId'
import { executeAtomicOfflineSaleCommit, type stock_decrement } from './localDb'
import { buildOfflineSale, customerChargeOf, offlineInvoiceNumber, outboxEntryFor, stockDecrementsOf } from './offlineSale'
import { buildSaleBody, onlineInvoiceNumber, type sale_options } from './saleBody'
import { isSellablePrice } from './cartRules'
import { approvalGoneMessage, linesAwaitingApproval } from './priceApproval'
import { salesService } from './salesService'
import { getTenantContext } from './tenant'
import type { action_result, cart_item, invoice, sale, sale_body } from './types'

/**
 * Sale completion: the cart becomes a sale posted to the server, or, without
 * a connection or without any reply, an offline sale committed with its
 * outbox entry in one local transaction.
 *
 * One attempt to sell a cart keeps one idempotency key, invoice number and
 * time: every retry of the unchanged cart (same lines, quantities, prices,
 * discount and customer) is posted under them until the sale is recorded,
 * online or queued. A post the server committed but whose reply was lost is
 * then answered with the sale the server already holds instead of being
 * booked twice, and a sale that falls back to the offline queue keeps the
 * number it was posted with, so the receipt, the local record and the server
 * agree whichever copy arrives first. Any change of the cart starts a new
 * attempt; a changed payment choice does not.
 */

export const WALK_IN_CUSTOMER = 'Walk-in Customer'
const FALLBACK_MESSAGE = 'Error completing sale'
export const NO_TENANT_MESSAGE =
  'This sale cannot be saved offline: no business or user is signed in on this device. Reconnect and sign in again.'
/** Approver credentials are checked by the server only: such a sale is never queued on the device. */
export const APPROVAL_NEEDS_SERVER_MESSAGE =
  "Not sold: a manager's approval of a price can only be checked by the server, and it cannot be reached. Once the connection is back, approve the price again; or use the catalogue price to sell now."
/**
 * Whether the server recorded the sale is not known, and a server that
 * ignores the key would record a retry as a second sale: the cashier parks
 * the cart now and looks for the sale once the server answers.
 */
export const APPROVAL_NO_REPLY_MESSAGE =
  'This sale got no reply from the server: it may have been recorded there, and nothing was saved on this device. Hold the cart for now. Once the server answers, look for the sale in the sales history before selling it again.'
export const KHATA_NEEDS_CUSTOMER_MESSAGE =
  'A Khata (pay later) sale must be charged to a customer account. Select or add the customer, then confirm again.'
export const UPDATE_REQUIRED_MESSAGE =
  'This version of QIVO must be updated before it can complete sales. Update the application, then try again.'
export const SESSION_CHANGED_MESSAGE =
  'This sale got no reply from the server and was not saved on this device: the session changed while it was being sent. Check the sales history before selling it again.'

interface sale_context {
  cart: Ref<cart_item[]>
  cartSubtotal: Ref<number>
  cartDiscount: Ref<number>
  clearCart: () => void
  /** reloads the catalogue; runs in the background after an online sale */
  refreshCatalogue: () => Promise<unknown>
  /** takes what an offline sale sold off the stock the catalogue shows */
  lowerStock: (sold: readonly stock_decrement[]) => void
  /** counts the outbox again once an offline sale has joined it; runs in the background */
  recountOutbox: () => Promise<unknown>
}

/** The key, invoice number and time every post of one attempt to sell the cart carries. */
interface sale_attempt {
  /** the cart's stamp when the attempt began */
  cartStamp: object
  customerId: string
  key: string
  invoiceNumber: string
  startedAt: Date
  /** a post of this attempt has left: the server may hold its sale */
  posted: boolean
  /** a post of this attempt carrying an approval got no reply and was not queued: the server may hold it */
  unanswered?: boolean
}

/**
 * A request that was sent and got no reply at all (refused, cut off, no
 * network), as opposed to an error reply or a request that never left.
 */
function gotNoReply(error: unknown): boolean {
  const failure = error as { isAxiosError?: boolean; response?: unknown; request?: unknown; code?: string } | null
  return !!failure?.isAxiosError && !failure.response && !!failure.request && failure.code !== 'ERR_CANCELED'
}

/** Demo sales are answered by the sandbox in the page and must never reach the real outbox. */
function mayQueueOffline(): boolean {
  return !isDemoMode()
}

function browserIsOffline(): boolean {
  return typeof navigator !== 'undefined' && navigator.onLine === false
}

function present(value: unknown): boolean {
  return value !== undefined
}

function isApproval(value: unknown): boolean {
  return value !== null && typeof value === 'object'
}

function isKhata(method: unknown): boolean {
  return String(method ?? '').toLowerCase() === 'khata'
}

/** A sale any of whose money is left owing on khata. */
function leavesKhata(method: string, payments: unknown): boolean {
  if (isKhata(method)) return true
  const legs = Array.isArray(payments) ? (payments as { payment_method?: unknown; amount?: unknown }[]) : []
  return legs.some((leg) => isKhata(leg?.payment_method) && Number(leg?.amount) > 0)
}

/** Why a cart line cannot be charged as it stands, naming it; null when it can. */
function unchargeableLine(lines: readonly cart_item[]): string | null {
  for (const line of lines) {
    const name = line.name || `Product ${line.productId ?? line.id}`
    if (!isSellablePrice(line.price)) return `"${name}" has no valid price (it is unreadable or below zero) and cannot be sold. Remove it from the cart.`
    const quantity = Number(line.quantity)
    if (!Number.isFinite(quantity) || quantity <= 0) return `"${name}" has no valid quantity. Correct or remove the line.`
  }
  return null
}

/** A server that demands a newer client says so in a sentence, never as a bare code. */
function failureMessage(error: unknown): string {
  if ((error as { response?: { status?: number } } | null)?.response?.status === 426) {
    const message = errorBody(error)?.message
    return typeof message === 'string' && message.trim() !== '' ? message : UPDATE_REQUIRED_MESSAGE
  }
  return serverMessage(error, MessageFrom.fieldErrorsOrErrorOrMessage, FALLBACK_MESSAGE)
}

/** Reads every value held in the lines, so a change to any of them makes the cart's stamp stale. */
function readThrough(value: unknown): void {
  if (value === null || typeof value !== 'object' || (value as { __v_skip?: unknown }).__v_skip) return
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i += 1) readThrough(value[i])
    return
  }
  for (const key in value) readThrough((value as Record<string, unknown>)[key])
}

export function createSaleCompletion(context: sale_context) {
  let inFlight = false
  let attempt: sale_attempt | null = null
  // Every change of the lines or the discount, clearing the cart included, counts: the next sale is a new attempt.
  // A lazy stamp rather than a watcher: a change only marks it stale, and the cart is read through once per
  // sale attempt instead of on every change of every line while the cashier rings the sale up.
  const cartStamp = computed(() => {
    readThrough(context.cart.value)
    void context.cartDiscount.value
    return {}
  })

  /** The attempt of this cart and customer: the one under way, or a new one. */
  function attemptFor(customerId: unknown, now: Date): sale_attempt {
    const customer = customerId === null || customerId === undefined ? '' : String(customerId)
    const stamp = cartStamp.value
    if (attempt && attempt.cartStamp === stamp && attempt.customerId === customer) return attempt
    attempt = { cartStamp: stamp, customerId: customer, key: randomUuid(), invoiceNumber: onlineInvoiceNumber(now), startedAt: now, posted: false }
    return attempt
  }

  /**
   * Queues the sale on this device. A sale that was posted keeps the number and
   * time it was posted with (the server may hold it already); one never sent
   * gets the offline form of number.
   */
  async function queueOffline(body: sale_body, items: cart_item[], customerName: string, posted: sale_attempt | null): Promise<action_result> {
    const tenant = getTenantContext()
    if (tenant.businessId === null || tenant.userId === null) return { success: false, message: NO_TENANT_MESSAGE }
    const sale = buildOfflineSale({
      idempotencyKey: body.idempotency_key ?? randomUuid(),
      deviceId: getDeviceId(),
      now: posted?.startedAt ?? new Date(),
      invoiceNumber: posted ? body.invoice_number : undefined,
      businessId: tenant.businessId,
      branchId: tenant.branchId,
      userId: tenant.userId,
      customerId: body.customer_id,
      items: body.items,
      discount: body.discount,
      tax: body.tax,
      paidAmount: body.paid_amount ?? body.total,
      paymentMethod: body.payment_method,
      payments: body.payments,
      financialAccountId: body.financial_account_id ?? null,
      notes: body.notes,
    })
    const committed = await executeAtomicOfflineSaleCommit({
      outboxEntry: outboxEntryFor(sale),
      saleRecord: sale,
      stockDecrements: stockDecrementsOf(sale),
      customerCharge: customerChargeOf(sale),
      businessId: sale.business_id,
      // A number the server may already hold is never changed on the device.
      nextInvoiceNumber: posted ? undefined : offlineInvoiceNumber,
    })
    attempt = null
    context.clearCart()
    context.lowerStock(stockDecrementsOf(sale))
    // The sync badge and the counter's pending badge show the queue as it now is, not as the last replay left it.
    void context.recountOutbox()
    const receipt: invoice = {
      invoiceNumber: committed.invoiceNumber,
      customer: customerName || WALK_IN_CUSTOMER,
      date: sale.created_at,
      paymentMethod: sale.payment_method,
      subtotal: sale.subtotal,
      discount: sale.discount,
      tax: sale.tax,
      total: sale.total,
      items,
      payments: sale.payments ?? [],
      is_offline_pending: true,
    }
    return { success: true, isOffline: true, invoice: receipt }
  }

  async function complete(
    payment: string | sale_options = 'Cash',
    customerId: number | string | null = null,
    customerName: string = WALK_IN_CUSTOMER,
    options: sale_options = {},
  ): Promise<action_result> {
    if (context.cart.value.length === 0) return { success: false, message: 'Cart is empty.' }
    // A preview sells nothing, online or into the offline queue.
    if (isPreviewActive()) return { success: false, message: PREVIEW_READ_ONLY_MESSAGE }
    let method: string
    let chosen: sale_options
    if (payment !== null && typeof payment === 'object') {
      chosen = { ...payment, ...options }
      method = chosen.payment_method || chosen.paymentMethod || 'Cash'
      if (present(chosen.customerId)) customerId = chosen.customerId ?? null
      if (present(chosen.customerName)) customerName = chosen.customerName ?? WALK_IN_CUSTOMER
    } else {
      method = payment
      chosen = options
    }

    const unchargeable = unchargeableLine(context.cart.value)
    if (unchargeable) return { success: false, message: unchargeable }
    // Checked before anything is posted or queued: credit charged to no one is money lost.
    if (leavesKhata(method, chosen.payments) && (customerId === null || customerId === undefined || customerId === '')) {
      return { success: false, message: KHATA_NEEDS_CUSTOMER_MESSAGE }
    }
    // A price set with an approver's credentials is sold with them or not at all: never without, never offline.
    const awaiting = linesAwaitingApproval(context.cart.value)
    if (awaiting.length > 0 && !isApproval(chosen.override_authorization)) {
      const earlier = attempt !== null && attempt.cartStamp === cartStamp.value && attempt.unanswered === true
      return { success: false, message: approvalGoneMessage(awaiting, earlier) }
    }

    // A reply that comes after a logout or another sign-in belongs to the earlier session.
    const sameSession = captureSession()
    try {
      const now = new Date()
      // A caller's own key names its own attempt; otherwise the cart's attempt gives key, number and time.
      const current = chosen.idempotency_key ? null : attemptFor(customerId, now)
      const body = buildSaleBody({
        cart: context.cart.value,
        subtotal: context.cartSubtotal.value,
        discount: context.cartDiscount.value,
        method,
        customerId,
        options: {
          ...chosen,
          idempotency_key: chosen.idempotency_key || current!.key,
          invoice_number: chosen.invoice_number || current?.invoiceNumber,
        },
        now: current?.startedAt ?? now,
      })
      const items = plainCopy(context.cart.value)
      const needsApproval = body.override_authorization !== undefined
      if (browserIsOffline() && mayQueueOffline()) {
        if (needsApproval) return { success: false, message: APPROVAL_NEEDS_SERVER_MESSAGE }
        // Never sent: whatever an earlier post of this attempt did, it got an answer, so the server holds no sale of it.
        return await queueOffline(body, items, customerName, current && current.posted ? current : null)
      }

      let reply: sale
      try {
        if (current) current.posted = true
        // The server may wrap the created sale in `data`.
        reply = replyRecord<sale | undefined>(await salesService.postSale(body)) ?? {}
      } catch (error) {
        if (!gotNoReply(error) || !mayQueueOffline()) throw error
        if (needsApproval) {
          logFailure('[RetailStore] Sale with a price override got no reply; not queued offline:', error)
          if (current) current.unanswered = true
          return { success: false, message: APPROVAL_NO_REPLY_MESSAGE }
        }
        // Queued now, the sale would go under whoever signed in since, and it may have reached the server.
        if (!sameSession()) return { success: false, message: SESSION_CHANGED_MESSAGE }
        logFailure('[RetailStore] Network unreachable during sale post, falling back to offline outbox queue:', error)
        return await queueOffline(body, items, customerName, current)
      }
      attempt = null
      // After a change of session the cart is the next user's.
      if (sameSession()) context.clearCart()
      // The receipt does not wait for the catalogue: it reloads behind it.
      void context.refreshCatalogue().catch(() => undefined)
      const receipt: invoice = {
        invoiceNumber: reply.invoice_number ?? body.invoice_number,
        customer: customerName || WALK_IN_CUSTOMER,
        date: reply.created_at ?? reply.date ?? now.toISOString(),
        paymentMethod: reply.payment_method ?? body.payment_method,
        subtotal: body.subtotal,
        discount: body.discount,
        tax: body.tax,
        total: body.total,
        items,
        payments: reply.payments ?? body.payments ?? [],
      }
      return { success: true, invoice: receipt }
    } catch (error) {
      logFailure('Error completing sale:', error)
      return { success: false, message: failureMessage(error) }
    }
  }

  /** One sale at a time: a second call while one is under way is refused, never sent twice. */
  async function completeSale(...args: Parameters<typeof complete>): Promise<action_result> {
    if (inFlight) return { success: false, message: 'A sale is already being completed.' }
    inFlight = true
    try {
      return await complete(...args)
    } finally {
      inFlight = false
    }
  }

  return { completeSale }
}
