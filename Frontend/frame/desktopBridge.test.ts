// @vitest-environment jsdom
import { IDBFactory } from 'fake-indexeddb'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { closeTenantDatabase } from '@/retail/localDb'
import { outboxEntry, queue } from '@/retail/outboxFixtures.testkit'
import { PENDING_COUNT_KEY as COORDINATOR_COUNT_KEY } from '@/retail/syncCoordinator'
import {
  PENDING_COUNT_KEY,
  exitApplication,
  exitQuestion,
  getDesktopEnvironment,
  isDesktopShell,
  minimizeWindow,
  openPrintDialog,
  toggleMaximize,
} from './desktopBridge'

type Invoke = (command: string) => Promise<unknown>
const shellGlobals = ['__QIVO_SHELL__', '__QIVO_IPC__', '__QIVO_WINDOW__'] as const
const globals = window as unknown as Record<string, unknown>

/** The shell's injected interface object, answering each command as told. */
function installShell(invoke: Invoke = async () => null) {
  const spy = vi.fn(invoke)
  globals.__QIVO_SHELL__ = { invoke: spy }
  return spy
}

beforeEach(() => {
  closeTenantDatabase()
  globalThis.indexedDB = new IDBFactory()
  localStorage.clear()
  localStorage.setItem('qivo_business_id', '1')
})
afterEach(() => {
  for (const name of shellGlobals) delete globals[name]
  closeTenantDatabase()
  vi.restoreAllMocks()
})

describe('shell detection', () => {
  it.each(shellGlobals)('any injected global (%s) means the shell', (name) => {
    expect(isDesktopShell()).toBe(false)
    globals[name] = name === '__QIVO_IPC__' ? () => undefined : {}
    expect(isDesktopShell()).toBe(true)
  })
})

describe('getDesktopEnvironment', () => {
  it('in a browser answers the browser record, keys in order, and calls nothing', async () => {
    const info = await getDesktopEnvironment()
    expect(Object.entries(info)).toEqual([
      ['environment', 'browser_pwa'],
      ['platform', navigator.platform],
      ['app_version', '1.0.0'],
      ['is_native', false],
    ])
  })

  it('inside the shell returns the native reply unchanged', async () => {
    const reply = { environment: 'qivo_desktop', platform: 'windows', app_version: '1.0.0' }
    const invoke = installShell(async () => reply)
    expect(await getDesktopEnvironment()).toBe(reply)
    expect(invoke).toHaveBeenCalledWith('get_desktop_environment')
  })

  it('when the native call fails inside the shell, falls back as native', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    installShell(async () => Promise.reject('command get_desktop_environment not found'))
    expect(await getDesktopEnvironment()).toEqual({
      environment: 'qivo_desktop_webview2',
      platform: navigator.platform,
      app_version: '1.0.0',
      is_native: true,
    })
    expect(warn).toHaveBeenCalledWith(
      '[QIVO DesktopBridge] Native invoke failed, falling back to browser context:',
      'command get_desktop_environment not found',
    )
  })

  it('a window-information object alone is the shell, but without invoke nothing is called', async () => {
    globals.__QIVO_WINDOW__ = { label: 'main' }
    expect((await getDesktopEnvironment()).is_native).toBe(true)
    expect(await minimizeWindow()).toBe(false)
  })
})

describe('window commands', () => {
  it.each([
    ['minimizeWindow', minimizeWindow, 'minimize_application', 'Native minimize_application failed:'],
    ['toggleMaximize', toggleMaximize, 'toggle_maximize', 'Native toggle_maximize failed:'],
  ] as const)('%s: false in a browser, true through the shell, false when the shell fails', async (_name, run, command, failure) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    expect(await run()).toBe(false)

    const invoke = installShell()
    expect(await run()).toBe(true)
    expect(invoke).toHaveBeenCalledWith(command)

    installShell(async () => Promise.reject(new Error('no window')))
    expect(await run()).toBe(false)
    expect(warn).toHaveBeenCalledWith(`[QIVO DesktopBridge] ${failure}`, expect.any(Error))
  })

  it('openPrintDialog opens the print dialog when the page can print', () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined)
    expect(openPrintDialog()).toBe(true)
    expect(print).toHaveBeenCalledOnce()
  })
})

