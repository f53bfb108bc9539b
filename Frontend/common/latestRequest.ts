/**
 * Keeps only the newest of a screen's overlapping requests: each call gets a
 * ticket, and its reply is handed on only while no newer call was made. A
 * reply to an older choice of period or branch is dropped, never shown
 * under the newer choice's heading.
 */
export interface LatestRequest {
  /** Runs the request; resolves to `{ current: false }` when a newer call has started since. */
  run<T>(request: () => Promise<T>): Promise<{ current: true; value: T } | { current: false }>
  /** True while the given call is still the newest. */
  isCurrent(ticket: number): boolean
  /** Forgets every call in flight (their replies will be dropped). */
  invalidate(): void
}

export function latestRequest(): LatestRequest {
  let newest = 0
  return {
    async run(request) {
      const ticket = ++newest
      const value = await request()
      return ticket === newest ? { current: true, value } : { current: false }
    },
    isCurrent: (ticket) => ticket === newest,
    invalidate() {
      newest++
    },
  }
}

/** A request's outcome as a value: what it answered, or what it failed with. */
export type settled<T> = { ok: true; value: T } | { ok: false; error: unknown }

export function settle<T>(request: Promise<T>): Promise<settled<T>> {
  return request.then(
    (value) => ({ ok: true as const, value }),
    (error: unknown) => ({ ok: false as const, error }),
  )
}
