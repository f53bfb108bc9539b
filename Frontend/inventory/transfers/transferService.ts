import { apiClient } from '@/session/apiClient'
import { replyData, replyList } from '@/session/replyEnvelope'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { challan, record_id, stock_transfer, transfer_create_body, transfer_product } from './transferRecords'

/**
 * One function per transfer request. Failures are not caught here: the
 * page reads the server's message from them. The four writes move stock
 * and carry their operation's key.
 */

const one = (id: record_id) => `/transfers/${pathSegment(id)}`

export const transferService = {
  /** The query (a status filter) goes in the request's parameters, never into the path. */
  async list(params: { status?: string } = {}): Promise<stock_transfer[]> {
    const reply = await apiClient.get('/transfers', { params })
    return replyList<stock_transfer>(reply.data)
  },
  async create(body: transfer_create_body, key?: string): Promise<unknown> {
    return (await apiClient.post('/transfers', body, keyedRequest(key))).data
  },
  async get(id: record_id): Promise<stock_transfer> {
    return replyData<stock_transfer>((await apiClient.get(one(id))).data)
  },
  async dispatch(id: record_id, key?: string): Promise<unknown> {
    return (await apiClient.post(`${one(id)}/dispatch`, undefined, keyedRequest(key))).data
  },
  async receive(id: record_id, key?: string): Promise<unknown> {
    return (await apiClient.post(`${one(id)}/receive`, undefined, keyedRequest(key))).data
  },
  async cancel(id: record_id, reason = '', key?: string): Promise<unknown> {
    return (await apiClient.post(`${one(id)}/cancel`, { reason }, keyedRequest(key))).data
  },
  async getChallan(id: record_id): Promise<challan> {
    return replyData<challan>((await apiClient.get(`${one(id)}/challan`)).data)
  },
}

/** The catalogue as the transfer form offers it: straight from the server, not from the counter's cache. */
export async function listTransferProducts(): Promise<transfer_product[]> {
  const reply = await apiClient.get('/products')
  return replyList<transfer_product>(reply.data)
}
