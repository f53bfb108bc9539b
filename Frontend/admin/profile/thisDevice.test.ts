import { describe, expect, it } from 'vitest'
import { deviceTitle, platformName, sessionLine } from './thisDevice'

describe('this device', () => {
  it.each([
    ['windows', 'Windows'],
    ['Win32', 'Windows'],
    ['MacIntel', 'macOS'],
    ['Linux x86_64', 'Linux'],
    ['Linux armv8l (Android)', 'Android'],
    ['iPhone', 'iOS'],
    ['FreeBSD amd64', 'FreeBSD amd64'],
    ['unknown', null],
    ['  ', null],
    [undefined, null],
  ])('platform %j is named %j', (platform, name) => {
    expect(platformName(platform)).toBe(name)
  })

  it.each([
    [null, 'This Device'],
    [{ environment: 'qivo_desktop', platform: 'windows', app_version: '1.0.0' }, 'Windows — Desktop App'],
    [{ environment: 'qivo_desktop_webview2', platform: 'Linux x86_64', app_version: '1.0.0', is_native: true }, 'Linux — Desktop App'],
    [{ environment: 'browser_pwa', platform: 'MacIntel', app_version: '1.0.0', is_native: false }, 'macOS — Web Browser'],
    [{ environment: 'browser_pwa', platform: 'unknown', app_version: '1.0.0', is_native: false }, 'Web Browser'],
  ])('environment %j is shown as %j', (env, title) => {
    expect(deviceTitle(env)).toBe(title)
  })

  it.each([
    [true, { email: 'owner@example.test' }, 'Demo session, kept on this device only'],
    [false, { email: 'owner@example.test', name: 'Hina' }, 'Signed in as owner@example.test'],
    [false, { email: '', name: 'Hina' }, 'Signed in as Hina'],
    [false, null, 'Signed in on this device'],
  ])('demo %s, account %j: %j', (demo, account, line) => {
    expect(sessionLine(demo, account)).toBe(line)
  })
})
