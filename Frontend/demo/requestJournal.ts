import type { demo_state, DemoMode } from './records'
import type { SandboxContext } from './sandboxContext'
import { routeDemoRequest } from './demoRouter'

/**
 * The requests that changed a document since it was last stored whole.
 * Writing a document of seven months' trade to local storage takes tens of
 * milliseconds in a browser, too long for every sale; a changing request is
 * instead appended to a small journal beside the document, and replayed over
 * it when the document is read. Replaying is exact because a handler depends
 * only on the document, the request and the moment, all of which are kept.
 */

export interface journal_entry {
  /** method, lower case */
  m: string
  /** path */
  p: string
  /** body as the handler read it; a multipart form as { __form: [[name, value], ...] } */
  b: unknown
  /** query parameters */
  q: Record<string, unknown>
  /** the request's active branch */
  br: number | null
  /** the moment, in milliseconds */
  t: number
}

interface form_body {
  __form: [string, string][]
}

function isFormBody(body: unknown): body is form_body {
  return !!body && typeof body === 'object' && Array.isArray((body as Partial<form_body>).__form)
}

/** The body in a form that survives JSON: a multipart form keeps its text fields (files are never kept). */
export function journalBody(body: unknown): unknown {
  if (typeof FormData !== 'undefined' && body instanceof FormData) {
    const fields: [string, string][] = []
    body.forEach((value, name) => {
      if (typeof value === 'string') fields.push([name, value])
    })
    return { __form: fields }
  }
  return body
}

function revivedBody(body: unknown): unknown {
  if (!isFormBody(body)) return body
  const form = new FormData()
  for (const [name, value] of body.__form) form.append(name, value)
  return form
}

/** Applies a journaled request to the document again, as it was applied when it was made. */
export function replayRequest(doc: demo_state, mode: DemoMode, entry: journal_entry): void {
  const ctx: SandboxContext = { state: doc, mode, now: new Date(entry.t), branchId: entry.br, save: () => {} }
  routeDemoRequest({ path: entry.p, method: entry.m, body: revivedBody(entry.b), params: entry.q, ctx: () => ctx })
}
