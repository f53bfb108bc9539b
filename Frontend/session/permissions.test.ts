// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { defaultLandingPath, hasPermission, landingPaths } from './permissions'
import type { user } from './user'

const person = (fields: Partial<user>): user => ({ id: 1, ...fields })

const owner = person({ role: 'Business Owner' })
const ownerByRoles = person({ roles: [{ name: 'Business Owner' }] })
const ownerLowerCase = person({ role: 'business owner' })
const accountant = person({ role: 'Accountant', permissions: ['view sales'] })
const inventoryManager = person({ role: 'Inventory Manager' })
const cashierCreating = person({ role: 'Cashier', permissions: [{ name: 'create sales' }] })
const cashierBare = person({ role: 'Cashier' })
const secondRoleGrants = person({
  roles: [{ name: 'Salesperson', permissions: [] }, { name: 'Auditor', permissions: ['view full reports', { name: 'view suppliers' }] }],
})
const roleFieldWins = person({ role: 'Accountant', roles: [{ name: 'Business Owner' }] })

describe('hasPermission', () => {
  it.each([
    ['the owner has everything', owner, 'view product costs', true],
    ['the owner named only in roles', ownerByRoles, 'transfer inventory', true],
    ['"business owner" in lower case is not the owner', ownerLowerCase, 'view sales', false],
    ['an accountant\'s own list', accountant, 'view sales', true],
    ['an accountant\'s built-in set beyond the own list', accountant, 'view inventory', true],
    ['outside the accountant\'s set', accountant, 'adjust inventory', false],
    ['the inventory manager\'s built-in set', inventoryManager, 'return purchases', true],
    ['outside the inventory manager\'s set', inventoryManager, 'view full reports', false],
    ['a permission given as an object', cashierCreating, 'create sales', true],
    ['a cashier has no built-in set', cashierCreating, 'view sales', false],
    ['granted by the second roles entry only', secondRoleGrants, 'view full reports', true],
    ['granted by the second entry as an object', secondRoleGrants, 'view suppliers', true],
    ['the role comes from `role` before `roles`', roleFieldWins, 'adjust inventory', false],
    ['names compare exactly', accountant, 'View Sales', false],
    ['a role named like an object member is no set', person({ role: 'constructor' }), 'view sales', false],
    ['no user', null, 'view sales', false],
    // a stored user is read back from local storage as it was written: a list may not be one
    ['`roles` that is not a list grants nothing', person({ roles: { name: 'Auditor' } as unknown as user['roles'] }), 'view sales', false],
    ['`roles` that is a text grants nothing', person({ role: 'Clerk', roles: 'Auditor' as unknown as user['roles'] }), 'view sales', false],
  ])('%s', (_name, who, permission, expected) => {
    expect(hasPermission(who, permission)).toBe(expected)
  })
})

describe('defaultLandingPath', () => {
  it.each([
    ['a salesperson, whatever else', person({ role: 'Salesperson', permissions: ['view full reports'] }), '/POS'],
    ['a branch manager', person({ role: 'Branch Manager' }), '/'],
    ['the owner named only in roles', ownerByRoles, '/'],
    ['an accountant (built-in reports)', accountant, '/reports'],
    ['an inventory manager (built-in inventory)', inventoryManager, '/inventry'],
    ['"business owner" in lower case without permissions', ownerLowerCase, '/support'],
    ['any user with branch reports', person({ role: 'Auditor', permissions: ['view branch reports', 'view products'] }), '/reports'],
    ['any user with products', person({ role: 'Clerk', permissions: ['view products', 'view sales'] }), '/inventry'],
    ['any user with purchases', person({ role: 'Clerk', permissions: [{ name: 'view purchases' }, 'create sales'] }), '/supplierpayable'],
    ['the role of the first roles entry decides (Salesperson)', secondRoleGrants, '/POS'],
    ['any user with own sales', person({ role: 'Clerk', permissions: ['view own sales', 'create sales'] }), '/sales'],
    ['a cashier who may create sales', cashierCreating, '/POS'],
    ['a cashier without permissions', cashierBare, '/support'],
    ['no user', null, '/support'],
  ])('%s', (_name, who, path) => {
    expect(defaultLandingPath(who)).toBe(path)
  })

  it('names the landing paths in their order', () => {
    expect(Object.entries(landingPaths)).toEqual([
      ['dashboard', '/'],
      ['pos', '/POS'],
      ['settings_users', '/settings?tab=users'],
      ['branch_management', '/busniesssetup'],
      ['reports', '/reports'],
      ['inventory', '/inventry'],
    ])
  })
})
