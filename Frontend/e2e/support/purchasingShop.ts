import type { Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { counterCatalogue } from '../fake-server/routes/catalogue'
import type { FakeFinancialAccount } from '../fake-server/routes/register'
import type { FakePurchase, FakeSupplier } from '../fake-server/routes/purchasing'
import { MARLUNE_BUSINESS_ID, seedUsers } from '../fake-server/routes/auth'
import { storeSession } from './pageSession'

/**
 * Marlune Mart's buying side for the supplier and purchase browser tests:
 * its catalogue, three suppliers (one owed from an earlier invoice), that
 * invoice with a last price for rice, and a drawer and a bank account with
 * money in them.
 */

export const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!

function supplier(id: number, name: string, fields: Partial<FakeSupplier> = {}): FakeSupplier {
  return {
    id,
    business_id: MARLUNE_BUSINESS_ID,
    code: `SUP-${String(id).padStart(4, '0')}`,
    name,
    contact_person: '',
    phone: `0300${String(id).padStart(7, '1')}`,
    email: '',
    address: 'Shah Alam Market, Lahore',
    opening_balance: 0,
    balance: 0,
    payable: 0,
    current_balance: 0,
    total_purchases: 0,
    purchases_count: 0,
    is_active: 1,
    status: 'active',
    created_at: '2026-01-05T10:00:00Z',
    ...fields,
  }
}

/** An earlier invoice of Granmoor: 10 bags of rice at 2,000, unpaid. */
function earlierInvoice(): FakePurchase {
  return {
    id: 1,
    business_id: MARLUNE_BUSINESS_ID,
    supplier_id: 1,
    supplier: { id: 1, name: 'Granmoor Trading Co.' },
    po_number: 'PO-2026-0007',
    invoice_number: null,
    date: '2026-02-14',
    purchase_date: '2026-02-14',
    created_at: '2026-02-14T09:00:00Z',
    items: [{ product_id: 1, product_name: 'Super Basmati Rice 5 kg', quantity: 10, unit_cost: 2000, total: 20000, line_total: 20000 }],
    subtotal: 20000,
    freight_amount: 0,
    shipping_cost: 0,
    total: 20000,
    total_amount: 20000,
    paid_amount: 0,
    due_amount: 20000,
    payment_method: 'Cash',
    payment_status: 'unpaid',
    status: 'received',
    notes: 'Created via Confirm Purchase',
  }
}

export function seedPurchasingShop(server: FakeServer): void {
  const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
  server.db.categories = categories
  server.db.products = products
  server.db.suppliers = [
    supplier(1, 'Granmoor Trading Co.', { balance: 20000, payable: 20000, current_balance: 20000, total_purchases: 20000, purchases_count: 1, email: 'orders@granmoor.pk' }),
    supplier(2, 'Pelaro Tea Importers'),
    supplier(3, 'Ovanti FMCG Distributors', { opening_balance: 5000, balance: 5000, payable: 5000, current_balance: 5000 }),
  ]
  server.db.purchases = [earlierInvoice()]
  const accounts = server.db.financial_accounts as FakeFinancialAccount[]
  for (const account of accounts) {
    const money = account.type === 'cash' ? 50000 : 250000
    account.balance = money
    account.current_balance = money
  }
}

export const suppliersOf = (server: FakeServer) => server.db.suppliers as FakeSupplier[]
export const purchasesOf = (server: FakeServer) => server.db.purchases as FakePurchase[]
export const accountsOf = (server: FakeServer) => server.db.financial_accounts as FakeFinancialAccount[]
export const productOf = (server: FakeServer, id: number) => (server.db.products as { id: number; stock: number }[]).find((p) => p.id === id)!

/** Signs the owner in for the page and answers every alert, keeping what they said. */
export async function ownerPage(page: Page, server: FakeServer): Promise<string[]> {
  await storeSession(page.context(), server, OWNER)
  return collectDialogs(page)
}

/** Accepts every alert and confirm of the page; the texts are returned in order. */
export function collectDialogs(page: Page): string[] {
  const said: string[] = []
  page.on('dialog', (dialog) => {
    said.push(dialog.message())
    void dialog.accept()
  })
  return said
}

/** On the new purchase page: ten bags of sugar from Pelaro, reference PT-7781. */
export async function typePurchase(page: Page): Promise<void> {
  await page.getByRole('heading', { name: 'New Purchase' }).waitFor()
  await page.locator('#purchase-supplier').click()
  await page.getByRole('listbox', { name: 'Suppliers' }).getByText('Pelaro Tea Importers').click()
  const search = page.getByPlaceholder('Search products...')
  await search.click()
  await search.fill('sugar')
  await page.getByRole('listbox', { name: 'Products' }).getByText('Refined White Sugar 1 kg').click()
  await page.getByTestId('purchase-line').first().getByLabel('Quantity').fill('10')
  await page.locator('#purchase-reference').fill('PT-7781')
}
