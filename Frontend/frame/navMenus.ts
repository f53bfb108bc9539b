import { hasPermission, type permission } from '@/session/permissions'
import { userRole, type user } from '@/session/user'

/**
 * The sidebar menus of each role. The guard decides what really opens; the
 * menus only offer what the role is meant to use.
 */

export interface NavMenuChild {
  name: string
  path: string
}

export interface NavMenuItem {
  name: string
  path: string
  /** a Bootstrap Icons class */
  icon: string
  children?: NavMenuChild[]
}

const item = (name: string, path: string, icon: string, children?: NavMenuChild[]): NavMenuItem =>
  children ? { name, path, icon, children } : { name, path, icon }

const INVENTORY_CHILDREN: NavMenuChild[] = [
  { name: 'All Products & Stock', path: '/inventry?tab=products' },
  { name: 'Categories', path: '/inventry?tab=categories' },
  { name: 'Brands', path: '/inventry?tab=brands' },
]

const DASHBOARD = item('Main Dashboard', '/', 'bi-grid-1x2')
const POS = item('Sales & POS', '/POS?tab=sales', 'bi-cart3')
const SALES = item('Sales History', '/sales', 'bi-receipt')
const CUSTOMERS = item('Customers & Khata', '/customer?tab=customers', 'bi-people')
const INVENTORY = item('Inventory', '/inventry', 'bi-boxes', INVENTORY_CHILDREN)
const SUPPLIERS = item('Suppliers', '/supplierpayable', 'bi-truck')
const EXPENSES = item('Expenses', '/expenses', 'bi-wallet2')
const TRANSFERS = item('Stock Transfers', '/transfers', 'bi-arrow-left-right')
const REPORTS = item('Reports', '/reports?tab=reports', 'bi-graph-up')
const SUPPORT = item('Help / Support', '/support', 'bi-question-circle')

const STORE_SETUP = item('Store Setup', '/businesssetup1', 'bi-shop-window', [
  { name: '1. Business Profile', path: '/businesssetup1' },
  { name: '2. Main Store Setup', path: '/mainstoresetup' },
  { name: '3. Outlets & Branches', path: '/busniesssetup' },
  { name: '4. Setup Review', path: '/completereview' },
  { name: '5. Setup Completion', path: '/completesetup' },
])

const copy = (entry: NavMenuItem): NavMenuItem =>
  entry.children ? { ...entry, children: entry.children.map((child) => ({ ...child })) } : { ...entry }

function ownerMenu(isMultiBranch: boolean): NavMenuItem[] {
  return [DASHBOARD, POS, SALES, INVENTORY, CUSTOMERS, SUPPLIERS, EXPENSES, ...(isMultiBranch ? [TRANSFERS] : []), REPORTS]
}

/** Roles without a fixed menu see what their permissions open. */
function permittedMenu(person: user | null): NavMenuItem[] {
  const may = (...names: permission[]) => names.some((name) => hasPermission(person, name))
  const conditional: [NavMenuItem, boolean][] = [
    [REPORTS, may('view full reports', 'view branch reports')],
    [EXPENSES, may('view full reports') || userRole(person) === 'Accountant'],
    [SALES, may('view sales', 'view own sales')],
    [CUSTOMERS, may('create customers')],
    [INVENTORY, may('view inventory', 'view products')],
    [SUPPLIERS, may('view suppliers', 'view purchases')],
  ]
  return conditional.filter(([, shown]) => shown).map(([entry]) => entry)
}

/** The main (upper) menu of the user's role. */
export function mainMenu(person: user | null, isMultiBranch: boolean): NavMenuItem[] {
  const role = userRole(person)
  let entries: NavMenuItem[]
  if (role === 'Salesperson') entries = [POS, SALES, CUSTOMERS]
  else if (role === 'Branch Manager') {
    entries = [DASHBOARD, POS, SALES, CUSTOMERS, INVENTORY, SUPPLIERS, EXPENSES, STORE_SETUP, TRANSFERS, REPORTS]
  } else if (role === 'Business Owner') entries = ownerMenu(isMultiBranch)
  else {
    const permitted = permittedMenu(person)
    entries = permitted.length > 0 ? permitted : ownerMenu(isMultiBranch)
  }
  return entries.map(copy)
}

/** The lower menu: the owner (or a user without role) gets the settings group above support. */
export function lowerMenu(person: user | null, isMultiBranch: boolean): NavMenuItem[] {
  const role = userRole(person)
  if (role !== null && role !== 'Business Owner') return [copy(SUPPORT)]
  const settings = item('Settings', '/settings', 'bi-gear', [
    { name: 'My Profile', path: '/settings?tab=profile' },
    { name: 'Business & Store Setup', path: '/businesssetup1' },
    { name: 'Security & Password', path: '/settings?tab=account-security' },
    ...(isMultiBranch ? [{ name: 'Branches', path: '/settings?tab=branches' }] : []),
    { name: 'User Management', path: '/settings?tab=users' },
    { name: 'Roles & Permissions', path: '/settings?tab=roles' },
    { name: 'Receipts & Invoices', path: '/settings?tab=receipts' },
    { name: 'Audit & Governance', path: '/settings?tab=security' },
    { name: 'Offline Sync', path: '/settings?tab=sync' },
  ])
  return [settings, copy(SUPPORT)]
}
