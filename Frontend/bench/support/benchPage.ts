import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { BENCH_BROWSER, launchBrowser, newPage } from '../../e2e/support/browser'
import { buildPage } from '../../e2e/support/pageBuild'
import { startFakeServer, type FakeServer } from '../../e2e/fake-server/server'

export interface bench_page {
  server: FakeServer
  browser: Browser
  context: BrowserContext
  page: Page
  /** the page's address on the fake server */
  url: string
}

/**
 * Builds the page the way the application ships: for production. Vitest sets
 * NODE_ENV to "test", and a build under it would carry Vue's development
 * checks and warnings and compile the screens' templates for development, so
 * every figure would time code the shop never runs.
 */
async function buildAsShipped(pageDir: string, outDir: string): Promise<string> {
  const before = process.env.NODE_ENV
  process.env.NODE_ENV = 'production'
  try {
    return await buildPage(pageDir, outDir)
  } finally {
    if (before === undefined) delete process.env.NODE_ENV
    else process.env.NODE_ENV = before
  }
}

/**
 * Builds a bench-only page (never part of dist), serves it from a fake REST
 * server on one origin with the API, cross-origin isolated so that both
 * engines time it to the microsecond, opens it in Chromium and hands it to
 * `run`; everything is torn down afterwards, also when the run throws.
 */
export async function withBenchPage<T>(pageDir: string, run: (bench: bench_page) => Promise<T>): Promise<T> {
  const outDir = await mkdtemp(join(tmpdir(), 'qivo-bench-'))
  const server = await startFakeServer({ distDir: await buildAsShipped(pageDir, outDir), isolated: true })
  const browser = await launchBrowser(BENCH_BROWSER)
  try {
    const { context, page } = await newPage(browser)
    return await run({ server, browser, context, page, url: `${server.url}/index.html` })
  } finally {
    await browser.close()
    await server.close()
    await rm(outDir, { recursive: true, force: true })
  }
}
