import type { LocationQuery } from 'vue-router'
import type { NavMenuChild, NavMenuItem } from '../navMenus'

/**
 * Which sidebar entries are active for the current route, and the menu
 * search over both menus. Paths are compared as written, letter case included.
 */

export interface CurrentRoute {
  path: string
  query: LocationQuery
}

/** Spellings of one screen that light up the same menu entry. */
const SAME_SCREEN: readonly (readonly string[])[] = [
  ['/customer', '/customers'],
  ['/reports', '/report'],
  ['/reports1', '/analytics'],
  ['/khata', '/khatas'],
]

/** The child a group highlights when the route names no tab. */
const GROUP_DEFAULT_TAB: Readonly<Record<string, string>> = { Inventory: 'products', Settings: 'users' }

export function pathOf(address: string): string {
  const mark = address.indexOf('?')
  return mark < 0 ? address : address.slice(0, mark)
}

function tabOfAddress(address: string): string | null {
  const mark = address.indexOf('?')
  return mark < 0 ? null : new URLSearchParams(address.slice(mark + 1)).get('tab')
}

function routeTab(route: CurrentRoute): string | null {
  const tab = route.query.tab
  const value = Array.isArray(tab) ? tab[0] : tab
  return typeof value === 'string' ? value : null
}

export function isItemActive(item: NavMenuItem, route: CurrentRoute): boolean {
  const own = pathOf(item.path)
  if (own === route.path) return true
  if (SAME_SCREEN.some((pair) => pair.includes(own) && pair.includes(route.path))) return true
  return (item.children ?? []).some((child) => pathOf(child.path) === route.path)
}

export function isChildActive(child: NavMenuChild, group: NavMenuItem, route: CurrentRoute): boolean {
  if (pathOf(child.path) !== route.path) return false
  const tab = routeTab(route) || null
  const childTab = tabOfAddress(child.path)
  if (childTab === null) return tab === null
  return tab === null ? GROUP_DEFAULT_TAB[group.name] === childTab : tab === childTab
}

export interface SearchEntry {
  label: string
  subtitle: string
  path: string
  icon: string
}

export const MAIN_SECTION = 'Main Section'

/** Every entry of the main menu and then of the lower menu; a group's children follow the group. */
export function menuSearchIndex(main: readonly NavMenuItem[], lower: readonly NavMenuItem[]): SearchEntry[] {
  return [...main, ...lower].flatMap((item) => [
    { label: item.name, subtitle: MAIN_SECTION, path: item.path, icon: item.icon },
    ...(item.children ?? []).map((child) => ({
      label: child.name,
      subtitle: `${item.name} → ${child.name}`,
      path: child.path,
      icon: 'bi-dot',
    })),
  ])
}

export function searchMenu(index: readonly SearchEntry[], text: string): SearchEntry[] {
  const wanted = text.trim().toLowerCase()
  if (!wanted) return []
  return index.filter((entry) => entry.label.toLowerCase().includes(wanted) || entry.subtitle.toLowerCase().includes(wanted))
}

export function noResultsText(text: string): string {
  return `No results found for "${text}"`
}
