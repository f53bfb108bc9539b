import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setApplicationExit, useSessionModeStore } from './sessionMode'
import { registerDemoModeListener } from './storeRegistry'
import { sessionGeneration } from './sessionGeneration'
import type { user } from './user'

const demoEvents: string[] = []
registerDemoModeListener('probe', {
  started: () => void demoEvents.push('started'),
  ended: () => void demoEvents.push('ended'),
})

const owner: user = { id: 1, name: 'Hina', role: 'Business Owner', business_name: 'Marlune Mart' }

function store(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value)
}

beforeEach(() => {
  localStorage.clear()
  demoEvents.length = 0
  setActivePinia(createPinia())
})
afterEach(() => {
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('resolveStartupState', () => {
  const withoutName = JSON.stringify({ ...owner, business_name: undefined })
  it.each([
    ['a stored session', { qivo_token: 't', qivo_user: JSON.stringify(owner) }, 'AUTHENTICATED_REAL_USER', 'Hina', 'Marlune Mart'],
    ['a user without business name', { qivo_token: 't', qivo_user: withoutName, qivo_business_name: 'Kept Name' }, 'AUTHENTICATED_REAL_USER', 'Hina', 'Kept Name'],
    ['no business name anywhere', { qivo_token: 't', qivo_user: withoutName }, 'AUTHENTICATED_REAL_USER', 'Hina', 'My Store'],
    ['a token without user', { qivo_token: 't' }, 'UNAUTHENTICATED', null, ''],
    ['a user without token', { qivo_user: JSON.stringify(owner) }, 'UNAUTHENTICATED', null, ''],
    ['a running demo', { qivo_demo_mode: 'multi' }, 'UNAUTHENTICATED', null, ''],
  ])('with %s', (_name, entries, mode, savedName, businessName) => {
    store(entries)
    const session = useSessionModeStore()
    session.activeDemoType = 'multi'
    session.resolveStartupState()
    expect(localStorage.getItem('qivo_demo_mode')).toBeNull()
    expect(session.activeDemoType).toBeNull()
    expect([session.currentMode, session.savedUser?.name ?? null, session.savedBusinessName]).toEqual([mode, savedName, businessName])
    expect(session.hasSavedSession).toBe(savedName !== null)
    expect(session.isAuthenticatedReal).toBe(mode === 'AUTHENTICATED_REAL_USER')
  })

  it('a stored user that is not JSON is no saved session and keeps the shown business name', () => {
    const session = useSessionModeStore()
    store({ qivo_token: 't', qivo_user: JSON.stringify(owner) })
    session.resolveStartupState()
    localStorage.setItem('qivo_user', '{broken')
    session.resolveStartupState()
    expect([session.currentMode, session.savedUser, session.savedBusinessName]).toEqual(['UNAUTHENTICATED', null, 'Marlune Mart'])
  })
})

describe('demo mode', () => {
  it.each([
    ['multi', 'multi', 'DEMO_MULTI_STORE'],
    ['single', 'single', 'DEMO_SINGLE_STORE'],
    [undefined, 'single', 'DEMO_SINGLE_STORE'],
    ['supermarket', 'single', 'DEMO_SINGLE_STORE'],
  ])('startDemo(%j) runs the %s sandbox', (type, flag, mode) => {
    store({ qivo_token: 't', qivo_user: '{}', qivo_business_id: '7', qivoRememberedEmail: 'h@m.pk' })
    const session = useSessionModeStore()
    const before = sessionGeneration()
    session.startDemo(type)
    expect(['qivo_token', 'qivo_user', 'qivo_business_id'].map((key) => localStorage.getItem(key))).toEqual([null, null, null])
    expect(localStorage.getItem('qivoRememberedEmail')).toBe('h@m.pk')
    expect([localStorage.getItem('qivo_demo_mode'), session.activeDemoType, session.currentMode, session.isDemo]).toEqual([flag, flag, mode, true])
    expect(demoEvents).toEqual(['started'])
    expect(sessionGeneration()).toBeGreaterThan(before)
  })

  it('exitDemo ends the sandbox and empties what it showed', () => {
    const session = useSessionModeStore()
    session.startDemo('multi')
    session.exitDemo()
    expect([localStorage.getItem('qivo_demo_mode'), session.activeDemoType, session.currentMode, session.isDemo]).toEqual([null, null, 'UNAUTHENTICATED', false])
    expect(demoEvents).toEqual(['started', 'ended'])
  })

  it.each<[string, (session: ReturnType<typeof useSessionModeStore>) => void]>([
    ['Exit Demo', (session) => session.exitDemo()],
    ['the welcome screen', (session) => session.resolveStartupState()],
    ['"Switch Account"', (session) => session.logout()],
  ])('%s clears what the demo kept on the device, and keeps the device\'s own keys', (_case, end) => {
    const session = useSessionModeStore()
    session.startDemo('single')
    store({ QIVO_Store_Biz_demo_single: '{}', QIVO_Store_Biz_demo_single_journal: '[]', qivo_held_carts_demo_single_1: '[]', qivo_device_id: 'device-7' })
    end(session)
    expect(Object.keys(localStorage)).toEqual(['qivo_device_id'])
  })

  it('"Switch Account" forgets the stored session and the demo, keeping the remembered e-mail', () => {
    store({ qivo_token: 't', qivo_user: JSON.stringify(owner), qivo_business_id: '7', qivo_demo_mode: 'single', qivoRememberedEmail: 'h@m.pk' })
    const session = useSessionModeStore()
    session.resolveStartupState()
    session.logout()
    expect(Object.keys(localStorage)).toEqual(['qivoRememberedEmail'])
    expect([session.currentMode, session.savedUser, session.savedBusinessName, session.hasSavedSession]).toEqual(['UNAUTHENTICATED', null, '', false])
  })
})

describe('checkSystemConnectivity in a browser', () => {
  it.each([
    ['a 200 reply', () => Promise.resolve(new Response('{"status":"ok"}', { status: 200 })), 'connected'],
    ['a 204 reply', () => Promise.resolve(new Response(null, { status: 204 })), 'connected'],
    ['a 503 reply', () => Promise.resolve(new Response('down', { status: 503 })), 'offline'],
    ['a refused connection', () => Promise.reject(new TypeError('Failed to fetch')), 'offline'],
  ])('%s means %s', async (_name, reply, status) => {
    store({ qivo_token: 'secret-token', qivo_demo_mode: 'single' })
    const fetchHealth = vi.fn(reply)
    vi.stubGlobal('fetch', fetchHealth)
    const session = useSessionModeStore()
    const probe = session.checkSystemConnectivity()
    expect(session.systemStatus).toBe('checking')
    await probe
    expect(session.systemStatus).toBe(status)
    const [url, init] = fetchHealth.mock.calls[0] as unknown as [string, RequestInit]
    expect(url).toBe('/api/v1/health')
    expect(init.headers).toEqual({ Accept: 'application/json' })
    expect(init.signal).toBeUndefined()
  })
})

describe('checkSystemConnectivity inside the desktop shell', () => {
  afterEach(() => {
    delete (window as unknown as Record<string, unknown>).__QIVO_SHELL__
    vi.useRealTimers()
    vi.resetModules()
  })

  async function shellSession() {
    ;(window as unknown as Record<string, unknown>).__QIVO_SHELL__ = { invoke: async () => null }
    localStorage.setItem('qivo_custom_api_endpoint', 'https://shop.example.pk/api/v1/')
    vi.resetModules()
    const { useSessionModeStore: freshStore } = await import('./sessionMode')
    return freshStore()
  }

  it('asks the configured server and gives up after 5000 ms', async () => {
    vi.useFakeTimers()
    const fetchHealth = vi.fn(
      (_url: string, init: RequestInit) =>
        new Promise<Response>((_ok, fail) => init.signal?.addEventListener('abort', () => fail(new DOMException('aborted', 'AbortError')))),
    )
    vi.stubGlobal('fetch', fetchHealth)
    const session = await shellSession()
    const probe = session.checkSystemConnectivity()
    await vi.advanceTimersByTimeAsync(4999)
    expect(session.systemStatus).toBe('checking')
    await vi.advanceTimersByTimeAsync(1)
    await probe
    expect(session.systemStatus).toBe('offline')
    expect(fetchHealth.mock.calls[0][0]).toBe('https://shop.example.pk/api/v1/health')
  })

  it('reports connected when the server answers in time', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('{}', { status: 200 })))
    const session = await shellSession()
    await session.checkSystemConnectivity()
    expect(session.systemStatus).toBe('connected')
  })
})

describe('exitApplication', () => {
  afterEach(() => setApplicationExit(null))

  it.each([
    ['the bridge closes the application', true],
    ['the user chooses to stay', false],
  ])('passes on the answer when %s, never forcing', async (_name, answer) => {
    const exit = vi.fn(async () => answer)
    setApplicationExit(exit)
    await expect(useSessionModeStore().exitApplication()).resolves.toBe(answer)
    expect(exit).toHaveBeenCalledWith(false)
  })

  it('without a desktop bridge the application stays and says why', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    await expect(useSessionModeStore().exitApplication()).resolves.toBe(false)
    expect(warn).toHaveBeenCalledOnce()
  })
})
