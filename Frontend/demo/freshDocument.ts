import type { branch, demo_state, DemoMode } from './records'
import { generateDemoHistory } from './history'
import { generateInitialNotifications } from './initialNotifications'
import { copyData } from './plainData'
import { seedBarcodeAliases, seedBrands, seedCategories, seedProductFamilies, seedSubcategories } from './seed/catalogue'
import { demoManifest } from './seed/manifest'

/** The version of the seed a stored document must come from; older documents are rebuilt. */
export const DEMO_STATE_VERSION = '2.0.0'

const SINGLE_STORE_BRANCH: branch = { id: 1, name: 'Main Store', code: 'MAIN-01', is_primary: true, status: 'active' }

/** A new demo business of the mode, with seven months of history ending at `now`. */
export function buildFreshDocument(mode: DemoMode, now: Date): demo_state {
  const { single_store, multi_store } = demoManifest.templates
  const template = mode === 'multi' ? multi_store : single_store
  const history = generateDemoHistory(mode, now)
  const createdAt = now.toISOString()
  const branches = mode === 'multi' ? multi_store.branches.map((b) => ({ ...copyData(b), status: 'active' })) : [{ ...SINGLE_STORE_BRANCH }]
  const transfers = mode === 'multi' ? copyData(multi_store.in_transit_transfers as demo_state['transfers']) : []
  return {
    catalog_version: DEMO_STATE_VERSION,
    template_id: template.template_id,
    business_name: template.business_name,
    city: template.city,
    owner_name: template.owner_name,
    phone: template.phone,
    drawer_cash: history.drawer_cash,
    active_session: mode === 'multi' ? null : { ...copyData(single_store.active_register_session), opened_at: createdAt },
    products: history.products,
    categories: copyData(seedCategories as demo_state['categories']),
    subcategories: copyData(seedSubcategories as demo_state['subcategories']),
    brands: copyData(seedBrands as demo_state['brands']),
    product_families: copyData(seedProductFamilies as demo_state['product_families']),
    barcode_aliases: copyData(seedBarcodeAliases as demo_state['barcode_aliases']),
    branch_inventories: history.branch_inventories,
    customers: history.customers,
    suppliers: history.suppliers,
    sales: history.sales,
    customer_payments: history.customer_payments,
    supplier_payments: history.supplier_payments,
    purchases: [],
    expenses: history.expenses,
    branches,
    transfers,
    anchor_year: history.anchor_year,
    anchor_month: history.anchor_month,
    is_7_month_dataset: true,
    notifications: generateInitialNotifications(mode, now, { suppliers: history.suppliers, customers: history.customers, transfers, branches }),
    created_at: createdAt,
  }
}
