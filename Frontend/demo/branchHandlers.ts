import type { branch, branch_inventory, product, register_session } from './records'
import type { SandboxContext } from './sandboxContext'
import { bodyFields } from './sandboxContext'
import { setRowQuantity, splitBranchInventory } from './branchStock'
import { ownStockRow, primaryBranch, setBranchQuantity } from './branchScope'
import { drawerBranchId, drawerCash, moveDrawerCash, registerSessionAt, setDrawerCash, setRegisterSessionAt } from './drawers'
import { DemoRequestError } from './requestError'
import { isGiven, numberOr, textOr } from './values'
import { roundMoney } from '@/common/money'
import { themOrIt, thereAre } from '@/common/plural'
import type { branch_readiness as branch_readiness_wire, decommission_preview as decommission_preview_wire, readiness_check } from '@/session/branchRecord'

/**
 * The demo business's branches (list, provisioning, readiness, activation and
 * deactivation, decommission preview, consolidation, purge of a test branch)
 * and its stock per branch (stock rows, counted adjustments).
 */

export interface decommission_preview extends decommission_preview_wire {
  branch_id: number
  primary_branch_id: number
  has_sales_history: boolean
  can_hard_purge: boolean
}

export interface consolidation_result {
  branch_id: number
  status: 'inactive'
  items_swept: number
  quantity_swept: number
  cash_swept: number
}

const CLOSED_STATUSES = ['received', 'cancelled']

export function getBranches(ctx: SandboxContext): branch[] {
  return ctx.state.branches
}

function branchById(ctx: SandboxContext, id: unknown): branch | undefined {
  return ctx.state.branches.find((b) => Number(b.id) === Number(id))
}

/** Transfers from or to the branch that are still under way. */
export function pendingTransfersOf(ctx: SandboxContext, branchId: number): number {
  return ctx.state.transfers.filter((t) => {
    const source = isGiven(t.source_branch_id) ? t.source_branch_id : t.from_branch_id
    const destination = isGiven(t.destination_branch_id) ? t.destination_branch_id : t.to_branch_id
    const touches = Number(source) === branchId || Number(destination) === branchId
    return touches && !CLOSED_STATUSES.includes(String(t.status))
  }).length
}

/** A branch with transfers under way keeps them: it is neither deactivated nor consolidated until they are received. */
function refuseWhileInTransit(ctx: SandboxContext, branchId: number): void {
  const pending = pendingTransfersOf(ctx, branchId)
  if (pending > 0) throw new DemoRequestError(422, `${thereAre(pending, 'in-transit transfer')} for this branch. Receive ${themOrIt(pending)} first.`)
}

/**
 * What closing a branch moves into the primary branch: its stock rows that
 * hold stock, the cash of its own drawer, and its open register. The preview
 * shows exactly this, and consolidation moves exactly this.
 */
interface consolidation_plan {
  branchId: number
  primaryId: number
  rows: branch_inventory[]
  quantity: number
  cash: number
  session: register_session | null
}

function consolidationPlan(ctx: SandboxContext, target: branch): consolidation_plan {
  const branchId = Number(target.id)
  const primaryId = Number(primaryBranch(ctx.state.branches)?.id ?? 1)
  const rows = ctx.state.branch_inventories.filter((row) => Number(row.branch_id) === branchId && numberOr(row.quantity_on_hand, 0) > 0)
  // A branch that shares the primary branch's drawer has no cash of its own to move.
  const ownDrawer = drawerBranchId(ctx.state, branchId) !== drawerBranchId(ctx.state, primaryId)
  return {
    branchId,
    primaryId,
    rows,
    quantity: roundMoney(rows.reduce((total, row) => total + numberOr(row.quantity_on_hand, 0), 0), 3),
    cash: ownDrawer ? drawerCash(ctx.state, branchId) : 0,
    session: registerSessionAt(ctx.state, branchId),
  }
}

export function previewDecommission(ctx: SandboxContext, id: string): decommission_preview | null {
  const target = branchById(ctx, id)
  if (!target) return null
  const branchId = Number(target.id)
  const primary = primaryBranch(ctx.state.branches)
  const plan = consolidationPlan(ctx, target)
  const pending = pendingTransfersOf(ctx, branchId)
  const hasSales = ctx.state.sales.some((s) => Number(s.branch_id) === branchId)
  return {
    branch_id: branchId,
    branch_name: target.name,
    primary_branch_id: primary ? Number(primary.id) : 1,
    primary_branch_name: primary ? primary.name : 'Main Store',
    unique_stock_items: plan.rows.length,
    total_stock_quantity: plan.quantity,
    has_open_cash_session: plan.session !== null,
    // What the closing branch's own drawer holds, not the primary branch's.
    drawer_cash_balance: drawerCash(ctx.state, branchId),
    // The demo keeps no staff users: nobody is assigned to a branch.
    staff_assigned_count: 0,
    pending_transfers_count: pending,
    has_sales_history: hasSales,
    can_hard_purge: !hasSales && pending === 0,
  }
}

