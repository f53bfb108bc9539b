import { describe, expect, it } from 'vitest'
import type { user } from '@/session/user'
import { lowerMenu, mainMenu } from './navMenus'

const person = (fields: Partial<user>): user => ({ id: 1, ...fields })
const labels = (items: { name: string }[]) => items.map((entry) => entry.name)

const OWNER_MAIN = ['Main Dashboard', 'Sales & POS', 'Sales History', 'Inventory', 'Customers & Khata', 'Suppliers', 'Expenses', 'Reports']
const OWNER_MAIN_MULTI = [...OWNER_MAIN.slice(0, 7), 'Stock Transfers', 'Reports']
const SETTINGS = ['My Profile', 'Business & Store Setup', 'Security & Password', 'User Management', 'Roles & Permissions', 'Receipts & Invoices', 'Audit & Governance', 'Offline Sync']
const SETTINGS_MULTI = [...SETTINGS.slice(0, 3), 'Branches', ...SETTINGS.slice(3)]

describe('role menus', () => {
  it.each<[string, user | null, boolean, string[], string[]]>([
    ['Salesperson', person({ role: 'Salesperson' }), true, ['Sales & POS', 'Sales History', 'Customers & Khata'], ['Help / Support']],
    [
      'Branch Manager',
      person({ role: 'Branch Manager' }),
      false,
      ['Main Dashboard', 'Sales & POS', 'Sales History', 'Customers & Khata', 'Inventory', 'Suppliers', 'Expenses', 'Store Setup', 'Stock Transfers', 'Reports'],
      ['Help / Support'],
    ],
    ['Business Owner, one store', person({ role: 'Business Owner' }), false, OWNER_MAIN, ['Settings', 'Help / Support']],
    ['Business Owner, several branches', person({ role: 'Business Owner' }), true, OWNER_MAIN_MULTI, ['Settings', 'Help / Support']],
    [
      'Accountant without own permissions',
      person({ role: 'Accountant', permissions: [] }),
      false,
      ['Reports', 'Expenses', 'Sales History', 'Customers & Khata', 'Inventory', 'Suppliers'],
      ['Help / Support'],
    ],
    ['Inventory Manager without own permissions', person({ role: 'Inventory Manager' }), true, ['Inventory', 'Suppliers'], ['Help / Support']],
    ['unknown role without permissions', person({ role: 'Cashier' }), true, OWNER_MAIN_MULTI, ['Help / Support']],
    [
      'unknown role with a few permissions',
      person({ role: 'Cashier', permissions: ['view own sales', { name: 'create customers' }] }),
      false,
      ['Sales History', 'Customers & Khata'],
      ['Help / Support'],
    ],
    ['branch reports only, role from roles[]', person({ roles: [{ name: 'Auditor', permissions: ['view branch reports'] }] }), false, ['Reports'], ['Help / Support']],
    ['full reports without a role', person({ permissions: ['view full reports'] }), false, ['Reports', 'Expenses'], ['Settings', 'Help / Support']],
    ['no user (demo)', null, true, OWNER_MAIN_MULTI, ['Settings', 'Help / Support']],
    ['"business owner" in lower case', person({ role: 'business owner' }), false, OWNER_MAIN, ['Help / Support']],
  ])('%s', (_case, who, isMultiBranch, main, lower) => {
    expect(labels(mainMenu(who, isMultiBranch))).toEqual(main)
    expect(labels(lowerMenu(who, isMultiBranch))).toEqual(lower)
  })

  it.each([
    [false, SETTINGS],
    [true, SETTINGS_MULTI],
  ])('the owner settings group lists Branches only for several branches (multi: %s)', (isMultiBranch, children) => {
    const settings = lowerMenu(person({ role: 'Business Owner' }), isMultiBranch)[0]
    expect(settings).toMatchObject({ path: '/settings', icon: 'bi-gear' })
    expect(labels(settings!.children!)).toEqual(children)
    expect(settings!.children!.find((child) => child.name === 'Offline Sync')?.path).toBe('/settings?tab=sync')
  })

  it('gives each item its path and icon, and the inventory group its three tabs', () => {
    const menu = mainMenu(person({ role: 'Branch Manager' }), false)
    expect(menu.map(({ path, icon }) => [path, icon])).toEqual([
      ['/', 'bi-grid-1x2'],
      ['/POS?tab=sales', 'bi-cart3'],
      ['/sales', 'bi-receipt'],
      ['/customer?tab=customers', 'bi-people'],
      ['/inventry', 'bi-boxes'],
      ['/supplierpayable', 'bi-truck'],
      ['/expenses', 'bi-wallet2'],
      ['/businesssetup1', 'bi-shop-window'],
      ['/transfers', 'bi-arrow-left-right'],
      ['/reports?tab=reports', 'bi-graph-up'],
    ])
    expect(menu[4]!.children).toEqual([
      { name: 'All Products & Stock', path: '/inventry?tab=products' },
      { name: 'Categories', path: '/inventry?tab=categories' },
      { name: 'Brands', path: '/inventry?tab=brands' },
    ])
    expect(menu[7]!.children!.map((child) => child.path)).toEqual([
      '/businesssetup1',
      '/mainstoresetup',
      '/busniesssetup',
      '/completereview',
      '/completesetup',
    ])
  })

  it('hands out copies: changing one menu leaves the next one intact', () => {
    const first = mainMenu(person({ role: 'Business Owner' }), false)
    first[3]!.children!.pop()
    first[0]!.name = 'changed'
    const second = mainMenu(person({ role: 'Business Owner' }), false)
    expect(second[0]!.name).toBe('Main Dashboard')
    expect(second[3]!.children).toHaveLength(3)
  })
})
