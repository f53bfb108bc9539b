import type { demo_purchase, demo_purchase_item } from './records'
import type { SandboxContext } from './sandboxContext'
import { addFirst, bodyFields, stampId } from './sandboxContext'
import { findStockRow, setRowQuantity } from './branchStock'
import { requestBranchId } from './branchScope'
import { moveDrawerCash } from './drawers'
import { localDateText } from './localTime'
import { DemoRequestError } from './requestError'
import { firstGiven, isGiven, numberOr, sameId, textOr } from './values'
import { roundMoney } from '@/common/money'
import { ExactTotal } from '@/common/decimal'

/**
 * Purchases from suppliers in the demo business: the goods go into stock
 * (in the multi-branch demo into the branch the request names), the unpaid
 * part becomes owed to the supplier, a part paid in cash leaves the drawer.
 * The purchase list answers by supplier, and with a supplier's last price
 * for a product.
 */

function invalid(errors: Record<string, string[]>): DemoRequestError {
  return new DemoRequestError(422, Object.values(errors)[0][0], undefined, errors)
}

/** The query of a request: its parameters, over what a caller wrote into the path. */
function queryOf(path: string, params: Record<string, unknown>): Record<string, unknown> {
  const at = path.indexOf('?')
  const fromPath = at < 0 ? {} : Object.fromEntries(new URLSearchParams(path.slice(at + 1)))
  return { ...fromPath, ...params }
}

/** This supplier's last price for the product, and how it moved from the one before. */
function lastPrice(ctx: SandboxContext, supplierId: unknown, productId: unknown): Record<string, unknown> {
  const history = ctx.state.purchases
    .filter((p) => sameId(p.supplier_id, supplierId))
    .flatMap((p) => p.items.filter((item) => sameId(item.product_id, productId)).map((item) => ({ price: item.unit_cost, purchase: p })))
    // Newest first, as the list is kept: by date, then by the moment recorded.
    .sort((a, b) => b.purchase.date.localeCompare(a.purchase.date) || b.purchase.created_at.localeCompare(a.purchase.created_at))
  const [last, before] = history
  if (!last) return { found: false }
  const trend = before && before.price > 0 ? roundMoney(((last.price - before.price) / before.price) * 100, 1) : 0
  return {
    found: true,
    last_price: last.price,
    last_date: last.purchase.date,
    po_number: last.purchase.po_number ?? last.purchase.invoice_number,
    trend_percentage: trend,
  }
}

export interface supplier_purchases {
  total: number
  count: number
}

/**
 * Each supplier's purchases as the purchase records add them up, by supplier
 * id (as text): the hub's totals, order counts and averages and the
 * suppliers report read these, so they agree with the purchases listed.
 */
export function purchasesBySupplier(purchases: readonly demo_purchase[]): Map<string, supplier_purchases> {
  const tallies = new Map<string, { total: ExactTotal; count: number }>()
  for (const p of purchases) {
    const key = String(p.supplier_id)
    let tally = tallies.get(key)
    if (!tally) tallies.set(key, (tally = { total: new ExactTotal(), count: 0 }))
    tally.total.add(numberOr(p.total_amount, 0))
    tally.count++
  }
  const out = new Map<string, supplier_purchases>()
  for (const [key, t] of tallies) out.set(key, { total: t.total.value(), count: t.count })
  return out
}

export function getPurchases(ctx: SandboxContext, path: string, params: Record<string, unknown>): demo_purchase[] | Record<string, unknown> {
  const query = queryOf(path, params)
  if (query.action === 'last-price') return lastPrice(ctx, query.supplier_id, query.product_id)
  const supplierId = query.supplier_id
  const list = ctx.state.purchases
  return isGiven(supplierId) && supplierId !== '' ? list.filter((p) => sameId(p.supplier_id, supplierId)) : list
}

