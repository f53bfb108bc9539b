import { apiClient } from '@/session/apiClient'

/** The stock intelligence request; its query travels as encoded parameters, never written into the path. */
export async function fetchStockIntelligence(days: number): Promise<unknown> {
  const reply = await apiClient.get('/inventory', { params: { intelligence: 1, days } })
  return reply.data
}
