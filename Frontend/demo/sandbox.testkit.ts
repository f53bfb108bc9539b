import type { AxiosResponse, InternalAxiosRequestConfig } from 'axios'
import { AxiosHeaders } from 'axios'
import { DemoBackend } from './demoBackend'
import type { DemoMode } from './records'
import { createSandboxTransport } from './sandboxTransport'
import { SpareCopies } from './plainData'

/**
 * Test helpers: a sandbox on its own storage with a clock the test moves,
 * and requests sent through the real transport.
 */

/** Local storage in memory; with a quota (in characters of keys and values) it refuses writes like a full browser store. */
export class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>()
  writes = 0
  /** when set, every write is refused, as by a browser whose store is full or broken */
  refuseWrites = false
  constructor(public quota = Infinity) {}
  get length() {
    return this.items.size
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null
  }
  getItem(key: string) {
    return this.items.get(key) ?? null
  }
  setItem(key: string, value: string) {
    if (this.refuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError')
    const others = [...this.items].reduce((n, [k, v]) => (k === key ? n : n + k.length + v.length), 0)
    if (others + key.length + value.length > this.quota) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError')
    this.writes++
    this.items.set(key, String(value))
  }
  removeItem(key: string) {
    this.items.delete(key)
  }
  clear() {
    this.items.clear()
  }
}

/** A moment of local (Asia/Karachi) wall-clock time; month 1 to 12. */
export function at(year: number, month: number, day: number, hour = 0, minute = 0): Date {
  return new Date(year, month - 1, day, hour, minute, 0)
}

export interface TestSandbox {
  backend: DemoBackend
  storage: MemoryStorage
  warnings: string[]
  /** runs the work the sandbox left for after its replies (folding the journal, making spare copies of records) */
  runLater(): void
  setNow(moment: Date): void
  /** the live document of the mode, checked and rolled to the test's clock */
  state(): ReturnType<DemoBackend['getState']>
  request(method: string, url: string, body?: unknown, options?: { params?: Record<string, unknown>; headers?: Record<string, string> }): Promise<AxiosResponse>
  /** the reply, or the error's reply when the request failed with one */
  settle(method: string, url: string, body?: unknown, options?: { params?: Record<string, unknown>; headers?: Record<string, string> }): Promise<{ status: number; data: any }>
}

export function testSandbox(mode: DemoMode, now: Date, storage = new MemoryStorage()): TestSandbox {
  let clock = now.getTime()
  const warnings: string[] = []
  const pending: (() => void)[] = []
  const backend = new DemoBackend({
    storage: () => storage,
    clock: () => clock,
    warn: (message) => warnings.push(message),
    error: (message) => warnings.push(message),
    later: (work) => pending.push(work),
  })
  const spares = new SpareCopies((work) => pending.push(() => void work(Infinity)))
  const transport = createSandboxTransport(backend, () => mode, spares)
  const request: TestSandbox['request'] = (method, url, body, options = {}) => {
    const config = {
      url,
      method,
      data: body === undefined || typeof body === 'string' || body instanceof FormData ? body : JSON.stringify(body),
      params: options.params,
      headers: new AxiosHeaders(options.headers ?? {}),
    } as InternalAxiosRequestConfig
    return transport(config)
  }
  return {
    backend,
    storage,
    warnings,
    runLater: () => pending.splice(0).forEach((work) => work()),
    setNow: (moment) => (clock = moment.getTime()),
    state: () => {
      backend.setMode(mode)
      return backend.getState()
    },
    request,
    settle: (method, url, body, options) =>
      request(method, url, body, options).then(
        (reply) => ({ status: reply.status, data: reply.data }),
        (error: { response?: { status: number; data: unknown } }) => {
          if (!error.response) throw error
          return { status: error.response.status, data: error.response.data }
        },
      ),
  }
}

const readOnly = new Map<string, TestSandbox>()

/**
 * One sandbox per mode and moment, shared by the tests of a file that only
 * read from it (building a seven-month document is the slow part of a test).
 */
export function sharedSandbox(mode: DemoMode, now: Date): TestSandbox {
  const key = `${mode}@${now.getTime()}`
  let sandbox = readOnly.get(key)
  if (!sandbox) readOnly.set(key, (sandbox = testSandbox(mode, now)))
  return sandbox
}