export function recordPurchase(ctx: SandboxContext, body: unknown): demo_purchase {
  const f = bodyFields(body)
  const state = ctx.state
  const errors: Record<string, string[]> = {}
  const supplier = state.suppliers.find((s) => sameId(s.id, f.supplier_id))
  if (!supplier) errors.supplier_id = ['The selected supplier id is invalid.']
  const lines = Array.isArray(f.items) ? (f.items as Record<string, unknown>[]) : []
  if (lines.length === 0) errors.items = ['The items field must have at least 1 items.']
  const items: demo_purchase_item[] = []
  lines.forEach((line, i) => {
    const product = state.products.find((p) => sameId(p.id, line?.product_id))
    const quantity = numberOr(line?.quantity, NaN)
    const cost = numberOr(line?.unit_cost, NaN)
    if (!product) errors[`items.${i}.product_id`] = [`The selected items.${i}.product_id is invalid.`]
    if (!(quantity > 0)) errors[`items.${i}.quantity`] = [`The items.${i}.quantity must be greater than 0.`]
    if (!(cost >= 0)) errors[`items.${i}.unit_cost`] = [`The items.${i}.unit_cost must be at least 0.`]
    if (product && quantity > 0 && cost >= 0) {
      const lineTotal = roundMoney(numberOr(firstGiven(line.total, line.line_total), quantity * cost), 2)
      items.push({ product_id: product.id, product_name: product.name, sku: product.sku, quantity, unit_cost: cost, total: lineTotal, line_total: lineTotal })
    }
  })
  const poNumber = isGiven(f.po_number) && String(f.po_number).trim() !== '' ? String(f.po_number).trim() : null
  const invoiceNumber = isGiven(f.invoice_number) && String(f.invoice_number).trim() !== '' ? String(f.invoice_number).trim() : null
  const reference = poNumber ?? invoiceNumber
  if (reference && supplier && state.purchases.some((p) => sameId(p.supplier_id, supplier.id) && (p.po_number ?? p.invoice_number) === reference)) {
    errors[poNumber ? 'po_number' : 'invoice_number'] = [`Purchase ${reference} from this supplier is already on record.`]
  }
  const shipping = numberOr(firstGiven(f.freight_amount, f.shipping_cost), 0)
  if (shipping < 0) errors.freight_amount = ['The shipping must be at least 0.']
  const paid = roundMoney(numberOr(f.paid_amount, 0), 2)
  if (paid < 0) errors.paid_amount = ['The paid amount must be at least 0.']
  const computed = items.reduce((sum, item) => sum + item.total, 0) + shipping
  const total = roundMoney(numberOr(firstGiven(f.total, f.total_amount), computed), 2)
  if (paid > total) errors.paid_amount = ['The paid amount may not be greater than the total.']
  if (Object.keys(errors).length > 0 || !supplier) throw invalid(errors)

  // Goods received: into the business's stock, and in the multi-branch demo into the branch of the request.
  const branchId = requestBranchId(ctx)
  for (const item of items) {
    const product = state.products.find((p) => sameId(p.id, item.product_id))!
    product.stock = roundMoney(numberOr(product.stock, 0) + item.quantity, 3)
    if (ctx.mode === 'multi') {
      const row = findStockRow(state.branch_inventories, product.id, branchId)
      if (row) setRowQuantity(row, row.quantity_on_hand + item.quantity, numberOr(product.cost_price, 0))
    }
  }
  const due = roundMoney(total - paid, 2)
  supplier.current_balance = roundMoney(numberOr(supplier.current_balance, 0) + due, 2)
  const method = isGiven(f.payment_method) ? String(f.payment_method) : null
  // Paid at receipt out of the receiving branch's drawer.
  if (paid > 0 && (method ?? 'cash').toLowerCase() === 'cash') moveDrawerCash(state, branchId, -paid)

  const date = textOr(firstGiven(f.date, f.purchase_date), localDateText(ctx.now))
  const record: demo_purchase = {
    id: stampId(ctx.now, state.purchases.map((p) => p.id), (ms) => `demo_pur_${ms}`),
    branch_id: branchId,
    supplier_id: supplier.id,
    supplier: { id: supplier.id, name: supplier.name },
    po_number: poNumber,
    // The number typed on either form is the purchase's invoice number too: the supplier's profile lists purchases by it.
    invoice_number: invoiceNumber ?? poNumber,
    date,
    purchase_date: date,
    created_at: ctx.now.toISOString(),
    items,
    subtotal: roundMoney(numberOr(f.subtotal, items.reduce((sum, item) => sum + item.quantity * item.unit_cost, 0)), 2),
    freight_amount: shipping,
    shipping_cost: shipping,
    total,
    total_amount: total,
    paid_amount: paid,
    due_amount: due,
    payment_method: method,
    payment_status: due <= 0 ? 'paid' : paid > 0 ? 'partial' : 'unpaid',
    status: 'received',
    notes: isGiven(f.notes) ? String(f.notes) : null,
  }
  return addFirst(ctx, state.purchases, record)
}

/** A payment against a purchase lowers its due amount (never below 0); what it took is kept for a reversal. */
export function applyPaymentToPurchase(ctx: SandboxContext, purchaseId: unknown, supplierId: unknown, amount: number): number {
  const index = ctx.state.purchases.findIndex((p) => sameId(p.id, purchaseId) && sameId(p.supplier_id, supplierId))
  if (index < 0) return 0
  return movePurchasePayment(ctx, index, Math.min(amount, ctx.state.purchases[index].due_amount))
}

/** Takes a reversed payment's share back off the purchase. */
export function restorePurchasePayment(ctx: SandboxContext, purchaseId: unknown, applied: number): void {
  const index = ctx.state.purchases.findIndex((p) => sameId(p.id, purchaseId))
  if (index >= 0 && applied > 0) movePurchasePayment(ctx, index, -applied)
}

function movePurchasePayment(ctx: SandboxContext, index: number, amount: number): number {
  const p = ctx.state.purchases[index]
  const paid = roundMoney(p.paid_amount + amount, 2)
  const due = roundMoney(p.due_amount - amount, 2)
  ctx.state.purchases[index] = { ...p, paid_amount: paid, due_amount: due, payment_status: due <= 0 ? 'paid' : paid > 0 ? 'partial' : 'unpaid' }
  return amount
}
