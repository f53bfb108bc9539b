import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import { cutElements } from './support/wholeInView'
import { holdReply } from './support/heldReply'
import { ownerPage, productOf, purchasesOf, seedPurchasingShop, suppliersOf } from './support/purchasingShop'
import type { FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'

/**
 * The supplier directory and the hub's purchase invoice, in Chromium against
 * the fake REST server: suppliers are added with the next code, edited and
 * deleted; an invoice entered for a supplier is received into stock and
 * becomes wholly payable, and the purchase list names it by its number.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SHOTS = process.env.PURCHASING_SCREENSHOTS
const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 10_000 })

async function openHub(): Promise<{ page: Page; said: string[]; server: FakeServer }> {
  const { server } = suite
  seedPurchasingShop(server)
  const page = await suite.freshPage(1366)
  page.setDefaultTimeout(15_000)
  const said = await ownerPage(page, server)
  await page.goto(`${server.url}/supplierpayable`)
  await page.getByTestId('supplier-row').first().waitFor()
  return { page, said, server }
}

const names = (page: Page) => page.getByTestId('supplier-row').locator('.fw-semibold.text-truncate').allInnerTexts()

describe('supplier directory', () => {
  it('adds, finds, edits and deletes suppliers', async () => {
    const { page, said, server } = await openHub()
    // One order is one order.
    const ordersOf = (name: string) => page.getByTestId('supplier-row').filter({ hasText: name }).locator('.pur-amount small').textContent()
    await expect.poll(() => ordersOf('Granmoor Trading Co.')).toBe('1 order')
    await expect.poll(() => ordersOf('Pelaro Tea Importers')).toBe('0 orders')
    await page.getByRole('button', { name: 'Has Payables / Debt (2)' }).click()
    await expect.poll(() => names(page)).toEqual(['Granmoor Trading Co.', 'Ovanti FMCG Distributors'])
    await page.getByRole('button', { name: 'All Suppliers (3)' }).click()
    await page.getByPlaceholder('Search by name, phone, or address...').fill('granmoor.pk')
    await expect.poll(() => names(page)).toEqual(['Granmoor Trading Co.'])
    await page.getByPlaceholder('Search by name, phone, or address...').fill('nobody')
    await page.getByText('No Suppliers Found').waitFor()
    await page.getByRole('button', { name: 'Clear search' }).click()

    await page.getByRole('button', { name: 'Add Supplier' }).click()
    const dialog = page.locator('#supplier-form-dialog')
    await expect.poll(() => dialog.locator('#supplier-code').inputValue()).toBe('SUP-0004')
    await dialog.locator('#supplier-name').fill('Kohinoor Oil Mills')
    // The browser holds the form back while the phone is empty or the e-mail is not one.
    await dialog.getByRole('button', { name: 'Create Supplier' }).click()
    await dialog.locator('#supplier-phone').fill('0321-5556677')
    await dialog.locator('#supplier-email').fill('orders-at-kohinoor')
    await dialog.getByRole('button', { name: 'Create Supplier' }).click()
    await settled(page, server)
    expect(server.requestsTo('POST', '/suppliers')).toEqual([])
    await dialog.locator('#supplier-email').fill('orders@kohinoor.pk')
    // A refusal keeps the dialog and what was typed.
    server.override('POST', '/suppliers', () => ({ status: 422, body: { message: 'The phone has already been taken.', errors: { phone: ['The phone has already been taken.'] } } }))
    await dialog.getByRole('button', { name: 'Create Supplier' }).click()
    await eventually(() => said.at(-1)).toBe('The phone has already been taken.')
    await expect.poll(() => dialog.locator('#supplier-name').inputValue()).toBe('Kohinoor Oil Mills')
    server.clearOverrides()
    await dialog.getByRole('button', { name: 'Create Supplier' }).click()
    await page.getByText('Success! Supplier added successfully!').waitFor()
    expect(server.requestsTo('POST', '/suppliers').at(-1)?.body).toEqual({
      code: 'SUP-0004',
      name: 'Kohinoor Oil Mills',
      phone: '0321-5556677',
      email: 'orders@kohinoor.pk',
      address: '',
    })
    await eventually(() => names(page)).toContain('Kohinoor Oil Mills')

    await page.getByTestId('supplier-row').filter({ hasText: 'Kohinoor Oil Mills' }).getByRole('button', { name: 'Edit Supplier' }).click()
    await dialog.getByText('Update supplier contact details and address.').waitFor()
    await dialog.locator('#supplier-address').fill('Plot 7, Sundar Industrial Estate, Lahore')
    await dialog.getByRole('button', { name: 'Save Changes' }).click()
    await page.getByText('Success! Supplier updated successfully!').waitFor()
    expect(suppliersOf(server).find((s) => s.name === 'Kohinoor Oil Mills')?.address).toBe('Plot 7, Sundar Industrial Estate, Lahore')

    // A supplier with purchases on record is kept; the server's reason says so.
    await page.getByTestId('supplier-row').filter({ hasText: 'Granmoor Trading Co.' }).getByRole('button', { name: 'Delete Supplier' }).click()
    await eventually(() => said.slice(-2)).toEqual([
      'Are you sure you want to remove this supplier?',
      'This supplier has purchases or payments on record and cannot be deleted.',
    ])
    await page.getByTestId('supplier-row').filter({ hasText: 'Kohinoor Oil Mills' }).getByRole('button', { name: 'Delete Supplier' }).click()
    await page.getByText('Success! Supplier deleted successfully.').waitFor()
    await eventually(() => names(page)).toEqual(['Granmoor Trading Co.', 'Pelaro Tea Importers', 'Ovanti FMCG Distributors'])
  })
})

describe('purchase invoice from the hub', () => {
  it('receives an invoice into stock as wholly payable, and the profile and the purchase list show it', async () => {
    const { page, said, server } = await openHub()
    await page.getByTestId('supplier-row').filter({ hasText: 'Pelaro Tea Importers' }).getByRole('button', { name: 'View Profile' }).click()
    await page.getByText('No Purchases Recorded Yet').waitFor()
    await page.getByRole('button', { name: 'Create First Purchase' }).click()

    const form = page.getByTestId('invoice-form')
    await expect.poll(() => form.locator('#invoice-supplier').inputValue()).toBe('2')
    const number = await form.locator('#invoice-number').inputValue()
    expect(number).toMatch(/^INV-\d{6}$/)
    const lines = form.getByTestId('invoice-lines').locator('tbody tr')
    await lines.nth(0).getByLabel('Product').selectOption({ label: 'Gold Danedar Tea 900g (Cost: 1180)' })
    await expect.poll(() => lines.nth(0).getByLabel('Unit Cost (PKR)').inputValue()).toBe('1180')
    await lines.nth(0).getByLabel('Qty').fill('3')
    await form.getByRole('button', { name: 'Add Line Item' }).click()
    await lines.nth(1).getByLabel('Product').selectOption({ label: 'Refined White Sugar 1 kg (Cost: 150)' })
    await lines.nth(1).getByLabel('Qty').fill('10')
    await form.getByRole('button', { name: 'Add Line Item' }).click()
    // The focus stays on "Add Line Item"; a scanner's code and Enter must not add a line.
    await page.keyboard.type('8964000100004', { delay: 5 })
    await page.keyboard.press('Enter')
    await expect.poll(() => lines.count()).toBe(3)
    await form.locator('#invoice-shipping').fill('250')
    await eventually(() => form.getByTestId('invoice-total').innerText()).toContain('PKR 5,290.00')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/hub-invoice.png` })

    await form.getByRole('button', { name: 'Save & Receive Purchase' }).dblclick()
    await page.getByText('Success! Purchase invoice created and stock received successfully!').waitFor()
    expect(said).toEqual([])
    const posts = server.requestsTo('POST', '/purchases').map((r) => r.body)
    expect(posts).toHaveLength(1)
    expect(Object.keys(posts[0])).toEqual(['supplier_id', 'invoice_number', 'purchase_date', 'shipping_cost', 'items', 'total_amount', 'paid_amount', 'due_amount', 'payment_status', 'status'])
    expect(posts[0]).toMatchObject({
      supplier_id: 2,
      invoice_number: number,
      shipping_cost: 250,
      items: [
        { product_id: 2, quantity: 3, unit_cost: 1180, line_total: 3540 },
        { product_id: 4, quantity: 10, unit_cost: 150, line_total: 1500 },
      ],
      total_amount: 5290,
      paid_amount: 0,
      due_amount: 5290,
      payment_status: 'unpaid',
      status: 'received',
    })
    expect([productOf(server, 2).stock, productOf(server, 4).stock, suppliersOf(server)[1].balance]).toEqual([63, 130, 5290])
    expect(purchasesOf(server)).toHaveLength(2)

    const row = page.getByTestId('supplier-purchases').locator('tbody tr')
    await eventually(() => row.innerText()).toMatch(new RegExp(`#${number}\\s+\\d{4}-\\d{2}-\\d{2}\\s+2 items\\s+PKR 5,290\\s+PKR 0\\s+PKR 5,290\\s+Outstanding\\s+Pay Due`))
    await eventually(() => page.getByText('Outstanding Balance (Payable)').locator('..').innerText()).toContain('PKR 5,290')

    // The purchase list names it by the same number, and finds it by it.
    await page.goto(`${server.url}/purchase`)
    const listed = page.getByTestId('purchase-table').locator('tbody tr')
    await page.getByPlaceholder('Search invoices, suppliers...').fill(number)
    await eventually(() => listed.allInnerTexts()).toEqual([expect.stringMatching(new RegExp(`^${number}\\s+Pelaro Tea Importers\\s+2\\s+5,290.00\\s+0.00\\s+5,290.00\\s+Unpaid`))])
  })
})

describe('failed loads in the hub', () => {
  it('says a failed supplier list with a retry, which then opens the profile the address names', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    server.override('GET', '/suppliers', () => ({ status: 503, body: { message: 'Suppliers are being re-indexed.' } }))
    const page = await suite.freshPage(1366)
    await ownerPage(page, server)
    await page.goto(`${server.url}/supplierpayable?id=1`)
    const alert = page.getByRole('alert').filter({ hasText: 'Suppliers are being re-indexed.' })
    await alert.waitFor()
    // Nothing claims the business has no suppliers.
    expect(await page.getByText('No Suppliers Found').count()).toBe(0)
    server.clearOverrides()
    await alert.getByRole('button', { name: 'Retry' }).click()
    await page.getByTestId('supplier-profile').getByRole('heading', { name: 'Granmoor Trading Co.' }).waitFor()
    await expect.poll(() => page.getByRole('alert').count()).toBe(0)
  })

  it('says a failed list of the profile in its tab, with a retry; the settled figure waits for the payments', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    server.override('GET', '/suppliers/:id/payments', () => ({ status: 500, body: { message: 'Ledger offline.' } }))
    const page = await suite.freshPage(1366)
    await ownerPage(page, server)
    await page.goto(`${server.url}/supplierpayable?id=1`)
    const profile = page.getByTestId('supplier-profile')
    await profile.getByTestId('supplier-purchases').waitFor()
    await expect.poll(() => profile.getByTestId('figure-settled').locator('.stat-card-value').innerText()).toBe('–')
    await page.getByRole('tab', { name: /Payment History/ }).click()
    const alert = profile.getByRole('alert').filter({ hasText: 'Ledger offline.' })
    await alert.waitFor()
    expect(await profile.getByText('No Payments Recorded Yet').count()).toBe(0)
    server.clearOverrides()
    await alert.getByRole('button', { name: 'Retry' }).click()
    await profile.getByText('No Payments Recorded Yet').waitFor()
    await expect.poll(() => profile.getByTestId('figure-settled').locator('.stat-card-value').innerText()).toBe('PKR 0')

    // The purchases tab says its own failure the same way.
    server.override('GET', '/purchases', () => ({ status: 500, body: { message: 'Purchases offline.' } }))
    await page.getByRole('button', { name: 'Back to All Suppliers' }).click()
    await page.getByTestId('supplier-row').filter({ hasText: 'Granmoor Trading Co.' }).getByRole('button', { name: 'View Profile' }).click()
    const purchasesAlert = profile.getByRole('alert').filter({ hasText: 'Purchases offline.' })
    await purchasesAlert.waitFor()
    expect(await profile.getByText('No Purchases Recorded Yet').count()).toBe(0)
    server.clearOverrides()
    await purchasesAlert.getByRole('button', { name: 'Retry' }).click()
    await profile.getByTestId('supplier-purchases').locator('tbody tr').first().waitFor()
  })
})

describe('the profile\'s tab counts', () => {
  it('counts a list only once it is loaded: none while it loads or after its load failed', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    const purchases = holdReply()
    server.fault('GET', '/purchases', { kind: 'hold', until: purchases.held })
    server.fault('GET', '/suppliers/:id/payments', { kind: 'fail-before', status: 500, body: { message: 'Ledger offline.' } })
    const page = await suite.freshPage(1366)
    await ownerPage(page, server)
    await page.goto(`${server.url}/supplierpayable?id=1`)
    const profile = page.getByTestId('supplier-profile')
    await profile.getByText('Loading purchases...').waitFor()
    const tab = (name: string) => page.getByRole('tab', { name, exact: true })
    await tab('Purchases & Invoices').waitFor()
    await tab('Payment History & Settlements').click()
    await profile.getByRole('alert').filter({ hasText: 'Ledger offline.' }).waitFor()
    await tab('Payment History & Settlements').waitFor()
    await tab('Purchases & Invoices').waitFor()

    purchases.release()
    await tab('Purchases & Invoices (1)').waitFor()
    await profile.getByRole('button', { name: 'Retry' }).click()
    await profile.getByText('No Payments Recorded Yet').waitFor()
    await tab('Payment History & Settlements (0)').waitFor()
  })
})

/** Whether any box of the first selector's elements meets any box of the second's. */
function overlapping(page: Page, one: string, other: string): Promise<string[]> {
  return page.evaluate(
    ([a, b]) => {
      const boxes = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)].map((e) => ({ name: e.innerText.trim().slice(0, 30), box: e.getBoundingClientRect() }))
      const meet = (p: DOMRect, q: DOMRect) => p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom
      const others = boxes(b)
      return boxes(a).flatMap((x) => others.filter((y) => meet(x.box, y.box)).map((y) => `${x.name} meets ${y.name}`))
    },
    [one, other] as const,
  )
}

