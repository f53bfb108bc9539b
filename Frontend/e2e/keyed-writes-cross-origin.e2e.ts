import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openOrigin, writeSessionOnce } from './support/pageSessionOnce'
import { figure, seedCustomers, typeKhataPayment } from './support/customerPages'
import { collectDialogs, productOf, purchasesOf, seedPurchasingShop, typePurchase } from './support/purchasingShop'
import { RICE, seedTransferShop, typeNewTransfer } from './support/transferShop'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'
import type { FakeCustomerPayment } from './fake-server/routes/customers'
import type { FakeBranchStock, FakeTransfer } from './fake-server/routes/transfers'

/**
 * The interface on one origin and the server on another, as inside the
 * desktop shell, against a server whose CORS list allows only the headers
 * the application names, not `Idempotency-Key`: the browser refuses a keyed
 * write before it leaves the page. Each money or stock write is still
 * recorded once and shown as recorded after one press: the page finds the
 * header refused, sends the write again without it, and every later write
 * of the page goes without it.
 */

const STRICT_HEADERS = [
  'Authorization', 'Accept', 'Content-Type', 'X-Business-ID', 'X-Branch-ID', 'X-View-As-Role', 'X-View-As-Active',
  'X-QIVO-App-Version', 'X-QIVO-Sync-Schema-Version', 'X-QIVO-Device-ID', 'X-Unsynced-Branch-Count',
]
const OWNER_ID = 701

const suite = browserSuite()
let api: FakeServer

beforeAll(async () => {
  api = await startFakeServer()
  api.allowedHeaders = STRICT_HEADERS
})
afterAll(() => api?.close())
afterEach(() => {
  api.clearOverrides()
  api.requests.length = 0
  Object.assign(api.db, seedDb())
})

/** The interface from the suite's server, talking to `api` as the shell's page talks to a custom server. */
async function openAcross(path: string): Promise<{ page: Page; said: string[] }> {
  const page = await suite.freshPage()
  // The page believes it runs in the desktop shell, whose page reaches the server configured for it.
  await page.addInitScript(() => Object.defineProperty(window, '__QIVO_WINDOW__', { value: {} }))
  const said = collectDialogs(page)
  await openOrigin(page, suite.server)
  await writeSessionOnce(page, api, OWNER_ID, { extra: { qivo_custom_api_endpoint: api.apiUrl } })
  await page.goto(suite.server.url + path)
  await page.locator('.topbar').waitFor()
  return { page, said }
}

/** Writes to `path` that reached the server, and whether any of them carried the key. */
function arrived(method: string, path: string): { count: number; keyed: boolean } {
  const requests = api.requestsTo(method, path)
  return { count: requests.length, keyed: requests.some((r) => r.headers['idempotency-key'] !== undefined) }
}

describe('keyed writes to a server on another origin that does not allow the key header', () => {
  it('records a khata payment once after one press, also when the reply of the write sent without the key is cut', async () => {
    seedCustomers(api)
    // The one write that reaches the server loses its reply after it was saved: the ledger's re-read finds it.
    api.fault('POST', '/customers/7/payments', { kind: 'commit-then-cut' })
    const { page } = await openAcross('/customer?tab=customers')
    await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).click()
    const dialog = await typeKhataPayment(page)
    await dialog.getByTestId('record-payment-form-submit').click()

    await page.locator('.Toastify__toast-body', { hasText: 'Payment of PKR 111 recorded successfully!' }).waitFor()
    await dialog.waitFor({ state: 'detached' })
    expect(arrived('POST', '/customers/7/payments')).toEqual({ count: 1, keyed: false })
    expect((api.db.customer_payments as FakeCustomerPayment[]).filter((p) => p.amount === 111)).toHaveLength(1)
    expect(await figure(page, 'figure-balance')).toBe('PKR 1,639.5')
  })

  it('records a purchase once after one press', async () => {
    seedPurchasingShop(api)
    const { page, said } = await openAcross('/purchase?new=true')
    await typePurchase(page)
    const before = productOf(api, 4).stock
    await page.getByTestId('confirm-purchase').click()

    await expect.poll(() => said.at(-1)).toBe('Purchase completed successfully.')
    expect(said).toEqual(['Purchase completed successfully.'])
    expect(arrived('POST', '/purchases')).toEqual({ count: 1, keyed: false })
    expect(purchasesOf(api).map((p) => p.po_number)).toEqual(['PO-2026-0007', 'PT-7781'])
    expect(productOf(api, 4).stock - before).toBe(10)
  })

  it('records a transfer, its dispatch and its receipt once each, the later ones sent without the key from the start', async () => {
    seedTransferShop(api.db)
    const { page } = await openAcross('/transfers')
    // What the browser refused or lost on the way: the first keyed write and the probe with the key.
    const failed: string[] = []
    page.on('requestfailed', (request) => failed.push(`${request.method()} ${new URL(request.url()).pathname}`))
    const message = page.getByTestId('transfer-message')
    const says = (text: string) => expect.poll(async () => (await message.textContent())?.replace(/\s+/g, ' ').trim()).toBe(text)
    await page.locator('tr[data-transfer]').first().waitFor()
    const form = await typeNewTransfer(page)
    await form.getByRole('button', { name: 'Create Draft Transfer' }).click()
    await says('Draft stock transfer created successfully.')

    const created = (api.db.transfers as FakeTransfer[]).at(-1)!
    const row = page.locator('tr[data-transfer]', { hasText: created.transfer_number })
    await row.getByRole('button', { name: 'Dispatch' }).click()
    await says('Transfer dispatched! Stock is now in-transit.')
    await row.getByRole('button', { name: 'Receive' }).click()
    await says('Transfer received successfully! Stock incremented at destination.')

    expect(arrived('POST', '/transfers')).toEqual({ count: 1, keyed: false })
    expect(arrived('POST', `/transfers/${created.id}/dispatch`)).toEqual({ count: 1, keyed: false })
    expect(arrived('POST', `/transfers/${created.id}/receive`)).toEqual({ count: 1, keyed: false })
    expect((api.db.transfers as FakeTransfer[]).filter((t) => t.status === 'received')).toHaveLength(2)
    const stock = (branch: number) => (api.db.branch_stock as FakeBranchStock[]).find((r) => r.branch_id === branch && r.product_id === RICE)?.quantity
    expect([stock(1), stock(2)]).toEqual([37, 23])
    // Once found refused, the header is not tried again.
    expect(failed).toEqual(['POST /api/v1/transfers', 'GET /api/v1/sync/status'])
  })
})
