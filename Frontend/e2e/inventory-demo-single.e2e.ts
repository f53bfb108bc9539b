import { describe, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { categoryAndBrand, createAndScan, expectNoServer, filterAndRestock, startDemo } from './support/inventoryDemo'

// The inventory page in the single-store demo from the welcome screen, with no server to answer.

const suite = browserSuite()

// Each flow starts a demo and walks more than one screen: a busy machine gets two minutes for it.
describe('the inventory page in the single-store demo', { timeout: 120_000 }, () => {
  it('filters, sorts and restocks the catalogue', async () => {
    const run = await startDemo(await suite.freshPage(), suite.server, 'single')
    await filterAndRestock(run.page, 'demo-single')
    expectNoServer(run)
  })

  it('creates a product with a carton code and sizes, and sells it by scanning the carton at the counter', async () => {
    const run = await startDemo(await suite.freshPage(1024, { height: 600 }), suite.server, 'single')
    await createAndScan(run.page, suite.server, 'demo-single')
    expectNoServer(run)
  })

  it('renames a category and adds a brand with a logo', async () => {
    const run = await startDemo(await suite.freshPage(), suite.server, 'single')
    await categoryAndBrand(run.page, suite.server, 'demo-single')
    expectNoServer(run)
  })
})
