import { errorBody } from '@/common/errorMessage'

/**
 * A failed request as it may be written to the console: method, path, status
 * and the server's message. The request body, its headers and the token stay
 * out of the log (an axios error carries all three in its `config`).
 */
export function describeFailure(error: unknown): string {
  const failure = error as {
    config?: { method?: string; url?: string }
    response?: { status?: number }
    message?: unknown
  } | null
  if (!failure?.config) return error instanceof Error ? error.message : String(error)
  const method = (failure.config.method ?? 'get').toUpperCase()
  const path = (failure.config.url ?? '').split('?')[0]
  const status = failure.response?.status
  const body = errorBody(error)
  const message =
    status === undefined
      ? typeof failure.message === 'string' ? failure.message : ''
      : typeof body?.message === 'string' ? body.message : ''
  return [method, path, status ?? 'no reply', message].filter((part) => part !== '').join(' ')
}

/** console.error with the system's prefix (for example "Login failed:") and the failure's description. */
export function logFailure(prefix: string, error: unknown): void {
  console.error(prefix, describeFailure(error))
}

/** The same as a warning, for a failure the screen goes on without. */
export function warnFailure(prefix: string, error: unknown): void {
  console.warn(prefix, describeFailure(error))
}
