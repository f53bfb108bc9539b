// @vitest-environment node
import { AxiosError, AxiosHeaders, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { afterEach, describe, expect, it } from 'vitest'
import { countedTransport, onTraffic, requestsUnderWay } from './requestTraffic'

const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig

/** A transport whose replies the test gives by hand, in any order. */
function heldTransport() {
  const pending: { answer: () => void; fail: () => void }[] = []
  const transport = countedTransport(
    (request) =>
      new Promise<AxiosResponse>((resolve, reject) => {
        pending.push({
          answer: () => resolve({ data: {}, status: 200, statusText: 'OK', headers: {}, config: request }),
          fail: () => reject(new AxiosError('Network Error', 'ERR_NETWORK', request)),
        })
      }),
  )
  return { transport, pending }
}

let stop: (() => void) | null = null
afterEach(() => stop?.())

describe('the requests under way', () => {
  it('count each request from its start to its end, answered or failed, in any order', async () => {
    const seen: number[] = []
    stop = onTraffic((count) => seen.push(count))
    const { transport, pending } = heldTransport()
    const first = transport(config)
    const second = transport(config).catch(() => 'failed')
    expect(requestsUnderWay()).toBe(2)
    pending[1].fail()
    await second
    expect(requestsUnderWay()).toBe(1)
    pending[0].answer()
    await first
    expect([requestsUnderWay(), seen]).toEqual([0, [1, 2, 1, 0]])
  })

  it('tell nothing to a listener once it is removed', async () => {
    const seen: number[] = []
    onTraffic((count) => seen.push(count))()
    const { transport, pending } = heldTransport()
    const request = transport(config)
    pending[0].answer()
    await request
    expect(seen).toEqual([])
  })
})
