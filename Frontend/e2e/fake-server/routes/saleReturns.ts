import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { sale_return } from '../../../pos/history/saleReturn'
import type { kept } from '../../../session/keptRecord'
import { setBalance, type FakeCustomer } from './customers'
import { moveStock } from './sales'
import type { FakeFinancialAccount } from './register'

/**
 * Sale returns and their refunds, as the server books them. A return takes
 * goods back on lines of one sale (restocking what is sellable), lowers
 * what the customer still owes on that sale first, and leaves the rest as a
 * refund due; the refund is paid out of a cash drawer or bank account by a
 * second request, never more than is due. Like the server it stands for,
 * it lists no returns: what was returned shows on the sale's lines.
 */

type Row = Record<string, unknown> & { id: number; business_id: number | null }
type Line = Record<string, unknown> & { id: number; quantity: number; returned_quantity?: number; unit_price: number }

export interface FakeSaleReturn extends kept<sale_return> {
  id: number
  business_id: number | null
  sale_id: number
  invoice_number: unknown
  items: { sale_item_id: number; product_id: unknown; quantity: number; is_restockable: boolean; return_reason: string; value: number }[]
  reason: string
  total_value: number
  khata_offset: number
  refund_due: number
  refunded_amount: number
  refunds: { financial_account_id: number; amount: number; created_at: string }[]
  status: 'refund_pending' | 'completed'
  created_at: string
}

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const list = <T>(db: FakeDb, name: string): T[] => {
  if (!Array.isArray(db[name])) db[name] = []
  return db[name] as T[]
}
const money = (value: number) => Math.round(value * 100) / 100
const qty = (value: number) => Math.round(value * 1000) / 1000

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

/** The value of returned goods: quantity times price, less the line's share of a bill discount, rounded down to the paisa. */
function lineValue(sale: Row, line: Line, quantity: number): number {
  const amount = quantity * Number(line.unit_price ?? line.price ?? 0)
  const subtotal = Number(sale.subtotal ?? 0)
  const discount = Number(sale.discount ?? 0)
  if (!(discount > 0) || !(subtotal > 0)) return amount
  return Math.floor((amount * Math.max(0, subtotal - discount) * 100) / subtotal + 1e-6) / 100
}

