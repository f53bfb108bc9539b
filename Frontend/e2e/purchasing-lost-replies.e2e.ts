import { describe, expect, it } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { accountsOf, ownerPage, productOf, purchasesOf, seedPurchasingShop, suppliersOf, typePurchase } from './support/purchasingShop'
import { KEY_MODES, keysSent, outcomeNotice } from './support/lostReplies'
import type { FakeServer } from './fake-server/server'
import type { FakeSupplierPayment } from './fake-server/routes/purchasing'
import { seedDb } from './fake-server/seed'

/**
 * Supplier payments, their reversal, the hub's purchase invoice and the
 * purchase page against a server that loses replies: a write saved whose
 * reply was cut is found among the supplier's payments or purchases and
 * shown as done, once, whether the server honours the key or not; a refusal
 * keeps what was typed; a server fault and a retry record it once.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 10_000 })

async function open(path: string, honours = true): Promise<{ page: Page; said: string[]; server: FakeServer }> {
  const { server } = suite
  server.honoursIdempotencyKeys = honours
  seedPurchasingShop(server)
  const page = await suite.freshPage(1366)
  page.setDefaultTimeout(15_000)
  const said = await ownerPage(page, server)
  await page.goto(server.url + path)
  return { page, said, server }
}

const payments = (server: FakeServer) => (server.db.supplier_payments ?? []) as FakeSupplierPayment[]
const granmoorOwes = (server: FakeServer) => suppliersOf(server)[0].balance
const drawer = (server: FakeServer) => accountsOf(server)[0].balance

async function typeSupplierPayment(page: Page): Promise<Locator> {
  await page.getByTestId('supplier-profile').getByRole('heading', { name: 'Granmoor Trading Co.' }).waitFor()
  await page.getByTestId('supplier-profile').getByRole('button', { name: 'Record Payment' }).first().click()
  const dialog = page.locator('#supplier-payment-dialog')
  await dialog.locator('#payment-amount').fill('121')
  await dialog.locator('#payment-notes').fill('Cash via rider')
  return dialog
}

async function typeInvoice(page: Page): Promise<Locator> {
  await page.getByTestId('supplier-profile').getByRole('heading', { name: 'Granmoor Trading Co.' }).waitFor()
  await page.getByTestId('supplier-profile').getByRole('button', { name: 'New Purchase' }).first().click()
  const form = page.getByTestId('invoice-form')
  await form.locator('#invoice-number').fill('GT-5521')
  const line = form.getByTestId('invoice-lines').locator('tbody tr').first()
  await line.getByLabel('Product').selectOption({ label: 'Refined White Sugar 1 kg (Cost: 150)' })
  await line.getByLabel('Qty').fill('10')
  return form
}

describe.each(KEY_MODES)('against a server %s the key, a write whose reply was cut after it was saved', (_mode, honours) => {
  it('is a supplier payment found among the supplier\'s payments: recorded once, the drawer paid once', async () => {
    const { page, said, server } = await open('/supplierpayable?supplier_id=1', honours)
    const dialog = await typeSupplierPayment(page)
    server.fault('POST', '/suppliers/1/payments', { kind: 'commit-then-cut' })
    await dialog.getByRole('button', { name: 'Post Payment' }).dblclick()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
    await dialog.waitFor({ state: 'detached' })
    expect(said).toEqual([])
    expect(payments(server).map((p) => p.amount)).toEqual([121])
    expect([granmoorOwes(server), drawer(server)]).toEqual([19879, 49879])
  })

  it('is a reversal found done: the payment shows reversed, the money put back once', async () => {
    const { page, said, server } = await open('/supplierpayable?supplier_id=1', honours)
    const dialog = await typeSupplierPayment(page)
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
    await page.getByRole('tab', { name: /Payment History/ }).click()
    const row = page.getByTestId('supplier-payments').locator('tbody tr').first()
    await row.getByRole('button', { name: 'Reverse' }).click()
    server.fault('POST', '/supplier-payments/:id/reverse', { kind: 'commit-then-cut' })
    await page.locator('#reversal-dialog').getByRole('button', { name: 'Confirm Reversal' }).click()
    await page.getByText('Success! Payment reversed successfully.').waitFor()
    await eventually(() => row.innerText()).toMatch(/Reversed\s+Void$/)
    expect(said).toEqual([])
    expect(payments(server).map((p) => p.status)).toEqual(['reversed'])
    expect([granmoorOwes(server), drawer(server)]).toEqual([20000, 50000])
  })

  it('is a hub invoice found among the supplier\'s purchases: stock received and owed once', async () => {
    const { page, said, server } = await open('/supplierpayable?supplier_id=1', honours)
    const form = await typeInvoice(page)
    const before = productOf(server, 4).stock
    server.fault('POST', '/purchases', { kind: 'commit-then-cut' })
    await form.getByRole('button', { name: 'Save & Receive Purchase' }).dblclick()
    await page.getByText('Success! Purchase invoice created and stock received successfully!').waitFor()
    expect(said).toEqual([])
    expect(purchasesOf(server).map((p) => p.invoice_number)).toEqual([null, 'GT-5521'])
    expect([productOf(server, 4).stock - before, granmoorOwes(server)]).toEqual([10, 21500])
  })

  it('is a purchase of the purchase page found among the supplier\'s purchases: recorded once', async () => {
    const { page, said, server } = await open('/purchase?new=true', honours)
    await typePurchase(page)
    const before = productOf(server, 4).stock
    server.fault('POST', '/purchases', { kind: 'commit-then-cut' })
    await page.getByTestId('confirm-purchase').dblclick()
    await eventually(() => said.at(-1)).toBe('Purchase completed successfully.')
    expect(said).toEqual(['Purchase completed successfully.'])
    expect(purchasesOf(server).map((p) => p.po_number)).toEqual(['PO-2026-0007', 'PT-7781'])
    expect(productOf(server, 4).stock - before).toBe(10)
  })
})

describe('a refused write, then a server fault and a retry', () => {
  it('supplier payment: the refusal keeps what was typed; the retry of the fault pays once, under one key', async () => {
    const { page, said, server } = await open('/supplierpayable?supplier_id=1')
    const dialog = await typeSupplierPayment(page)
    server.fault('POST', '/suppliers/1/payments', { kind: 'fail-before', status: 422, body: { message: 'The selected financial account is invalid.' } })
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await eventually(() => said).toEqual(['The selected financial account is invalid.'])
    expect([await dialog.locator('#payment-amount').inputValue(), await dialog.locator('#payment-notes').inputValue()]).toEqual(['121', 'Cash via rider'])
    expect(payments(server)).toEqual([])

    server.fault('POST', '/suppliers/1/payments', { kind: 'fail-before', status: 500 })
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await eventually(() => said.length).toBe(2)
    await dialog.getByRole('button', { name: 'Post Payment' }).click()
    await page.getByText('Success! Supplier payment recorded successfully!').waitFor()
    const [refused, failed, retried] = keysSent(server, 'POST', '/suppliers/1/payments')
    expect([retried === failed, failed === refused]).toEqual([true, false])
    expect(payments(server).map((p) => p.amount)).toEqual([121])
  })

  it('hub invoice: a number already on record is refused with everything kept; a fault and a retry receive it once', async () => {
    const { page, said, server } = await open('/supplierpayable?supplier_id=1')
    const form = await typeInvoice(page)
    server.fault('POST', '/purchases', { kind: 'fail-before', status: 422, body: { message: 'Purchase GT-5521 from this supplier is already on record.' } })
    await form.getByRole('button', { name: 'Save & Receive Purchase' }).click()
    await eventually(() => said).toEqual(['Failed to save purchase. Purchase GT-5521 from this supplier is already on record.'])
    expect(await form.locator('#invoice-number').inputValue()).toBe('GT-5521')
    expect(await outcomeNotice(form).count()).toBe(0)
    server.fault('POST', '/purchases', { kind: 'fail-before', status: 500 })
    await form.getByRole('button', { name: 'Save & Receive Purchase' }).click()
    await eventually(() => said.length).toBe(2)
    await form.getByRole('button', { name: 'Save & Receive Purchase' }).click()
    await page.getByText('Success! Purchase invoice created and stock received successfully!').waitFor()
    expect(purchasesOf(server).map((p) => p.invoice_number)).toEqual([null, 'GT-5521'])
  })

  it('purchase page: a refusal keeps the form; a fault and a retry record it once under one key and one reference', async () => {
    const { page, said, server } = await open('/purchase?new=true')
    await typePurchase(page)
    await page.locator('#purchase-reference').fill('')
    server.fault('POST', '/purchases', { kind: 'fail-before', status: 422, body: { message: 'The paid amount may not be greater than the total.' } })
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said).toEqual(['Failed to save purchase: The paid amount may not be greater than the total.'])
    expect(await page.getByTestId('purchase-line').first().getByLabel('Quantity').inputValue()).toBe('10')
    server.fault('POST', '/purchases', { kind: 'fail-before', status: 500 })
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.length).toBe(2)
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.at(-1)).toBe('Purchase completed successfully.')
    const sent = server.requestsTo('POST', '/purchases')
    const [, failed, retried] = sent.map((r) => [r.headers['idempotency-key'], r.body.po_number])
    expect(retried).toEqual(failed)
    expect(purchasesOf(server)).toHaveLength(2)
  })
})
