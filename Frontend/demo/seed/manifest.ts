import type { branch, stock_transfer } from '../records'
import { deepFreeze } from '../plainData'
import { splitBranchInventory } from '../branchStock'
import {
  seedBarcodeAliases,
  seedBrands,
  seedCategories,
  seedProductFamilies,
  seedProducts,
  seedSubcategories,
} from './catalogue'
import { seedCustomers, seedSuppliers } from './people'

/**
 * The demo manifest: the two store templates a fresh demo business starts
 * from. The templates carry the seed catalogue for completeness; the sandbox
 * reads only the identity fields, the open register session, the branches
 * and the in-transit transfer from them and takes the lists from the seed.
 */

const catalogSummary = {
  total_brands: seedBrands.length,
  total_categories: seedCategories.length,
  total_subcategories: seedSubcategories.length,
  total_product_families: seedProductFamilies.length,
  total_products: seedProducts.length,
  total_barcode_aliases: seedBarcodeAliases.length,
  categories: seedCategories.map((category) => category.name),
  brands: seedBrands.map((brand) => brand.name),
}

const catalogueLists = {
  brands: seedBrands,
  categories: seedCategories,
  subcategories: seedSubcategories,
  product_families: seedProductFamilies,
  products: seedProducts,
  barcode_aliases: seedBarcodeAliases,
}

const OWNER_NAME = 'Kamran Yousaf'

const multiBranches: branch[] = [
  { id: 1, name: 'Velmora Main Store', code: 'BR-01', is_primary: true, address: '18-B Main Boulevard, Velmora Town, Lahore', cash_drawer_balance: 15000 },
  { id: 2, name: 'Tarsel Express', code: 'BR-02', is_primary: false, address: 'Shop 5, Tarsel Market, Canal Road, Lahore', cash_drawer_balance: 8000 },
  { id: 3, name: 'Quennet Outlet', code: 'BR-03', is_primary: false, address: '7 Quennet Chowk, Block 13-D, Lahore', cash_drawer_balance: 6500 },
]

const inTransitTransfer: stock_transfer = {
  transfer_id: 'TRF-2026-001',
  source_branch_id: 1,
  source_branch_name: 'Velmora Main Store',
  destination_branch_id: 2,
  destination_branch_name: 'Tarsel Express',
  status: 'in_transit',
  items: [
    { product_id: 31, sku: 'OV-CAN-01L', product_name: 'Ovanti Gold Canola Cooking Oil 1 Litre Pouch', quantity: 20 },
    { product_id: 23, sku: 'OV-UHT-01L', product_name: 'Ovanti Pure UHT Full Cream Milk 1 Litre', quantity: 30 },
  ],
  dispatched_at: '2026-11-01T09:30:00+05:00',
}

export const demoManifest = deepFreeze({
  manifest_version: '2.0.0',
  created_at: '2026-11-01T12:00:00+05:00',
  currency: 'PKR',
  templates: {
    single_store: {
      template_id: 'demo_single',
      business_name: 'Sarvendi General Store',
      city: 'Lahore',
      locality: 'Gulberg III',
      owner_name: OWNER_NAME,
      phone: '03001234567',
      store_type: 'SINGLE_STORE_INDEPENDENT',
      opening_cash_float: 8500,
      cash_account: { id: 'demo_acc_cash_01', name: 'Main Cash Drawer', type: 'cash', initial_balance: 8500 },
      active_register_session: {
        id: 'demo_session_001',
        status: 'open',
        opening_float: 8500,
        cashier_name: OWNER_NAME,
        opened_at: '2026-11-01T08:00:00+05:00',
      },
      catalog_summary: catalogSummary,
      ...catalogueLists,
      customers: seedCustomers,
      initial_total_receivables: 12400,
      suppliers: seedSuppliers,
      initial_total_payables: 105000,
    },
    multi_store: {
      template_id: 'demo_multi',
      business_name: 'Sarvendi Supermarket Chain',
      city: 'Lahore',
      owner_name: OWNER_NAME,
      phone: '03001234567',
      store_type: 'SMALL_MULTI_BRANCH',
      branches: multiBranches,
      catalog_summary: catalogSummary,
      ...catalogueLists,
      branch_inventories: splitBranchInventory(seedProducts),
      customers: seedCustomers,
      initial_total_receivables: 12400,
      suppliers: seedSuppliers,
      initial_total_payables: 105000,
      in_transit_transfers: [inTransitTransfer],
    },
  },
})
