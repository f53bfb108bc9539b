// @vitest-environment node
import { AxiosError, AxiosHeaders, type AxiosAdapter, type InternalAxiosRequestConfig } from 'axios'
import { afterEach, describe, expect, it } from 'vitest'
import { KEY_PROBE_PATH, forgetKeyHeaderRefusals, keyHeaderRefused, keyedTransport } from './keyedTransport'

/**
 * A network as the page sees it: a server whose preflight allows the
 * Idempotency-Key header or not, a path that loses its reply, and a server
 * that cannot be reached at all. Every request the page gets through is logged.
 */
interface network {
  refusesKey?: boolean
  unreachable?: boolean
  /** requests to these paths reach the server and lose their reply */
  lostReplies?: string[]
  /** the server's answer to writes */
  status?: number
}

interface sent {
  method: string
  url: string
  key: string | null
}

const BASE = 'https://shop.example/api/v1'

function fakeNetwork(net: network): { send: AxiosAdapter; reached: sent[]; tried: sent[] } {
  const reached: sent[] = []
  const tried: sent[] = []
  const send: AxiosAdapter = async (config) => {
    const key = AxiosHeaders.from(config.headers).get('Idempotency-Key')
    const request: sent = { method: String(config.method).toUpperCase(), url: String(config.url), key: typeof key === 'string' ? key : null }
    tried.push(request)
    const noReply = () => new AxiosError('Network Error', 'ERR_NETWORK', config, {})
    // The browser refuses before anything leaves the page.
    if (net.unreachable || (net.refusesKey && request.key !== null)) throw noReply()
    reached.push(request)
    if (net.lostReplies?.includes(request.url)) throw noReply()
    const status = request.url === KEY_PROBE_PATH ? 401 : (net.status ?? 201)
    const response = { status, statusText: '', data: {}, headers: {}, config }
    if (status >= 400 && config.validateStatus?.(status) !== true) {
      throw new AxiosError('failed', 'ERR_BAD_RESPONSE', config, {}, response)
    }
    return response
  }
  return { send, reached, tried }
}

function write(url: string, key: string | null, baseURL = BASE): InternalAxiosRequestConfig {
  const headers = new AxiosHeaders({ Authorization: 'Bearer t', 'Content-Type': 'application/json' })
  if (key) headers.set('Idempotency-Key', key)
  return { method: 'post', url, baseURL, headers, data: '{"amount":111}' }
}

const PAY = '/customers/7/payments'

async function outcome(promise: Promise<unknown>): Promise<string> {
  try {
    await promise
    return 'answered'
  } catch (error) {
    return (error as AxiosError).code ?? 'failed'
  }
}

/** The write's own key by name, any other key as "fresh", none as "-". */
function keyShown(key: string | null): string {
  if (key === null) return '-'
  return key === 'k-1' ? key : 'fresh'
}

describe('keyed writes to a server that may refuse the key header', () => {
  afterEach(() => forgetKeyHeaderRefusals())

  it('sends a write again at once without the header when the server refuses it, and every later write without it', async () => {
    const net = fakeNetwork({ refusesKey: true })
    const transport = keyedTransport(net.send)

    expect(await outcome(transport(write(PAY, 'k-1')))).toBe('answered')
    expect(net.reached).toEqual([
      { method: 'GET', url: KEY_PROBE_PATH, key: null },
      { method: 'POST', url: PAY, key: null },
    ])
    expect(net.tried.map((r) => `${r.method} ${r.url} ${keyShown(r.key)}`)).toEqual([
      `POST ${PAY} k-1`,
      `GET ${KEY_PROBE_PATH} -`,
      `GET ${KEY_PROBE_PATH} fresh`,
      `POST ${PAY} -`,
    ])
    expect(keyHeaderRefused(BASE)).toBe(true)

    net.tried.length = 0
    expect(await outcome(transport(write('/purchases', 'k-2')))).toBe('answered')
    expect(net.tried).toEqual([{ method: 'POST', url: '/purchases', key: null }])
  })

  it.each<[string, network, string[]]>([
    // The header passed: the write itself lost its reply, and the screen's re-read decides.
    // The probe's header carries a key of its own: a server that keeps keys must never see the write's on a read.
    ['a reply lost on the way back', { lostReplies: [PAY] }, [`POST ${PAY} k-1`, `GET ${KEY_PROBE_PATH} -`, `GET ${KEY_PROBE_PATH} fresh`]],
    // Nothing answers: it cannot be told whether the header is to blame.
    ['a server out of reach', { unreachable: true }, []],
    ['a gateway that answered 504', { status: 504 }, [`POST ${PAY} k-1`]],
    ['a refusal', { status: 422 }, [`POST ${PAY} k-1`]],
  ])('keeps the key and sends nothing again after %s', async (_case, conditions, reached) => {
    const net = fakeNetwork(conditions)
    const transport = keyedTransport(net.send)
    expect(await outcome(transport(write(PAY, 'k-1')))).not.toBe('answered')
    expect(net.reached.map((r) => `${r.method} ${r.url} ${keyShown(r.key)}`)).toEqual(reached)
    expect(net.tried.filter((r) => r.method === 'POST')).toHaveLength(1)
    expect(keyHeaderRefused(BASE)).toBe(false)
  })

  it('probes with the write’s own session headers, not its body, and sends the write again as it was but for the key', async () => {
    const seen: InternalAxiosRequestConfig[] = []
    const net = fakeNetwork({ refusesKey: true })
    const transport = keyedTransport((config) => {
      seen.push(config)
      return net.send(config)
    })
    await transport(write(PAY, 'k-1'))
    const probe = seen.find((config) => config.url === KEY_PROBE_PATH)!
    expect(probe.data).toBeUndefined()
    expect(AxiosHeaders.from(probe.headers).get('Authorization')).toBe('Bearer t')
    expect(AxiosHeaders.from(probe.headers).has('Content-Type')).toBe(false)
    const [first, again] = seen.filter((config) => config.url === PAY)
    expect(AxiosHeaders.from(again.headers).toJSON()).toEqual({ Authorization: 'Bearer t', 'Content-Type': 'application/json' })
    expect(again.data).toBe(first.data)
  })

  it('leaves unkeyed requests alone, and remembers a refusing server by its address', async () => {
    const net = fakeNetwork({ refusesKey: true, lostReplies: ['/customers'] })
    const transport = keyedTransport(net.send)
    expect(await outcome(transport(write('/customers', null)))).toBe('ERR_NETWORK')
    expect(net.tried).toHaveLength(1)

    await transport(write(PAY, 'k-1'))
    expect(keyHeaderRefused(BASE)).toBe(true)
    expect(keyHeaderRefused('https://other.example/api/v1')).toBe(false)
  })
})
