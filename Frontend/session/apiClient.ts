import axios, { AxiosError, type AxiosAdapter, type AxiosInstance, type AxiosResponse } from 'axios'
import { runsInDesktopShell } from '@/common/desktopShell'
import { isDemoMode } from './demoMode'
import { keyedTransport } from './keyedTransport'
import { BUSINESS_ID_KEY, SESSION_KEYS, TOKEN_KEY, readKey, removeKeys } from './localKeys'
import { currentPath, loadPage } from './pageNavigation'
import { previewRefusal, previewRefuses } from './previewGuard'
import { countedTransport } from './requestTraffic'

/**
 * The one HTTP client of the interface. It fixes the base address, adds the
 * session headers read from local storage on every request, reports newer
 * and required client versions, ends a stored session the server no longer
 * accepts, and hands requests to the demo sandbox while a demo runs.
 */

export const APP_VERSION = '1.0.0'
export const SYNC_SCHEMA_VERSION = '1'
/** The maker's hosted server, used inside the desktop shell unless a custom address is configured. */
export const HOSTED_API_URL = 'https://api.qivo.pk/api/v1'
export const BROWSER_API_URL = '/api/v1'
export const CUSTOM_ENDPOINT_KEY = 'qivo_custom_api_endpoint'
export const UPDATE_AVAILABLE_EVENT = 'qivo:update-available'
export const UPDATE_REQUIRED_EVENT = 'qivo:update-required'

/** Pages where an ended session must not send the user back to the welcome screen. */
const SESSIONLESS_PATHS = ['/welcome', '/login', '/register', '/about']

// axios's own network transport, captured before the client is configured.
export const defaultAdapter: AxiosAdapter = axios.getAdapter(axios.defaults.adapter)
// The network, for a server that may refuse the Idempotency-Key header (see keyedTransport).
const networkTransport: AxiosAdapter = keyedTransport(defaultAdapter)

function isAbsoluteHttpAddress(text: string): boolean {
  if (!/^https?:\/\//i.test(text)) return false
  try {
    return new URL(text).host !== ''
  } catch {
    return false
  }
}

/**
 * The server address: in a browser the page's own origin; inside the desktop
 * shell the configured custom address when it is a usable http(s) address,
 * else the hosted server.
 */
export function resolveApiBaseUrl(win: Window | undefined = globalThis.window): string {
  if (!runsInDesktopShell(win)) return BROWSER_API_URL
  const custom = readKey(CUSTOM_ENDPOINT_KEY)
  if (custom !== null) {
    if (isAbsoluteHttpAddress(custom)) return custom
    console.warn(`[QIVO Api] Ignoring ${CUSTOM_ENDPOINT_KEY}: it is not an absolute http or https address.`)
  }
  return HOSTED_API_URL
}

let sandboxTransport: AxiosAdapter | null = null

/** Plugs in (or removes) the transport that answers requests while demo mode is on. */
export function setSandboxTransport(transport: AxiosAdapter | null): void {
  sandboxTransport = transport
}

/** Sign-in requests and everything outside demo mode reach the network; the rest goes to the sandbox. */
export const demoAdapter: AxiosAdapter = (config) => {
  const path = config.url ?? ''
  if (path.includes('/auth/') || !isDemoMode()) return networkTransport(config)
  if (!sandboxTransport) {
    // Never let a demo request reach a real server.
    return Promise.reject(
      new AxiosError('Demo mode is on but the demo sandbox is not available.', 'ERR_DEMO_SANDBOX_MISSING', config),
    )
  }
  return sandboxTransport(config)
}

export const apiClient: AxiosInstance = axios.create({
  baseURL: resolveApiBaseUrl(),
  // Counted: the frame follows a page shown again only until its data has come.
  adapter: countedTransport(demoAdapter),
  headers: {
    Accept: 'application/json',
    'X-QIVO-App-Version': APP_VERSION,
    'X-QIVO-Sync-Schema-Version': SYNC_SCHEMA_VERSION,
  },
})

apiClient.interceptors.request.use((config) => {
  const token = readKey(TOKEN_KEY)
  if (token) config.headers.set('Authorization', `Bearer ${token}`)
  const businessId = readKey(BUSINESS_ID_KEY)
  if (businessId) config.headers.set('X-Business-ID', businessId)
  config.headers.set('X-QIVO-App-Version', APP_VERSION)
  config.headers.set('X-QIVO-Sync-Schema-Version', SYNC_SCHEMA_VERSION)
  if (isPreviewActive() && previewRefuses(config.method, config.url)) throw previewRefusal(config)
  return config
})

/** A read-only preview runs (its headers are set only once the server accepted it). */
export function isPreviewActive(): boolean {
  return (apiClient.defaults.headers.common as Record<string, unknown>)['X-View-As-Active'] === 'true'
}

function headerValue(headers: unknown, name: string): string | undefined {
  if (!headers || typeof headers !== 'object') return undefined
  const getter = (headers as { get?: unknown }).get
  const value =
    typeof getter === 'function'
      ? getter.call(headers, name)
      : Object.entries(headers).find(([key]) => key.toLowerCase() === name)?.[1]
  return value === undefined || value === null || value === false ? undefined : String(value)
}

function announce(name: string, detail: unknown): void {
  globalThis.window?.dispatchEvent(new CustomEvent(name, { detail }))
}

function announceUpdateStatus(response: AxiosResponse): void {
  if (headerValue(response.headers, 'x-qivo-update-status') !== 'UPDATE_AVAILABLE') return
  const latestVersion = headerValue(response.headers, 'x-qivo-latest-version')
  announce(UPDATE_AVAILABLE_EVENT, {
    ...(latestVersion === undefined ? {} : { latestVersion }),
    currentVersion: APP_VERSION,
  })
}

/** The server no longer accepts the stored session: forget it and restart on the welcome screen. */
function endRejectedSession(): void {
  const hadToken = readKey(TOKEN_KEY) !== null
  removeKeys(...SESSION_KEYS)
  const path = currentPath()
  if (hadToken && !SESSIONLESS_PATHS.some((prefix) => path.startsWith(prefix))) loadPage('/welcome')
}

apiClient.interceptors.response.use(
  (response) => {
    announceUpdateStatus(response)
    return response
  },
  (error: unknown) => {
    const response = (error as { response?: { status?: number; data?: unknown } } | null)?.response
    if (response?.status === 426) announce(UPDATE_REQUIRED_EVENT, response.data)
    if (response?.status === 401) endRejectedSession()
    return Promise.reject(error)
  },
)
