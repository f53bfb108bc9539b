import type { SandboxContext } from './sandboxContext'
import { unsupportedInDemo } from './requestError'
import * as catalogue from './catalogueHandlers'
import * as customers from './customerHandlers'
import * as money from './moneyHandlers'
import * as purchases from './purchaseHandlers'
import { readProfile, readSettings, saveSettings, updateProfile } from './profileHandlers'
import { getDashboard } from './dashboardHandlers'
import * as reports from './reportHandlers'
import * as branches from './branchHandlers'
import * as transfers from './transferHandlers'
import * as notifications from './notificationHandlers'
import { sameId } from './values'

/**
 * The sandbox's statement of the REST contract: an ordered table of path
 * rules. The first rule whose path test and method test pass answers; a rule
 * whose method test fails lets the request go on, so GET /products/7 falls
 * through to the product list and POST /categories/3 adds a category.
 * Report rules stand first, so that /reports/sales is never answered with
 * the sale list.
 */

/** A request as the handlers see it. */
export interface RoutedRequest {
  path: string
  /** lower case */
  method: string
  body: unknown
  params: Record<string, unknown>
  /** the part of the path a pattern captured ("" for a containment test) */
  id: string
  /** the document and clock of the request, made on first use */
  ctx(): SandboxContext
  /** a request header's value, when the transport gives headers */
  header?(name: string): unknown
}

export interface DemoReply {
  data: unknown
  status: number
}

/** A path test: the captured id ("" when nothing is captured), or null when the path does not pass. */
export type PathTest = (path: string) => string | null

export interface DemoRouteRule {
  test: PathTest
  /** the methods the rule takes, or "any" */
  methods: readonly string[] | 'any'
  answer: (request: RoutedRequest) => DemoReply
}

const WRITES = ['post', 'put', 'patch', 'delete'] as const

/** Containment of any of the texts. */
export function contains(...texts: string[]): PathTest {
  return (path) => (texts.some((text) => path.includes(text)) ? '' : null)
}

/**
 * A pattern found anywhere in the path: {n} is one or more digits, {key}
 * one or more characters other than "/" and "?", {seg} other than "/".
 */
