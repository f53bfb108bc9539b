import { describe, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { branchFiguresAndRestock, categoryAndBrand, createAndScan, expectNoServer, startDemo } from './support/inventoryDemo'

// The inventory page in the multi-branch demo from the welcome screen, with no server to answer.

const suite = browserSuite()

// Each flow starts a demo and walks more than one screen: a busy machine gets two minutes for it.
describe('the inventory page in the multi-branch demo', { timeout: 120_000 }, () => {
  it('follows the branch chosen in the top bar with its figures, and restocks that branch', async () => {
    const run = await startDemo(await suite.freshPage(1024, { height: 600 }), suite.server, 'multi')
    await branchFiguresAndRestock(run.page, 'demo-multi')
    expectNoServer(run)
  })

  it('creates a product with a carton code and sizes, and sells it by scanning the carton at the counter', async () => {
    const run = await startDemo(await suite.freshPage(), suite.server, 'multi')
    await createAndScan(run.page, suite.server, 'demo-multi')
    expectNoServer(run)
  })

  it('renames a category and adds a brand with a logo', async () => {
    const run = await startDemo(await suite.freshPage(1024, { height: 600 }), suite.server, 'multi')
    await categoryAndBrand(run.page, suite.server, 'demo-multi')
    expectNoServer(run)
  })
})
