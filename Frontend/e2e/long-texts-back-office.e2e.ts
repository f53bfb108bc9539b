import { describe, expect, it } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '../common/ui/clampedText'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { openOrigin, writeSessionOnce } from './support/pageSessionOnce'
import { cutElements } from './support/wholeInView'
import { seedTransferShop } from './support/transferShop'
import { seedDb } from './fake-server/seed'
import { fakeAuditEntry } from './fake-server/routes/auditLogs'
import type { FakeDb } from './fake-server/types'

/**
 * Back-office screens with every name, code, address, description and note
 * 65,000 characters long, one word each (a word that long once held
 * Chromium's layout for over a minute): the page keeps to the window's
 * width, each such text shows cut to its place with the whole text as its
 * tooltip, no text of that length is laid out anywhere on the page, nor
 * broken into a field's lines (either kept a screen from opening), and the
 * row's figures and actions stay in view. Each flow walks one area's screens
 * and dialogs, at the two window sizes a shop's screens have.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = 701

/** A text of stored data too long for any place on a screen: one word of 65,000 characters after its name. */
const long = (what: string) => `${what}:${'W'.repeat(65_000)}`

/** The longest run of one text a screen may lay out: a clamp lays out a few lines' worth at most. */
const LONGEST_LAID_OUT = 2_000

const T = {
  owner: long('owner'),
  ownerEmail: `${long('owner-mail')}@marlune.test`,
  business: long('business'),
  main: long('main-store'),
  mainAddress: long('main-address'),
  mainCode: long('main-code'),
  outlet: long('outlet'),
  outletAddress: long('outlet-address'),
  product: long('product'),
  sku: long('sku'),
  category: long('category'),
  subcategory: long('subcategory'),
  brand: long('brand'),
  unit: long('unit'),
  barcode: long('alternate-barcode'),
  size: long('size'),
  transferNumber: long('transfer'),
  staff: long('staff'),
  staffEmail: `${long('staff-mail')}@marlune.test`,
  audit: long('audit-description'),
  auditCategory: long('audit-category'),
  auditEvent: long('audit-event'),
  expense: long('expense-description'),
  expenseNotes: long('expense-notes'),
  expenseReference: long('expense-reference'),
  expenseCategory: long('expense-category'),
  recurring: long('recurring'),
  formula: long('formula'),
  description: long('product-description'),
  storeName: long('receipt-store'),
  storeAddress: long('receipt-address'),
  tagline: long('receipt-tagline'),
  policy: long('return-policy'),
  footer: long('receipt-footer'),
}

