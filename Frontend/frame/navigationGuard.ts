import type { RouteLocationRaw, RouteMeta, RouteRecordNameGeneric } from 'vue-router'
import { DEMO_FLAG_KEY, DEMO_OWNER, type DemoType } from '@/session/demoMode'
import { TOKEN_KEY, USER_KEY, readKey } from '@/session/localKeys'
import { defaultLandingPath, hasPermission } from '@/session/permissions'
import { parseStoredUser, userRole, type user } from '@/session/user'

/**
 * Decides before every navigation whether the target may be shown, from the
 * stored session, the demo flag and the user's role. It shapes what the
 * interface offers; the server enforces access on every request.
 *
 * Role rules judge the route a path resolves to (its record's own path, in
 * lower case), never the typed address: an alias, a trailing slash or other
 * letter case reaches the same route and so gets the same answer.
 */

/** What the guard reads of the target route; a vue-router route location has all of it. */
export interface GuardTarget {
  name?: RouteRecordNameGeneric | null
  path: string
  meta: RouteMeta
  matched: readonly { path: string; aliasOf?: { path: string } | undefined }[]
}

/** What the guard reads of the route being left: only a first navigation has no name. */
export interface GuardOrigin {
  name?: RouteRecordNameGeneric | null
}

/** Local storage as the guard reads it, afresh on every navigation. */
export interface StoredSession {
  token: string | null
  demoFlag: string | null
  userText: string | null
  /** the page was reloaded by a demo switch or reset: its first navigation keeps the demo */
  resumingDemo?: boolean
}

export type GuardDecision = { proceed: true } | { proceed: false; to: RouteLocationRaw; endDemo?: boolean }

const PROCEED: GuardDecision = { proceed: true }
const redirectTo = (to: RouteLocationRaw, endDemo = false): GuardDecision => ({ proceed: false, to, endDemo })

const SESSIONLESS_ROUTES = new Set<unknown>(['Welcome', 'Login', 'Register', 'About'])

const SALESPERSON_BARRED = [
  '/inventry', '/inventory', '/products', '/inventory/products', '/purchase', '/expenses', '/reports',
  '/reports1', '/analytics', '/supplierpayable', '/supplier', '/supplierpayment', '/settings', '/branches',
  '/busniesssetup', '/businesssetup1', '/reorder', '/reorderdetail', '/accounts', '/employees',
]
const ADMINISTRATION = ['/settings', '/branches', '/busniesssetup', '/businesssetup1', '/accounts', '/employees']
const REPORT_PATHS = ['/reports', '/reports1', '/analytics']
const INVENTORY_PATHS = ['/inventry', '/inventory', '/products', '/inventory/products']
const SUPPLIER_PATHS = ['/supplierpayable', '/supplier', '/supplierpayment', '/purchase']


export function readStoredSession(): StoredSession {
  return { token: readKey(TOKEN_KEY), demoFlag: readKey(DEMO_FLAG_KEY), userText: readKey(USER_KEY) }
}

/** The path of the route record the target resolved to (an alias answers with its original's path). */
export function routePath(target: GuardTarget): string {
  const record = target.matched[target.matched.length - 1]
  if (!record) return target.path.toLowerCase()
  return (record.aliasOf?.path ?? record.path).toLowerCase()
}

function isUnder(path: string, entries: readonly string[]): boolean {
  return entries.some((entry) => path === entry || path.startsWith(entry + '/'))
}

function asDemoType(flag: string | null): DemoType | null {
  return flag === 'single' || flag === 'multi' ? flag : null
}

function roleRule(path: string, target: GuardTarget, person: user, demo: DemoType | null): GuardDecision {
  const role = userRole(person)
  const lacks = (...names: string[]) => !names.some((name) => hasPermission(person, name))

  if (demo === 'single' && (path.startsWith('/transfers') || target.name === 'StockTransfers')) {
    return redirectTo('/inventry?tab=products')
  }
  if (role === 'Salesperson') {
    return path === '/' || path === '/dashboard' || isUnder(path, SALESPERSON_BARRED) ? redirectTo('/POS') : PROCEED
  }
  if (role === 'Branch Manager') return isUnder(path, ADMINISTRATION) ? redirectTo('/') : PROCEED
  if (role === 'Business Owner') return PROCEED

  const barred =
    isUnder(path, ADMINISTRATION) ||
    (REPORT_PATHS.includes(path) && lacks('view full reports', 'view branch reports')) ||
    (INVENTORY_PATHS.includes(path) && lacks('view inventory', 'view products')) ||
    (SUPPLIER_PATHS.includes(path) && lacks('view suppliers', 'view purchases'))
  return barred ? redirectTo(defaultLandingPath(person)) : PROCEED
}

/** The guard's decision for one navigation; it has no effects of its own. */
export function decideNavigation(target: GuardTarget, origin: GuardOrigin, stored: StoredSession): GuardDecision {
  const path = routePath(target)
  const demo = asDemoType(stored.demoFlag)
  const firstNavigation = origin.name === undefined || origin.name === null
  const hasSession = stored.token !== null || demo !== null

  // Start rule: a start without a real session shows the welcome screen and ends a leftover demo.
  if (firstNavigation && stored.token === null && !stored.resumingDemo && (path === '/' || target.name === 'Dashboard')) {
    return redirectTo({ name: 'Welcome' }, true)
  }

  const needsSession = !SESSIONLESS_ROUTES.has(target.name) && target.meta.requiresAuth !== false
  if (needsSession && !hasSession) return redirectTo({ name: 'Welcome' })

  // The demo runs as its owner: every role rule but the single-store transfer rule lets it through.
  const person = demo !== null ? DEMO_OWNER : stored.token !== null ? parseStoredUser(stored.userText) : null
  if ((target.name === 'Login' || target.name === 'Register') && hasSession) {
    return redirectTo(defaultLandingPath(person))
  }

  if (!hasSession || !person || userRole(person) === null) return PROCEED
  return roleRule(path, target, person, demo)
}
