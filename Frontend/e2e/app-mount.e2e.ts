import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import type { Browser } from 'playwright-core'
import { launchBrowser, newPage, startAppServer } from './support/browser'
import type { FakeServer } from './fake-server/server'

describe('host page', () => {
  let browser: Browser
  let server: FakeServer

  beforeAll(async () => {
    server = await startAppServer()
    browser = await launchBrowser()
  })
  afterAll(async () => {
    await browser?.close()
    await server?.close()
  })

  it.each(['/index.html', '/', '/inventory/products'])('mounts the interface when opened at %s', async (path) => {
    const { context, page } = await newPage(browser)
    const errors: string[] = []
    page.on('pageerror', (e) => errors.push(e.message))
    await page.goto(server.url + path)
    await expect(page.title()).resolves.toBe('QIVO — Smart Business Insights')
    await page.waitForFunction(() => (document.getElementById('app')?.childElementCount ?? 0) > 0)
    expect(errors).toEqual([])
    await context.close()
  })
})
