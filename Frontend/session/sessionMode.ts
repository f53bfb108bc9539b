import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { runsInDesktopShell } from '@/common/desktopShell'
import { apiClient } from './apiClient'
import { DEMO_FLAG_KEY, type DemoType } from './demoMode'
import { endDemo } from './demoEnd'
import { BUSINESS_NAME_KEY, SESSION_KEYS, TOKEN_KEY, USER_KEY, readKey, removeKeys, writeKey } from './localKeys'
import { bumpSessionGeneration } from './sessionGeneration'
import { notifyDemoMode } from './storeRegistry'
import { parseStoredUser, type user } from './user'

/**
 * In which mode the interface runs, the stored session the welcome screen
 * offers to resume, demo start and end, and whether the server is reachable.
 * Works on local storage only; the `auth` store's memory is not touched.
 */

export type session_mode =
  | 'UNAUTHENTICATED'
  | 'AUTHENTICATED_REAL_USER'
  | 'DEMO_SINGLE_STORE'
  | 'DEMO_MULTI_STORE'
  | 'NEW_BUSINESS_ONBOARDING'
  | 'VALIDATED_OFFLINE_REAL_SESSION'

export type SystemStatus = 'checking' | 'connected' | 'offline'

/** Inside the desktop shell the probe asks the configured server and gives up after this long. */
export const SHELL_HEALTH_TIMEOUT_MS = 5000

type ApplicationExit = (force: boolean) => Promise<boolean | undefined | void>
let applicationExit: ApplicationExit | null = null

/** The desktop bridge plugs in its exit here (it sits above this layer). */
export function setApplicationExit(exit: ApplicationExit | null): void {
  applicationExit = exit
}

/** The server's health address: the client's own base address (the page's origin in a browser). */
function healthUrl(): string {
  return `${String(apiClient.defaults.baseURL ?? '').replace(/\/+$/, '')}/health`
}

async function probeHealth(): Promise<boolean> {
  const inShell = runsInDesktopShell()
  const abort = inShell && typeof AbortController !== 'undefined' ? new AbortController() : null
  const timer = abort ? setTimeout(() => abort.abort(), SHELL_HEALTH_TIMEOUT_MS) : null
  try {
    const reply = await fetch(healthUrl(), { headers: { Accept: 'application/json' }, signal: abort?.signal })
    return reply.ok
  } catch {
    return false
  } finally {
    if (timer) clearTimeout(timer)
  }
}

export const useSessionModeStore = defineStore('sessionMode', () => {
  const currentMode = ref<session_mode>('UNAUTHENTICATED')
  const activeDemoType = ref<DemoType | null>(null)
  const systemStatus = ref<SystemStatus>('checking')
  const savedUser = ref<user | null>(null)
  const savedBusinessName = ref('')

  const isDemo = computed(() => currentMode.value === 'DEMO_SINGLE_STORE' || currentMode.value === 'DEMO_MULTI_STORE')
  const isAuthenticatedReal = computed(() => currentMode.value === 'AUTHENTICATED_REAL_USER')
  const hasSavedSession = computed(() => savedUser.value !== null)

  /** Run when the welcome screen opens: it ends demo mode and looks for a stored session. */
  function resolveStartupState(): void {
    endDemo()
    activeDemoType.value = null
    const token = readKey(TOKEN_KEY)
    const storedUser = readKey(USER_KEY)
    if (token && storedUser) {
      const parsed = parseStoredUser(storedUser)
      savedUser.value = parsed
      if (parsed) {
        savedBusinessName.value = parsed.business_name || readKey(BUSINESS_NAME_KEY) || 'My Store'
        currentMode.value = 'AUTHENTICATED_REAL_USER'
      } else {
        currentMode.value = 'UNAUTHENTICATED'
      }
      return
    }
    savedUser.value = null
    savedBusinessName.value = ''
    currentMode.value = 'UNAUTHENTICATED'
  }

  async function checkSystemConnectivity(): Promise<void> {
    systemStatus.value = 'checking'
    systemStatus.value = (await probeHealth()) ? 'connected' : 'offline'
  }

  /** Any type other than "multi" runs the single-store sandbox, and the flag says so. */
  function startDemo(type: string = 'single'): void {
    const demo: DemoType = type === 'multi' ? 'multi' : 'single'
    removeKeys(...SESSION_KEYS)
    bumpSessionGeneration()
    writeKey(DEMO_FLAG_KEY, demo)
    activeDemoType.value = demo
    currentMode.value = demo === 'multi' ? 'DEMO_MULTI_STORE' : 'DEMO_SINGLE_STORE'
    notifyDemoMode('started')
  }

  function exitDemo(): void {
    endDemo()
    bumpSessionGeneration()
    activeDemoType.value = null
    currentMode.value = 'UNAUTHENTICATED'
    notifyDemoMode('ended')
  }

  /** "Switch Account": forgets the stored session here; other windows notice through the storage event. */
  function logout(): void {
    removeKeys(...SESSION_KEYS)
    endDemo()
    bumpSessionGeneration()
    savedUser.value = null
    savedBusinessName.value = ''
    activeDemoType.value = null
    currentMode.value = 'UNAUTHENTICATED'
  }

  /** True when the application is closing, false when the user chose to stay. */
  async function exitApplication(): Promise<boolean | undefined> {
    if (!applicationExit) {
      console.warn('[QIVO Session] No desktop bridge is available to exit the application.')
      return false
    }
    return (await applicationExit(false)) ?? undefined
  }

  return {
    currentMode,
    activeDemoType,
    systemStatus,
    savedUser,
    savedBusinessName,
    isDemo,
    isAuthenticatedReal,
    hasSavedSession,
    resolveStartupState,
    checkSystemConnectivity,
    startDemo,
    exitDemo,
    logout,
    exitApplication,
  }
})
