import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { eventually, notice, openInventory, rowOf, stockShop } from './support/inventoryPage'
import { RICE, seedTransferShop, typeNewTransfer } from './support/transferShop'
import { KEY_MODES, NOT_RECORDED, keysSent, outcomeNotice } from './support/lostReplies'
import { seedDb } from './fake-server/seed'
import type { FakeBranchStock, FakeTransfer } from './fake-server/routes/transfers'

/**
 * Stock writes against a server that loses replies: a quick restock or a
 * transfer's creation, dispatch, receipt or cancellation saved whose reply
 * was cut is read back from the server and shown as done, once, whether the
 * server honours the key or not; one the server never got is said so and
 * sent again under its key; a refusal keeps what was typed. A transfer's
 * action that cannot be checked names the transfer and what its row may not
 * show yet.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const TEA = 2
const OWNER = 701

const teaStock = () => (suite.server.db.products as { id: number; stock: number }[]).find((p) => p.id === TEA)!.stock
const branchStock = (branch: number, product: number) =>
  (suite.server.db.branch_stock as FakeBranchStock[]).find((r) => r.branch_id === branch && r.product_id === product)?.quantity
const transfers = () => suite.server.db.transfers as FakeTransfer[]
const words = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim()

async function openRestock(honours: boolean): Promise<Page> {
  suite.server.honoursIdempotencyKeys = honours
  stockShop(suite.server)
  const page = await suite.freshPage()
  await openInventory(page, suite.server)
  await rowOf(page, 'Gold Danedar Tea').getByTitle('Quick Restock').click()
  await page.locator('#quick-restock-dialog').getByLabel('Quantity to Add').fill('12')
  return page
}

async function openTransfers(honours: boolean): Promise<Page> {
  suite.server.honoursIdempotencyKeys = honours
  seedTransferShop(suite.server.db)
  const page = await suite.freshPage()
  page.on('dialog', (dialog) => void dialog.accept())
  await openSignedIn(page, suite.server, OWNER, '/transfers')
  await page.locator('tr[data-transfer]').first().waitFor()
  return page
}

const transferRow = (page: Page, number: string) => page.locator('tr[data-transfer]', { hasText: number })
const pageMessage = (page: Page) => page.getByTestId('transfer-message')

describe.each(KEY_MODES)('against a server %s the key, a stock write whose reply was cut after it was saved', (_mode, honours) => {
  it('is a quick restock read back from the product: added once, shown as done', async () => {
    const page = await openRestock(honours)
    const dialog = page.locator('#quick-restock-dialog')
    suite.server.fault('POST', `/products/:id`, { kind: 'commit-then-cut' })
    await dialog.getByRole('button', { name: 'Confirm Restock' }).dblclick()
    await eventually(() => notice(page).innerText()).toBe('Restocked 12 units for Gold Danedar Tea 900g!')
    await dialog.waitFor({ state: 'detached' })
    expect(teaStock()).toBe(72)
    expect(suite.server.requestsTo('POST', `/products/${TEA}`)).toHaveLength(1)
  })

  it('is a new transfer, its dispatch and its receipt, each read back from the transfers and done once', async () => {
    const page = await openTransfers(honours)
    const form = await typeNewTransfer(page)
    suite.server.fault('POST', '/transfers', { kind: 'commit-then-cut' })
    await form.getByRole('button', { name: 'Create Draft Transfer' }).dblclick()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Draft stock transfer created successfully.')
    expect(transfers().filter((t) => t.status === 'draft')).toHaveLength(2)

    const created = transfers().at(-1)!.transfer_number
    suite.server.fault('POST', '/transfers/:id/dispatch', { kind: 'commit-then-cut' })
    await transferRow(page, created).getByRole('button', { name: 'Dispatch' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Transfer dispatched! Stock is now in-transit.')
    suite.server.fault('POST', '/transfers/:id/receive', { kind: 'commit-then-cut' })
    await transferRow(page, created).getByRole('button', { name: 'Receive' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Transfer received successfully! Stock incremented at destination.')
    expect([branchStock(1, RICE), branchStock(2, RICE)]).toEqual([37, 23])
    expect(await outcomeNotice(page).count()).toBe(0)
  })
})

describe('stock writes sent again', () => {
  it('a restock the server never got is said so in the dialog, and added once on the retry under the same key', async () => {
    const page = await openRestock(true)
    const dialog = page.locator('#quick-restock-dialog')
    suite.server.fault('POST', `/products/:id`, { kind: 'fail-before', status: 503 })
    await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
    await outcomeNotice(dialog).filter({ hasText: NOT_RECORDED }).waitFor()
    expect(await dialog.getByLabel('Quantity to Add').inputValue()).toBe('12')
    expect(teaStock()).toBe(60)
    await dialog.getByRole('button', { name: 'Confirm Restock' }).click()
    await dialog.waitFor({ state: 'detached' })
    const [first, second] = keysSent(suite.server, 'POST', `/products/${TEA}`)
    expect(second).toBe(first)
    expect(teaStock()).toBe(72)
  })

  it('a dispatch whose reply and re-reads were lost names the transfer and what its row may not show yet; pressed again, it is dispatched once', async () => {
    const page = await openTransfers(false)
    const draft = transferRow(page, 'ST-2026-0004')
    suite.server.fault('POST', '/transfers/:id/dispatch', { kind: 'commit-then-cut' })
    // The look for it and the list read after it both get no answer.
    suite.server.fault('GET', '/transfers', { kind: 'fail-before', status: 503 }, 2)
    await draft.getByRole('button', { name: 'Dispatch' }).click()
    const notice = outcomeNotice(page).filter({ hasText: 'No reply from the server to the dispatch of transfer' })
    await notice.waitFor()
    expect(words(await notice.innerText())).toBe(
      'No reply from the server to the dispatch of transfer \u2068ST-2026-0004\u2069, and the transfers could not be read, so it is not known whether it was dispatched. ' +
        'Its row below may not show it yet: it may still read Draft, with its Dispatch button. Press Dispatch again once the connection is back; it is checked before anything is sent again.',
    )
    await draft.getByText('Draft', { exact: true }).waitFor()
    await draft.getByRole('button', { name: 'Dispatch' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Transfer dispatched! Stock is now in-transit.')
    expect(await outcomeNotice(page).count()).toBe(0)
    expect(suite.server.requestsTo('POST', '/transfers/4/dispatch')).toHaveLength(1)
    expect(transfers().find((t) => t.id === 4)!.status).toBe('dispatched')
  })

  it('a cancellation refused keeps the transfer as it was; a fault and its retry cancel it once', async () => {
    const page = await openTransfers(true)
    const draft = transferRow(page, 'ST-2026-0004')
    suite.server.fault('POST', '/transfers/:id/cancel', { kind: 'fail-before', status: 422, body: { message: 'A draft transfer cannot be cancelled while it is counted.' } })
    await draft.getByRole('button', { name: 'Cancel Transfer' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Cancel failed: A draft transfer cannot be cancelled while it is counted.')
    suite.server.fault('POST', '/transfers/:id/cancel', { kind: 'fail-before', status: 500 })
    await draft.getByRole('button', { name: 'Cancel Transfer' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Cancel failed: Server Error')
    await draft.getByRole('button', { name: 'Cancel Transfer' }).click()
    await expect.poll(async () => words(await pageMessage(page).textContent())).toBe('Transfer cancelled.')
    const [refused, failed, retried] = keysSent(suite.server, 'POST', '/transfers/4/cancel')
    expect([retried === failed, failed === refused]).toEqual([true, false])
    expect(transfers().find((t) => t.id === 4)!.status).toBe('cancelled')
  })
})
