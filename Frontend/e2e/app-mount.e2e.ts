import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'

describe('host page', () => {
  const suite = browserSuite()

  it.each(['/index.html', '/', '/inventory/products'])('mounts the interface when opened at %s', async (path) => {
    const page = await suite.freshPage()
    const errors: string[] = []
    page.on('pageerror', (e) => errors.push(e.message))
    await page.goto(suite.server.url + path)
    await expect(page.title()).resolves.toBe('QIVO — Smart Business Insights')
    await page.waitForFunction(() => (document.getElementById('app')?.childElementCount ?? 0) > 0)
    expect(errors).toEqual([])
  })
})
