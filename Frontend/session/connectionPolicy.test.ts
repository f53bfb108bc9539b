import { afterEach, describe, expect, it } from 'vitest'
import { connectionPolicy, restrictConnections } from './connectionPolicy'

const SHELL = { href: 'qivo://qivo-app/POS', origin: 'qivo://qivo-app' }
const BROWSER = { href: 'http://127.0.0.1:5173/dashboard', origin: 'http://127.0.0.1:5173' }

describe('connectionPolicy', () => {
  it.each([
    ['the hosted server from the shell', 'https://api.qivo.pk/api/v1', SHELL, "connect-src 'self' https://api.qivo.pk"],
    ['a custom server with a port', 'http://192.168.1.20:8000/api/v1/', SHELL, "connect-src 'self' http://192.168.1.20:8000"],
    ['the page origin in a browser', '/api/v1', BROWSER, "connect-src 'self'"],
    ['an absolute address on the page origin', 'http://127.0.0.1:5173/api/v1', BROWSER, "connect-src 'self'"],
    ['no usable address', 'http://[', BROWSER, "connect-src 'self'"],
  ])('%s', (_case, base, page, policy) => {
    expect(connectionPolicy(base, page)).toBe(policy)
  })
})

describe('restrictConnections', () => {
  afterEach(() => document.head.querySelectorAll('meta').forEach((meta) => meta.remove()))

  it('adds the policy to the head, where a page takes it up', () => {
    restrictConnections()
    const meta = document.head.querySelector('meta[http-equiv="Content-Security-Policy"]')
    expect(meta?.getAttribute('content')).toBe("connect-src 'self'")
  })
})