describe.each([
  [1366, 768],
  [1024, 600],
])('a supplier name of 65,000 characters at %ix%i', (width, height) => {
  it('keeps the page to the window\'s width and clear of the actions, wherever purchasing shows it', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    const name = 'W'.repeat(65_000)
    suppliersOf(server)[0].name = name
    purchasesOf(server)[0].supplier = { id: 1, name }
    const page = await suite.freshPage(width, { height })
    await ownerPage(page, server)
    const pageWidth = () => page.evaluate(() => document.scrollingElement!.scrollWidth)

    await page.goto(`${server.url}/supplierpayable`)
    const row = page.getByTestId('supplier-row').filter({ hasText: 'SUP-0001' })
    await row.waitFor()
    expect(await pageWidth()).toBe(width)
    expect(await row.locator('.fw-semibold.text-truncate').getAttribute('title')).toBe(name)
    expect(await cutElements(page, '[data-testid="supplier-row"] button', 'x')).toEqual([])
    expect(await overlapping(page, '[data-testid="supplier-row"] .text-truncate', '[data-testid="supplier-row"] button')).toEqual([])

    await row.getByRole('button', { name: 'View Profile' }).click()
    const heading = page.getByTestId('supplier-name')
    await heading.waitFor()
    expect(await pageWidth()).toBe(width)
    expect(await heading.getAttribute('title')).toBe(name)
    expect(await cutElements(page, '[data-testid="supplier-name"], [data-testid="supplier-profile"] .profile-head button', 'x')).toEqual([])
    expect(await overlapping(page, '[data-testid="supplier-name"]', '[data-testid="supplier-profile"] .profile-head button')).toEqual([])

    await page.goto(`${server.url}/purchase`)
    const cell = page.getByTestId('purchase-table').locator('tbody tr').first().locator('td').nth(1)
    await cell.getByText('WWWW', { exact: false }).waitFor()
    expect(await pageWidth()).toBe(width)
    expect(await cell.locator('[title]').getAttribute('title')).toBe(name)
    // The name wraps in its column, in view beside the invoice, and the supplier filter keeps to its own width.
    expect(await cutElements(page, '[data-testid="purchase-table"] tbody tr:first-child td:nth-child(2) > *, .list-filters select', 'x')).toEqual([])

    await page.getByRole('button', { name: '+ New Purchase' }).click()
    await page.locator('#purchase-supplier').click()
    const options = page.getByRole('listbox', { name: 'Suppliers' })
    await options.getByText('Pelaro Tea Importers').waitFor()
    expect(await pageWidth()).toBe(width)
    expect(await cutElements(page, '[data-testid="supplier-options"] button', 'x')).toEqual([])
  })
})
