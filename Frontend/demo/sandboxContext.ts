import type { demo_state, DemoMode } from './records'

/**
 * What a handler works with: the live document, the demo mode, the moment of
 * the request, the branch the request names, and the way to store the
 * document after a change.
 */
export interface SandboxContext {
  readonly state: demo_state
  readonly mode: DemoMode
  readonly now: Date
  /** the active branch of the request (its X-Branch-ID header), when it names a number */
  readonly branchId: number | null
  save(): void
}

/** The fields of a request body: a plain object as sent, a multipart form as its text fields (files are not kept). */
export function bodyFields(body: unknown): Record<string, unknown> {
  if (typeof FormData !== 'undefined' && body instanceof FormData) {
    const fields: Record<string, unknown> = {}
    body.forEach((value, name) => {
      if (typeof value === 'string') fields[name] = value
    })
    return fields
  }
  return body && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {}
}

export function isMultipart(body: unknown): boolean {
  return typeof FormData !== 'undefined' && body instanceof FormData
}

/** Every field of the body laid over the record (never its prototype). */
export function layOver<T extends object>(record: T, fields: Record<string, unknown>): T {
  for (const [key, value] of Object.entries(fields)) {
    if (key !== '__proto__' && key !== 'constructor' && key !== 'prototype') (record as Record<string, unknown>)[key] = value
  }
  return record
}

/**
 * The moment in milliseconds as an id, moved on past any id already taken:
 * two records made within the same millisecond must not share an id.
 */
export function stampId<T extends string | number>(now: Date, taken: Iterable<unknown>, make: (ms: number) => T): T {
  const used = new Set<string>()
  for (const id of taken) used.add(String(id))
  let ms = now.getTime()
  while (used.has(String(make(ms)))) ms++
  return make(ms)
}

/** Puts a new record first in its list (lists are newest first) and stores the document. */
export function addFirst<T>(ctx: SandboxContext, list: T[], record: T): T {
  list.unshift(record)
  ctx.save()
  return record
}