/** The branch a life-cycle request names; refused for an unknown or the primary branch. */
function removableBranch(ctx: SandboxContext, id: string, primaryRefusal: string): branch {
  const target = branchById(ctx, id)
  if (!target) throw new DemoRequestError(404, 'Branch not found')
  if (Number(target.id) === Number(primaryBranch(ctx.state.branches)?.id)) throw new DemoRequestError(422, primaryRefusal)
  return target
}

/**
 * Closes the branch into the primary branch: every stock row that holds
 * stock moves its quantity onto the primary branch's row of the product (the
 * chain's stock stays what it was), the drawer's cash goes into the primary
 * branch's drawer, an open register is closed, and the branch becomes
 * inactive. Every refusal comes before the first change, so a refused
 * consolidation changes nothing. The branch keeps a note of what was moved,
 * when and where to, so the cash flows of that day show the move.
 */
export function consolidateAndDecommissionBranch(ctx: SandboxContext, id: string): consolidation_result {
  const target = removableBranch(ctx, id, 'Primary branch cannot be decommissioned.')
  const plan = consolidationPlan(ctx, target)
  refuseWhileInTransit(ctx, plan.branchId)

  for (const row of plan.rows) {
    const productRecord = ctx.state.products.find((p) => String(p.id) === String(row.product_id))
    const cost = numberOr(productRecord?.cost_price, 0)
    const into = ownStockRow(ctx, productRecord, row.product_id, plan.primaryId)
    setRowQuantity(into, into.quantity_on_hand + numberOr(row.quantity_on_hand, 0), cost)
    setRowQuantity(row, 0, cost)
  }
  if (plan.session !== null) setRegisterSessionAt(ctx.state, plan.branchId, null)
  if (plan.cash !== 0) {
    moveDrawerCash(ctx.state, plan.primaryId, plan.cash)
    setDrawerCash(ctx.state, plan.branchId, 0)
  }
  const result: consolidation_result = {
    branch_id: plan.branchId,
    status: 'inactive',
    items_swept: plan.rows.length,
    quantity_swept: plan.quantity,
    cash_swept: plan.cash,
  }
  target.status = 'inactive'
  target.consolidation = {
    into_branch_id: plan.primaryId,
    consolidated_at: ctx.now.toISOString(),
    items_swept: result.items_swept,
    quantity_swept: result.quantity_swept,
    cash_swept: result.cash_swept,
  }
  ctx.save()
  return result
}

export interface branch_readiness extends branch_readiness_wire {
  branch_id: number
}

const given = (value: unknown) => typeof value === 'string' && value.trim() !== ''

/** A new branch, always staged inactive; a name is required and a code may be used once. */
export function provisionBranch(ctx: SandboxContext, body: unknown): branch {
  const fields = bodyFields(body)
  const name = textOr(fields.name, '').trim()
  if (!name) throw new DemoRequestError(422, 'The name field is required.', undefined, { name: ['The name field is required.'] })
  const code = textOr(fields.code, '').trim()
  if (code && ctx.state.branches.some((b) => b.code.toLowerCase() === code.toLowerCase())) {
    throw new DemoRequestError(422, 'The code has already been taken.', undefined, { code: ['The code has already been taken.'] })
  }
  const created: branch = {
    id: Math.max(0, ...ctx.state.branches.map((b) => Number(b.id) || 0)) + 1,
    name,
    code,
    is_primary: false,
    status: 'inactive',
    address: textOr(fields.address, ''),
    city: textOr(fields.city, ''),
    phone: textOr(fields.phone, ''),
    cash_drawer_balance: 0,
  }
  ctx.state.branches.push(created)
  ctx.save()
  return created
}

