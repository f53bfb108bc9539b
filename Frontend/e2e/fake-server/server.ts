import { createServer, type IncomingMessage, type ServerResponse, type Server } from 'node:http'
import { readFile, stat } from 'node:fs/promises'
import { extname, join, normalize, resolve } from 'node:path'
import type { AddressInfo } from 'node:net'
import type { FakeDb, FakeFault, FakeHandler, FakeReply, FakeRequest, FakeRoute, LoggedRequest } from './types'
import { parseMultipart } from './multipart'
import { defaultRoutes } from './routes'
import { seedDb } from './seed'
import policyText from '../../../src/core/content_security_policy.txt?raw'

/**
 * A small in-memory stand-in for the remote REST server, for browser and
 * integration tests. It speaks the same paths, headers and envelopes the
 * interface uses, checks the bearer token and the business id like the real
 * server, and can also serve the built interface (with the single-page
 * fallback) so that the page and "/api/v1" share one origin, as in a browser.
 */

const API_PREFIX = '/api/v1'
const EXPOSED = 'x-qivo-update-status, x-qivo-latest-version, content-disposition'

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webp': 'image/webp',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
}

interface CompiledRoute extends FakeRoute {
  regex: RegExp
  names: string[]
}

interface ArmedFault {
  method: string
  regex: RegExp
  fault: FakeFault
  /** requests still to meet it */
  left: number
}

const SERVER_ERROR = { message: 'Server Error' }
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms))

function compile(route: FakeRoute): CompiledRoute {
  const names: string[] = []
  const pattern = route.path
    .split('/')
    .map((seg) => {
      if (seg.startsWith(':')) {
        names.push(seg.slice(1))
        return '([^/]+)'
      }
      return seg.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
    })
    .join('/')
  return { ...route, regex: new RegExp(`^${pattern}/?$`), names }
}

export interface FakeServerOptions {
  /** folder of the built interface to serve beside the API (Frontend/dist) */
  distDir?: string
  port?: number
  /** extra route modules; they take precedence over the defaults */
  routes?: FakeRoute[]
  /**
   * Serve the interface cross-origin isolated (COOP and COEP headers). Bench
   * pages need it: WebKit rounds `performance.now()` to whole milliseconds
   * unless the page is isolated, which is too coarse for figures of a few ms.
   */
  isolated?: boolean
}

const ISOLATION_HEADERS = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' }

/**
 * The interface's content security policy, from the file the desktop shell
 * compiles in (one directive a line), so that every page here runs under the
 * policy the shell serves it with.
 */
export const CONTENT_SECURITY_POLICY = policyText
  .split('\n')
  .map((line) => line.trim())
  .filter((line) => line !== '')
  .join('; ')

/** As the shell serves every asset. */
const ASSET_HEADERS = { 'Content-Security-Policy': CONTENT_SECURITY_POLICY, 'X-Content-Type-Options': 'nosniff' }

export class FakeServer {
  readonly db: FakeDb = seedDb()
  /** every API request received, in order */
  readonly requests: LoggedRequest[] = []
  private routes: CompiledRoute[] = []
  private overrides: CompiledRoute[] = []
  private faults: ArmedFault[] = []
  private inFlight = new Map<string, number>()
  private peaks = new Map<string, number>()
  private answering = 0
  private server: Server | null = null
  private distDir: string | undefined
  /** the first successful reply to each Idempotency-Key, with the body it answered */
  private keyedReplies = new Map<string, { body: string; reply: FakeReply }>()
  /**
   * Whether a write carrying an `Idempotency-Key` is answered once per key, a
   * repeat getting the first reply (as the real server does), or the key is
   * ignored and every request is applied. Back to honouring after each test.
   */
  honoursIdempotencyKeys = true
  /**
   * The request headers the preflight allows, as a server with a strict CORS
   * list names them; null allows whatever the browser asks for.
   */
  allowedHeaders: readonly string[] | null = null
  url = ''

  constructor(private readonly options: FakeServerOptions = {}) {
    this.distDir = options.distDir ? resolve(options.distDir) : undefined
    this.use([...(options.routes ?? []), ...defaultRoutes])
  }

