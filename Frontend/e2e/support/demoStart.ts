import type { Page } from 'playwright-core'

/** Starts the single-store demo as a visitor does: from the welcome screen to the demo's dashboard. */
export async function startSingleStoreDemo(page: Page, origin: string): Promise<void> {
  await page.goto(origin + '/welcome')
  await page.getByRole('button', { name: 'Try Demo' }).click()
  await page.getByRole('button', { name: 'Launch Single-Store Demo →' }).click()
  await page.waitForURL((url) => url.pathname === '/dashboard')
}
