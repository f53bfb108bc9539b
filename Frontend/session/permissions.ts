import { userRole, type permission_grant, type user } from './user'

/**
 * Who may see what: the role and permission names, the permission check and
 * the landing page of a user. The server decides what a user may really do;
 * these only shape what the interface offers. Names compare exactly.
 */

export type role = 'Business Owner' | 'Branch Manager' | 'Salesperson' | 'Accountant' | 'Inventory Manager'

export type permission =
  | 'view full reports' | 'view branch reports' | 'view sales'
  | 'view own sales' | 'create sales' | 'create customers'
  | 'view suppliers' | 'manage suppliers' | 'record supplier payments'
  | 'view purchases' | 'manage purchases' | 'return purchases'
  | 'view products' | 'manage products' | 'view categories'
  | 'manage categories' | 'view brands' | 'manage brands'
  | 'view inventory' | 'manage local inventory' | 'adjust inventory'
  | 'transfer inventory' | 'view stock movements' | 'view product costs'

/** Permissions a role has whatever its lists say. */
const BUILT_IN_PERMISSIONS = new Map<string, readonly permission[]>([
  ['Accountant', [
    'view full reports', 'view branch reports', 'view sales', 'view own sales', 'create customers',
    'view suppliers', 'manage suppliers', 'record supplier payments', 'view purchases', 'view products',
    'view categories', 'view brands', 'view inventory',
  ]],
  ['Inventory Manager', [
    'view products', 'manage products', 'view categories', 'manage categories', 'view brands',
    'manage brands', 'view inventory', 'manage local inventory', 'adjust inventory', 'transfer inventory',
    'view stock movements', 'view suppliers', 'view purchases', 'manage purchases', 'return purchases',
  ]],
])

export const landingPaths = {
  dashboard: '/',
  pos: '/POS',
  settings_users: '/settings?tab=users',
  branch_management: '/busniesssetup',
  reports: '/reports',
  inventory: '/inventry',
} as const

function grants(list: permission_grant[] | undefined, name: string): boolean {
  return Array.isArray(list) && list.some((entry) => (typeof entry === 'string' ? entry : entry?.name) === name)
}

export function hasPermission(person: user | null | undefined, name: permission | string): boolean {
  if (!person) return false
  const role = userRole(person)
  if (role === 'Business Owner') return true
  if (grants(person.permissions, name)) return true
  if (Array.isArray(person.roles) && person.roles.some((entry) => grants(entry?.permissions, name))) return true
  return role !== null && (BUILT_IN_PERMISSIONS.get(role)?.includes(name as permission) ?? false)
}

/** The page a user lands on after signing in or when a page is not theirs. */
export function defaultLandingPath(person: user | null | undefined): string {
  const role = userRole(person)
  const may = (...names: permission[]) => names.some((name) => hasPermission(person, name))
  if (role === 'Salesperson') return landingPaths.pos
  if (role === 'Branch Manager' || role === 'Business Owner') return landingPaths.dashboard
  if (role === 'Accountant' && may('view full reports', 'view branch reports')) return landingPaths.reports
  if (role === 'Inventory Manager' && may('view inventory', 'view products')) return landingPaths.inventory
  if (may('view full reports', 'view branch reports')) return landingPaths.reports
  if (may('view inventory', 'view products')) return landingPaths.inventory
  if (may('view purchases', 'view suppliers')) return '/supplierpayable'
  if (may('view sales', 'view own sales')) return '/sales'
  if (may('create sales')) return landingPaths.pos
  return '/support'
}
