// First: routes the client's network transport to the fake.
import { answer, network, sentRequest, serverReplies, serverUnreachable } from './fakeNetwork.testkit'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { AxiosAdapter } from 'axios'
import {
  APP_VERSION,
  HOSTED_API_URL,
  UPDATE_AVAILABLE_EVENT,
  UPDATE_REQUIRED_EVENT,
  apiClient,
  resolveApiBaseUrl,
  setSandboxTransport,
} from './apiClient'
import { currentPath, loadPage } from './pageNavigation'

vi.mock('./pageNavigation', () => ({ currentPath: vi.fn(() => '/'), loadPage: vi.fn() }))

function storeSession(): void {
  localStorage.setItem('qivo_token', 'tok-1')
  localStorage.setItem('qivo_user', '{"id":1}')
  localStorage.setItem('qivo_business_id', '7')
  localStorage.setItem('qivo_business_name', 'Marlune Mart')
  localStorage.setItem('qivoRememberedEmail', 'owner@marlune.pk')
}

/** The events of that name sent during each test of the enclosing block. */
function captured(name: string): CustomEvent[] {
  const events: CustomEvent[] = []
  const listener = (event: Event) => events.push(event as CustomEvent)
  beforeEach(() => {
    events.length = 0
    window.addEventListener(name, listener)
  })
  afterEach(() => window.removeEventListener(name, listener))
  return events
}

beforeEach(() => {
  localStorage.clear()
  network.mockReset()
  vi.mocked(loadPage).mockClear()
  vi.mocked(currentPath).mockReturnValue('/')
  setSandboxTransport(null)
})

describe('request headers', () => {
  it.each([
    ['a stored session', { qivo_token: 'tok-1', qivo_business_id: '7' }, 'Bearer tok-1', '7'],
    ['no session', {}, undefined, undefined],
    ['empty keys', { qivo_token: '', qivo_business_id: '' }, undefined, undefined],
    ['a business without token', { qivo_business_id: '9' }, undefined, '9'],
  ])('with %s', async (_name, stored: Record<string, string>, authorization, business) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value)
    serverReplies(200, [])
    await apiClient.get('/products', { headers: { 'X-QIVO-App-Version': '0.9.0' } })
    const headers = sentRequest().headers
    expect(headers.get('Authorization') ?? undefined).toBe(authorization)
    expect(headers.get('X-Business-ID') ?? undefined).toBe(business)
    expect(headers.get('X-QIVO-App-Version')).toBe('1.0.0')
    expect(headers.get('X-QIVO-Sync-Schema-Version')).toBe('1')
    expect(headers.get('Accept')).toBe('application/json')
  })

  it('reads the session anew for every request, so a logout takes effect on the next one', async () => {
    serverReplies(200, {})
    localStorage.setItem('qivo_token', 'tok-1')
    await apiClient.get('/a')
    localStorage.removeItem('qivo_token')
    await apiClient.get('/b')
    expect(sentRequest(0).headers.get('Authorization')).toBe('Bearer tok-1')
    expect(sentRequest(1).headers.has('Authorization')).toBe(false)
  })
})

describe('a 401 reply', () => {
  it.each([
    // name, path of the request, stored token, demo flag, page path, navigates
    ['with a token on a working page', '/products', true, null, '/inventry', true],
    ['with a token at the counter', '/sales', true, null, '/POS', true],
    ['without a token', '/products', false, null, '/inventry', false],
    ['on the login page', '/auth/login', true, null, '/login', false],
    ['on the welcome page', '/products', true, null, '/welcome', false],
    ['below the register page', '/products', true, null, '/register/step', false],
    ['on the about page', '/products', true, null, '/about', false],
    ['in demo mode (sign-in path reaches the server)', '/auth/me', true, 'single', '/', true],
  ])('%s', async (_name, path, withToken, demoFlag, pagePath, navigates) => {
    storeSession()
    if (!withToken) localStorage.removeItem('qivo_token')
    if (demoFlag) localStorage.setItem('qivo_demo_mode', demoFlag)
    vi.mocked(currentPath).mockReturnValue(pagePath)
    serverReplies(401, { message: 'Unauthenticated.' })

    await expect(apiClient.get(path)).rejects.toMatchObject({ response: { status: 401 } })

    for (const key of ['qivo_token', 'qivo_user', 'qivo_business_id']) expect(localStorage.getItem(key)).toBeNull()
    expect(localStorage.getItem('qivo_business_name')).toBe('Marlune Mart')
    expect(localStorage.getItem('qivoRememberedEmail')).toBe('owner@marlune.pk')
    expect(localStorage.getItem('qivo_demo_mode')).toBe(demoFlag)
    expect(vi.mocked(loadPage).mock.calls).toEqual(navigates ? [['/welcome']] : [])
  })

  it.each([
    ['a 403', () => serverReplies(403, { message: 'Forbidden' })],
    ['a 500', () => serverReplies(500, { message: 'Server error' })],
    ['no reply at all', serverUnreachable],
  ])('%s leaves the stored session alone', async (_name, arrange) => {
    storeSession()
    arrange()
    await expect(apiClient.get('/products')).rejects.toBeTruthy()
    expect(localStorage.getItem('qivo_token')).toBe('tok-1')
    expect(loadPage).not.toHaveBeenCalled()
  })
})

