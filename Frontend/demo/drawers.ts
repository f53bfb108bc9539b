import type { branch, demo_state, register_session } from './records'
import { numberOr } from './values'
import { roundMoney } from '@/common/money'

/**
 * The cash drawers of the demo business and the register sessions that count
 * them. The main drawer (`drawer_cash`) and its session (`active_session`)
 * are branch 1's, and the single store's only ones; every other branch of the
 * chain keeps its own (`cash_drawer_balance`, `register_session`), so cash
 * taken or paid out at a branch moves that branch's drawer and no other, and
 * a register opened at one branch is not open at another.
 */

/** What a branch's drawer holds when it was never counted. */
const UNCOUNTED_DRAWER = 10000

type drawer_state = Pick<demo_state, 'branches' | 'drawer_cash'>
type register_state = Pick<demo_state, 'branches' | 'drawer_cash' | 'active_session'>

/** The branch whose own drawer holds the branch's cash; none for branch 1 and for ids the business has no branch of. */
function ownDrawer(state: Pick<demo_state, 'branches'>, branchId: unknown): branch | undefined {
  const id = Number(branchId)
  if (!Number.isFinite(id) || id === 1) return undefined
  return state.branches.find((b) => Number(b.id) === id)
}

/**
 * The branch whose drawer cash of a record with this `branch_id` moved: the
 * branch itself where it keeps its own drawer, else branch 1 (the main
 * drawer, also that of records of the generated history, which carry no branch).
 */
export function drawerBranchId(state: Pick<demo_state, 'branches'>, branchId: unknown): number {
  const own = ownDrawer(state, branchId)
  return own ? Number(own.id) : 1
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

/** Sets the branch's drawer to a counted amount (the float a register opens with). */
export function setDrawerCash(state: drawer_state, branchId: unknown, amount: number): void {
  moveDrawerCash(state, branchId, roundMoney(amount - drawerCash(state, branchId), 2))
}

/** The register session open at the branch; null when none is. */
export function registerSessionAt(state: register_state, branchId: unknown): register_session | null {
  const own = ownDrawer(state, branchId)
  return (own ? own.register_session : state.active_session) ?? null
}

/** Opens (a session) or closes (null) the branch's register. */
export function setRegisterSessionAt(state: register_state, branchId: unknown, session: register_session | null): void {
  const own = ownDrawer(state, branchId)
  if (own) own.register_session = session
  else state.active_session = session
}

/** The branch whose register holds the session of that id; undefined when no branch's does. */
export function branchOfRegisterSession(state: register_state, sessionId: unknown): number | undefined {
  if (sessionId === undefined || sessionId === null || sessionId === '') return undefined
  const id = String(sessionId)
  if (state.active_session && String(state.active_session.id) === id) return 1
  const own = state.branches.find((b) => ownDrawer(state, b.id) && b.register_session && String(b.register_session.id) === id)
  return own ? Number(own.id) : undefined
}
