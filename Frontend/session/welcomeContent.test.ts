import { describe, expect, it } from 'vitest'
import { versionBadge } from './welcomeContent'

/** A window as far as the badge reads it: the user agent, the address, the shell's globals. */
function pageWindow(platform: string, userAgent: string, place: { protocol?: string; host?: string; shell?: boolean } = {}): Window {
  return {
    navigator: { platform, userAgent },
    location: { protocol: place.protocol ?? 'https:', host: place.host ?? 'pos.example.pk' },
    ...(place.shell ? { __QIVO_SHELL__: { invoke: () => Promise.resolve() } } : {}),
  } as unknown as Window
}

describe('the version badge names where the application runs', () => {
  it.each([
    ['the shell on Linux', pageWindow('Linux x86_64', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', { protocol: 'qivo:', host: 'qivo-app' }), 'QIVO v1.2.0 (Linux Desktop)'],
    ['the shell found by its globals', pageWindow('Win32', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)', { shell: true }), 'QIVO v1.2.0 (Windows Desktop)'],
    ['Chromium on Windows', pageWindow('Win32', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/124.0'), 'QIVO v1.2.0 (Windows Browser)'],
    ['a Mac browser', pageWindow('MacIntel', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_4)'), 'QIVO v1.2.0 (macOS Browser)'],
    ['an Android tablet', pageWindow('Linux armv8l', 'Mozilla/5.0 (Linux; Android 14; SM-X200)'), 'QIVO v1.2.0 (Android Browser)'],
    ['an agent that names no system', pageWindow('', 'Mozilla/5.0'), 'QIVO v1.2.0 (Browser)'],
  ])('%s', (_case, win, badge) => {
    expect(versionBadge('1.2.0', win)).toBe(badge)
  })
})
