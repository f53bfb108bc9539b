import { hasPermission } from '@/session/permissions'
import type { user } from '@/session/user'
import type { DemoType } from '@/session/demoMode'

/**
 * Who is at the counter and whose shop it is: the store name printed on the
 * receipt, the cashier shown in the header and whether margins may be shown.
 */

/** Fixed counter names of the two demos (their templates name their own businesses). */
export const DEMO_SINGLE_STORE_NAME = 'Sarvendi General Store'
export const DEMO_MULTI_STORE_NAME = 'Sarvendi Supermarket'
export const DEFAULT_STORE_NAME = 'QIVO Store'

function withBranch(name: string, branch: string | undefined | null): string {
  return branch ? `${name} (${branch})` : name
}

/** The business's name, with the branch's where the business has several (the single-store demo has one). */
function storeName(person: user | null | undefined, demo: DemoType | null, isMultiBranch: boolean, branch: string | null | undefined): string {
  if (demo === 'multi') return withBranch(DEMO_MULTI_STORE_NAME, branch)
  if (demo === 'single') return DEMO_SINGLE_STORE_NAME
  const name = person?.business_name || person?.business?.name || DEFAULT_STORE_NAME
  return isMultiBranch ? withBranch(name, branch) : name
}

/** `workingBranch`: the name of the branch chosen to sell from, which wins over the one the user record was stored with. */
export function counterStoreName(
  person: user | null | undefined,
  demo: DemoType | null,
  isMultiBranch: boolean,
  workingBranch: string | null = null,
): string {
  return storeName(person, demo, isMultiBranch, workingBranch || person?.branch_name)
}

/**
 * The store name on the slip of a past sale: the branch the sale was made
 * at, whoever reprints it. A sale whose branch is not known prints the
 * business's name alone, never the branch of the user reprinting it.
 */
export function saleStoreName(person: user | null | undefined, demo: DemoType | null, isMultiBranch: boolean, saleBranch: string | null): string {
  return storeName(person, demo, isMultiBranch, saleBranch)
}

export function cashierName(person: user | null | undefined): string {
  return person?.name || 'Cashier'
}

export function cashierRole(person: user | null | undefined): string {
  return person?.role || person?.roles?.[0]?.name || 'Salesperson'
}

/** Two letters for the avatar: first letters of the first two words, or the first two of a single word. */
export function avatarInitials(name: string | null | undefined): string {
  const words = (name || '').trim().split(/\s+/).filter(Boolean)
  if (words.length === 0) return 'POS'
  if (words.length === 1) return words[0].slice(0, 2).toUpperCase()
  return (words[0][0] + words[1][0]).toUpperCase()
}

/** Margins on cards and cart lines: owners, and whoever holds "view product costs". */
export function canViewProductCosts(person: user | null | undefined): boolean {
  if (!person) return false
  const owner = person.role === 'Business Owner' || (person.roles ?? []).some((entry) => entry?.name === 'Business Owner')
  return owner || hasPermission(person, 'view product costs')
}
