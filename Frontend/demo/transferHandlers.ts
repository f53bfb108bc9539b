import type { branch, product, stock_transfer, stock_transfer_line } from './records'
import type { SandboxContext } from './sandboxContext'
import { bodyFields } from './sandboxContext'
import { findStockRow, setRowQuantity } from './branchStock'
import { ownStockRow } from './branchScope'
import { DemoRequestError } from './requestError'
import { firstGiven, isGiven, numberOr, textOr } from './values'
import { groupedAmount } from '@/common/amountText'
import { roundMoney } from '@/common/money'
import type { challan, challan_branch, stock_transfer as wire_transfer, stock_transfer_item } from '@/retail/transferRecords'

/**
 * Stock transfers of the demo business. Recording a transfer dispatches it:
 * in the multi-branch demo its quantities leave the source branch at once,
 * receiving adds them to the destination and cancelling gives them back to
 * the source. Each of these moves stock once: a transfer received or
 * cancelled is final.
 *
 * The document keeps transfers in the sandbox's own form; replies present
 * each one as the server's record as well (number, branches, lines with
 * their quantities), so the transfer screen reads them like any other.
 */

type Fields = Record<string, unknown>

/** The sandbox's transfer with the wire record's fields laid over it. */
export interface presented_transfer extends stock_transfer, wire_transfer {
  id: string
  transfer_number: string
  status: string
  from_branch_id: number
  to_branch_id: number
  from_branch: { id: number; name: string }
  to_branch: { id: number; name: string }
  created_at: string
  dispatched_at: string
  received_at?: string
  items: (stock_transfer_line & stock_transfer_item)[]
}

/** The status the server names for each stored one: a transfer in transit has been dispatched. */
export function presentedStatus(status: unknown): string {
  return status === 'in_transit' ? 'dispatched' : String(status ?? '')
}

function branchOf(ctx: SandboxContext, id: unknown): branch | undefined {
  return ctx.state.branches.find((b) => Number(b.id) === Number(id))
}

function productOf(ctx: SandboxContext, id: unknown): product | undefined {
  return ctx.state.products.find((p) => String(p.id) === String(id))
}

function branchName(ctx: SandboxContext, id: number, stored: unknown): string {
  return branchOf(ctx, id)?.name ?? textOr(stored, `Branch #${id}`)
}

export function presentTransfer(ctx: SandboxContext, t: stock_transfer): presented_transfer {
  const status = presentedStatus(t.status)
  return {
    ...t,
    id: t.transfer_id,
    transfer_number: t.transfer_id,
    status,
    from_branch_id: t.source_branch_id,
    to_branch_id: t.destination_branch_id,
    from_branch: { id: t.source_branch_id, name: branchName(ctx, t.source_branch_id, t.source_branch_name) },
    to_branch: { id: t.destination_branch_id, name: branchName(ctx, t.destination_branch_id, t.destination_branch_name) },
    created_at: textOr(t.created_at, t.dispatched_at),
    items: t.items.map((line, index) => ({
      ...line,
      id: index + 1,
      product: { id: line.product_id, name: line.product_name },
      quantity_requested: line.quantity,
      quantity_sent: line.quantity,
      quantity_received: status === 'received' ? line.quantity : null,
      unit_cost: numberOr(productOf(ctx, line.product_id)?.cost_price, 0),
    })),
  }
}

/** Newest first; with a `status` query, only the transfers the server would name so. */
export function getStockTransfers(ctx: SandboxContext, query: Fields = {}): presented_transfer[] {
  const wanted = isGiven(query.status) && query.status !== '' ? String(query.status) : null
  return ctx.state.transfers.map((t) => presentTransfer(ctx, t)).filter((t) => wanted === null || t.status === wanted)
}

function transferOf(ctx: SandboxContext, id: string): stock_transfer {
  const found = ctx.state.transfers.find((t) => t.transfer_id === id)
  if (!found) throw new DemoRequestError(404, 'Transfer not found')
  return found
}

function nextTransferId(ctx: SandboxContext): string {
  const taken = new Set(ctx.state.transfers.map((t) => t.transfer_id))
  const year = ctx.now.getFullYear()
  let count = ctx.state.transfers.length + 1
  while (taken.has(`TRF-${year}-${String(count).padStart(3, '0')}`)) count++
  return `TRF-${year}-${String(count).padStart(3, '0')}`
}

const refuse = (message: string) => new DemoRequestError(422, message)

/** A line's quantity: missing or 0 counts as 1; anything else must be a number above 0. */
function lineQuantity(value: unknown, name: string): number {
  if (!isGiven(value) || value === '' || Number(value) === 0) return 1
  const quantity = numberOr(value, NaN)
  if (!(quantity > 0)) throw refuse(`The quantity of ${name} must be a number above 0.`)
  return roundMoney(quantity, 3)
}

