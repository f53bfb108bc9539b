import { apiClient } from '@/session/apiClient'
import type { settings_body } from './receiptTemplate'

/** The business settings: read whole (a bare body), saved with the receipt template. */
export async function getSettings(): Promise<unknown> {
  return (await apiClient.get('/settings')).data
}

export async function saveSettings(body: settings_body): Promise<unknown> {
  return (await apiClient.post('/settings', body)).data
}
