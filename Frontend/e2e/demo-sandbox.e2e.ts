import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startSingleStoreDemo } from './support/demoStart'
import { decodeDocument } from '../demo/documentCodec'
import type { demo_state } from '../demo/records'

// The demo from the welcome screen, in Chromium, with no server to answer:
// every API request from the page is cut off, so whatever works, works from
// the sandbox in the page.

describe('demo sandbox in the browser', () => {
  const suite = browserSuite()

  it('runs the single-store demo chosen on the welcome screen without any server', async () => {
    const page = await suite.freshPage()
    const reachedApi: string[] = []
    await page.route('**/api/v1/**', (route) => {
      reachedApi.push(new URL(route.request().url()).pathname)
      return route.abort('connectionrefused')
    })
    const errors: string[] = []
    page.on('pageerror', (error) => errors.push(error.message))

    await startSingleStoreDemo(page, suite.server.url)
    await page.getByText('Demo Administrator').waitFor()

    const stored = await page.evaluate(() => ({
      flag: localStorage.getItem('qivo_demo_mode'),
      document: localStorage.getItem('QIVO_Store_Biz_demo_single'),
      multi: localStorage.getItem('QIVO_Store_Biz_demo_multi'),
    }))
    expect(stored.flag).toBe('single')
    expect(stored.multi).toBeNull()
    const doc = decodeDocument(stored.document!) as demo_state
    expect([doc.template_id, doc.products.length, doc.customers.length]).toEqual(['demo_single', 44, 4])
    expect(doc.sales.length).toBeGreaterThan(1000)

    // Only the welcome screen's health probe, which never goes through the client, may have tried the network.
    expect(reachedApi.filter((path) => !path.startsWith('/api/v1/health'))).toEqual([])
    expect(suite.server.requests.filter((r) => !r.path.startsWith('/health'))).toEqual([])
    expect(errors).toEqual([])

    // A catalogue picture the seed names is served with the interface.
    const picture = await page.request.get(suite.server.url + doc.products[18].image)
    expect([picture.status(), picture.headers()['content-type']]).toEqual([200, 'image/webp'])
  })
})