function postReturn(req: FakeRequest, db: FakeDb): FakeReply {
  const business = businessOf(req)
  const sale = list<Row>(db, 'sales').find((s) => String(s.id) === req.params.id && s.business_id === business)
  if (!sale) return { status: 404, body: { message: 'Sale not found.' } }
  if (sale.status !== 'completed' && sale.status !== 'partially_returned') {
    return invalid({ sale: ['Only a completed or partly returned sale can take a return.'] })
  }
  const body = (req.body ?? {}) as Record<string, unknown>
  const wanted = Array.isArray(body.items) ? (body.items as Record<string, unknown>[]) : []
  if (!wanted.length) return invalid({ items: ['A return needs at least one item.'] })
  const lines = (Array.isArray(sale.items) ? sale.items : []) as Line[]
  const products = list<Row>(db, 'products').filter((p) => p.business_id === business)
  const errors: Record<string, string[]> = {}
  const taken = new Map<Line, number>()
  wanted.forEach((item, i) => {
    const line = lines.find((l) => String(l.id) === String(item.sale_item_id))
    const quantity = Number(item.quantity)
    if (!line) {
      errors[`items.${i}.sale_item_id`] = ['This item is not on the sale.']
      return
    }
    const name = String(line.product_name ?? 'the item')
    const left = qty(Number(line.quantity) - Number(line.returned_quantity ?? 0) - (taken.get(line) ?? 0))
    const fractional = Boolean((line.product as { allow_fractional?: unknown } | undefined)?.allow_fractional)
    if (!Number.isFinite(quantity) || quantity <= 0) errors[`items.${i}.quantity`] = ['The return quantity must be greater than 0.']
    else if (!fractional && !Number.isInteger(quantity)) errors[`items.${i}.quantity`] = [`${name} is returned in whole units.`]
    else if (quantity > left + 1e-9) errors[`items.${i}.quantity`] = [`Only ${left} of ${name} can still be returned.`]
    else taken.set(line, (taken.get(line) ?? 0) + quantity)
  })
  if (Object.keys(errors).length) return invalid(errors)

  const reason = String(body.reason ?? '')
  const items: FakeSaleReturn['items'] = []
  let total = 0
  for (const item of wanted) {
    const line = lines.find((l) => String(l.id) === String(item.sale_item_id))!
    const quantity = Number(item.quantity)
    const value = lineValue(sale, line, quantity)
    total = money(total + value)
    line.returned_quantity = qty(Number(line.returned_quantity ?? 0) + quantity)
    const restock = item.is_restockable !== false
    if (restock) {
      const product = products.find((p) => String(p.id) === String(line.product_id))
      // The sold line names its variation: the goods go back on that variation's shelf too.
      if (product) moveStock(product, line, quantity, 1)
    }
    items.push({ sale_item_id: line.id, product_id: line.product_id, quantity, is_restockable: restock, return_reason: String(item.return_reason ?? ''), value })
  }
  const due = Math.max(0, Number(sale.due_amount ?? 0))
  const offset = Math.min(total, due)
  sale.due_amount = money(due - offset)
  if (offset > 0) {
    const customer = list<FakeCustomer>(db, 'customers').find((c) => String(c.id) === String(sale.customer_id) && c.business_id === business)
    if (customer) setBalance(customer, customer.current_balance - offset)
  }
  sale.status = lines.every((l) => Number(l.returned_quantity ?? 0) >= Number(l.quantity)) ? 'returned' : 'partially_returned'

  const returns = list<FakeSaleReturn>(db, 'sale_returns')
  const refundDue = money(total - offset)
  const record: FakeSaleReturn = {
    id: returns.length + 1,
    business_id: business,
    sale_id: sale.id,
    invoice_number: sale.invoice_number,
    items,
    reason,
    total_value: total,
    khata_offset: money(offset),
    refund_due: refundDue,
    refunded_amount: 0,
    refunds: [],
    status: refundDue > 0 ? 'refund_pending' : 'completed',
    created_at: new Date().toISOString(),
  }
  returns.push(record)
  return { status: 201, body: record }
}

function settleRefund(req: FakeRequest, db: FakeDb): FakeReply {
  const business = businessOf(req)
  const record = list<FakeSaleReturn>(db, 'sale_returns').find((r) => String(r.id) === req.params.id && r.business_id === business)
  if (!record) return { status: 404, body: { message: 'Sale return not found.' } }
  const body = (req.body ?? {}) as Record<string, unknown>
  const account = list<FakeFinancialAccount>(db, 'financial_accounts').find(
    (a) => String(a.id) === String(body.financial_account_id) && (a.business_id === null || a.business_id === business) && a.is_active,
  )
  if (!account) return invalid({ financial_account_id: ['Choose the cash drawer or bank account the refund is paid from.'] })
  const amount = Number(body.amount)
  const left = money(record.refund_due - record.refunded_amount)
  if (!Number.isFinite(amount) || amount <= 0) return invalid({ amount: ['The refund amount must be greater than 0.'] })
  if (left <= 0) return invalid({ amount: ['This return has no refund left to pay.'] })
  if (amount > left + 1e-9) return invalid({ amount: [`The refund cannot be more than the Rs. ${left.toFixed(2)} due on this return.`] })
  account.balance = money(account.balance - amount)
  account.current_balance = money(account.current_balance - amount)
  record.refunded_amount = money(record.refunded_amount + amount)
  record.refunds.push({ financial_account_id: account.id, amount, created_at: new Date().toISOString() })
  if (record.refunded_amount >= record.refund_due) record.status = 'completed'
  return { body: { message: 'Refund settled successfully.', data: record } }
}

export const saleReturnRoutes: FakeRoute[] = [
  { method: 'POST', path: '/sales/:id/returns', handler: postReturn },
  { method: 'POST', path: '/sale-returns/:id/settle-refund', handler: settleRefund },
]
