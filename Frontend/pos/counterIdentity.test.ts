// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { user } from '@/session/user'
import { avatarInitials, canViewProductCosts, cashierName, cashierRole, counterStoreName, saleStoreName } from './counterIdentity'

const person = (fields: Partial<user> = {}): user => ({ id: 1, ...fields })

describe('counterStoreName', () => {
  it.each([
    ['multi demo with a branch', person({ business_name: 'Real Mart', branch_name: 'DHA' }), 'multi', false, 'Sarvendi Supermarket (DHA)'],
    ['multi demo without a branch', person({ business_name: 'Real Mart' }), 'multi', true, 'Sarvendi Supermarket'],
    ['single demo ignores the branch', person({ branch_name: 'DHA' }), 'single', true, 'Sarvendi General Store'],
    ['multi-branch business', person({ business_name: 'Marlune Mart', branch_name: 'Tariq Road' }), null, true, 'Marlune Mart (Tariq Road)'],
    ['single-branch business', person({ business_name: 'Marlune Mart', branch_name: 'Tariq Road' }), null, false, 'Marlune Mart'],
    ['business object name', person({ business: { name: 'Bazaar Co' } }), null, false, 'Bazaar Co'],
    ['nothing known', null, null, true, 'QIVO Store'],
  ] as const)('%s', (_case, who, demo, multi, expected) => {
    expect(counterStoreName(who, demo, multi)).toBe(expected)
  })

  it.each([
    ['the multi demo, which has no user', null, 'multi', true, 'Tarsel Express', 'Sarvendi Supermarket (Tarsel Express)'],
    ['a user stored with another branch', person({ business_name: 'Marlune Mart', branch_name: 'Tariq Road' }), null, true, 'Clifton Outlet', 'Marlune Mart (Clifton Outlet)'],
    ['a single-branch business', person({ business_name: 'Marlune Mart' }), null, false, 'Tariq Road', 'Marlune Mart'],
  ] as const)('follows the branch chosen to sell from: %s', (_case, who, demo, multi, branch, expected) => {
    expect(counterStoreName(who, demo, multi, branch)).toBe(expected)
  })
})

describe('saleStoreName', () => {
  const owner = person({ business_name: 'Marlune Mart', branch_name: 'Tariq Road' })
  it.each([
    ['another branch than the user\'s', owner, null, true, 'Clifton Outlet', 'Marlune Mart (Clifton Outlet)'],
    ['a sale whose branch is unknown names none, not the user\'s', owner, null, true, null, 'Marlune Mart'],
    ['a single-branch business', owner, null, false, 'Clifton Outlet', 'Marlune Mart'],
    ['the multi demo', null, 'multi', true, 'Tarsel Express', 'Sarvendi Supermarket (Tarsel Express)'],
    ['the single demo', owner, 'single', false, 'Main Store', 'Sarvendi General Store'],
  ] as const)('%s', (_case, who, demo, multi, branch, expected) => {
    expect(saleStoreName(who, demo, multi, branch)).toBe(expected)
  })
})

describe('cashier', () => {
  it.each([
    [person({ name: 'Sana Iqbal', role: 'Salesperson' }), 'Sana Iqbal', 'Salesperson'],
    [person({ roles: [{ name: 'Branch Manager' }] }), 'Cashier', 'Branch Manager'],
    [person({ name: '', role: null, roles: [] }), 'Cashier', 'Salesperson'],
    [null, 'Cashier', 'Salesperson'],
  ])('name and role of %j', (who, name, role) => {
    expect([cashierName(who), cashierRole(who)]).toEqual([name, role])
  })
})

describe('avatarInitials', () => {
  it.each([
    ['Sana Iqbal', 'SI'],
    ['  muhammad   ali khan ', 'MA'],
    ['bilal', 'BI'],
    ['Q', 'Q'],
    ['', 'POS'],
    ['   ', 'POS'],
    [undefined, 'POS'],
  ])('%j gives %s', (name, initials) => {
    expect(avatarInitials(name)).toBe(initials)
  })
})

describe('canViewProductCosts', () => {
  it.each([
    ['owner by role', person({ role: 'Business Owner' }), true],
    ['owner only in roles', person({ role: 'Salesperson', roles: [{ name: 'Salesperson' }, { name: 'Business Owner' }] }), true],
    ['granted the permission', person({ role: 'Salesperson', permissions: ['view product costs'] }), true],
    ['granted through a role entry', person({ role: 'Branch Manager', roles: [{ name: 'Branch Manager', permissions: [{ name: 'view product costs' }] }] }), true],
    ['salesperson without it', person({ role: 'Salesperson', permissions: ['create sales'] }), false],
    ['nobody signed in', null, false],
  ])('%s', (_case, who, expected) => {
    expect(canViewProductCosts(who)).toBe(expected)
  })
})
