import { AxiosHeaders, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { IDEMPOTENCY_KEY_HEADER } from '@/common/requestOutcome'
import { randomUuid } from '@/common/uuid'

/**
 * Sends writes that carry an `Idempotency-Key` to a server that may not
 * allow the header.
 *
 * Inside the desktop shell every request to the server is cross-origin, and
 * a header outside the simple set needs the server's preflight to allow it.
 * A server that does not list `Idempotency-Key` makes the browser refuse the
 * write before it leaves the page, and the page sees the same "no reply" a
 * cut connection gives. So when a keyed write gets no reply at all, the
 * transport asks the server a harmless read twice, once plain and once with
 * the header: answered plain and refused with the header, the header is to
 * blame and the write never reached the server. It is then sent again at
 * once without the header, and so is every later write to that server for
 * as long as the page runs; the screens' re-read of what the server holds
 * keeps those writes to one each. A write lost any other way is left to the
 * screen's re-read, key and all.
 *
 * The probe's header carries a fresh key, never the write's: a server that
 * stores the key of any request, or compares the request a key comes back
 * with, would otherwise refuse the write's retry or answer it with the
 * probe's reply.
 */

/** A read every server of this application answers (the sync heartbeat). */
export const KEY_PROBE_PATH = '/sync/status'
const PROBE_TIMEOUT_MS = 5000

/** The servers (by base address) whose preflight refused the header. */
const refusingServers = new Set<string>()

/** True once the server at `baseURL` was found to refuse the header. */
export function keyHeaderRefused(baseURL: string | undefined): boolean {
  return refusingServers.has(baseURL ?? '')
}

/** For tests: every server allows the header again until shown otherwise. */
export function forgetKeyHeaderRefusals(): void {
  refusingServers.clear()
}

function keyOf(config: InternalAxiosRequestConfig): string | undefined {
  const value = AxiosHeaders.from(config.headers).get(IDEMPOTENCY_KEY_HEADER)
  return typeof value === 'string' && value !== '' ? value : undefined
}

/** A copy of the request's headers (`AxiosHeaders.from` would hand back the request's own). */
function headersOf(config: InternalAxiosRequestConfig): AxiosHeaders {
  return new AxiosHeaders(AxiosHeaders.from(config.headers).toJSON())
}

function withoutKey(config: InternalAxiosRequestConfig): InternalAxiosRequestConfig {
  const headers = headersOf(config)
  headers.delete(IDEMPOTENCY_KEY_HEADER)
  return { ...config, headers }
}

/** Sent and never answered: no status at all (a gateway's 5xx is an answer, so the header passed). */
function unanswered(error: unknown): boolean {
  const failure = error as { isAxiosError?: boolean; response?: unknown; code?: string } | null
  return !!failure?.isAxiosError && !failure.response && failure.code !== 'ERR_CANCELED'
}

/** Whether the server answers the harmless read, plain or with a key header (a fresh key, never a write's). */
async function answers(send: AxiosAdapter, config: InternalAxiosRequestConfig, withKeyHeader: boolean): Promise<boolean> {
  const headers = headersOf(config)
  headers.delete('Content-Type')
  headers.delete(IDEMPOTENCY_KEY_HEADER)
  if (withKeyHeader) headers.set(IDEMPOTENCY_KEY_HEADER, randomUuid())
  const probe: InternalAxiosRequestConfig = {
    ...config,
    method: 'get',
    url: KEY_PROBE_PATH,
    params: undefined,
    data: undefined,
    headers,
    timeout: PROBE_TIMEOUT_MS,
    // Any status is an answer: the request passed the browser's checks.
    validateStatus: () => true,
  }
  try {
    await send(probe)
    return true
  } catch {
    return false
  }
}

/** Wraps the network transport `send` (see the note above). */
export function keyedTransport(send: AxiosAdapter): AxiosAdapter {
  return async (config): Promise<AxiosResponse> => {
    const key = keyOf(config)
    if (!key) return send(config)
    const server = config.baseURL ?? ''
    if (refusingServers.has(server)) return send(withoutKey(config))
    try {
      return await send(config)
    } catch (error) {
      if (!unanswered(error)) throw error
      if (!(await answers(send, config, false)) || (await answers(send, config, true))) throw error
      refusingServers.add(server)
      console.warn(`[QIVO Api] The server refuses the ${IDEMPOTENCY_KEY_HEADER} header; writes go without it, each checked by its re-read.`)
      return send(withoutKey(config))
    }
  }
}
