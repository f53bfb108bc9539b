import { pathSegment } from '@/common/pathSegment'
import { apiClient } from '@/session/apiClient'
import type { return_body } from './saleReturn'

/** The two requests of a sale return; each answers the reply body and rejects with the failed reply. */

export interface refund_body {
  financial_account_id: number | string
  amount: number
}

export async function postSaleReturn(saleId: string | number, body: return_body): Promise<unknown> {
  return (await apiClient.post(`/sales/${pathSegment(saleId)}/returns`, body)).data
}

export async function settleRefund(returnId: string | number, body: refund_body): Promise<unknown> {
  return (await apiClient.post(`/sale-returns/${pathSegment(returnId)}/settle-refund`, body)).data
}
