import { matchRecorded, type match_window } from '@/common/recordMatch'
import { purchaseReference } from './purchase/purchaseRules'
import type { purchase, record_id, supplier_payment, supplier_payment_body } from './records'

/**
 * Finding a purchase or a supplier payment whose reply was lost among the
 * records the server lists now, by the shared matching rule.
 */

export const PURCHASE_RECORD = 'purchase'
export const SUPPLIER_PAYMENT_RECORD = 'supplier-payment'

export interface wanted_purchase {
  supplierId: record_id
  /** the purchase page's PO number or the hub's invoice number */
  reference: string
  total: number
  method?: string
}

/** The purchase of this supplier, reference and total made after the press. */
export function purchaseOnRecord(purchases: readonly purchase[], wanted: wanted_purchase, window: match_window): purchase | null {
  const records = purchases.map((p) => ({
    id: p.id,
    party: p.supplier_id ?? p.supplier?.id,
    amount: p.total_amount ?? p.total ?? p.grand_total,
    method: p.payment_method,
    reference: purchaseReference(p),
    createdAt: p.created_at,
    purchase: p,
  }))
  const found = matchRecorded(PURCHASE_RECORD, records, { party: wanted.supplierId, amount: wanted.total, method: wanted.method, reference: wanted.reference }, window)
  return found?.purchase ?? null
}

/** The payment of this body to the supplier made after the press. */
export function paymentOnRecord(payments: readonly supplier_payment[], supplierId: record_id, body: supplier_payment_body, window: match_window): boolean {
  const records = payments.map((p) => ({
    id: p.id,
    party: p.supplier_id ?? supplierId,
    amount: p.amount,
    method: p.payment_method,
    account: p.financial_account_id ?? (p.financial_account as { id?: unknown } | null | undefined)?.id,
    reference: p.notes,
    createdAt: p.created_at,
  }))
  // The store's default cash account (none chosen) is whichever the server takes: the account is not compared then.
  const account = body.financial_account_id === null ? undefined : body.financial_account_id
  return matchRecorded(SUPPLIER_PAYMENT_RECORD, records, { party: supplierId, amount: body.amount, method: body.payment_method, account, reference: body.notes }, window) !== null
}
