import { SHELL_ENVIRONMENT, hasShellGlobals, shellInterface } from '@/common/desktopShell'
import { APP_VERSION } from './apiClient'

/**
 * What the desktop environment is: the shell's own answer inside it, else
 * what the browser says. Lives below the features so that a screen (the
 * account's security section) can name this device; the frame's desktop
 * bridge offers the same operations under its own name.
 */

export const BRIDGE_LOG = '[QIVO DesktopBridge]'

export interface DesktopEnvInfo {
  environment: string
  platform: string
  app_version: string
  is_native?: boolean
}

/** The environment a browser answers as. */
export const BROWSER_ENVIRONMENT = 'browser_pwa'

export function pageWindow(): Window | undefined {
  return typeof window === 'undefined' ? undefined : window
}

/** True when a page window exists and any of the shell's injected globals is present. */
export function isDesktopShell(): boolean {
  const win = pageWindow()
  return !!win && hasShellGlobals(win)
}

/** The shell's `invoke`, when a native call is possible. */
export function nativeInvoke(): ((command: string) => Promise<unknown>) | null {
  if (!isDesktopShell()) return null
  const shell = shellInterface(pageWindow())
  return shell ? (command) => shell.invoke(command) : null
}

function fallbackEnvironment(): DesktopEnvInfo {
  const native = isDesktopShell()
  return {
    environment: native ? `${SHELL_ENVIRONMENT}_webview2` : BROWSER_ENVIRONMENT,
    platform: typeof navigator === 'undefined' ? 'unknown' : navigator.platform,
    app_version: APP_VERSION,
    is_native: native,
  }
}

export async function getDesktopEnvironment(): Promise<DesktopEnvInfo> {
  const invoke = nativeInvoke()
  if (invoke) {
    try {
      return (await invoke('get_desktop_environment')) as DesktopEnvInfo
    } catch (error) {
      console.warn(`${BRIDGE_LOG} Native invoke failed, falling back to browser context:`, error)
    }
  }
  return fallbackEnvironment()
}
