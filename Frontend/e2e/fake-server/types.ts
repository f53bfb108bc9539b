import type { IncomingHttpHeaders } from 'node:http'
import type { kept } from '../../session/keptRecord'
import type { user } from '../../session/user'

/** A user as the fake server keeps it; `password` never leaves the server. */
export interface FakeUser extends Partial<kept<user>> {
  id: number
  name: string
  email: string
  password: string
  role?: string
  roles?: { name: string; permissions?: string[] }[]
  permissions?: (string | { name: string })[]
  business_id: number | null
  branch_id?: number | null
  /** false: the account is deactivated and cannot sign in (absent counts as active) */
  is_active?: boolean
  created_at?: string
}

/** The in-memory data of one fake server. Route modules add their own collections. */
export interface FakeDb {
  users: FakeUser[]
  /** bearer token -> user id */
  tokens: Map<string, number>
  [collection: string]: unknown
}

export interface FakeRequest {
  method: string
  /** path below /api/v1, without the query, e.g. "/auth/login" */
  path: string
  query: URLSearchParams
  headers: IncomingHttpHeaders
  /** JSON body, or the fields of a multipart/urlencoded form, or undefined */
  body: any
  rawBody: Buffer
  params: Record<string, string>
  token?: string
  user?: FakeUser
}

export interface FakeReply {
  status?: number
  body?: unknown
  headers?: Record<string, string>
  /** close the connection without any reply (a request that "gets no reply") */
  drop?: boolean
  /** send the status line, the headers and the start of the body, then cut the connection */
  cut?: boolean
}

export type FakeHandler = (req: FakeRequest, db: FakeDb) => FakeReply | Promise<FakeReply>

export interface FakeRoute {
  method: string
  /** path pattern below /api/v1; ":name" segments become params, e.g. "/customers/:id" */
  path: string
  /** routes are authenticated unless they say otherwise */
  public?: boolean
  handler: FakeHandler
}

export interface LoggedRequest {
  method: string
  path: string
  query: string
  headers: IncomingHttpHeaders
  body: any
  status: number
}

/**
 * How the fake server misbehaves for a request, as a real one sometimes does:
 * - `delay`: answers as usual, `ms` later;
 * - `hold`: answers as usual once `until` settles, so the request stays in flight while the test acts;
 * - `fail-before`: answers an error without doing anything (default 500);
 * - `commit-then-drop`: does the work, then closes the connection without a reply (a browser may send
 *   such a request again by itself, on a fresh connection);
 * - `commit-then-cut`: does the work, sends the reply's headers, then cuts the connection in the
 *   middle of the body: the browser cannot resend it, and the page gets no reply;
 * - `commit-then-fail`: does the work, then answers an error (default 500), which is what the
 *   page sees when its reply was lost and its own resend was refused.
 */
export type FakeFault =
  | { kind: 'delay'; ms: number }
  | { kind: 'hold'; until: Promise<void> }
  | { kind: 'fail-before'; status?: number; body?: unknown }
  | { kind: 'commit-then-drop' }
  | { kind: 'commit-then-cut' }
  | { kind: 'commit-then-fail'; status?: number; body?: unknown }
