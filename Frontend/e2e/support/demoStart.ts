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

/** Cuts every request to a server off; the paths that tried are collected in the list returned. */
export async function cutOffServer(page: Page): Promise<string[]> {
  const reached: string[] = []
  await page.route('**/api/v1/**', (route) => {
    reached.push(new URL(route.request().url()).pathname)
    return route.abort('connectionrefused')
  })
  return reached
}
