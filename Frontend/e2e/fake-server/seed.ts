import type { FakeDb } from './types'
import { defaultFinancialAccounts } from './routes/register'

/** A fresh database for one test server: no users until a test or route module adds them. */
export function seedDb(): FakeDb {
  return {
    users: [],
    tokens: new Map(),
    customers: [],
    customer_payments: [],
    khata: [],
    register_sessions: [],
    financial_accounts: defaultFinancialAccounts(),
    products: [],
    categories: [],
    subcategories: [],
    brands: [],
    sales: [],
    sync_accepted_keys: new Set<string>(),
    sync_receipts: new Map<string, number>(),
  }
}
