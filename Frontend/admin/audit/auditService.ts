import { apiClient } from '@/session/apiClient'

/** The audit trail is read only: GET "/audit-logs", the page always, each filter only when set. */

export type audit_query = Record<string, string | number>

/** `page` and `per_page`, then every filter that is not empty. */
export function auditQuery(page: number, perPage: number, filters: Record<string, string | number | null | undefined>): audit_query {
  const query: audit_query = { page, per_page: perPage }
  for (const [name, value] of Object.entries(filters)) {
    if (value === null || value === undefined) continue
    const text = String(value).trim()
    if (text !== '') query[name] = text
  }
  return query
}

export async function getAuditLogs(query: audit_query): Promise<unknown> {
  return (await apiClient.get('/audit-logs', { params: query })).data
}

export type audit_reply = { ok: true; body: unknown } | { ok: false; error: unknown }

/** The reply or the failure, as a value: the caller drops either when a newer load has started. */
export function readAuditLogs(query: audit_query): Promise<audit_reply> {
  return getAuditLogs(query).then(
    (body) => ({ ok: true as const, body }),
    (error: unknown) => ({ ok: false as const, error }),
  )
}
