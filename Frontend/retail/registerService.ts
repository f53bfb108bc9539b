import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type {
  close_register_body,
  current_session_reply,
  open_register_body,
  register_session,
  register_session_reply,
} from './registerRecords'

/** Requests of cash-register sessions; each returns the reply body. */

export interface current_session_filters {
  branch_id?: unknown
  financial_account_id?: unknown
}

/** A filter goes into the query only when it holds a value (screens sometimes pass "null" as text). */
function isFilterValue(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '' && value !== 'null' && value !== 'undefined'
}

export async function getCurrentSession(filters: current_session_filters = {}): Promise<current_session_reply> {
  const params: Record<string, string> = {}
  for (const [name, value] of Object.entries(filters)) if (isFilterValue(value)) params[name] = String(value)
  return (await apiClient.get<current_session_reply>('/cash-register-sessions/current', { params })).data
}

/** `key`: the Idempotency-Key of the opening, the same for every retry of it (also for the close). */
export async function openRegister(body: open_register_body, key?: string): Promise<register_session_reply> {
  return (await apiClient.post<register_session_reply>('/cash-register-sessions/open', body, keyedRequest(key))).data
}
export const openSession = openRegister

export async function closeRegister(body: close_register_body, key?: string): Promise<register_session_reply> {
  return (await apiClient.post<register_session_reply>('/cash-register-sessions/close', body, keyedRequest(key))).data
}
export const closeSession = closeRegister

export async function getDailySummary(query: Record<string, unknown> = {}): Promise<unknown> {
  return (await apiClient.get('/cash-register-sessions/daily-summary', { params: query })).data
}

export async function getSessions(query: Record<string, unknown> = {}): Promise<unknown> {
  return (await apiClient.get('/cash-register-sessions', { params: query })).data
}

export async function getSession(id: string | number): Promise<register_session> {
  return (await apiClient.get<register_session>(`/cash-register-sessions/${pathSegment(id)}`)).data
}

export async function getProfitabilityReport(query: Record<string, unknown> = {}): Promise<unknown> {
  return (await apiClient.get('/reports/profitability', { params: query })).data
}
