import { afterAll, afterEach, beforeAll } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { newPage, startAppServer, workerBrowser, type PageOptions } from './browser'

export interface BrowserSuite {
  readonly server: FakeServer
  readonly browser: Browser
  /** A page of its own browser context (its own storage), closed after the test. */
  freshPage(width?: number, options?: PageOptions): Promise<Page>
}

/**
 * One fake server (serving the built interface on the same origin as its
 * API) for a test file, and the worker's Chromium. After each test the
 * pages' contexts close, the server's overrides and request log are cleared,
 * and `restore` puts back whatever the test changed in the server's data.
 */
export function browserSuite(restore: (server: FakeServer) => void = () => undefined): BrowserSuite {
  let browser: Browser
  let server: FakeServer
  const contexts: BrowserContext[] = []
  beforeAll(async () => {
    server = await startAppServer()
    browser = await workerBrowser()
  })
  afterAll(async () => {
    await server?.close()
  })
  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((context) => context.close()))
    server.clearOverrides()
    server.requests.length = 0
    restore(server)
  })
  return {
    get server() {
      return server
    },
    get browser() {
      return browser
    },
    async freshPage(width = 1366, options: PageOptions = {}) {
      const { context, page } = await newPage(browser, { ...options, width })
      contexts.push(context)
      return page
    },
  }
}