  get apiUrl(): string {
    return this.url + API_PREFIX
  }

  /** Adds route definitions (later definitions lose to earlier ones). */
  use(routes: FakeRoute[]): void {
    this.routes.push(...routes.map(compile))
  }

  /** Replaces the answer of one route until `clearOverrides` (failures, slow replies, cut connections). */
  override(method: string, path: string, handler: FakeHandler, isPublic = false): void {
    this.overrides.unshift(compile({ method, path, handler, public: isPublic }))
  }

  /**
   * Makes the next `times` requests to one route misbehave (see `FakeFault`);
   * faults armed for a route are met in the order they were armed.
   */
  fault(method: string, path: string, fault: FakeFault, times = 1): void {
    this.faults.push({ method, regex: compile({ method, path, handler: () => ({}) }).regex, fault, left: times })
  }

  /** API requests received (or still arriving) and not yet answered. */
  get busy(): number {
    return this.answering
  }

  /** The most requests to one route that were being answered at the same time. */
  peakInFlight(method: string, path: string): number {
    return this.peaks.get(`${method} ${path}`) ?? 0
  }

  clearOverrides(): void {
    this.overrides = []
    this.faults = []
    this.peaks.clear()
    this.keyedReplies.clear()
    this.honoursIdempotencyKeys = true
  }

  requestsTo(method: string, path: string): LoggedRequest[] {
    return this.requests.filter((r) => r.method === method && r.path === path)
  }

  /** Signs a user in without a request: returns a token valid for this server. */
  issueToken(userId: number): string {
    const token = `tok_${userId}_${Math.random().toString(36).slice(2)}`
    this.db.tokens.set(token, userId)
    return token
  }

  async start(): Promise<this> {
    this.server = createServer((req, res) => {
      this.handle(req, res).catch((err) => {
        if (!res.headersSent) this.send(res, req, { status: 500, body: { message: String(err?.message ?? err) } })
      })
    })
    // Idle connections stay open until close(): a server that drops them after its keep-alive time races a
    // client reusing them on a loaded machine, and the request fails with no reply.
    this.server.keepAliveTimeout = 0
    await new Promise<void>((ok) => this.server!.listen(this.options.port ?? 0, '127.0.0.1', ok))
    const { port } = this.server.address() as AddressInfo
    this.url = `http://127.0.0.1:${port}`
    return this
  }

  async close(): Promise<void> {
    if (!this.server) return
    this.server.closeAllConnections()
    await new Promise<void>((ok) => this.server!.close(() => ok()))
    this.server = null
  }

