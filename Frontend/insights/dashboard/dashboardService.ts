import { apiClient } from '@/session/apiClient'
import { dashboardOf, type dashboard } from './dashboardRecord'

/** GET /dashboard: the summary of one period and branch scope. Throws on failure. */
export async function fetchDashboard(params: Record<string, string>): Promise<dashboard> {
  const reply = await apiClient.get('/dashboard', { params })
  return dashboardOf(reply.data)
}
