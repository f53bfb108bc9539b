import { apiClient } from '@/session/apiClient'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { replyList } from '@/session/replyEnvelope'
import type { branch } from '@/session/branchContext'
import { kindEntry, type report_kind } from './reportKinds'

/**
 * The report requests. Each throws on failure; the screen decides what to
 * say. The CSV export goes through the shared client like every other
 * request, so it carries the session's headers and never puts a token in an
 * address.
 */

export type report = Record<string, unknown>

export interface report_query {
  preset: string
  /** "all" or a branch id */
  branch: string
}

const REPORT_KEYS = ['summary', 'sales', 'customers', 'suppliers', 'expenses', 'accounts', 'branches', 'net_sales']

/**
 * The report in a reply: the reply's `data` when it is an object (never a
 * list) carrying a report's summary, rows or net sales; else the reply itself.
 */
export function unwrapReport(body: unknown): report {
  const data = (body as { data?: unknown } | null)?.data
  if (data && typeof data === 'object' && !Array.isArray(data) && REPORT_KEYS.some((key) => key in data)) return data as report
  return body && typeof body === 'object' ? (body as report) : {}
}

/** `preset` always, `branch_id` only for one branch. */
export function reportParams(query: report_query): Record<string, string> {
  return { preset: query.preset, ...(query.branch !== 'all' ? { branch_id: query.branch } : {}) }
}

export async function fetchReport(kind: report_kind, query: report_query): Promise<report> {
  const reply = await apiClient.get(kindEntry(kind).path, { params: reportParams(query) })
  return unwrapReport(reply.data)
}

/** Every branch of the business, whatever its status. */
export async function fetchReportBranches(): Promise<branch[]> {
  const body = (await apiClient.get('/branches')).data as unknown
  return replyList<branch>(body)
}

export interface export_file {
  blob: Blob
  fileName: string
}

/** The file name a Content-Disposition header gives, reduced to a plain name; null when it gives none. */
export function dispositionName(header: unknown): string | null {
  if (typeof header !== 'string') return null
  const encoded = /filename\*\s*=\s*(?:UTF-8'[^']*')?([^;]+)/i.exec(header)
  const plain = /filename\s*=\s*("([^"]*)"|[^;]+)/i.exec(header)
  let name: string | undefined
  try {
    name = encoded ? decodeURIComponent(encoded[1].trim().replace(/^"|"$/g, '')) : (plain?.[2] ?? plain?.[1])?.trim()
  } catch {
    name = plain?.[2] ?? plain?.[1]
  }
  // Only the name: no folder, no characters a file system refuses.
  const base = name?.split(/[\\/]/).pop()?.replace(/[\u0000-\u001f<>:"|?*]/g, '').trim()
  return base ? base : null
}

export function exportFileName(kind: report_kind, preset: string): string {
  return `${kind}-${preset}.csv`
}

/** The server's CSV of the report, as a file. */
export async function exportReport(kind: report_kind, query: report_query): Promise<export_file> {
  const params = { export: 'csv', ...reportParams(query) }
  const reply = await apiClient.get(kindEntry(kind).path, { params, responseType: 'blob' })
  const data: unknown = reply.data
  const blob = data instanceof Blob ? data : new Blob([typeof data === 'string' ? data : JSON.stringify(data)], { type: 'text/csv;charset=utf-8' })
  const header = reply.headers?.['content-disposition']
  return { blob, fileName: dispositionName(header) ?? exportFileName(kind, query.preset) }
}

/** The server's message of a failed export, whose error body arrives as a file like the CSV would have. */
export async function exportFailureMessage(error: unknown): Promise<string> {
  const fallback = 'The report could not be exported. Check the connection and try again.'
  const data = (error as { response?: { data?: unknown } } | null)?.response?.data
  if (data instanceof Blob) {
    try {
      const body = JSON.parse(await data.text()) as { message?: unknown }
      return typeof body?.message === 'string' && body.message !== '' ? body.message : fallback
    } catch {
      return fallback
    }
  }
  return serverMessage(error, MessageFrom.message, fallback)
}