  private async handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? '/', 'http://fake')
    if (req.method === 'OPTIONS') {
      this.send(res, req, { status: 204 })
      return
    }
    if (url.pathname === API_PREFIX || url.pathname.startsWith(API_PREFIX + '/')) {
      this.answering += 1
      try {
        await this.handleApi(req, res, url)
      } finally {
        this.answering -= 1
      }
      return
    }
    await this.serveStatic(req, res, url.pathname)
  }

  private async handleApi(req: IncomingMessage, res: ServerResponse, url: URL): Promise<void> {
    const rawBody = await readBody(req)
    const path = url.pathname.slice(API_PREFIX.length) || '/'
    const method = (req.method ?? 'GET').toUpperCase()
    const request: FakeRequest = {
      method,
      path,
      query: url.searchParams,
      headers: req.headers,
      body: parseBody(rawBody, String(req.headers['content-type'] ?? '')),
      rawBody,
      params: {},
    }
    const route = `${method} ${path}`
    const running = (this.inFlight.get(route) ?? 0) + 1
    this.inFlight.set(route, running)
    this.peaks.set(route, Math.max(this.peaks.get(route) ?? 0, running))
    let reply: FakeReply
    try {
      reply = await this.answer(request)
    } finally {
      this.inFlight.set(route, (this.inFlight.get(route) ?? 1) - 1)
    }
    this.requests.push({
      method,
      path,
      query: url.search,
      headers: req.headers,
      body: request.body,
      status: reply.drop || reply.cut ? 0 : reply.status ?? 200,
    })
    if (reply.drop) {
      req.socket.destroy()
      return
    }
    if (reply.cut) {
      this.cut(res, req, reply)
      return
    }
    this.send(res, req, reply)
  }

  /** The reply, bent by the first fault armed for this request. */
  private async answer(req: FakeRequest): Promise<FakeReply> {
    const armed = this.faults.find((f) => f.method === req.method && f.regex.test(req.path))
    if (!armed) return this.dispatch(req)
    armed.left -= 1
    if (armed.left <= 0) this.faults.splice(this.faults.indexOf(armed), 1)
    const { fault } = armed
    switch (fault.kind) {
      case 'delay':
        await pause(fault.ms)
        return this.dispatch(req)
      case 'hold':
        await fault.until
        return this.dispatch(req)
      case 'fail-before':
        return { status: fault.status ?? 500, body: fault.body ?? SERVER_ERROR }
      case 'commit-then-drop':
        await this.dispatch(req)
        return { drop: true }
      case 'commit-then-cut':
        return { ...(await this.dispatch(req)), cut: true }
      case 'commit-then-fail':
        await this.dispatch(req)
        return { status: fault.status ?? 500, body: fault.body ?? SERVER_ERROR }
    }
  }

  private async dispatch(req: FakeRequest): Promise<FakeReply> {
    const route = this.match(this.overrides, req) ?? this.match(this.routes, req)
    if (!route) return { status: 404, body: { message: `No fake route for ${req.method} ${req.path}` } }
    if (!route.public) {
      const denied = this.authenticate(req)
      if (denied) return denied
    }
    return this.answerOnce(req, () => route.handler(req, this.db))
  }

  /**
   * A write with an `Idempotency-Key` the business already used on this route
   * gets the first reply again, without being applied; the same key with
   * another body is refused. Only successful replies are kept: a refused or
   * failed request leaves its key free for the retry.
   */
  private async answerOnce(req: FakeRequest, handle: () => FakeReply | Promise<FakeReply>): Promise<FakeReply> {
    const key = req.method === 'GET' ? '' : String(req.headers['idempotency-key'] ?? '')
    if (!key || !this.honoursIdempotencyKeys) return handle()
    const id = `${req.user?.business_id ?? ''} ${req.method} ${req.path} ${key}`
    const body = JSON.stringify(req.body ?? null)
    const earlier = this.keyedReplies.get(id)
    if (earlier) {
      if (earlier.body !== body) return { status: 422, body: { message: 'This Idempotency-Key was already used for another request.' } }
      return earlier.reply
    }
    const reply = await handle()
    // A copy: the records it names may change later, the first answer does not.
    if (!reply.drop && (reply.status ?? 200) < 300) this.keyedReplies.set(id, { body, reply: JSON.parse(JSON.stringify(reply)) as FakeReply })
    return reply
  }

  private match(routes: CompiledRoute[], req: FakeRequest): CompiledRoute | undefined {
    for (const route of routes) {
      if (route.method !== req.method) continue
      const m = route.regex.exec(req.path)
      if (!m) continue
      req.params = Object.fromEntries(route.names.map((n, i) => [n, decodeURIComponent(m[i + 1])]))
      return route
    }
    return undefined
  }

  /** Bearer token must name a live session; X-Business-ID, when sent, must be the user's business. */
  private authenticate(req: FakeRequest): FakeReply | null {
    const header = String(req.headers.authorization ?? '')
    const token = header.startsWith('Bearer ') ? header.slice(7) : ''
    const userId = token ? this.db.tokens.get(token) : undefined
    const user = userId === undefined ? undefined : this.db.users.find((u) => u.id === userId)
    if (!user) return { status: 401, body: { message: 'Unauthenticated.' } }
    const business = req.headers['x-business-id']
    if (business !== undefined && user.business_id !== null && String(business) !== String(user.business_id)) {
      return { status: 403, body: { message: 'This business does not belong to you.' } }
    }
    req.token = token
    req.user = user
    return null
  }

  /** The reply's headers and half its body, then the connection cut: the client got no reply, and cannot resend. */
  private cut(res: ServerResponse, req: IncomingMessage, reply: FakeReply): void {
    const body = JSON.stringify(reply.body ?? {})
    res.writeHead(reply.status ?? 200, { ...this.corsHeaders(req), 'Content-Type': 'application/json', 'Content-Length': String(Buffer.byteLength(body)) })
    res.write(body.slice(0, Math.max(1, Math.floor(body.length / 2))), () => req.socket.destroy())
  }

  private corsHeaders(req: IncomingMessage): Record<string, string> {
    const origin = req.headers.origin
    return {
      'Access-Control-Allow-Origin': origin ? String(origin) : '*',
      'Access-Control-Allow-Methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
      'Access-Control-Allow-Headers':
        this.allowedHeaders?.join(', ') ??
        (String(req.headers['access-control-request-headers'] ?? '') ||
          'Authorization, Accept, Content-Type, X-Business-ID, X-Branch-ID, X-View-As-Role, X-View-As-Active, X-QIVO-App-Version, X-QIVO-Sync-Schema-Version, X-QIVO-Device-ID, X-Unsynced-Branch-Count, Idempotency-Key'),
      'Access-Control-Expose-Headers': EXPOSED,
      Vary: 'Origin',
    }
  }

  private send(res: ServerResponse, req: IncomingMessage, reply: FakeReply): void {
    const headers: Record<string, string> = { ...this.corsHeaders(req), ...reply.headers }
    const status = reply.status ?? 200
    if (reply.body === undefined || status === 204) {
      res.writeHead(status, headers).end()
      return
    }
    // A file (a CSV export) goes out as it is, with the type its route gave it.
    if (typeof reply.body === 'string' && Object.keys(reply.headers ?? {}).some((name) => name.toLowerCase() === 'content-type')) {
      res.writeHead(status, headers).end(reply.body)
      return
    }
    headers['Content-Type'] = 'application/json'
    res.writeHead(status, headers).end(JSON.stringify(reply.body))
  }

  private async serveStatic(req: IncomingMessage, res: ServerResponse, pathname: string): Promise<void> {
    if (!this.distDir) {
      res.writeHead(404).end()
      return
    }
    let rel = normalize(decodeURIComponent(pathname)).replace(/^(\.\.[/\\])+/, '')
    let file = join(this.distDir, rel)
    if (!file.startsWith(this.distDir)) {
      res.writeHead(403).end()
      return
    }
    const isFile = await stat(file).then((s) => s.isFile()).catch(() => false)
    if (!isFile) {
      rel = '/index.html'
      file = join(this.distDir, rel)
    }
    const body = await readFile(file)
    const type = { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream', ...ASSET_HEADERS }
    // As in the shell, whose engine keeps every asset but the page itself in memory for the whole run:
    // without a lifetime WebKit would load a product's picture again each time a card showed it.
    const headers = extname(file) === '.html' ? type : { ...type, 'Cache-Control': 'max-age=31536000, immutable' }
    res.writeHead(200, this.options.isolated ? { ...headers, ...ISOLATION_HEADERS } : headers).end(body)
    void req
  }
}

function readBody(req: IncomingMessage): Promise<Buffer> {
  return new Promise((ok, fail) => {
    const chunks: Buffer[] = []
    req.on('data', (c: Buffer) => chunks.push(c))
    req.on('end', () => ok(Buffer.concat(chunks)))
    req.on('error', fail)
  })
}

function parseBody(raw: Buffer, contentType: string): any {
  if (raw.length === 0) return undefined
  if (contentType.includes('application/json')) {
    try {
      return JSON.parse(raw.toString('utf8'))
    } catch {
      return undefined
    }
  }
  if (contentType.includes('multipart/form-data')) return parseMultipart(raw, contentType)
  if (contentType.includes('application/x-www-form-urlencoded')) {
    return Object.fromEntries(new URLSearchParams(raw.toString('utf8')))
  }
  return raw.toString('utf8')
}

export async function startFakeServer(options: FakeServerOptions = {}): Promise<FakeServer> {
  return new FakeServer(options).start()
}
