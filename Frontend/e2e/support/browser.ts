import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core'
import { fileURLToPath } from 'node:url'
import { startFakeServer, type FakeServer, type FakeServerOptions } from '../fake-server/server'
import { trackRequests } from './settled'

/** The built interface the browser tests run against. */
export const DIST_DIR = fileURLToPath(new URL('../../dist', import.meta.url))

/**
 * The browsers the tests and the benches drive, both Debian's Chromium of one
 * version. Flows run in its headless shell, Blink and V8 without the desktop
 * browser around them: a new page there costs about half the CPU, and a
 * browser test is mostly new pages. The benches time in-page work against
 * WebKitGTK and keep the whole browser, as a shop would run it.
 */
export const TEST_BROWSER = process.env.CHROMIUM_PATH || '/usr/bin/chromium-headless-shell'
export const BENCH_BROWSER = process.env.CHROMIUM_PATH || '/usr/bin/chromium'

/**
 * Features Chromium leaves off here. The whole browser (the benches') would
 * also preload the address bar's popups in every new window, as pages of
 * their own in renderers of their own: seconds of CPU for a bar nobody sees. Chromium keeps
 * only the last --disable-features it is given, so the list repeats the ones
 * playwright-core disables (those of its chromiumSwitches that apply here).
 */
const DISABLED_FEATURES = [
  // playwright-core's own
  'AvoidUnnecessaryBeforeUnloadCheckSync',
  'DestroyProfileOnBrowserClose',
  'HttpsUpgrades',
  'HttpsFirstBalancedModeAutoEnable',
  'LensOverlay',
  'MediaRouter',
  'PaintHolding',
  'SuppressFullscreenFromUnfocusedView',
  'ThirdPartyStoragePartitioning',
  'AvoidCorsURLLoaderRestartOnRedirect',
  'OptimizationHints',
  'NetworkTimeServiceQuerying',
  'AimEnabled',
  'PreconnectToSearch',
  // the address bar's popups, preloaded per window
  'PreloadTopChromeWebUI',
  'WebUIOmniboxPopup',
  'WebUIOmniboxAimPopup',
  'WebUIOmniboxFullPopup',
]

/** Headless Debian Chromium (by default its headless shell) with nothing that reaches outside this machine. */
export function launchBrowser(executablePath: string = TEST_BROWSER): Promise<Browser> {
  return chromium.launch({
    executablePath,
    headless: true,
    args: [
      `--disable-features=${DISABLED_FEATURES.join(',')}`,
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-dev-shm-usage',
    ],
  })
}

let shared: Browser | undefined

/**
 * The test worker's Chromium, launched by the first file that needs it and
 * kept for the files after it: a launch costs more CPU than most tests, and
 * a file only ever uses contexts of its own, each closed after its test.
 * A browser that was lost (a crash) is launched again. The worker's exit
 * ends it.
 */
export async function workerBrowser(): Promise<Browser> {
  if (!shared?.isConnected()) shared = await launchBrowser()
  return shared
}

/** A fake REST server that also serves Frontend/dist on the same origin. */
export function startAppServer(options: Omit<FakeServerOptions, 'distDir'> = {}): Promise<FakeServer> {
  return startFakeServer({ ...options, distDir: DIST_DIR })
}

export interface PageOptions {
  width?: number
  height?: number
  timezoneId?: string
  /**
   * Motion the page may show. Pages ask for reduced motion unless a test
   * checks the motion itself: a box, a position or a text read while a
   * transition runs is whatever the machine's speed made of it.
   */
  reducedMotion?: 'reduce' | 'no-preference'
}

/** A new browser context (its own storage), pinned to the shop's time zone, that asks for reduced motion. */
export async function newContext(browser: Browser, options: PageOptions = {}): Promise<BrowserContext> {
  const context = await browser.newContext({
    viewport: { width: options.width ?? 1366, height: options.height ?? 768 },
    timezoneId: options.timezoneId ?? 'Asia/Karachi',
    locale: 'en-PK',
    reducedMotion: options.reducedMotion ?? 'reduce',
  })
  trackRequests(context)
  return context
}

/** A new browser context (see `newContext`) and its page. */
export async function newPage(browser: Browser, options: PageOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await newContext(browser, options)
  const page = await context.newPage()
  return { context, page }
}
