// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { LocationQuery } from 'vue-router'
import { lowerMenu, mainMenu, type NavMenuItem } from '../navMenus'
import { isChildActive, isItemActive, menuSearchIndex, noResultsText, searchMenu } from './menuState'

const owner = { id: 1, role: 'Business Owner' }
const ownerMain = (multi = true) => mainMenu(owner, multi)
const ownerLower = (multi = true) => lowerMenu(owner, multi)
const item = (name: string, menu: NavMenuItem[] = [...ownerMain(), ...ownerLower()]) => menu.find((entry) => entry.name === name)!
const at = (path: string, query: LocationQuery = {}) => ({ path, query })

describe('active menu items', () => {
  it.each([
    ['Main Dashboard', '/', true],
    ['Main Dashboard', '/dashboard', false],
    ['Sales & POS', '/POS', true],
    ['Sales & POS', '/pos', false], // compared as written
    ['Customers & Khata', '/customer', true],
    ['Customers & Khata', '/customers', true],
    ['Reports', '/report', true],
    ['Inventory', '/inventry', true],
    ['Inventory', '/inventory', false],
    ['Settings', '/settings', true],
    ['Settings', '/businesssetup1', true], // a child's path
    ['Expenses', '/expenses/new', false],
  ])('%s on %s: %s', (name, path, active) => {
    expect(isItemActive(item(name), at(path))).toBe(active)
  })

  it('the analytics spellings and the khata spellings pair up', () => {
    const legacy = (path: string): NavMenuItem => ({ name: 'x', path, icon: 'bi-x' })
    expect(isItemActive(legacy('/reports1'), at('/analytics'))).toBe(true)
    expect(isItemActive(legacy('/khatas'), at('/khata'))).toBe(true)
    expect(isItemActive(legacy('/reports1'), at('/reports'))).toBe(false)
  })
})

describe('active children', () => {
  const inventory = () => item('Inventory')
  const settings = () => item('Settings')
  const child = (group: NavMenuItem, name: string) => group.children!.find((c) => c.name === name)!

  it.each([
    ['Inventory', 'All Products & Stock', '/inventry', {}, true],
    ['Inventory', 'Categories', '/inventry', {}, false],
    ['Inventory', 'Categories', '/inventry', { tab: 'categories' }, true],
    ['Inventory', 'All Products & Stock', '/inventry', { tab: 'categories' }, false],
    ['Inventory', 'All Products & Stock', '/inventry', { tab: '' }, true],
    ['Settings', 'User Management', '/settings', {}, true],
    ['Settings', 'My Profile', '/settings', {}, false],
    ['Settings', 'My Profile', '/settings', { tab: 'profile' }, true],
    ['Settings', 'Business & Store Setup', '/businesssetup1', {}, true],
    ['Settings', 'Business & Store Setup', '/businesssetup1', { tab: 'x' }, false],
    ['Settings', 'Business & Store Setup', '/businesssetup1', { tab: '' }, true],
  ] as const)('%s › %s on %s %j: %s', (group, name, path, query, active) => {
    const owner = group === 'Inventory' ? inventory() : settings()
    expect(isChildActive(child(owner, name), owner, at(path, { ...query }))).toBe(active)
  })
})

describe('menu search', () => {
  const index = () => menuSearchIndex(ownerMain(), ownerLower())

  it('"stock" finds the inventory child and, for a multi-branch owner, the transfers', () => {
    expect(searchMenu(index(), '  Stock ')).toEqual([
      { label: 'All Products & Stock', subtitle: 'Inventory → All Products & Stock', path: '/inventry?tab=products', icon: 'bi-dot' },
      { label: 'Stock Transfers', subtitle: 'Main Section', path: '/transfers', icon: 'bi-arrow-left-right' },
    ])
    const single = menuSearchIndex(ownerMain(false), ownerLower(false))
    expect(searchMenu(single, 'stock').map((e) => e.label)).toEqual(['All Products & Stock'])
  })

  it('"main" finds every top-level entry through its subtitle, in menu order', () => {
    const labels = searchMenu(index(), 'main').map((e) => e.label)
    expect(labels).toEqual([...ownerMain(), ...ownerLower()].map((e) => e.name))
  })

  it('a group is listed before its children, a salesperson finds only its own entries', () => {
    const settings = searchMenu(index(), 'settings')
    expect(settings[0]).toMatchObject({ label: 'Settings', subtitle: 'Main Section', icon: 'bi-gear' })
    expect(settings.slice(1).every((e) => e.subtitle.startsWith('Settings → '))).toBe(true)
    const sales = menuSearchIndex(mainMenu({ id: 2, role: 'Salesperson' }, true), lowerMenu({ id: 2, role: 'Salesperson' }, true))
    expect(searchMenu(sales, 'stock')).toEqual([])
  })

  it('blank text finds nothing; the no-result line quotes the text as typed', () => {
    expect(searchMenu(index(), '   ')).toEqual([])
    expect(noResultsText('Zebra ')).toBe('No results found for "Zebra "')
  })
})