/** What a branch needs before it opens: a code and an address are mandatory, a phone and stock are advised. */
export function branchReadiness(ctx: SandboxContext, id: string): branch_readiness {
  const target = branchById(ctx, id)
  if (!target) throw new DemoRequestError(404, 'Branch not found')
  const stocked = ctx.state.branch_inventories.some((row) => Number(row.branch_id) === Number(target.id) && numberOr(row.quantity, 0) > 0)
  const checks: readiness_check[] = [
    { label: 'Branch code assigned', note: 'Used on invoices and transfer challans', status: given(target.code), mandatory: true },
    { label: 'Street address recorded', note: 'Printed on receipts of the branch', status: given(target.address) || given(target.city), mandatory: true },
    { label: 'Contact phone recorded', status: given(target.phone), mandatory: false },
    { label: 'Opening stock received', note: 'Send a stock transfer from the main store', status: stocked, mandatory: false },
  ]
  const failing = checks.filter((check) => !check.status)
  return {
    branch_id: Number(target.id),
    branch_name: target.name,
    status: target.status === 'active' ? 'active' : 'inactive',
    is_ready: failing.every((check) => !check.mandatory),
    checks,
    blockers: failing.filter((check) => check.mandatory).map((check) => `${check.label}: missing`),
    warnings: failing.filter((check) => !check.mandatory).map((check) => `${check.label}: not yet`),
  }
}

/**
 * Activation, and deactivation behind the guards: never the primary branch,
 * never while transfers are under way, never while the device says it holds
 * unsent sales of the branch.
 */
export function setBranchStatus(ctx: SandboxContext, id: string, body: unknown, unsyncedCount: unknown): branch {
  const status = bodyFields(body).status
  if (status !== 'active' && status !== 'inactive') throw new DemoRequestError(422, 'The status must be active or inactive.', undefined, { status: ['The status must be active or inactive.'] })
  const target = status === 'inactive' ? removableBranch(ctx, id, 'The main store cannot be deactivated.') : branchById(ctx, id)
  if (!target) throw new DemoRequestError(404, 'Branch not found')
  if (status === 'inactive') {
    if (numberOr(unsyncedCount, 0) > 0) throw new DemoRequestError(422, `This device still holds ${numberOr(unsyncedCount, 0)} unsent sale(s) of the branch.`)
    refuseWhileInTransit(ctx, Number(target.id))
  }
  target.status = status
  ctx.save()
  return target
}

export function purgeTestBranch(ctx: SandboxContext, id: string): { message: string } {
  const target = removableBranch(ctx, id, 'Primary branch cannot be purged.')
  ctx.state.branches = ctx.state.branches.filter((b) => b !== target)
  ctx.save()
  return { message: `Test branch '${target.name}' purged cleanly from the system.` }
}

/** The stock rows, of one branch when a branch id is given; the multi-branch demo rebuilds an empty list from the products. */
export function getBranchInventories(ctx: SandboxContext, branchId: unknown): branch_inventory[] {
  const state = ctx.state
  if (ctx.mode === 'multi' && state.branch_inventories.length === 0) {
    state.branch_inventories = splitBranchInventory(state.products)
    ctx.save()
  }
  if (!isGiven(branchId) || branchId === '' || branchId === 'all') return state.branch_inventories
  return state.branch_inventories.filter((row) => Number(row.branch_id) === Number(branchId))
}

export interface stock_adjustment {
  success: true
  product: product
  old_stock: number
  new_stock: number
  reason: string
}

/**
 * A counted stock figure. In the multi-branch demo a count for one branch
 * (the body's `branch_id`, else the request's branch) sets that branch's row,
 * and the business-wide stock moves by the same change.
 */
export function adjustStock(ctx: SandboxContext, body: unknown): stock_adjustment {
  const f = bodyFields(body)
  const productId = numberOr(f.product_id, NaN)
  const target = ctx.state.products.find((p) => Number(p.id) === productId)
  if (!target) throw new DemoRequestError(404, 'Product not found')
  const counted = numberOr(f.quantity, NaN)
  // A typing slip must not wipe the stock: only a number is a count.
  if (Number.isNaN(counted)) throw new DemoRequestError(422, 'Enter the counted quantity as a number.')
  const quantity = roundMoney(Math.max(0, counted), 3)
  const reason = textOr(f.reason, 'Inventory Count Adjustment')
  const bodyBranch = isGiven(f.branch_id) && f.branch_id !== '' ? numberOr(f.branch_id, NaN) : ctx.branchId
  const branchId = ctx.mode === 'multi' && bodyBranch !== null && branchById(ctx, bodyBranch) ? Number(bodyBranch) : null
  let oldStock: number
  if (branchId !== null) {
    oldStock = setBranchQuantity(ctx, target, branchId, quantity)
  } else {
    oldStock = numberOr(target.stock, 0)
    target.stock = quantity
  }
  ctx.save()
  return { success: true, product: target, old_stock: oldStock, new_stock: quantity, reason }
}

