import { describe, expect, it } from 'vitest'
import type { Locator, Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { cutElements } from './support/wholeInView'
import { seedPurchasingShop, suppliersOf } from './support/purchasingShop'
import { seedDb } from './fake-server/seed'
import type { FakeServer } from './fake-server/server'
import { fakeCustomer, type FakeCustomerPayment } from './fake-server/routes/customers'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import { CHARACTERS_PER_LINE } from '../common/ui/clampedText'

/**
 * Screens showing a text of the server's data 65,000 characters long (a name,
 * an address, a SKU, a message of one word): the page stays as wide as the
 * window, the row's figures and actions stay in view, the text's start is
 * shown with the whole of it as its tooltip, and only that start is laid
 * out (breaking the whole word into lines held a screen for up to a minute).
 * A SKU written behind a right-to-left override reads as it is stored.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = 701
const LONG = 'W'.repeat(65_000)
const SIZES: [number, number][] = [
  [1366, 768],
  [1024, 600],
]

interface screen_case {
  /** puts the long text into the server's data */
  seed(server: FakeServer): Promise<void> | void
  /** opens the screen and returns the element showing the long text */
  open(page: Page, server: FakeServer): Promise<Locator>
  /** the row's figures and actions, which must show whole inside the window */
  kept: string
}

