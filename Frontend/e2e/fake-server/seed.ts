import type { FakeDb } from './types'
import { seedUsers } from './routes/auth'
import { seedNotifications } from './routes/notifications'
import { defaultBranches } from './routes/branches'
import { defaultFinancialAccounts } from './routes/register'
import { seedActionNotes } from './routes/actionNotes'
import { defaultSettings } from './routes/settings'
import { defaultExpenseCategories } from './routes/expenses'
import { seedInsights } from './routes/insights'
import { seedAuditLogs } from './routes/auditLogs'

/** A fresh database for one test server: the Marlune Mart staff (business 7); tests add their own users. */
export function seedDb(): FakeDb {
  return {
    users: seedUsers(),
    notifications: seedNotifications(),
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
    sale_returns: [],
    sync_accepted_keys: new Set<string>(),
    sync_receipts: new Map<string, number>(),
    branches: defaultBranches(),
    action_notes: seedActionNotes(),
    settings: defaultSettings(),
    expenses: [],
    expense_categories: defaultExpenseCategories(),
    recurring_expenses: [],
    suppliers: [],
    supplier_payments: [],
    purchases: [],
    insights: seedInsights(),
    audit_logs: seedAuditLogs(),
  }
}