describe('exitApplication', () => {
  async function queuePending(count: number): Promise<void> {
    // One entry of each kind that still waits, and one that no longer does.
    const statuses = ['PENDING', 'FAILED'] as const
    await queue(
      ...Array.from({ length: count }, (_, i) => outboxEntry(i + 1, { status: statuses[i % 2], user_id: 900 + i })),
      outboxEntry(99, { status: 'SYNCED' }),
    )
  }

  const cases = [
    // pending, force, user answers, asked, result, closed through the shell
    { pending: 3, force: false, answer: false, asked: true, result: false, exits: false },
    { pending: 3, force: false, answer: true, asked: true, result: true, exits: true },
    { pending: 3, force: true, answer: false, asked: false, result: true, exits: true },
    { pending: 0, force: false, answer: false, asked: false, result: true, exits: true },
  ]

  it.each(cases)('inside the shell with $pending pending and force $force: asked $asked, result $result', async (c) => {
    await queuePending(c.pending)
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(c.answer)
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined)
    const invoke = installShell()

    expect(await exitApplication(c.force)).toBe(c.result)
    expect(confirm.mock.calls).toEqual(c.asked ? [[exitQuestion(c.pending)]] : [])
    expect(invoke.mock.calls).toEqual(c.exits ? [['exit_application']] : [])
    expect(close).not.toHaveBeenCalled()
  })

  it('counts every user of the active business and says so in the question', async () => {
    await queuePending(3)
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false)
    await exitApplication()
    expect(confirm).toHaveBeenCalledWith(
      'Notice: You have 3 offline transaction(s) pending sync.\n' +
        'Your transactions are safely saved in local storage and will sync automatically when reconnected.\n\n' +
        'Do you want to exit now?',
    )
  })

  it('in a browser closes the page window; a refusal to close is only logged', async () => {
    const close = vi.spyOn(window, 'close').mockImplementation(() => {
      throw new Error('Scripts may close only the windows that were opened by them.')
    })
    const log = vi.spyOn(console, 'log').mockImplementation(() => undefined)
    expect(await exitApplication()).toBe(true)
    expect(close).toHaveBeenCalledOnce()
    expect(log).toHaveBeenCalledWith('[QIVO DesktopBridge] Window cannot be closed via script in browser context.')
  })

  it('when the shell cannot exit, closes the window itself', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined)
    installShell(async () => Promise.reject('channel closed'))
    expect(await exitApplication()).toBe(true)
    expect(close).toHaveBeenCalledOnce()
    expect(warn).toHaveBeenCalledWith('[QIVO DesktopBridge] Native exit_application failed, falling back to window.close:', 'channel closed')
  })

  it('reads the count under the key the sync coordinator writes', () => {
    expect(PENDING_COUNT_KEY).toBe(COORDINATOR_COUNT_KEY)
  })

  it('a local database that cannot be opened counts 0: no question', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    localStorage.setItem('qivo_pending_sync_count', '5')
    globalThis.indexedDB = {
      open: () => {
        throw new Error('IndexedDB is disabled')
      },
    } as unknown as IDBFactory
    const confirm = vi.spyOn(window, 'confirm')
    vi.spyOn(window, 'close').mockImplementation(() => undefined)
    expect(await exitApplication()).toBe(true)
    expect(confirm).not.toHaveBeenCalled()
  })
})

describe('exitApplication when the local database module cannot be loaded', () => {
  afterEach(() => {
    vi.doUnmock('@/retail/localDb')
    vi.resetModules()
  })

  it.each([
    ['2', 2],
    ['not a number', 0],
    [null, 0],
  ])('falls back to the stored count %j', async (stored, expected) => {
    vi.resetModules()
    vi.doMock('@/retail/localDb', () => {
      throw new Error('Failed to fetch dynamically imported module')
    })
    const bridge = await import('./desktopBridge')
    if (stored !== null) localStorage.setItem('qivo_pending_sync_count', stored)
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false)
    vi.spyOn(window, 'close').mockImplementation(() => undefined)
    const result = await bridge.exitApplication()
    expect(confirm.mock.calls).toEqual(expected > 0 ? [[exitQuestion(expected)]] : [])
    expect(result).toBe(expected === 0)
  })
})
