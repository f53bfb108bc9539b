import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startMultiBranchDemo } from './support/demoStart'
import { demoPage, payAndReverseInDemo, purchaseInDemo } from './support/purchasingDemo'

// Suppliers and purchases in the multi-branch demo, with no server to answer.
describe('suppliers and purchases in the multi-branch demo', () => {
  const suite = browserSuite()

  it('pays a supplier and reverses the payment, changes the supplier, and receives an invoice paid from its row', async () => {
    const { page, said, reached, errors } = await demoPage(suite, startMultiBranchDemo)
    await payAndReverseInDemo(page, said)
    expect([reached(), errors]).toEqual([[], []])
  })

  it('records a purchase that raises the payable, and shows its price the next time', async () => {
    const { page, said, reached, errors } = await demoPage(suite, startMultiBranchDemo, 1024, 600)
    await purchaseInDemo(page, said)
    expect([reached(), errors]).toEqual([[], []])
  })
})