function sell(server: FakeServer, items: unknown[]): Promise<Response> {
  return fetch(`${server.apiUrl}/sales`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${server.issueToken(OWNER)}`, 'X-Business-ID': String(MARLUNE_BUSINESS_ID), 'Content-Type': 'application/json' },
    body: JSON.stringify({ customer_id: null, invoice_number: 'INV-00000777', date: '2026-03-14', subtotal: 200, discount: 0, tax: 0, total: 200, payment_method: 'Cash', items }),
  })
}

const product = (id: number, name: string, sku: string) => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, sku, barcode: `896400${id}`, selling_price: 100, cost_price: 80, stock: 50, unit: 'pcs', is_active: 1,
})

function seedLongCustomer(server: FakeServer): void {
  server.db.customers = [
    fakeCustomer({ id: 7, name: LONG, phone: '0300-1234567', address: LONG, email: LONG, current_balance: 1750.5, total_purchases: 48500, credit_limit: 25000 }),
    fakeCustomer({ id: 3, name: 'Ahmed Raza', phone: '0321-7654321' }),
  ]
  const payment: FakeCustomerPayment = {
    id: 41, business_id: 7, customer_id: 7, customer_name: LONG, amount: 500, payment_method: 'Cash', date: '2026-02-01',
    created_at: '2026-02-01T10:00:00.000Z', notes: LONG, status: 'posted', reversal_reason: null, branch_id: null,
  }
  server.db.customer_payments = [payment]
}

/** A report of the server whose first row's name is the long text; its figures must stay in view. */
function reportCase(kind: string, table: string, reply: unknown): screen_case {
  const section = `section[aria-label="${table}"]`
  return {
    seed: (server) => server.fault('GET', `/reports/${kind}`, { kind: 'fail-before', status: 200, body: reply }),
    async open(page) {
      await openSignedIn(page, suite.server, OWNER, `/reports?tab=${kind}`)
      return page.locator(`${section} tbody td`).first().locator('.clamped-text')
    },
    kept: `${section} tbody td.num`,
  }
}

const SCREENS: [string, screen_case][] = [
  [
    'the customer list',
    {
      seed: seedLongCustomer,
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/customer?tab=customers')
        return page.locator('.customer-row[data-customer-id="7"] .who-name')
      },
      kept: '.customer-row .amount, .customer-row .icon-action',
    },
  ],
  [
    'the customer account',
    {
      seed: seedLongCustomer,
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/customer?tab=customers')
        await page.locator('.customer-row[data-customer-id="7"]').click()
        await page.locator('.ledger-table .reverse-button').waitFor()
        return page.locator('.details-name')
      },
      kept: '.details-actions button, [data-testid^="figure-"], .ledger-table tbody td.amount, .ledger-table .reverse-button',
    },
  ],
  [
    'the customer profile',
    {
      seed: seedLongCustomer,
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/profilecustomer?id=7')
        return page.locator('.profile-name')
      },
      kept: '.profile-actions a, .profile-box, .profile-ledger td.amount',
    },
  ],
  [
    'the customer khata report',
    reportCase('customers', 'Registered Customer Account Ledger', {
      customers: [{ id: 1, name: LONG, phone: LONG, sales_volume: 48500, transaction_count: 12, payments_collected: 45000, outstanding_balance: 3500, advance_credit: 0 }],
    }),
  ],
  [
    'the supplier payables report',
    reportCase('suppliers', 'Supplier Procurement & Payable Ledger', {
      suppliers: [{ id: 1, name: LONG, contact_person: LONG, purchase_volume: 450000, purchase_count: 9, payments_made: 405000, reconciled_payable: 45000 }],
    }),
  ],
  [
    'the return dialog',
    {
      async seed(server) {
        server.db.products = [product(1, 'Tapal Danedar 950g', LONG), product(2, LONG, 'TEA-950')]
        const line = (id: number) => ({ product_id: id, quantity: 1, pricing_mode: 'retail', unit_price: 100, discount: 0, total: 100 })
        expect((await sell(server, [line(1), line(2)])).status).toBe(201)
      },
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/sales')
        await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
        return page.locator('#returnDialog [data-testid="return-line"]').first().locator('.line-sku')
      },
      kept: '#returnDialog [data-testid="return-line"] td.text-end, #returnDialog [data-testid="return-line"] button, #returnDialog .app-dialog-head .btn-close',
    },
  ],
  [
    'the notifications page',
    {
      seed(server) {
        const [first] = server.db.notifications as { message: string; action_type?: string }[]
        first.message = `Stock of ${LONG} is low`
      },
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/notifications')
        return page.locator('article .item-message').filter({ hasText: 'Stock of' })
      },
      kept: 'article button',
    },
  ],
  [
    'the supplier profile',
    {
      seed(server) {
        seedPurchasingShop(server)
        suppliersOf(server)[0].address = LONG
      },
      async open(page) {
        await openSignedIn(page, suite.server, OWNER, '/supplierpayable')
        await page.getByTestId('supplier-row').filter({ hasText: 'SUP-0001' }).getByRole('button', { name: 'View Profile' }).click()
        return page.locator('[data-testid="supplier-profile"] .contact .clamped-text').filter({ hasText: 'WWW' })
      },
      kept: '[data-testid="supplier-profile"] .profile-head button, [data-testid="supplier-profile"] td.pur-amount',
    },
  ],
]

/** The text the element lays out (its start only) and its tooltip's length. */
function shownText(element: Locator): Promise<{ laidOut: number; tooltip: number; start: string }> {
  return element.evaluate((el) => {
    const text = el.textContent ?? ''
    return { laidOut: text.length, tooltip: (el.getAttribute('title') ?? '').length, start: text.replace(/^[^W]*/, '').slice(0, 3) }
  })
}

describe.each(SIZES)('a text 65,000 characters long at %ix%i', (width, height) => {
  it.each(SCREENS)('%s: keeps the page to the window, its start shown and the whole in its tooltip', async (_screen, { seed, open, kept }) => {
    await seed(suite.server)
    const page = await suite.freshPage(width, { height })
    const element = await open(page, suite.server)
    await element.waitFor()
    const shown = await shownText(element)
    // Three lines' room at the most is laid out (a message's); the tooltip holds every character.
    expect(shown.laidOut).toBeLessThanOrEqual(3 * CHARACTERS_PER_LINE + 20)
    expect([shown.tooltip >= LONG.length, shown.start]).toEqual([true, 'WWW'])
    expect(await page.evaluate(() => document.scrollingElement!.scrollWidth)).toBe(width)
    if (process.env.LONG_TEXT_SHOTS) await page.screenshot({ path: `${process.env.LONG_TEXT_SHOTS}/${_screen.replace(/ /g, '-')}-${width}.png` })
    expect(await cutElements(page, kept, 'x')).toEqual([])
  })
})

describe('a SKU behind a right-to-left override', () => {
  it('reads as stored, and its label before it stays in place', async () => {
    const { server } = suite
    server.db.products = [product(1, 'Tapal Danedar 950g', '\u202EEXE.1-UKS')]
    expect((await sell(server, [{ product_id: 1, quantity: 1, pricing_mode: 'retail', unit_price: 100, discount: 0, total: 100 }])).status).toBe(201)
    const page = await suite.freshPage()
    await openSignedIn(page, server, OWNER, '/sales')
    await page.getByTestId('sale-row').getByRole('button', { name: 'Return' }).click()
    const sku = page.locator('#returnDialog .line-sku')
    await sku.waitFor()
    // The characters as they stand on the screen, from left to right.
    const seen = await sku.evaluate((el) => {
      const placed: { left: number; char: string }[] = []
      const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let i = 0; i < node.textContent!.length; i++) {
          const range = document.createRange()
          range.setStart(node, i)
          range.setEnd(node, i + 1)
          const box = range.getBoundingClientRect()
          if (box.width > 0) placed.push({ left: box.left, char: node.textContent![i] })
        }
      }
      return placed.sort((a, b) => a.left - b.left).map((p) => p.char).join('')
    })
    expect(seen).toBe('SKU: EXE.1-UKS')
    expect(await sku.getAttribute('title')).toBe('EXE.1-UKS')
  })
})
