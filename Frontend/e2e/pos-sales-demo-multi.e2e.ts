import { describe, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startMultiBranchDemo } from './support/demoStart'
import { demoHistoryRefusesReturns } from './support/salesHistoryDemo'

// The sales history in the multi-branch demo, from the welcome screen, with no server to answer.

describe('sales history in the multi-branch demo', () => {
  const suite = browserSuite()

  it('lists the generated sales, reprints one and refuses a return with the sandbox\'s message', () =>
    demoHistoryRefusesReturns(suite, startMultiBranchDemo, 1024, 600), 120_000)
})
