import { AxiosError, type AxiosAdapter } from 'axios'

/**
 * A transport whose code is loaded by its first request, so that a start
 * which never sends one does not parse or run it (the demo sandbox with its
 * handlers and seed catalogue). Requests arriving while it loads wait for the
 * one load. A load that fails rejects the request without it reaching any
 * network; the next request tries the load again.
 */
export function lazyTransport(load: () => Promise<AxiosAdapter>): AxiosAdapter {
  let loading: Promise<AxiosAdapter> | null = null
  return (config) => {
    loading ??= load().catch((error: unknown) => {
      loading = null
      throw error
    })
    return loading.then(
      (transport) => transport(config),
      (error: unknown) => {
        const reason = error instanceof Error && error.message ? `: ${error.message}` : ''
        throw new AxiosError(`The demo sandbox could not be loaded${reason}`, 'ERR_DEMO_SANDBOX_MISSING', config)
      },
    )
  }
}
