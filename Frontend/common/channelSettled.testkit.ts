/**
 * Resolves once every message posted on the channel `name` before the call
 * has reached every listener of this window. A sentinel is posted after
 * them and awaited on a listener made last: a channel's messages reach its
 * listeners in the order they were posted, earlier-made listeners first.
 * Listeners see the sentinel as `{ type: 'SETTLED' }`.
 */
export async function channelSettled(name: string): Promise<void> {
  const sender = new BroadcastChannel(name)
  const probe = new BroadcastChannel(name)
  try {
    await new Promise<void>((resolve) => {
      probe.onmessage = (event: MessageEvent) => {
        if ((event.data as { type?: unknown } | null)?.type === SETTLED.type) resolve()
      }
      sender.postMessage(SETTLED)
    })
  } finally {
    sender.close()
    probe.close()
  }
}

export const SETTLED = { type: 'SETTLED' } as const
