import { apiClient } from '@/session/apiClient'
import type { sale, sale_body } from './types'

/** REST requests of sales. */
export const salesService = {
  listSales: async (): Promise<unknown> => (await apiClient.get('/sales')).data,
  /** The created sale (status 201); rejects with the reply on an error status, without one when none came. */
  postSale: async (body: sale_body): Promise<sale> => (await apiClient.post<sale>('/sales', body)).data,
}
