import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo, startSingleStoreDemo } from './support/demoStart'

// The notifications page in both demos started from the welcome screen, with
// every request to the network cut off: the sandbox in the page answers.

describe('notifications page in the demos', () => {
  const suite = browserSuite()

  it.each([
    ['single-store', startSingleStoreDemo],
    ['multi-branch', startMultiBranchDemo],
  ] as const)('%s demo: tabs, filter, read, dismiss and an action', async (name, start) => {
    const page: Page = await suite.freshPage(1366)
    const errors: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) errors.push(message.text())
    })
    await cutOffServer(page)
    await start(page, suite.server.url)
    await page.getByTitle('Notifications & Alerts').click()
    await page.getByRole('link', { name: /View All Notifications/ }).click()
    await page.waitForURL((url) => url.pathname === '/notifications')
    const cards = page.locator('article')
    await cards.first().waitFor()
    const total = await cards.count()
    await expect.poll(() => page.getByRole('tab', { name: /All Notifications/ }).innerText()).toContain(String(total))
    await page.screenshot({ path: `/tmp/notifications-demo-${name}.png` })

    await page.getByPlaceholder('Filter notifications...').fill('zzzz no such thing')
    await page.getByText('No alerts matched your search query.').waitFor()
    await page.getByPlaceholder('Filter notifications...').fill('')

    const unread = page.locator('article.unread')
    const unreadBefore = await unread.count()
    if (unreadBefore > 0) {
      await unread.first().getByRole('button', { name: 'Mark as Read' }).click()
      await expect.poll(() => unread.count()).toBe(unreadBefore - 1)
    }
    await cards.first().getByRole('button', { name: 'Dismiss' }).click()
    await expect.poll(() => cards.count()).toBe(total - 1)

    // The demo's notifications lead to the screens they name.
    await page.locator('article .btn-primary').first().click()
    await page.waitForURL((url) => url.pathname !== '/notifications')
    expect(errors).toEqual([])
  })
})
