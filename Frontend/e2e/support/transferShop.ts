import type { Locator, Page } from 'playwright-core'
import type { FakeDb } from '../fake-server/types'
import type { FakeBranch } from '../fake-server/routes/branches'
import type { FakeBranchStock, FakeTransfer } from '../fake-server/routes/transfers'

/**
 * Marlune Mart (business 7) with three branches, a few products, their stock
 * per branch and one transfer in each status, for the transfer page's tests.
 */

export const SHOP = 7

const branch = (id: number, name: string, fields: Partial<FakeBranch>): FakeBranch => ({
  id, business_id: SHOP, name, code: '', is_primary: false, status: 'active', address: '', city: 'Karachi', phone: '', ...fields,
})

export function transferBranches(): FakeBranch[] {
  return [
    branch(1, 'Tariq Road', { is_primary: true, code: 'MAIN', address: 'Shop 4, Tariq Road', phone: '021-3456789' }),
    branch(2, 'Clifton Outlet', { code: 'CLF', address: 'Block 5, Clifton', phone: '021-3581234' }),
    branch(3, 'Gulshan Branch', { code: 'GUL' }),
  ]
}

export const RICE = 1
export const TEA = 2
export const DAL = 3

export function transferProducts() {
  return [
    { id: RICE, business_id: SHOP, name: 'Super Basmati Rice 5 kg', sku: 'MM-0001', cost_price: 2100, selling_price: 2450, stock: 60, unit: 'pcs', is_active: 1 },
    { id: TEA, business_id: SHOP, name: 'Gold Danedar Tea 900g', sku: 'MM-0002', cost_price: 1180, selling_price: 1390, stock: 30, unit: 'pcs', is_active: 1 },
    { id: DAL, business_id: SHOP, name: 'Premium Dal Chana (loose)', sku: 'MM-0013', cost_price: 330, selling_price: 380, stock: 75.5, unit: 'kg', allow_fractional: 1, is_active: 1 },
  ]
}

export function transferStock(): FakeBranchStock[] {
  return [
    { business_id: SHOP, branch_id: 1, product_id: RICE, quantity: 40 },
    { business_id: SHOP, branch_id: 2, product_id: RICE, quantity: 20 },
    { business_id: SHOP, branch_id: 1, product_id: TEA, quantity: 30 },
    { business_id: SHOP, branch_id: 1, product_id: DAL, quantity: 50.5 },
    { business_id: SHOP, branch_id: 2, product_id: DAL, quantity: 25 },
  ]
}

function transfer(id: number, status: FakeTransfer['status'], from: number, to: number, lines: [number, string, string | null, string | null][]): FakeTransfer {
  const day = `2026-03-0${id}`
  return {
    id,
    business_id: SHOP,
    transfer_number: `ST-2026-000${id}`,
    created_at: `${day}T05:15:00.000Z`,
    status,
    from_branch_id: from,
    to_branch_id: to,
    notes: null,
    dispatched_at: status === 'draft' ? null : `${day}T07:00:00.000Z`,
    received_at: status === 'received' ? `${day}T11:30:00.000Z` : null,
    cancelled_at: null,
    cancel_reason: null,
    items: lines.map(([product, requested, sent, received], index) => ({
      id: id * 100 + index + 1,
      product_id: product,
      quantity_requested: requested,
      quantity_sent: sent,
      quantity_received: received,
      unit_cost: product === RICE ? '2100.00' : null,
    })),
  }
}

/** One transfer per status: 1 received, 2 cancelled, 3 dispatched, 4 draft. */
export function transferHistory(): FakeTransfer[] {
  return [
    transfer(1, 'received', 1, 2, [[RICE, '5.000', '5.000', '5.000']]),
    transfer(2, 'cancelled', 2, 3, [[DAL, '2.500', null, null]]),
    transfer(3, 'dispatched', 1, 3, [[TEA, '6.000', '6.000', null], [DAL, '1.250', '1.250', null]]),
    transfer(4, 'draft', 1, 2, [[RICE, '4.000', null, null]]),
  ]
}

/** Puts the shop into a fake server's data. */
export function seedTransferShop(db: FakeDb, withHistory = true): void {
  db.branches = transferBranches()
  db.products = transferProducts()
  db.branch_stock = transferStock()
  db.transfers = withHistory ? transferHistory() : []
}

/** Opens the new transfer form and fills it: three bags of rice to Clifton Outlet. Returns the form. */
export async function typeNewTransfer(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'New Transfer' }).click()
  const form = page.locator('#transfer-form-dialog')
  await form.getByRole('option', { name: 'Super Basmati Rice 5 kg (Cost: 2100)' }).first().waitFor({ state: 'attached' })
  await form.locator('#transfer-destination').selectOption({ label: 'Clifton Outlet (CLF)' })
  await form.getByLabel('Product of line 1').selectOption({ label: 'Super Basmati Rice 5 kg (Cost: 2100)' })
  await form.getByLabel('Quantity of line 1').fill('3')
  return form
}