export function pattern(...patterns: string[]): PathTest {
  const pieces: Record<string, string> = { '{n}': '(\\d+)', '{key}': '([^/?]+)', '{seg}': '([^/]+)' }
  const regexes = patterns.map(
    (p) => new RegExp(p.split(/(\{n\}|\{key\}|\{seg\})/).map((part) => pieces[part] ?? part.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('')),
  )
  return (path) => {
    for (const regex of regexes) {
      const match = regex.exec(path)
      if (match) return match[1] ?? ''
    }
    return null
  }
}

function rule(test: PathTest, methods: DemoRouteRule['methods'], answer: DemoRouteRule['answer']): DemoRouteRule {
  return { test, methods, answer }
}

// Reply shapes.
const list = (data: unknown): DemoReply => ({ data, status: 200 })
const raw = (data: unknown, status = 200): DemoReply => ({ data, status })
const wrapped = (record: unknown, message: string, status = 200): DemoReply => ({ data: { data: record, message }, status })
const message = (text: string): DemoReply => ({ data: { message: text }, status: 200 })
export const payload = (p: Record<string, unknown>): DemoReply => ({ data: { data: p, ...p }, status: 200 })

/** What a request no rule models is answered with: writes are refused, reads get an empty list. */
export function unmatched(request: Pick<RoutedRequest, 'method'>): DemoReply {
  if ((WRITES as readonly string[]).includes(request.method)) throw unsupportedInDemo()
  return { data: { data: [], message: 'Demo sandbox query' }, status: 200 }
}

const refuse = (): DemoReply => {
  throw unsupportedInDemo()
}

/** A collection itself ("/customers"), not a path below it. */
function collection(name: string): PathTest {
  const regex = new RegExp(`/${name}/?(?:\\?|$)`)
  return (path) => (regex.test(path) ? '' : null)
}
/** One record of a collection ("/customers/7"), not a path below it; the id is captured. */
function record(name: string): PathTest {
  const regex = new RegExp(`/${name}/([^/?]+)/?(?:\\?|$)`)
  return (path) => regex.exec(path)?.[1] ?? null
}
const customerList = collection('customers')
const customerRecord = record('customers')
const branchList = collection('branches')
const branchRecord = record('branches')
const supplierList = collection('suppliers')
const supplierRecord = record('suppliers')
const purchaseList = collection('purchases')

/** An id captured from the path, as the client encoded it into one segment. */
function pathId(captured: string): string {
  try {
    return decodeURIComponent(captured)
  } catch {
    return captured
  }
}

const field = (r: RoutedRequest, name: string): unknown =>
  r.body && typeof r.body === 'object' ? (r.body as Record<string, unknown>)[name] : undefined

const markOne = pattern('/notifications/{seg}/mark-read')
const oneNotification = pattern('/notifications/{seg}')

/** Marking all read, marking one read, dismissing one, else the list; the fixed messages whatever the handlers find. */
function notificationRule(r: RoutedRequest): DemoReply {
  const ctx = r.ctx()
  if (r.path.includes('/mark-all-read')) {
    notifications.markAllNotificationsRead(ctx)
    return message('All notifications marked as read.')
  }
  const marked = markOne(r.path)
  if (marked !== null) {
    notifications.markNotificationRead(ctx, pathId(marked))
    return message('Notification marked as read.')
  }
  const dismissed = r.method === 'delete' ? oneNotification(r.path) : null
  if (dismissed !== null) {
    notifications.dismissNotification(ctx, pathId(dismissed))
    return message('Notification dismissed.')
  }
  return raw({ data: notifications.getNotifications(ctx) })
}

export const demoRouteRules: DemoRouteRule[] = [
  /* 1-8 */ rule(contains('/reports/profitability'), 'any', (r) => payload(reports.getProfitabilityReport(r.ctx(), r.params))),
  rule(contains('/reports/sales'), 'any', (r) => payload(reports.getSalesReport(r.ctx(), r.params))),
  rule(contains('/reports/inventory'), 'any', (r) => payload(reports.getInventoryReport(r.ctx(), r.params))),
  rule(contains('/reports/customers'), 'any', (r) => payload(reports.getCustomersReport(r.ctx()))),
  rule(contains('/reports/suppliers'), 'any', (r) => payload(reports.getSuppliersReport(r.ctx()))),
  rule(contains('/reports/expenses'), 'any', (r) => payload(reports.getExpensesReport(r.ctx(), r.params))),
  rule(contains('/reports/financial-accounts'), 'any', (r) => payload(reports.getFinancialAccountsReport(r.ctx(), r.params))),
  rule(contains('/reports/branches'), 'any', (r) => payload(reports.getBranchReport(r.ctx(), r.params))),

  /* 9 */ rule(pattern('/products/{n}'), ['delete'], (r) => (catalogue.deleteProduct(r.ctx(), r.id), message('Product deleted successfully'))),
  rule(pattern('/products/{n}'), ['post', 'put'], (r) => wrapped(catalogue.updateProduct(r.ctx(), r.id, r.body), 'Product updated successfully')),
  /* 10 */ rule(contains('/products'), ['post'], (r) => wrapped(catalogue.addProduct(r.ctx(), r.body), 'Product added successfully', 201)),
  rule(contains('/products'), 'any', (r) => list(catalogue.getProducts(r.ctx()))),
  /* 11 */ rule(pattern('/categories/{n}'), ['put'], (r) => wrapped(catalogue.updateCategory(r.ctx(), r.id, r.body), 'Category updated successfully')),
  rule(pattern('/categories/{n}'), ['delete'], (r) => (catalogue.deleteCategory(r.ctx(), r.id), message('Category deleted successfully'))),
  /* 12 */ rule(contains('/categories'), ['post'], (r) => wrapped(catalogue.addCategory(r.ctx(), r.body), 'Category added successfully', 201)),
  rule(contains('/categories'), 'any', (r) => list(catalogue.getCategories(r.ctx()))),
  /* 13 */ rule(pattern('/subcategories/{n}'), ['put'], (r) => wrapped(catalogue.updateSubcategory(r.ctx(), r.id, r.body), 'Subcategory updated successfully')),
  rule(pattern('/subcategories/{n}'), ['delete'], (r) => (catalogue.deleteSubcategory(r.ctx(), r.id), message('Subcategory deleted successfully'))),
  /* 14 */ rule(contains('/subcategories'), ['post'], (r) => wrapped(catalogue.addSubcategory(r.ctx(), r.body), 'Subcategory added successfully', 201)),
  rule(contains('/subcategories'), 'any', (r) => list(catalogue.getSubcategories(r.ctx()))),
  /* 15 */ rule(pattern('/brands/{n}'), ['put'], (r) => wrapped(catalogue.updateBrand(r.ctx(), r.id, r.body), 'Brand updated successfully')),
  rule(pattern('/brands/{n}'), ['delete'], (r) => (catalogue.deleteBrand(r.ctx(), r.id), message('Brand deleted successfully'))),
  /* 16 */ rule(contains('/brands'), ['post'], (r) => raw(catalogue.addBrand(r.ctx(), r.body), 201)),
  rule(contains('/brands'), 'any', (r) => list(catalogue.getBrands(r.ctx()))),

  /* 17 */ rule(pattern('/customers/{key}/ledger'), 'any', (r) => raw(customers.getCustomerLedger(r.ctx(), r.id))),
  /* 18 */ rule(pattern('/customer-payments/{key}/reverse'), 'any', (r) =>
    raw(customers.reverseCustomerPayment(r.ctx(), r.id, field(r, 'reason')) ?? { message: 'Payment reversed' }),
  ),
  /* 19 */ rule(pattern('/customers/{key}/payments'), ['post'], (r) =>
    wrapped(
      customers.recordCustomerPayment(r.ctx(), r.id, field(r, 'amount'), field(r, 'payment_method'), field(r, 'branch_id')),
      'Payment recorded successfully',
      201,
    ),
  ),
  rule(pattern('/customers/{key}/payments'), 'any', (r) => list(customers.getCustomerPayments(r.ctx()).filter((p) => sameId(p.customer_id, r.id)))),
  /* 20 */ rule(customerRecord, ['put', 'patch'], (r) => raw(customers.updateCustomer(r.ctx(), r.id, r.body))),
  rule(customerRecord, ['delete'], (r) => (customers.deleteCustomer(r.ctx(), r.id), message('Customer deleted successfully'))),
  rule(customerList, ['post'], (r) => raw(customers.addCustomer(r.ctx(), r.body), 201)),
  // Any other write below /customers is refused, never answered as if it had been done.
  rule(contains('/customers'), WRITES, refuse),
  rule(contains('/customers'), 'any', (r) => list(customers.getCustomers(r.ctx()))),
  /* 21 */ rule(pattern('/suppliers/{n}/payments'), ['post'], (r) =>
    wrapped(
      money.recordSupplierPayment(r.ctx(), r.id, field(r, 'amount'), field(r, 'payment_method'), field(r, 'purchase_id'), field(r, 'branch_id')),
      'Payment recorded',
      201,
    ),
  ),
  rule(pattern('/suppliers/{n}/payments'), 'any', (r) => list(money.getSupplierPayments(r.ctx()).filter((p) => sameId(p.supplier_id, r.id)))),
  /* 22 */ rule(supplierRecord, ['put', 'patch'], (r) => raw(money.updateSupplier(r.ctx(), r.id, r.body))),
  rule(supplierRecord, ['delete'], (r) => (money.deleteSupplier(r.ctx(), r.id), message('Supplier deleted successfully'))),
  rule(supplierList, ['post'], (r) => raw(money.addSupplier(r.ctx(), r.body), 201)),
  // Any other write below /suppliers is refused, never answered as if it had been done.
  rule(contains('/suppliers'), WRITES, refuse),
  rule(contains('/suppliers'), 'any', (r) => list(money.getSuppliers(r.ctx()))),

  rule(purchaseList, ['post'], (r) => raw(purchases.recordPurchase(r.ctx(), r.body), 201)),
  // A purchase once received is not changed or deleted here.
  rule(contains('/purchases'), WRITES, refuse),
  rule(contains('/purchases'), 'any', (r) => raw(purchases.getPurchases(r.ctx(), r.path, r.params))),

  /* 23 */ rule(contains('/profile/password'), ['put'], () => message('Password updated successfully in demo sandbox.')),
  /* 24 */ rule(contains('/profile'), ['put'], (r) => wrapped(updateProfile(r.ctx(), r.body), 'Profile updated successfully in demo sandbox.')),
  rule(contains('/profile'), 'any', (r) => raw({ data: readProfile(r.ctx()) })),

  /* 25 */ rule(contains('/cash-register-sessions/current', '/cash-register-sessions/active'), 'any', (r) => {
    const session = money.getCurrentSession(r.ctx(), r.params.branch_id)
    return raw({ session, has_active_session: session !== null, status: session ? 'open' : 'closed' })
  }),
  /* 26 */ rule(contains('/cash-register-sessions/open'), ['post'], (r) =>
    raw({ session: money.openRegisterSession(r.ctx(), field(r, 'opening_float'), field(r, 'notes'), field(r, 'branch_id')), message: 'Register opened successfully' }, 201),
  ),
  /* 27 */ rule(contains('/cash-register-sessions/close'), ['post'], (r) =>
    raw({ session: money.closeRegisterSession(r.ctx(), field(r, 'closing_cash_counted'), field(r, 'notes'), field(r, 'session_id')), message: 'Register closed successfully' }),
  ),
  // Sale returns and other actions on one sale are not modelled: refused, never recorded as a new sale.
  rule(pattern('/sales/{seg}/'), WRITES, refuse),
  /* 28 */ rule(contains('/sales'), ['post'], (r) => wrapped(money.recordSale(r.ctx(), r.body), 'Sale completed successfully', 201)),
  rule(contains('/sales'), 'any', (r) => list(money.getSales(r.ctx(), r.params))),
  /* 29 */ rule(pattern('/expense-categories/{key}'), ['delete'], (r) => (money.deleteExpenseCategory(r.ctx(), r.id), message('Expense category deleted successfully'))),
  rule(contains('/expense-categories'), ['post'], (r) => raw(money.addExpenseCategory(r.ctx(), r.body), 201)),
  // Any other category write is refused, never answered as if it had been done.
  rule(contains('/expense-categories'), WRITES, refuse),
  rule(contains('/expense-categories'), 'any', (r) => list(money.getExpenseCategories(r.ctx()))),
  rule(pattern('/expenses/{key}'), ['put', 'patch'], (r) => wrapped(money.updateExpense(r.ctx(), r.id, r.body), 'Expense updated successfully')),
  rule(pattern('/expenses/{key}'), ['delete'], (r) => (money.deleteExpense(r.ctx(), r.id), message('Expense deleted successfully'))),
  /* 30 */ rule(contains('/expenses'), ['post'], (r) => wrapped(money.recordExpense(r.ctx(), r.body), 'Expense recorded', 201)),
  rule(contains('/expenses'), 'any', (r) => list(money.getExpenses(r.ctx(), r.params))),
  /* 31 */ rule(contains('/financial-accounts'), 'any', (r) => list(money.getFinancialAccounts(r.ctx()))),
  /* 32 */ rule(contains('/customer-payments', '/khata'), 'any', (r) => list(customers.getCustomerPayments(r.ctx()))),
  /* 33 */ rule(pattern('/supplier-payments/{key}/reverse'), ['post'], (r) => wrapped(money.reverseSupplierPayment(r.ctx(), r.id), 'Payment reversed')),
  rule(contains('/supplier-payments'), WRITES, refuse),
  rule(contains('/supplier-payments'), 'any', (r) => list(money.getSupplierPayments(r.ctx()))),

  /* 34 */ rule(contains('/dashboard'), 'any', (r) => payload({ ...getDashboard(r.ctx(), r.params) })),
  /* 35-38 */ rule(pattern('/branches/{n}/decommission-preview'), 'any', (r) => raw({ data: branches.previewDecommission(r.ctx(), r.id) })),
  rule(pattern('/branches/{n}/consolidate-and-decommission'), 'any', (r) =>
    raw({ message: 'Branch consolidated and decommissioned', data: branches.consolidateAndDecommissionBranch(r.ctx(), r.id) }),
  ),
  rule(pattern('/branches/{n}/purge-test-branch'), 'any', (r) => raw(branches.purgeTestBranch(r.ctx(), r.id))),
  rule(pattern('/branches/{n}/readiness'), 'any', (r) => raw({ data: branches.branchReadiness(r.ctx(), r.id) })),
  rule(branchRecord, ['put', 'patch'], (r) =>
    wrapped(branches.setBranchStatus(r.ctx(), r.id, r.body, r.header?.('X-Unsynced-Branch-Count')), 'Branch updated successfully'),
  ),
  rule(branchList, ['post'], (r) => wrapped(branches.provisionBranch(r.ctx(), r.body), 'Branch created successfully', 201)),
  rule(contains('/branches'), 'any', (r) => list(branches.getBranches(r.ctx()))),
  /* 39-40 */ rule(contains('/branch-inventories', '/branch_inventories'), 'any', (r) => list(branches.getBranchInventories(r.ctx(), r.params.branch_id))),
  // Only a write adjusts: reading the adjustments gets the empty list, never a count of nothing.
  rule(contains('/stock-adjustments', '/inventory/adjust'), WRITES, (r) => wrapped(branches.adjustStock(r.ctx(), r.body), 'Stock adjusted successfully')),
  /* 41 */ rule(pattern('/transfers/{key}/receive', '/stock-transfers/{key}/receive'), 'any', (r) => raw(transfers.receiveStockTransfer(r.ctx(), pathId(r.id)))),
  // A recorded transfer is already dispatched; cancelling gives its stock back to the source.
  rule(pattern('/transfers/{key}/cancel', '/stock-transfers/{key}/cancel'), WRITES, (r) => raw(transfers.cancelStockTransfer(r.ctx(), pathId(r.id), field(r, 'reason')))),
  rule(pattern('/transfers/{key}/dispatch', '/stock-transfers/{key}/dispatch'), WRITES, refuse),
  rule(pattern('/transfers/{key}/challan', '/stock-transfers/{key}/challan'), 'any', (r) => raw({ data: transfers.getChallan(r.ctx(), pathId(r.id)) })),
  /* 42 */ rule(contains('/stock-transfers', '/transfers'), ['post'], (r) =>
    wrapped(transfers.recordStockTransfer(r.ctx(), r.body), 'Stock transfer created successfully', 201),
  ),
  rule(contains('/stock-transfers', '/transfers'), 'any', (r) => list(transfers.getStockTransfers(r.ctx(), r.params))),
  /* 43 */ rule(contains('/notifications'), 'any', notificationRule),
  /* 44 */ rule(contains('/settings'), ['post', 'put'], (r) => wrapped(saveSettings(r.ctx(), r.body), 'Settings saved successfully')),
  rule(contains('/settings'), 'any', (r) => raw(readSettings(r.ctx()))),
]

/** The answer of the first rule that takes the request; requests no rule takes get the unmatched answer (45, 46). */
export function routeDemoRequest(request: Omit<RoutedRequest, 'id'>, rules: readonly DemoRouteRule[] = demoRouteRules): DemoReply {
  for (const candidate of rules) {
    const id = candidate.test(request.path)
    if (id === null) continue
    if (candidate.methods !== 'any' && !candidate.methods.includes(request.method)) continue
    return candidate.answer({ ...request, id })
  }
  return unmatched(request)
}
