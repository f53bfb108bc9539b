import type { DesktopEnvInfo } from '@/session/desktopEnvironment'
import { BROWSER_ENVIRONMENT } from '@/session/desktopEnvironment'

/**
 * This device as the application knows it: the platform and kind the shell
 * (or, in a browser, the browser) reports, and the session this window
 * holds. Nothing is said of other devices: the server does not list them.
 */

const PLATFORM_NAMES: readonly [RegExp, string][] = [
  [/^win/i, 'Windows'],
  [/^(mac|darwin)/i, 'macOS'],
  [/^(iphone|ipad|ios)/i, 'iOS'],
  [/android/i, 'Android'],
  [/linux/i, 'Linux'],
]

/** The platform's common name; null when it was not reported. */
export function platformName(platform: unknown): string | null {
  const text = typeof platform === 'string' ? platform.trim() : ''
  if (text === '' || text.toLowerCase() === 'unknown') return null
  return PLATFORM_NAMES.find(([pattern]) => pattern.test(text))?.[1] ?? text
}

/** "Windows — Desktop App", "Linux — Web Browser"; the kind alone when the platform is unknown; "This Device" until the environment is known. */
export function deviceTitle(env: DesktopEnvInfo | null): string {
  if (!env) return 'This Device'
  const kind = env.environment === BROWSER_ENVIRONMENT ? 'Web Browser' : 'Desktop App'
  const platform = platformName(env.platform)
  return platform ? `${platform} — ${kind}` : kind
}

/** The session this window holds: the demo's, or the signed-in account's. */
export function sessionLine(demo: boolean, account: { email?: unknown; name?: unknown } | null | undefined): string {
  if (demo) return 'Demo session, kept on this device only'
  const who = [account?.email, account?.name].find((value): value is string => typeof value === 'string' && value.trim() !== '')
  return who ? `Signed in as ${who.trim()}` : 'Signed in on this device'
}
