/**
 * What a failed write tells about the server's books. A write that got no
 * reply (the connection cut, a timeout) or a gateway's 502, 503 or 504 may
 * have been recorded all the same: its outcome is unknown, and it must be
 * looked for before it is sent again. Any other error reply is the server's
 * own answer.
 *
 * Every write that moves money or stock carries an `Idempotency-Key` made
 * when the user confirms; a server that knows the key answers a repeat with
 * the first result instead of recording it again.
 */

export const IDEMPOTENCY_KEY_HEADER = 'Idempotency-Key'

/** The request options that send `key` (none when there is no key). */
export function keyedRequest(key: string | undefined): { headers?: Record<string, string> } {
  return key ? { headers: { [IDEMPOTENCY_KEY_HEADER]: key } } : {}
}

interface request_failure {
  isAxiosError?: boolean
  response?: { status?: number }
  request?: unknown
  code?: string
}

const GATEWAY_FAILURES = new Set([502, 503, 504])

/** True when the server may have recorded the write even though it failed. */
export function outcomeUnknown(error: unknown): boolean {
  if (!error || typeof error !== 'object') return false
  const failure = error as request_failure
  if (failure.response) return GATEWAY_FAILURES.has(Number(failure.response.status))
  if (!failure.isAxiosError || failure.code === 'ERR_CANCELED') return false
  // Sent and never answered: cut off, refused on the way or timed out.
  return !!failure.request || failure.code === 'ECONNABORTED' || failure.code === 'ETIMEDOUT'
}

/** The server answered that it did not take the write (a 4xx refusal): nothing of it is on record. */
export function refusedByServer(error: unknown): boolean {
  const status = Number((error as request_failure | null)?.response?.status)
  return status >= 400 && status < 500
}
