import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { cutOffServer, startMultiBranchDemo, startSingleStoreDemo } from './support/demoStart'

// The set-up wizard in both demos, with the network cut off: nothing is
// prefilled and a step is refused by the sandbox, the page staying as typed.

describe('set-up wizard in the demos', () => {
  const suite = browserSuite()

  it.each([
    ['single-store', startSingleStoreDemo],
    ['multi-branch', startMultiBranchDemo],
  ] as const)('%s demo: a step is refused and nothing typed is lost', async (_name, start) => {
    const page = await suite.freshPage(1024, { height: 600 })
    await cutOffServer(page)
    await start(page, suite.server.url)
    await page.goto(suite.server.url + '/businesssetup1')
    await page.getByRole('heading', { name: 'Set Up Your Business' }).waitFor()
    await page.getByLabel('Business Name').fill('Demo Kiryana')
    await page.getByRole('button', { name: 'Continue to Store Setup' }).click()
    await page.getByText('This action is not available in Demo mode.').first().waitFor()
    expect(new URL(page.url()).pathname).toBe('/businesssetup1')
    await expect.poll(() => page.getByLabel('Business Name').inputValue()).toBe('Demo Kiryana')
    await expect.poll(() => page.getByRole('button', { name: 'Continue to Store Setup' }).isEnabled()).toBe(true)
  })
})
