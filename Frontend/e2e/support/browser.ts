import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core'
import { fileURLToPath } from 'node:url'
import { startFakeServer, type FakeServer, type FakeServerOptions } from '../fake-server/server'

/** The built interface the browser tests run against. */
export const DIST_DIR = fileURLToPath(new URL('../../dist', import.meta.url))

const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium'

/** Headless Debian Chromium with nothing that reaches outside this machine. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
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

/** A fake REST server that also serves Frontend/dist on the same origin. */
export function startAppServer(options: Omit<FakeServerOptions, 'distDir'> = {}): Promise<FakeServer> {
  return startFakeServer({ ...options, distDir: DIST_DIR })
}

export interface PageOptions {
  width?: number
  height?: number
  timezoneId?: string
}

/** A new browser context (its own storage) and page, pinned to the shop's time zone. */
export async function newPage(browser: Browser, options: PageOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({
    viewport: { width: options.width ?? 1366, height: options.height ?? 768 },
    timezoneId: options.timezoneId ?? 'Asia/Karachi',
    locale: 'en-PK',
  })
  const page = await context.newPage()
  return { context, page }
}