/** Marlune Mart with every text of its records at that length. */
function longShop(db: FakeDb): void {
  seedTransferShop(db, true)
  const [main, outlet] = db.branches as Record<string, unknown>[]
  Object.assign(main, { name: T.main, address: T.mainAddress, code: T.mainCode })
  Object.assign(outlet, { name: T.outlet, address: T.outletAddress })
  const owner = db.users.find((u) => u.id === OWNER)!
  Object.assign(owner, { name: T.owner, email: T.ownerEmail, business_name: T.business })
  db.users.push({ id: 790, name: T.staff, email: T.staffEmail, password: 'Staff#Pass-2026', role: 'Salesperson', roles: [{ name: 'Salesperson', permissions: [] }], business_id: 7, branch_id: 2 })

  const products = db.products as Record<string, unknown>[]
  Object.assign(products[0], {
    name: T.product,
    sku: T.sku,
    unit: T.unit,
    category_id: 1,
    category: { id: 1, name: T.category },
    subcategory_id: 1,
    subcategory: { id: 1, name: T.subcategory },
    brand_id: 1,
    brand: { id: 1, name: T.brand },
    alternate_barcodes: [{ barcode: T.barcode, barcode_type: 'CARTON', multiplier: 12, label: T.barcode }],
    description: T.description,
    has_variations: 1,
    attributes: [{ name: 'Size', values: [T.size] }],
    variations: [{ sku: 'MM-0001-BIG', attributes: { Size: T.size }, price: 2450, stock: 5 }],
  })
  db.categories = [{ id: 1, business_id: 7, name: T.category, status: 'active', is_active: 1 }]
  db.subcategories = [{ id: 1, business_id: 7, name: T.subcategory, category_id: 1, status: 'active' }]
  db.brands = [{ id: 1, business_id: 7, name: T.brand, image: '', status: 'active' }]
  const [received] = db.transfers as Record<string, unknown>[]
  received.transfer_number = T.transferNumber

  db.audit_logs = [
    fakeAuditEntry(1, '2026-03-02T04:10:00.000Z', { description: T.audit, log_name: T.auditCategory, event: T.auditEvent, branch_id: 2, new: { note: T.audit } }),
    fakeAuditEntry(2, '2026-03-02T05:10:00.000Z', { description: T.audit, event: 'user_created', log_name: 'users', causer_id: OWNER, subject_type: 'App\\Models\\User', subject_id: 790 }),
  ]
  db.expense_categories = [{ id: 1, business_id: 7, name: T.expenseCategory }]
  db.expenses = [
    {
      id: 1, business_id: 7, description: T.expense, amount: 4500, category: T.expenseCategory, date: '2026-03-02', method: 'Cash',
      branch: T.outlet, reference: T.expenseReference, notes: T.expenseNotes, created_at: '2026-03-02T05:00:00.000Z',
    },
  ]
  db.recurring_expenses = [
    { id: 1, business_id: 7, name: T.recurring, category: T.expenseCategory, amount: 9000, method: 'Cash', branch: T.outlet, frequency: 'Monthly', nextDueDate: '2026-03-10', status: 'active' },
  ]
  const row = { inventory_id: 1, product_name: T.product, sku: T.sku, unit: 'pcs', branch_name: T.outlet, quantity_on_hand: 2, threshold: 10, deficit: 18, formula_explanation: T.formula, estimated_reorder_cost: 37800, is_out_of_stock: false }
  const intelligence = {
    reorder_analytics: { total_requiring_reorder: 1, critical_count: 0, total_deficit_units: 18, estimated_reorder_value: 37800, items: [row] },
    sales_velocity: { days: 30, products_count: 0, rankings: [] },
    dead_stock: { days: 30, dead_stock_count: 0, total_dead_quantity: 0, total_locked_capital: 0, items: [] },
  }
  db.stock_intelligence = { 7: { 30: intelligence } }
  db.settings = {
    receipt_settings: { storeName: T.storeName, address: T.storeAddress, return_policy: T.policy },
    receipt_header: T.tagline,
    receipt_footer: T.footer,
  }
  db.onboarding = [
    {
      business_id: 7,
      business: { id: 7, name: T.business, onboarding_status: 'pending' },
      primary_branch: { name: T.main, address: T.mainAddress, city: 'Karachi', phone: '021-3456789' },
      settings: null,
    },
  ]
}

/** The texts of `wanted` that no element in view carries whole as its tooltip. */
function withoutTooltip(page: Page, wanted: readonly string[]): Promise<string[]> {
  return page.evaluate((texts) => {
    const titled = new Set<string>()
    for (const element of document.querySelectorAll<HTMLElement>('[title]')) {
      if (element.getClientRects().length > 0) titled.add(element.title)
    }
    return texts.filter((text) => !titled.has(text)).map((text) => text.slice(0, text.indexOf(':')))
  }, wanted)
}

/** The texts laid out at more than `LONGEST_LAID_OUT` characters, each named by its element and its start. */
function laidOutLong(page: Page): Promise<string[]> {
  return page.evaluate((longest) => {
    const found: string[] = []
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT)
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if ((node.textContent ?? '').length <= longest) continue
      const range = document.createRange()
      range.selectNodeContents(node)
      if (range.getClientRects().length > 0) found.push(`${node.parentElement?.className || node.parentElement?.tagName}: ${node.textContent!.slice(0, 20)}`)
    }
    return found
  }, LONGEST_LAID_OUT)
}

/**
 * The fields holding a word longer than `LONGEST_LAID_OUT` that break it into
 * lines (they do not scroll sideways): breaking such a word held the layout for
 * seconds. Each is named by its id.
 */
function fieldsBreakingLongWords(page: Page): Promise<string[]> {
  return page.evaluate((longest) => {
    const longWord = new RegExp(`\\S{${longest + 1}}`)
    return [...document.querySelectorAll<HTMLTextAreaElement>('textarea')]
      .filter((field) => field.getClientRects().length > 0 && longWord.test(field.value) && field.scrollWidth <= field.clientWidth)
      .map((field) => field.id || field.name || 'textarea')
  }, LONGEST_LAID_OUT)
}

