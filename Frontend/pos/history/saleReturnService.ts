import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import { apiClient } from '@/session/apiClient'
import { salesService } from '@/retail/salesService'
import type { sale } from '@/retail/types'
import { replyListOrNull } from '@/session/replyEnvelope'
import type { return_body } from './saleReturn'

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

/**
 * The sales as the server lists them now, each line with what was returned
 * of it: the only read of a return there is. Rejects when the reply holds no list.
 */
export async function readSales(): Promise<sale[]> {
  const sales = replyListOrNull<sale>(await salesService.listSales())
  if (!sales) throw new Error('The sales list could not be read.')
  return sales
}
