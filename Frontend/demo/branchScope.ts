import type { branch, branch_inventory, product } from './records'
import type { SandboxContext } from './sandboxContext'
import { findStockRow, setRowQuantity } from './branchStock'
import { isGiven, numberOr } from './values'
import { roundMoney } from '@/common/money'

/**
 * Which branch a request is for. The multi-branch demo answers catalogue
 * requests for the branch the request names (its X-Branch-ID, set by the
 * branch selector): the counter and the inventory page then show that
 * branch's stock. Without a branch, or in the single-store demo, products
 * carry the business-wide stock. Money and goods a request moves belong to
 * its branch in the same way.
 */

/** The branch the request is scoped to: its header's branch when the multi-branch business has it, else null. */
export function scopedBranchId(ctx: SandboxContext): number | null {
  if (ctx.mode !== 'multi' || ctx.branchId === null) return null
  return ctx.state.branches.some((b) => Number(b.id) === ctx.branchId) ? ctx.branchId : null
}

/** The primary branch: the first marked primary, else the first. */
export function primaryBranch(branches: readonly branch[]): branch | undefined {
  return branches.find((b) => b.is_primary === true) ?? branches[0]
}

/**
 * The branch a request's money and goods belong to: the branch its body
 * names, else the request's active branch when the business has it, else the
 * primary branch. A cash sale, the register, a purchase and a payment all
 * take their branch this way, so their cash moves the same drawer.
 */
export function requestBranchId(ctx: SandboxContext, bodyBranch?: unknown): number {
  if (isGiven(bodyBranch) && bodyBranch !== '') return numberOr(bodyBranch, 1)
  const branches = ctx.state.branches
  if (ctx.branchId !== null && branches.some((b) => Number(b.id) === ctx.branchId)) return ctx.branchId
  return Number(primaryBranch(branches)?.id ?? 1)
}

/** Each product with the branch's quantity on hand as its stock (0 where the branch keeps none of it). */
export function productsAtBranch(products: readonly product[], rows: readonly branch_inventory[], branchId: number): product[] {
  const onHand = new Map<string, number>()
  for (const row of rows) if (Number(row.branch_id) === branchId) onHand.set(String(row.product_id), Number(row.quantity_on_hand) || 0)
  return products.map((p) => ({ ...p, stock: onHand.get(String(p.id)) ?? 0 }))
}

/** The branch's stock row of a product, made (empty) when the branch has none yet. */
export function ownStockRow(ctx: SandboxContext, productRecord: product | undefined, productId: unknown, branchId: number): branch_inventory {
  const rows = ctx.state.branch_inventories
  const existing = findStockRow(rows, productId, branchId)
  if (existing) return existing
  const branchName = ctx.state.branches.find((b) => Number(b.id) === branchId)?.name ?? `Branch ${branchId}`
  const created: branch_inventory = {
    id: `bi_${productRecord?.id ?? productId}_${branchId}`,
    product_id: Number(productRecord?.id ?? productId),
    branch_id: branchId,
    branch_name: branchName,
    quantity_on_hand: 0,
    minimum_stock: 0,
    reorder_level: 0,
    valuation: 0,
  }
  rows.push(created)
  return created
}

/**
 * Sets a branch's quantity of a product and moves the business-wide stock
 * by the same change, so the whole chain's figure keeps adding up.
 * Returns the branch's quantity before the change.
 */
export function setBranchQuantity(ctx: SandboxContext, productRecord: product, branchId: number, quantity: number): number {
  const row = ownStockRow(ctx, productRecord, productRecord.id, branchId)
  const before = row.quantity_on_hand
  setRowQuantity(row, quantity, Number(productRecord.cost_price) || 0)
  productRecord.stock = roundMoney(Math.max(0, (Number(productRecord.stock) || 0) + row.quantity_on_hand - before), 3)
  return before
}