describe('version signals', () => {
  const available = captured(UPDATE_AVAILABLE_EVENT)
  const required = captured(UPDATE_REQUIRED_EVENT)

  it.each([
    ['status and version', { 'x-qivo-update-status': 'UPDATE_AVAILABLE', 'x-qivo-latest-version': '1.3.0' }, [{ latestVersion: '1.3.0', currentVersion: '1.0.0' }]],
    ['status without version', { 'x-qivo-update-status': 'UPDATE_AVAILABLE' }, [{ currentVersion: '1.0.0' }]],
    ['another status', { 'x-qivo-update-status': 'UP_TO_DATE', 'x-qivo-latest-version': '1.3.0' }, []],
    ['the status in lower case', { 'x-qivo-update-status': 'update_available' }, []],
    ['no headers', {}, []],
  ])('a successful reply with %s', async (_name, headers: Record<string, string>, details) => {
    serverReplies(200, { ok: true }, headers)
    const reply = await apiClient.get('/dashboard')
    expect(reply.data).toEqual({ ok: true })
    expect(available.map((event) => event.detail)).toEqual(details)
    if (details.length) expect('latestVersion' in available[0].detail).toBe('latestVersion' in details[0])
  })

  it('announces an available update on every such reply', async () => {
    serverReplies(200, {}, { 'x-qivo-update-status': 'UPDATE_AVAILABLE' })
    await apiClient.get('/a')
    await apiClient.get('/b')
    expect(available).toHaveLength(2)
  })

  it('a 426 announces the required update with the body and still rejects', async () => {
    const body = { message: 'Please update QIVO.', minimum_version: '1.2.0' }
    serverReplies(426, body)
    await expect(apiClient.get('/sync/status')).rejects.toMatchObject({ response: { status: 426, data: body } })
    expect(required.map((event) => event.detail)).toEqual([body])
    expect(APP_VERSION).toBe('1.0.0')
  })
})

describe('transport choice', () => {
  const sandbox = vi.fn<AxiosAdapter>((config) => answer(config, 200, ['from the sandbox']))
  beforeEach(() => sandbox.mockClear())

  it.each([
    // path, demo flag, sandbox registered, who answers
    ['/products', null, true, 'network'],
    ['/products', '', true, 'network'],
    ['/products', 'single', true, 'sandbox'],
    ['/customers/4', 'multi', true, 'sandbox'],
    ['/auth/login', 'multi', true, 'network'],
    ['/auth/logout', 'single', false, 'network'],
    ['/products', 'true', true, 'network'],
    ['/products', 'single', false, 'refused'],
  ])('%s with the flag %j (sandbox plugged in: %s) goes to the %s', async (path, flag, registered, expected) => {
    if (flag !== null) localStorage.setItem('qivo_demo_mode', flag)
    if (registered) setSandboxTransport(sandbox)
    serverReplies(200, ['from the network'])
    const outcome = await apiClient.get(path).then(
      (reply) => reply.data,
      (error: Error) => error.message,
    )
    expect(network).toHaveBeenCalledTimes(expected === 'network' ? 1 : 0)
    expect(sandbox).toHaveBeenCalledTimes(expected === 'sandbox' ? 1 : 0)
    expect(outcome).toEqual(
      expected === 'network'
        ? ['from the network']
        : expected === 'sandbox'
          ? ['from the sandbox']
          : 'Demo mode is on but the demo sandbox is not available.',
    )
  })

  it('sandbox replies pass through the same request step', async () => {
    localStorage.setItem('qivo_demo_mode', 'single')
    localStorage.setItem('qivo_business_id', '7')
    setSandboxTransport(sandbox)
    await apiClient.get('/products')
    expect(sandbox.mock.calls[0][0].headers.get('X-Business-ID')).toBe('7')
  })
})

describe('base address', () => {
  const browser = { location: { protocol: 'http:', host: 'localhost:5173' } }
  const byScheme = { location: { protocol: 'qivo:', host: 'localhost' } }
  const byHost = { location: { protocol: 'https:', host: 'qivo-app.localhost' } }
  const byGlobals = { location: { protocol: 'http:', host: 'localhost' }, __QIVO_SHELL__: { invoke() {} } }

  it.each([
    ['a browser ignores a custom address', browser, 'https://shop.example.pk/api/v1', '/api/v1', false],
    ['the shell by scheme without a custom address', byScheme, null, HOSTED_API_URL, false],
    ['the shell by host with an https address', byHost, 'https://shop.example.pk/api/v1', 'https://shop.example.pk/api/v1', false],
    ['the shell by globals with an http address', byGlobals, 'http://10.0.0.5:8000/api/v1', 'http://10.0.0.5:8000/api/v1', false],
    ['the shell with an empty custom address', byScheme, '', HOSTED_API_URL, false],
    ['the shell with a relative address', byScheme, 'shop.example.pk/api/v1', HOSTED_API_URL, true],
    ['the shell with another scheme', byGlobals, 'ftp://shop.example.pk/api/v1', HOSTED_API_URL, true],
    ['the shell with a script address', byHost, 'javascript:alert(1)', HOSTED_API_URL, true],
  ])('%s', (_name, win, custom, expected, warns) => {
    if (custom !== null) localStorage.setItem('qivo_custom_api_endpoint', custom)
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    expect(resolveApiBaseUrl(win as unknown as Window)).toBe(expected)
    expect(warn).toHaveBeenCalledTimes(warns ? 1 : 0)
    warn.mockRestore()
  })

  it('the client in a browser page addresses "/api/v1" on its own origin', () => {
    expect(apiClient.defaults.baseURL).toBe('/api/v1')
    expect(HOSTED_API_URL).toMatch(/^https:\/\/.+\/api\/v1$/)
  })
})
