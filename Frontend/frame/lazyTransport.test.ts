// @vitest-environment node
import { AxiosError, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { describe, expect, it, vi } from 'vitest'
import { lazyTransport } from './lazyTransport'

const request = (url: string) => ({ url, headers: {} }) as unknown as InternalAxiosRequestConfig
const replyTo: AxiosAdapter = (config) =>
  Promise.resolve({ data: { answered: config.url }, status: 200, statusText: 'OK', headers: {}, config } as AxiosResponse)

describe('a transport loaded by its first request', () => {
  it('loads nothing until a request comes, then loads once for every request after it', async () => {
    const load = vi.fn(() => Promise.resolve(replyTo))
    const transport = lazyTransport(load)
    expect(load).not.toHaveBeenCalled()

    const together = await Promise.all([transport(request('/products')), transport(request('/customers'))])
    const later = await transport(request('/sales'))

    expect([...together, later].map((reply) => reply.data.answered)).toEqual(['/products', '/customers', '/sales'])
    expect(load).toHaveBeenCalledTimes(1)
  })

  it.each([
    ['an error with a message', new Error('chunk missing'), 'The demo sandbox could not be loaded: chunk missing'],
    ['a bare value', 'offline', 'The demo sandbox could not be loaded'],
  ])('rejects the request when the load fails with %s, and loads afresh for the next one', async (_, failure, message) => {
    const load = vi.fn<() => Promise<AxiosAdapter>>().mockRejectedValueOnce(failure).mockResolvedValue(replyTo)
    const transport = lazyTransport(load)
    const config = request('/products')

    const error = await transport(config).catch((e: unknown) => e)
    expect(error).toBeInstanceOf(AxiosError)
    expect(error).toMatchObject({ code: 'ERR_DEMO_SANDBOX_MISSING', message, config })

    await expect(transport(request('/customers'))).resolves.toMatchObject({ data: { answered: '/customers' } })
    expect(load).toHaveBeenCalledTimes(2)
  })

  it("passes the loaded transport's own rejection on unchanged", async () => {
    const refusal = new AxiosError('Not found', AxiosError.ERR_BAD_REQUEST)
    const load = vi.fn(() => Promise.resolve<AxiosAdapter>(() => Promise.reject(refusal)))
    const transport = lazyTransport(load)

    await expect(transport(request('/products/9'))).rejects.toBe(refusal)
    await expect(transport(request('/products/9'))).rejects.toBe(refusal)
    expect(load).toHaveBeenCalledTimes(1)
  })
})
