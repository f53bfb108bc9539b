/**
 * The shapes the server wraps its replies in, and the server's error body.
 * Readers take the payload from `data` when present, else the body itself.
 */

export interface page_meta {
  current_page?: number
  last_page?: number
  per_page?: number
  total?: number
}

/** A list reply: a bare array, or { data: array } with optional paging beside it or under `meta`. */
export type list_envelope<T> = T[] | ({ data: T[]; meta?: page_meta } & page_meta)

/** A single record, create, update or delete reply. */
export type record_envelope<T> = T | { data?: T; message?: string }

export type reply_envelope<T> = list_envelope<T> | record_envelope<T>

/** The server's error body (the `data` of a failed reply). */
export interface api_error {
  message?: string
  errors?: Record<string, string[] | string>
  error?: string
  error_type?: string
  failed_item_key?: string
}

/** The list of a list reply: the body when it is a list, else its `data` list, else empty. */
export function replyList<T>(body: unknown): T[] {
  if (Array.isArray(body)) return body as T[]
  const data = (body as { data?: unknown } | null | undefined)?.data
  return Array.isArray(data) ? (data as T[]) : []
}

/** The id of the record a create reply names: `data.id` of a wrapped reply, else `id`; undefined when it names none. */
export function replyRecordId(body: unknown): unknown {
  if (!body || typeof body !== 'object') return undefined
  const data = (body as { data?: unknown }).data
  return data && typeof data === 'object' && !Array.isArray(data) ? (data as { id?: unknown }).id : (body as { id?: unknown }).id
}
