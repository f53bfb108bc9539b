import type { Page } from 'playwright-core'

/** Starts a demo as a visitor does: from the welcome screen to the demo's dashboard. */
async function startDemo(page: Page, origin: string, launch: string): Promise<void> {
  await page.goto(origin + '/welcome')
  await page.getByRole('button', { name: 'Try Demo' }).click()
  await page.getByRole('button', { name: launch }).click()
  await page.waitForURL((url) => url.pathname === '/dashboard')
}

export function startSingleStoreDemo(page: Page, origin: string): Promise<void> {
  return startDemo(page, origin, 'Launch Single-Store Demo →')
}

export function startMultiBranchDemo(page: Page, origin: string): Promise<void> {
  return startDemo(page, origin, 'Launch Multi-Store Demo →')
}
