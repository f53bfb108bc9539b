/**
 * A stand-in for axios's network transport in unit tests. Importing this
 * module routes axios's own transport here, so a test file imports it BEFORE
 * anything that loads the shared client (which captures the transport when it
 * loads), and then tells `network` how the "server" answers.
 */
import axios, { AxiosError, AxiosHeaders, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { vi } from 'vitest'

export const network = vi.fn<AxiosAdapter>()

axios.getAdapter = () => network

/** Settles like axios's own transport: 2xx resolves, any other status rejects with the reply attached. */
export function answer(
  config: InternalAxiosRequestConfig,
  status: number,
  data?: unknown,
  headers: Record<string, string> = {},
): Promise<AxiosResponse> {
  const response: AxiosResponse = { data, status, statusText: String(status), headers: new AxiosHeaders(headers), config, request: {} }
  if (status >= 200 && status < 300) return Promise.resolve(response)
  return Promise.reject(new AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_RESPONSE', config, {}, response))
}

/** Every request gets this reply. */
export function serverReplies(status: number, data?: unknown, headers?: Record<string, string>): void {
  network.mockImplementation((config) => answer(config, status, data, headers))
}

/** Every request fails without a reply (refused connection). */
export function serverUnreachable(): void {
  network.mockImplementation((config) => Promise.reject(new AxiosError('Network Error', 'ERR_NETWORK', config, {})))
}

/** The configuration of the n-th request that reached the network. */
export function sentRequest(index = 0): InternalAxiosRequestConfig {
  const call = network.mock.calls[index]
  if (!call) throw new Error(`no request #${index} reached the network`)
  return call[0]
}
