import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { accountsOf, ownerPage, productOf, seedPurchasingShop, suppliersOf } from './support/purchasingShop'
import { purchasingRoutes } from './fake-server/routes/purchasing'
import type { FakeServer } from './fake-server/server'
import type { FakeReply, FakeRequest } from './fake-server/types'
import { seedDb } from './fake-server/seed'
import { holdReply } from './support/heldReply'
import { settled } from './support/settled'
import { cutElements, pageScroll } from './support/wholeInView'

/**
 * The purchase page in Chromium against the fake REST server: a purchase
 * recorded with the supplier's last prices and shipping spread as landed
 * cost raises the stock and what is owed to the supplier, once.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SHOTS = process.env.PURCHASING_SCREENSHOTS

const createPurchase = purchasingRoutes.find((r) => r.method === 'POST' && r.path === '/purchases')!.handler
const posted = (server: FakeServer) => server.requestsTo('POST', '/purchases').map((r) => r.body)
const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 10_000 })

async function openForm(query = 'new=true'): Promise<{ page: Page; said: string[]; server: FakeServer }> {
  const { server } = suite
  seedPurchasingShop(server)
  const page = await suite.freshPage(1366)
  page.setDefaultTimeout(15_000)
  const said = await ownerPage(page, server)
  // 00:30 in Karachi on 10 March: the UTC date is still the 9th.
  await page.clock.setFixedTime(new Date('2026-03-09T19:30:00Z'))
  await page.goto(`${server.url}/purchase?${query}`)
  await page.getByRole('heading', { name: 'New Purchase' }).waitFor()
  return { page, said, server }
}

async function chooseSupplier(page: Page, name: string): Promise<void> {
  await page.locator('#purchase-supplier').click()
  await page.getByRole('listbox', { name: 'Suppliers' }).getByText(name).click()
}

async function addProduct(page: Page, text: string, name: string): Promise<void> {
  const search = page.getByPlaceholder('Search products...')
  await search.click()
  await search.fill(text)
  await page.getByRole('listbox', { name: 'Products' }).getByText(name).click()
}

const line = (page: Page, index: number) => page.getByTestId('purchase-line').nth(index)

describe('recording a purchase', () => {
  it('looks up last prices, spreads the shipping, posts once and raises stock and the payable', async () => {
    const { page, said, server } = await openForm()
    await chooseSupplier(page, 'Granmoor Trading Co.')
    await addProduct(page, 'basmati', 'Super Basmati Rice 5 kg')
    await expect.poll(() => page.getByTestId('line-count').textContent()).toBe('1 item')
    await addProduct(page, 'MM-0002', 'Gold Danedar Tea 900g')
    await expect.poll(() => page.getByTestId('line-count').textContent()).toBe('2 items')

    // Granmoor billed rice at 2,000 before; this catalogue cost of 2,100 is 5 % above it. Tea is new from Granmoor.
    await eventually(() => line(page, 0).getByTestId('last-price').textContent()).toContain('▲ +5.0% vs Last (2,000.00)')
    await eventually(() => line(page, 1).getByTestId('last-price').textContent()).toContain('New supplier price')
    // The lookup's values travel as query parameters of /purchases, never written into the path.
    const lookups = server.requestsTo('GET', '/purchases').map((r) => new URLSearchParams(r.query)).filter((q) => q.has('action'))
    expect(lookups.map((q) => [q.get('action'), q.get('supplier_id'), q.get('product_id')])).toEqual([
      ['last-price', '1', '1'],
      ['last-price', '1', '2'],
    ])

    // 10 x 100 and 5 x 100 less 10 %, shipping 150: landed 110.50 and 109.00.
    await line(page, 0).getByLabel('Quantity').fill('10')
    await line(page, 0).getByLabel('Unit Price').fill('100')
    await line(page, 1).getByLabel('Quantity').fill('5')
    await line(page, 1).getByLabel('Unit Price').fill('100')
    await line(page, 1).getByLabel('Discount percent').fill('10')
    await page.locator('#purchase-shipping').fill('150')
    await eventually(() => line(page, 0).getByTestId('landed-cost').innerText()).toMatch(/PKR 110\.50\s+\+PKR 105\.00 frt/)
    await eventually(() => line(page, 1).getByTestId('landed-cost').innerText()).toMatch(/PKR 109\.00\s+\+PKR 45\.00 frt/)
    await expect.poll(() => line(page, 0).getByTestId('last-price').textContent()).toContain('● Last: PKR 2,000.00')
    await expect.poll(() => page.getByTestId('summary-total').textContent()).toBe('PKR 1,600.00')
    await expect.poll(() => page.locator('#purchase-paid').inputValue()).toBe('1600')

    await page.getByRole('button', { name: 'Partial' }).click()
    await page.locator('#purchase-paid').fill('600')
    await page.locator('#purchase-method').selectOption('Bank Transfer')

    // A line that is not a catalogue product is refused before anything is sent, and stays.
    await page.getByRole('button', { name: '+ Add Custom Item' }).click()
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.at(-1)).toContain('Line 3 (unnamed item): choose the product from the catalogue search.')
    expect(posted(server)).toEqual([])
    await line(page, 2).getByRole('button', { name: 'Remove product' }).click()
    await expect(page.getByTestId('purchase-line').count()).resolves.toBe(2)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/purchase-form.png` })

    // A slow server and a double click: one purchase.
    const reply = holdReply()
    server.override('POST', '/purchases', async (req: FakeRequest, db): Promise<FakeReply> => {
      await reply.held
      return createPurchase(req, db)
    })
    await page.getByTestId('confirm-purchase').dblclick()
    await eventually(() => page.getByTestId('confirm-purchase').textContent()).toContain('Confirming...')
    reply.release()
    await eventually(() => said.at(-1)).toBe('Purchase completed successfully.')
    await settled(page, server)
    expect(posted(server)).toHaveLength(1)

    const [body] = posted(server)
    expect(Object.keys(body)).toEqual(['supplier_id', 'po_number', 'date', 'subtotal', 'freight_amount', 'total', 'paid_amount', 'payment_method', 'status', 'notes', 'items'])
    expect(body).toMatchObject({
      supplier_id: 1,
      date: '2026-03-10',
      subtotal: 1500,
      freight_amount: 150,
      total: 1600,
      paid_amount: 600,
      payment_method: 'Bank Transfer',
      status: 'received',
      notes: 'Created via Confirm Purchase',
      items: [
        { product_id: 1, quantity: 10, unit_cost: 100, total: 1000 },
        { product_id: 2, quantity: 5, unit_cost: 100, total: 450 },
      ],
    })
    expect(body.po_number).toMatch(/^PO-1773084600000-\d{1,3}$/)

    // Stock received, the unpaid 1,000 owed to Granmoor, 600 out of the bank.
    expect([productOf(server, 1).stock, productOf(server, 2).stock]).toEqual([50, 65])
    expect(suppliersOf(server)[0].balance).toBe(21000)
    expect(accountsOf(server).find((a) => a.type === 'bank')!.balance).toBe(249400)

    // Back on the list: the new purchase first, part paid, and the payables figure from the reloaded suppliers.
    await page.getByTestId('purchase-list').waitFor()
    expect(new URL(page.url()).search).toBe('')
    const first = page.getByTestId('purchase-table').locator('tbody tr').first()
    await eventually(() => first.innerText()).toMatch(/PO-1773084600000-\d+\s+Granmoor Trading Co\.\s+2\s+1,600\.00\s+600\.00\s+1,000\.00\s+Partial\s+10 Mar 2026/)
    await eventually(() => page.getByText('Supplier Payables').locator('..').innerText()).toContain('PKR 26,000')
    await eventually(() => page.getByText("Today's Purchases").locator('..').innerText()).toContain('PKR 1,600')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/purchase-list.png` })

    // The form opens empty but for the shipping and the date left as they were.
    await page.getByRole('button', { name: '+ New Purchase' }).click()
    expect([await page.locator('#purchase-supplier').inputValue(), await page.locator('#purchase-shipping').inputValue()]).toEqual(['', '150'])
    await expect(page.getByText('No products added yet').isVisible()).resolves.toBe(true)
  })

  it('keeps everything typed when the server refuses, and a scan does not press the last button clicked', async () => {
    const { page, said, server } = await openForm()
    await chooseSupplier(page, 'Pelaro Tea Importers')
    await addProduct(page, 'sugar', 'Refined White Sugar 1 kg')
    await page.locator('#purchase-reference').fill('PEL-88')
    server.override('POST', '/purchases', () => ({ status: 422, body: { message: 'Purchase PEL-88 from this supplier is already on record.' } }))
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.at(-1)).toBe('Failed to save purchase: Purchase PEL-88 from this supplier is already on record.')
    await expect.poll(() => page.locator('#purchase-reference').inputValue()).toBe('PEL-88')
    await expect.poll(() => page.locator('#purchase-supplier').inputValue()).toBe('Pelaro Tea Importers')
    await expect.poll(() => page.getByTestId('purchase-line').count()).toBe(1)
    expect(productOf(server, 4).stock).toBe(120)

    // The focus stays on the button just clicked; a scanner's code and Enter must not click it again.
    await page.getByRole('button', { name: '+ Add Custom Item' }).click()
    await page.keyboard.type('8964000100004', { delay: 5 })
    await page.keyboard.press('Enter')
    await expect.poll(() => page.getByTestId('purchase-line').count()).toBe(2)
  })

  it('sends Back to the supplier hub when opened from it, and asks for a supplier first', async () => {
    const { page, said } = await openForm('new=true&from=supplier')
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.at(-1)).toBe('Please select a supplier before confirming purchase.')
    await chooseSupplier(page, 'Ovanti FMCG Distributors')
    await page.getByTestId('confirm-purchase').click()
    await eventually(() => said.at(-1)).toBe('Please add at least one item.')
    await page.getByRole('button', { name: 'Back to purchases' }).click()
    await page.waitForURL((url) => url.pathname === '/supplierpayable' && url.searchParams.get('tab') === 'purchase-orders')
    await page.getByText('Suppliers & Procurement Hub').waitFor()
  })
})

describe.each([
  [1366, 768],
  [1024, 600],
])('the purchase form at %ix%i', (width, height) => {
  it('shows the payment part\'s buttons and the custom item\'s whole and in view, without scrolling the page or the column', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    const page = await suite.freshPage(width, { height })
    await ownerPage(page, server)
    await page.goto(`${server.url}/purchase?new=true`)
    await page.getByRole('heading', { name: 'New Purchase' }).waitFor()
    // Shipping adds the freight line to the summary above them.
    await page.locator('#purchase-shipping').fill('150')
    await page.getByText('Freight Allocation:').waitFor()
    expect(await page.locator('.form-side button').allInnerTexts()).toEqual(['Paid in Full', 'Partial', 'Credit', 'Cancel', 'Confirm Purchase'])
    expect(await cutElements(page, '.form-side button, .form-head button, .lines-head button')).toEqual([])
    expect((await pageScroll(page)).scrolled).toBe(0)

    // The custom item's line comes last, below the window's edge once there are a few: it is brought into view.
    const add = page.getByRole('button', { name: '+ Add Custom Item' })
    for (let n = 1; n <= 6; n++) await add.click()
    await expect.poll(() => page.getByTestId('purchase-line').count()).toBe(6)
    await expect.poll(() => cutElements(page, '[data-testid="purchase-line"]:last-child')).toEqual([])
  })
})

describe('the purchase list', () => {
  it('says a failed load with a retry, and claims no empty list', async () => {
    const { server } = suite
    seedPurchasingShop(server)
    server.override('GET', '/purchases', () => ({ status: 503, body: { message: 'Purchases are being archived.' } }))
    const page = await suite.freshPage(1366)
    await ownerPage(page, server)
    await page.goto(`${server.url}/purchase`)
    const alert = page.getByRole('alert').filter({ hasText: 'Purchases are being archived.' })
    await alert.waitFor()
    expect(await page.getByText('No purchases found.').count()).toBe(0)
    server.clearOverrides()
    await alert.getByRole('button', { name: 'Retry' }).click()
    await page.getByTestId('purchase-table').getByText('PO-2026-0007').waitFor()
    await expect.poll(() => page.getByRole('alert').count()).toBe(0)
  })
})
