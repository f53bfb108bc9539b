import { describe, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startSingleStoreDemo } from './support/demoStart'
import { demoHistoryRefusesReturns } from './support/salesHistoryDemo'

// The sales history in the single-store demo, from the welcome screen, with no server to answer.

describe('sales history in the single-store demo', () => {
  const suite = browserSuite()

  it('lists the generated sales, reprints one and refuses a return with the sandbox\'s message', () =>
    demoHistoryRefusesReturns(suite, startSingleStoreDemo, 1366, 768), 120_000)
})
