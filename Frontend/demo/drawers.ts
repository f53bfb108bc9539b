import type { branch, demo_state } from './records'
import { numberOr } from './values'
import { roundMoney } from '@/common/money'

/**
 * The cash drawers of the demo business. The main drawer (`drawer_cash`) is
 * branch 1's, and the single store's only one; every other branch of the
 * chain keeps its own (`cash_drawer_balance`), so cash taken or paid out at a
 * branch moves that branch's drawer and no other.
 */

/** What a branch's drawer holds when it was never counted. */
const UNCOUNTED_DRAWER = 10000

type drawer_state = Pick<demo_state, 'branches' | 'drawer_cash'>

/** The branch whose own drawer holds the branch's cash; none for branch 1 and for ids the business has no branch of. */
function ownDrawer(state: drawer_state, branchId: unknown): branch | undefined {
  const id = Number(branchId)
  if (!Number.isFinite(id) || id === 1) return undefined
  return state.branches.find((b) => Number(b.id) === id)
}

export function drawerCash(state: drawer_state, branchId: unknown): number {
  const own = ownDrawer(state, branchId)
  return own ? numberOr(own.cash_drawer_balance, UNCOUNTED_DRAWER) : numberOr(state.drawer_cash, 0)
}

/** Puts cash into the branch's drawer (a negative change takes it out); `floorAtZero` keeps the drawer from going below 0. */
export function moveDrawerCash(state: drawer_state, branchId: unknown, change: number, floorAtZero = false): void {
  const moved = roundMoney(drawerCash(state, branchId) + change, 2)
  const value = floorAtZero ? Math.max(0, moved) : moved
  const own = ownDrawer(state, branchId)
  if (own) own.cash_drawer_balance = value
  else state.drawer_cash = value
}
