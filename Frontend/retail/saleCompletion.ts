import type { Ref } from 'vue'
import { serverMessage } from '@/common/errorMessage'
import { plainCopy } from '@/common/plainCopy'
import { randomUuid } from '@/common/uuid'
import { isDemoMode } from '@/session/demoMode'
import { logFailure } from '@/session/failureLog'
import { captureSession } from '@/session/sessionGeneration'
import { getDeviceId } from './deviceId'
import { replyRecord } from './productMapping'
import { executeAtomicOfflineSaleCommit } from './localDb'
import { buildOfflineSale, customerChargeOf, offlineInvoiceNumber, outboxEntryFor, stockDecrementsOf } from './offlineSale'
import { buildSaleBody, type sale_options } from './saleBody'
import { salesService } from './salesService'
import { getTenantContext } from './tenant'
import type { action_result, cart_item, invoice, sale, sale_body } from './types'

/**
 * Sale completion: the cart becomes a sale posted to the server, or, without
 * a connection or without any reply, an offline sale committed with its
 * outbox entry in one local transaction. The sale's idempotency key is made
 * before the post and kept by the offline sale, so a sale whose reply was
 * lost is replayed under the key the server may already have seen.
 */

export const WALK_IN_CUSTOMER = 'Walk-in Customer'
const FALLBACK_MESSAGE = 'Error completing sale'
export const NO_TENANT_MESSAGE =
  'This sale cannot be saved offline: no business or user is signed in on this device. Reconnect and sign in again.'
/** Approver credentials are checked by the server only: such a sale is never queued on the device. */
export const APPROVAL_NEEDS_SERVER_MESSAGE =
  'This sale carries a price override that the server must approve, and the server cannot be reached. Reconnect and try again, or remove the override.'
export const APPROVAL_NO_REPLY_MESSAGE =
  'This sale carries a price override that the server must approve, and it got no reply from the server. It was not saved on this device: check the sales history before selling it again.'
export const SESSION_CHANGED_MESSAGE =
  'This sale got no reply from the server and was not saved on this device: the session changed while it was being sent. Check the sales history before selling it again.'

interface sale_context {
  cart: Ref<cart_item[]>
  cartSubtotal: Ref<number>
  cartDiscount: Ref<number>
  clearCart: () => void
  /** reloads the catalogue; runs in the background after an online sale */
  refreshCatalogue: () => Promise<unknown>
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

export function createSaleCompletion(context: sale_context) {
  let inFlight = false

  async function queueOffline(body: sale_body, items: cart_item[], customerName: string): Promise<action_result> {
    const tenant = getTenantContext()
    if (tenant.businessId === null || tenant.userId === null) return { success: false, message: NO_TENANT_MESSAGE }
    const sale = buildOfflineSale({
      idempotencyKey: body.idempotency_key ?? randomUuid(),
      deviceId: getDeviceId(),
      now: new Date(),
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
      nextInvoiceNumber: offlineInvoiceNumber,
    })
    context.clearCart()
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

    // A reply that comes after a logout or another sign-in belongs to the earlier session.
    const sameSession = captureSession()
    try {
      const now = new Date()
      const body = buildSaleBody({
        cart: context.cart.value,
        subtotal: context.cartSubtotal.value,
        discount: context.cartDiscount.value,
        method,
        customerId,
        options: { ...chosen, idempotency_key: chosen.idempotency_key || randomUuid() },
        now,
      })
      const items = plainCopy(context.cart.value)
      const needsApproval = body.override_authorization !== undefined
      if (browserIsOffline() && mayQueueOffline()) {
        if (needsApproval) return { success: false, message: APPROVAL_NEEDS_SERVER_MESSAGE }
        return await queueOffline(body, items, customerName)
      }

      let reply: sale
      try {
        // The server may wrap the created sale in `data`.
        reply = replyRecord<sale | undefined>(await salesService.postSale(body)) ?? {}
      } catch (error) {
        if (!gotNoReply(error) || !mayQueueOffline()) throw error
        if (needsApproval) {
          logFailure('[RetailStore] Sale with a price override got no reply; not queued offline:', error)
          return { success: false, message: APPROVAL_NO_REPLY_MESSAGE }
        }
        // Queued now, the sale would go under whoever signed in since, and it may have reached the server.
        if (!sameSession()) return { success: false, message: SESSION_CHANGED_MESSAGE }
        logFailure('[RetailStore] Network unreachable during sale post, falling back to offline outbox queue:', error)
        return await queueOffline(body, items, customerName)
      }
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
      return { success: false, message: serverMessage(error, 'EEM', FALLBACK_MESSAGE) }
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
