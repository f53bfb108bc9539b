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

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object'
const isRecordObject = (value: unknown): value is Record<string, unknown> => isObject(value) && !Array.isArray(value)
const dataOf = (body: unknown): unknown => (isObject(body) ? body.data : undefined)

/** The list of a list reply: the body when it is a list, else its `data` list; null when it holds none. */
export function replyListOrNull<T>(body: unknown): T[] | null {
  if (Array.isArray(body)) return body as T[]
  const data = dataOf(body)
  return Array.isArray(data) ? (data as T[]) : null
}

/** The list of a list reply: the body when it is a list, else its `data` list, else empty. */
export function replyList<T>(body: unknown): T[] {
  return replyListOrNull<T>(body) ?? []
}

/** The `data` list of a wrapped list reply, else empty; a bare list is not read as one. */
export function replyDataList<T>(body: unknown): T[] {
  const data = dataOf(body)
  return Array.isArray(data) ? (data as T[]) : []
}

/** The payload of a reply: its `data` member when that is an object (a list too), else the body itself. */
export function replyRecord<T = Record<string, unknown>>(body: unknown): T {
  const data = dataOf(body)
  return (isObject(data) ? data : body) as T
}

/** The payload of a reply: its `data` member when it has one that is not null, else the body itself. */
export function replyData<T>(body: unknown): T {
  return (dataOf(body) ?? body) as T
}

/**
 * The record of a create or update reply: its `data` record, else the bare
 * body when it carries an `id`; null when it holds no record (a list, a
 * message alone, nothing).
 */
export function replyRecordOrNull<T>(body: unknown): T | null {
  if (!isRecordObject(body)) return null
  const data = body.data
  if (isRecordObject(data)) return data as T
  return 'id' in body ? (body as T) : null
}

/** The record of a write reply (as `replyRecord` reads it) only when it is one with an `id`; else null. */
export function replyRecordWithId<T extends { id?: unknown }>(body: unknown): T | null {
  const record = replyRecord<unknown>(body)
  return isRecordObject(record) && 'id' in record ? (record as T) : null
}

/** The id of the record a create reply names: `data.id` of a wrapped reply, else `id`; undefined when it names none. */
export function replyRecordId(body: unknown): unknown {
  if (!isObject(body)) return undefined
  const data = body.data
  return isRecordObject(data) ? data.id : body.id
}
