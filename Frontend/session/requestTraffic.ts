import type { AxiosAdapter } from 'axios'

/**
 * The server requests under way, counted where every request of the one
 * client passes (its transport, the demo sandbox's too), so that the frame
 * can tell when a screen's data has come: the count is back at 0.
 */

type traffic_listener = (underWay: number) => void

let underWay = 0
const listeners = new Set<traffic_listener>()

export function requestsUnderWay(): number {
  return underWay
}

/** Calls `listener` with the new count whenever a request starts or ends; returns its removal. */
export function onTraffic(listener: traffic_listener): () => void {
  listeners.add(listener)
  return () => listeners.delete(listener)
}

function move(by: number): void {
  underWay += by
  for (const listener of [...listeners]) listener(underWay)
}

/** The transport, with each request counted from its start to its end, however it ends. */
export function countedTransport(transport: AxiosAdapter): AxiosAdapter {
  return async (config) => {
    move(1)
    try {
      return await transport(config)
    } finally {
      move(-1)
    }
  }
}
