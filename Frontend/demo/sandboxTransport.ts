import { AxiosError, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { demoType } from '@/session/demoMode'
import { createDemoBackend, type DemoBackend } from './demoBackend'
import { routeDemoRequest, type DemoReply } from './demoRouter'
import { SpareCopies } from './plainData'
import type { SandboxContext } from './sandboxContext'
import { DemoRequestError } from './requestError'
import { journalBody } from './requestJournal'

/**
 * The transport the shared HTTP client uses while demo mode is on: it answers
 * each request from the sandbox's document as a server would, with the same
 * statuses and envelopes. The client decides which requests come here.
 */

const JSON_HEADERS = { 'content-type': 'application/json' }

const STATUS_TEXT: Record<number, string> = { 400: 'Bad Request', 404: 'Not Found', 422: 'Unprocessable Content', 500: 'Internal Server Error' }

/** The body as handlers read it: JSON text parsed, other text as it is, a form as it is, nothing as {}. */
export function parseBody(data: unknown): unknown {
  if (data === undefined || data === null || data === '') return {}
  if (typeof data !== 'string') return data
  try {
    return JSON.parse(data) as unknown
  } catch {
    return data
  }
}

/** The query parameters: those written into the path, then the request's own (which win). */
export function requestParams(url: string, params: unknown): Record<string, unknown> {
  const out: Record<string, unknown> = {}
  const query = url.indexOf('?')
  if (query >= 0) new URLSearchParams(url.slice(query + 1)).forEach((value, name) => (out[name] = value))
  if (params instanceof URLSearchParams) params.forEach((value, name) => (out[name] = value))
  else if (params && typeof params === 'object') Object.assign(out, params)
  return out
}

function headerValue(headers: unknown, name: string): unknown {
  if (!headers || typeof headers !== 'object') return undefined
  const get = (headers as { get?: unknown }).get
  if (typeof get === 'function') return get.call(headers, name)
  return Object.entries(headers).find(([key]) => key.toLowerCase() === name.toLowerCase())?.[1]
}

function activeBranch(config: InternalAxiosRequestConfig): number | null {
  const value = Number(headerValue(config.headers, 'X-Branch-ID'))
  return Number.isInteger(value) && value > 0 ? value : null
}

export function demoReply(reply: DemoReply, config: InternalAxiosRequestConfig): AxiosResponse {
  return { data: reply.data, status: reply.status, statusText: 'OK', headers: { ...JSON_HEADERS }, config }
}

/**
 * A refusal or a failure as an error that carries a reply, so callers read
 * its status and message like a server's, and never take it for being offline.
 */
export function demoFailure(error: unknown, config: InternalAxiosRequestConfig): AxiosError {
  const status = error instanceof DemoRequestError ? error.status : 500
  const code = error instanceof DemoRequestError ? error.code : undefined
  const errors = error instanceof DemoRequestError ? error.errors : undefined
  const message = error instanceof Error && error.message ? error.message : 'The demo sandbox could not answer this request.'
  const response: AxiosResponse = {
    data: { success: false, message, ...(code ? { error: code } : {}), ...(errors ? { errors } : {}) },
    status,
    statusText: STATUS_TEXT[status] ?? 'Error',
    headers: { ...JSON_HEADERS },
    config,
  }
  return new AxiosError(message, status < 500 ? AxiosError.ERR_BAD_REQUEST : AxiosError.ERR_BAD_RESPONSE, config, undefined, response)
}

export function createSandboxTransport(
  backend: DemoBackend,
  readFlag: () => string | null = demoType,
  copies: SpareCopies = new SpareCopies(),
): AxiosAdapter {
  // The document the last reply was made from: spares are worth making only for records of the one held.
  let answeredFrom: object | null = null
  return (config) => {
    let changed = false
    try {
      backend.setMode(readFlag())
      const path = config.url ?? ''
      const method = (config.method ?? 'get').toLowerCase()
      const body = parseBody(config.data)
      const params = requestParams(path, config.params)
      const branchId = activeBranch(config)
      let context: SandboxContext | null = null
      const reply = routeDemoRequest({
        path,
        method,
        body,
        params,
        ctx: () => {
          if (!context) {
            context = { state: backend.getState(), mode: backend.mode, now: backend.now(), branchId, save: () => (changed = true) }
          }
          return context
        },
        header: (name) => headerValue(config.headers, name),
      })
      if (changed && context) {
        const { now } = context as SandboxContext
        backend.recordChange({ m: method, p: path, b: journalBody(body), q: params, br: branchId, t: now.getTime() })
      }
      const state = (context as SandboxContext | null)?.state
      if (state && state !== answeredFrom) {
        copies.forgetHandedOut()
        answeredFrom = state
      }
      // A copy (of frozen records, one made ahead): whatever the caller does with it must not change the document kept in memory.
      return Promise.resolve(demoReply({ ...reply, data: copies.copy(reply.data) }, config))
    } catch (error) {
      // A change made in memory but not stored must not outlive the failed request.
      if (changed) backend.dropCache()
      if (!(error instanceof DemoRequestError)) console.error('[QIVO Demo] The sandbox failed to answer', config.url, error)
      return Promise.reject(demoFailure(error, config))
    }
  }
}

/** The page's demo business. */
export const demoBackend = createDemoBackend()

// Another window wrote a demo document: read it afresh on the next request.
globalThis.window?.addEventListener('storage', (event) => demoBackend.dropCache(event.key))

export const demoSandboxTransport: AxiosAdapter = createSandboxTransport(demoBackend)
