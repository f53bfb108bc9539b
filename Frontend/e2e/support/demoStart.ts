import type { Page } from 'playwright-core'
import type { BrowserSuite } from './browserSuite'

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

/** Cuts every request to a server off; the paths that tried are collected in the list returned. */
export async function cutOffServer(page: Page): Promise<string[]> {
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  return reached
}

/** Starts either demo from the welcome screen, with every request to a server cut off; ends on the demo's dashboard. */
export async function startDemoOffline(page: Page, origin: string, type: 'Single' | 'Multi'): Promise<void> {
  await cutOffServer(page)
  await (type === 'Single' ? startSingleStoreDemo : startMultiBranchDemo)(page, origin)
}

/** The counter of a demo started offline from the welcome screen, through the menu, at the given window size. */
export async function openDemoCounter(suite: BrowserSuite, type: 'Single' | 'Multi', width: number, height: number): Promise<Page> {
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await startDemoOffline(page, suite.server.url, type)
  await page.getByRole('link', { name: 'Sales & POS' }).first().click()
  await page.locator('.product-card').first().waitFor()
  return page
}