/** A transfer never sends more of a product than the source branch has: that stock would come from nowhere. */
function checkAvailable(ctx: SandboxContext, sourceId: number, lines: stock_transfer_line[]): void {
  const wanted = new Map<string, number>()
  for (const line of lines) wanted.set(String(line.product_id), roundMoney((wanted.get(String(line.product_id)) ?? 0) + line.quantity, 3))
  for (const [productId, quantity] of wanted) {
    const onHand = findStockRow(ctx.state.branch_inventories, productId, sourceId)?.quantity_on_hand ?? 0
    if (quantity > onHand) {
      const p = productOf(ctx, productId)
      throw refuse(`Only ${groupedAmount(onHand)} ${p?.unit ?? 'pcs'} of ${p?.name ?? `product #${productId}`} available at ${branchName(ctx, sourceId, '')}.`)
    }
  }
}

/** Moves each line's quantity in or out of a branch's stock rows (3 decimals), revalued at the product's cost. */
function moveStock(ctx: SandboxContext, lines: readonly stock_transfer_line[], branchId: number, sign: 1 | -1): void {
  for (const line of lines) {
    const p = productOf(ctx, line.product_id)
    const row = ownStockRow(ctx, p, line.product_id, branchId)
    setRowQuantity(row, roundMoney(row.quantity_on_hand + sign * line.quantity, 3), numberOr(p?.cost_price, 0))
  }
}

export function recordStockTransfer(ctx: SandboxContext, body: unknown): presented_transfer {
  const f = bodyFields(body)
  const state = ctx.state
  const multi = ctx.mode === 'multi'
  const sourceId = numberOr(firstGiven(f.source_branch_id, f.from_branch_id), 1)
  const destinationId = numberOr(firstGiven(f.destination_branch_id, f.to_branch_id), 2)
  if (sourceId === destinationId) throw refuse('Source and destination branches must be different.')
  if (multi && (!branchOf(ctx, sourceId) || !branchOf(ctx, destinationId))) throw refuse('Choose a source and a destination branch of this business.')
  const bodyItems = Array.isArray(f.items) ? (f.items as Fields[]) : []
  if (bodyItems.length === 0) throw refuse('Add at least one product to the transfer.')

  const items: stock_transfer_line[] = bodyItems.map((item) => {
    const fields = item && typeof item === 'object' ? item : {}
    const p = productOf(ctx, fields.product_id)
    if (multi && !p) throw refuse(`Product #${textOr(fields.product_id, '?')} is not in the catalogue.`)
    const name = p?.name ?? textOr(fields.product_name, '')
    return {
      product_id: fields.product_id as stock_transfer_line['product_id'],
      sku: p?.sku ?? textOr(fields.sku, ''),
      product_name: name,
      quantity: lineQuantity(fields.quantity, name || 'a product'),
    }
  })
  if (multi) checkAvailable(ctx, sourceId, items)

  const given = textOr(f.transfer_id, '')
  if (given && state.transfers.some((t) => t.transfer_id === given)) throw refuse(`Transfer ${given} already exists.`)
  const record: stock_transfer = {
    transfer_id: given || nextTransferId(ctx),
    source_branch_id: sourceId,
    destination_branch_id: destinationId,
    status: 'in_transit',
    items,
    dispatched_at: ctx.now.toISOString(),
  }
  const notes = textOr(f.notes, '')
  if (notes) record.notes = notes
  if (multi) moveStock(ctx, items, sourceId, -1)
  state.transfers.unshift(record)
  ctx.save()
  return presentTransfer(ctx, record)
}

/** A transfer under way, for receiving or cancelling; a final one is refused. */
function transferUnderWay(ctx: SandboxContext, id: string, action: 'received' | 'cancelled'): stock_transfer {
  const t = transferOf(ctx, id)
  if (t.status === 'received') throw refuse(action === 'received' ? 'Already received' : 'A received transfer cannot be cancelled.')
  if (t.status === 'cancelled') throw refuse(action === 'cancelled' ? 'Already cancelled' : 'A cancelled transfer cannot be received.')
  return t
}

export function receiveStockTransfer(ctx: SandboxContext, id: string): { success: true; transfer: presented_transfer } {
  const t = transferUnderWay(ctx, id, 'received')
  t.status = 'received'
  t.received_at = ctx.now.toISOString()
  if (ctx.mode === 'multi') moveStock(ctx, t.items, t.destination_branch_id, 1)
  ctx.save()
  return { success: true, transfer: presentTransfer(ctx, t) }
}

export function cancelStockTransfer(ctx: SandboxContext, id: string, reason: unknown): { success: true; transfer: presented_transfer } {
  const t = transferUnderWay(ctx, id, 'cancelled')
  t.status = 'cancelled'
  t.cancelled_at = ctx.now.toISOString()
  t.cancel_reason = textOr(reason, '')
  if (ctx.mode === 'multi') moveStock(ctx, t.items, t.source_branch_id, 1)
  ctx.save()
  return { success: true, transfer: presentTransfer(ctx, t) }
}

function party(ctx: SandboxContext, id: number, stored: unknown): challan_branch {
  const b = branchOf(ctx, id)
  return {
    name: branchName(ctx, id, stored),
    address: textOr(b?.address, ''),
    city: textOr(b?.city, ctx.state.city),
    phone: textOr(b?.phone, ctx.state.phone),
  }
}

export function getChallan(ctx: SandboxContext, id: string): challan {
  const t = transferOf(ctx, id)
  const received = t.status === 'received'
  return {
    transfer_number: t.transfer_id,
    source_branch: party(ctx, t.source_branch_id, t.source_branch_name),
    destination_branch: party(ctx, t.destination_branch_id, t.destination_branch_name),
    items: t.items.map((line) => ({
      product_name: line.product_name,
      quantity_requested: line.quantity,
      quantity_sent: line.quantity,
      quantity_received: received ? line.quantity : null,
    })),
  }
}
