import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import { apiClient } from '@/session/apiClient'
import { replyList } from '@/session/replyEnvelope'
import type { return_body, sale_return } from './saleReturn'

/**
 * The requests of a sale return; each answers the reply body and rejects
 * with the failed reply. The two writes carry their operation's key.
 */

export interface refund_body {
  financial_account_id: number | string
  amount: number
}

export async function postSaleReturn(saleId: string | number, body: return_body, key?: string): Promise<unknown> {
  return (await apiClient.post(`/sales/${pathSegment(saleId)}/returns`, body, keyedRequest(key))).data
}

export async function settleRefund(returnId: string | number, body: refund_body, key?: string): Promise<unknown> {
  return (await apiClient.post(`/sale-returns/${pathSegment(returnId)}/settle-refund`, body, keyedRequest(key))).data
}

/** The returns the server holds of one sale, each with what was refunded of it. */
export async function getSaleReturns(saleId: string | number): Promise<sale_return[]> {
  return replyList<sale_return>((await apiClient.get(`/sales/${pathSegment(saleId)}/returns`)).data)
}