interface screen_step {
  /** what the step shows, for a failure's message */
  name: string
  /** brings the screen or dialog up and waits until it shows */
  show: (page: Page) => Promise<void>
  /** the long texts it shows, each with its whole text as tooltip */
  texts: readonly string[]
  /** elements that must show whole at the sides: the rows' figures and actions */
  whole?: string
}

async function check(page: Page, width: number, step: screen_step): Promise<void> {
  await step.show(page)
  const found = {
    width: await page.evaluate(() => document.scrollingElement!.scrollWidth),
    withoutTooltip: await withoutTooltip(page, step.texts),
    laidOutLong: await laidOutLong(page),
    fieldsBreakingLongWords: await fieldsBreakingLongWords(page),
    cut: step.whole ? await cutElements(page, step.whole, 'x') : [],
  }
  // LONG_TEXT_SCREENSHOTS names a folder for looking at the screens.
  const folder = process.env.LONG_TEXT_SCREENSHOTS
  if (folder) await page.screenshot({ path: `${folder}/${step.name.replace(/\W+/g, '-')}-${width}.png` })
  expect(found, step.name).toEqual({ width, withoutTooltip: [], laidOutLong: [], fieldsBreakingLongWords: [], cut: [] })
}

const closeDialog = async (page: Page, id: string) => {
  await page.locator(`#${id}`).getByRole('button', { name: 'Close', exact: true }).first().click()
  await page.locator(`#${id}`).waitFor({ state: 'detached' })
}

const AREAS: [string, string, screen_step[]][] = [
  [
    'the top bar, the branch selector and the user menu',
    '/transfers',
    [
      { name: 'top bar', show: (page) => page.locator('.topbar .avatar-button').waitFor(), texts: [], whole: '.topbar .avatar-button .avatar, .topbar .branch-arrow' },
      {
        name: 'branch selector',
        show: async (page) => {
          await page.locator('.branch-button').click()
          await page.getByRole('listbox', { name: 'Select Store / Branch' }).waitFor()
        },
        texts: [T.outlet, T.outletAddress, T.mainAddress, T.mainCode],
        whole: '.branch-entry .entry-icon',
      },
      {
        name: 'user menu',
        show: async (page) => {
          await page.locator('.branch-button').click()
          await page.locator('.avatar-button').click()
          await page.getByRole('menu', { name: 'User Account Menu' }).waitFor()
        },
        texts: [T.owner, T.ownerEmail],
        whole: '.user-panel .logout-button',
      },
    ],
  ],
  [
    'the inventory grid, its dialogs, categories and brands',
    '/inventry',
    [
      {
        name: 'product grid',
        show: (page) => page.locator('.product-row').first().waitFor(),
        texts: [T.product, T.sku, T.category, T.subcategory, T.brand],
        // At 1024 the table scrolls sideways under its actions, which stay in view; the cost column shows at both sizes.
        whole: '.product-row[data-product-id="1"] td:nth-child(4), .product-row[data-product-id="1"] button',
      },
      {
        name: 'product details',
        show: async (page) => {
          await page.locator('.product-row[data-product-id="1"]').getByRole('button', { name: 'View Details' }).click()
          await page.locator('#product-details-dialog').waitFor()
        },
        texts: [T.product, `SKU: ${T.sku}`, T.category, T.brand],
        whole: '#product-details-dialog button',
      },
      {
        name: 'quick restock',
        show: async (page) => {
          await closeDialog(page, 'product-details-dialog')
          await page.locator('.product-row[data-product-id="1"]').getByRole('button', { name: 'Quick Restock' }).click()
          await page.locator('#quick-restock-dialog').waitFor()
        },
        texts: [T.product],
        whole: '#quick-restock-dialog button',
      },
      {
        name: 'product form',
        show: async (page) => {
          await page.locator('#quick-restock-dialog').getByRole('button', { name: 'Cancel' }).click()
          await page.locator('.product-row[data-product-id="1"]').getByRole('button', { name: 'Edit Product' }).click()
          await page.locator('#product-form-dialog [data-testid="variation-matrix"]').waitFor()
        },
        texts: [T.barcode, T.size],
        whole: '#product-form-dialog .input-group .btn, #product-form-dialog [data-testid="variation-matrix"] input',
      },
      {
        name: 'categories',
        show: async (page) => {
          await page.locator('#product-form-dialog').getByRole('button', { name: 'Cancel' }).click()
          await page.goto(`${suite.server.url}/inventry?tab=categories`)
          await page.locator('[data-testid="category-section"] tr[data-row]').first().waitFor()
        },
        // A subcategory's row marks it with a dash before its name.
        texts: [T.category, `— ${T.subcategory}`],
        whole: '[data-testid="category-section"] tr[data-row] button',
      },
      {
        name: 'category details',
        show: async (page) => {
          await page.locator('tr[data-row]').nth(1).getByRole('button', { name: 'View Category' }).click()
          await page.locator('#category-details-dialog').waitFor()
        },
        texts: [T.subcategory, T.category],
        whole: '#category-details-dialog button',
      },
      {
        name: 'brands',
        show: async (page) => {
          await page.goto(`${suite.server.url}/inventry?tab=brands`)
          await page.locator('.brand-card').first().waitFor()
        },
        texts: [T.brand],
        whole: '.brand-card button',
      },
    ],
  ],
  [
    'the transfers, a transfer\'s details and its challan',
    '/transfers',
    [
      {
        name: 'transfer list',
        show: (page) => page.locator('tr[data-transfer="1"]').waitFor(),
        texts: [T.transferNumber, T.main, T.outlet],
        whole: 'tr[data-transfer] button',
      },
      {
        name: 'transfer details',
        show: async (page) => {
          await page.locator('tr[data-transfer="1"]').getByRole('button', { name: 'View Details' }).click()
          await page.locator('#transfer-details-dialog').waitFor()
        },
        texts: [T.transferNumber, T.main, T.outlet, T.product],
        whole: '#transfer-details-dialog td.text-end',
      },
      {
        name: 'delivery challan',
        show: async (page) => {
          await closeDialog(page, 'transfer-details-dialog')
          await page.locator('tr[data-transfer="1"]').getByRole('button', { name: 'Print Challan' }).click()
          await page.locator('#printable-challan').waitFor()
        },
        texts: [`Challan #: ${T.transferNumber}`, T.main, T.mainAddress, T.outlet, T.outletAddress, T.product],
        whole: '#printable-challan .challan-table, #printable-challan .party, #challan-dialog button',
      },
      {
        name: 'new transfer form',
        show: async (page) => {
          await closeDialog(page, 'challan-dialog')
          await page.getByRole('button', { name: 'New Transfer' }).click()
          // A product's name in its list shows its start beside its cost.
          await page.locator('#transfer-form-dialog').getByRole('option', { name: `${T.product.slice(0, OPTION_NAME_CHARACTERS)}… (Cost: 2100)` }).first().waitFor({ state: 'attached' })
        },
        texts: [],
        whole: '#transfer-form-dialog select, #transfer-form-dialog button',
      },
    ],
  ],
  [
    'the reorder page',
    '/reorder',
    [{ name: 'reorder table', show: (page) => page.getByText('+ Order').first().waitFor(), texts: [T.product, T.outlet, T.formula], whole: '.order-button' }],
  ],
  [
    'the expense ledger, its form, the recurring expenses and the categories',
    '/expenses',
    [
      {
        name: 'expense ledger',
        show: (page) => page.getByTestId('ledger-row').first().waitFor(),
        texts: [T.expense, T.expenseNotes, `#${T.expenseReference}`, T.expenseCategory, T.outlet],
        whole: '[data-testid="ledger-row"] .ledger-amount, [data-testid="ledger-row"] button',
      },
      {
        name: 'expense form',
        show: async (page) => {
          await page.getByTestId('ledger-row').first().getByRole('button', { name: 'Edit Expense' }).click()
          await page.locator('#expense-form-dialog').waitFor()
        },
        texts: [T.expenseCategory],
        whole: '#expense-form-dialog [data-testid="preview-total"], #expense-form-dialog button',
      },
      {
        name: 'recurring expenses',
        show: async (page) => {
          await page.locator('#expense-form-dialog').getByRole('button', { name: 'Cancel' }).click()
          await page.getByRole('button', { name: /^Recurring/ }).click()
          await page.getByTestId('recurring-row').waitFor()
        },
        texts: [T.recurring],
        whole: '[data-testid="recurring-row"] button',
      },
      {
        name: 'expense categories',
        show: async (page) => {
          await page.goto(`${suite.server.url}/expenses?tab=categories`)
          await page.getByTestId('category-row').first().waitFor()
        },
        texts: [T.expenseCategory],
        whole: '[data-testid="category-row"] .share-amount, [data-testid="category-row"] button',
      },
    ],
  ],
  [
    'the staff, their audit trail, the branches and the security centre',
    '/settings?tab=users',
    [
      {
        name: 'staff',
        show: (page) => page.getByTestId('staff-row').filter({ hasText: 'staff:' }).waitFor(),
        texts: [T.owner, T.staff, T.outlet],
        whole: '[data-testid="staff-row"] button',
      },
      {
        name: 'staff audit trail',
        show: async (page) => {
          await page.getByRole('tab', { name: 'Audit Trail' }).click()
          await page.getByTestId('audit-trail-row').first().waitFor()
        },
        texts: [T.owner, T.ownerEmail, T.audit],
      },
      {
        name: 'branches',
        show: async (page) => {
          await page.goto(`${suite.server.url}/settings?tab=branches`)
          await page.locator('article[data-branch="2"]').waitFor()
        },
        texts: [T.main, T.mainCode, T.mainAddress, T.outlet, T.outletAddress],
        whole: 'article[data-branch] .branch-actions button, article[data-branch] .badge',
      },
      {
        name: 'readiness audit',
        show: async (page) => {
          await page.locator('article[data-branch="2"]').getByRole('button', { name: 'Readiness Audit' }).click()
          await page.locator('#readinessDialog').waitFor()
        },
        texts: [],
        whole: '#readinessDialog .check-pill, #readinessDialog button',
      },
      {
        name: 'security centre',
        show: async (page) => {
          await page.goto(`${suite.server.url}/settings?tab=security`)
          await page.getByTestId('audit-row').filter({ hasText: 'audit-event:' }).click()
          await page.getByTestId('inspector-new').waitFor()
        },
        texts: [T.audit, T.auditCategory, T.auditEvent, T.owner, T.ownerEmail, T.outlet],
      },
      {
        name: 'receipt template and labels',
        show: async (page) => {
          await page.goto(`${suite.server.url}/settings?tab=receipts`)
          await page.locator('[data-preview="slip"]').getByText('receipt-store:', { exact: false }).waitFor()
        },
        texts: [T.storeName, T.storeAddress, T.tagline, T.policy, T.footer],
      },
      {
        name: 'label sheet',
        show: async (page) => {
          await page.getByRole('tab', { name: 'Label Sheet' }).click()
          await page.locator('[data-card="labels"] .sticker').first().waitFor()
        },
        texts: [T.product, T.sku],
        whole: '[data-card="labels"] button',
      },
      {
        name: 'profile',
        show: async (page) => {
          await page.goto(`${suite.server.url}/settings?tab=profile`)
          await page.locator('.profile-name').waitFor()
        },
        texts: [T.owner, T.ownerEmail, T.business],
        whole: '.profile-top-actions .btn',
      },
      {
        name: 'view-as banner',
        show: async (page) => {
          await page.goto(`${suite.server.url}/settings?tab=branches`)
          await page.locator('article[data-branch="2"]').getByRole('button', { name: 'View-As' }).click()
          await page.getByRole('menuitem', { name: 'Manager Preview' }).click()
          await page.getByTestId('view-as-banner').waitFor()
        },
        texts: [T.outlet],
        whole: '[data-testid="view-as-banner"] button',
      },
    ],
  ],
  [
    'the set-up review',
    '/completereview',
    [
      { name: 'set-up review', show: (page) => page.locator('.review-block dd').first().waitFor(), texts: [T.business, T.owner, T.main] },
      {
        name: 'set-up summary',
        show: async (page) => {
          await page.goto(`${suite.server.url}/busniesssetup`)
          await page.locator('.review-cards dd').first().waitFor()
        },
        texts: [T.business, T.owner, T.main],
        whole: '.info-actions .btn',
      },
    ],
  ],
]

describe.each([
  [1366, 768],
  [1024, 600],
])('texts of 65,000 characters at %ix%i', (width, height) => {
  it.each(AREAS)('keep to their place in %s', async (_area, path, steps) => {
    longShop(suite.server.db)
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER, path)
    for (const step of steps) await check(page, width, step)
  })

  it('keep to their place on the welcome screen\'s saved account', async () => {
    longShop(suite.server.db)
    const page = await suite.freshPage(width, { height })
    await openOrigin(page, suite.server)
    await writeSessionOnce(page, suite.server, OWNER)
    await page.goto(`${suite.server.url}/welcome`)
    await check(page, width, {
      name: 'welcome',
      show: (page) => page.getByTestId('saved-session').waitFor(),
      texts: [T.owner, T.business],
      whole: '[data-testid="saved-session"] button',
    })
  })
})
