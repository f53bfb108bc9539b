import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import { setBalance, type FakeCustomer } from './customers'
import { findVariationOf } from '../../../common/variationMatch'

/**
 * Sales posted from the counter. Like the real server the post is
 * idempotent by `idempotency_key`: a key already accepted (posted online or
 * replayed from an outbox) answers the sale it made, without selling twice;
 * and a key accepted here is acknowledged, not applied again, by the bulk sync.
 */

type Row = Record<string, unknown> & { id: number; business_id: number | null }

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const rows = (db: FakeDb, name: string): Row[] => {
  if (!Array.isArray(db[name])) db[name] = []
  return db[name] as Row[]
}
const acceptedKeys = (db: FakeDb): Set<string> => {
  if (!(db.sync_accepted_keys instanceof Set)) db.sync_accepted_keys = new Set<string>()
  return db.sync_accepted_keys as Set<string>
}
const money = (value: number) => Math.round(value * 100) / 100

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

const APPROVER_ROLES = ['Business Owner', 'Branch Manager']

/**
 * A price override by someone who may not approve it names an approver: an
 * owner or branch manager of the same business, checked by e-mail and
 * password. Returns the approver's id, or a refusal.
 */
function checkApprover(req: FakeRequest, db: FakeDb, approval: unknown): number | FakeReply {
  const { approver_email, approver_password } = (approval ?? {}) as Record<string, unknown>
  const approver = db.users.find(
    (u) =>
      u.email.toLowerCase() === String(approver_email ?? '').trim().toLowerCase() &&
      u.password === approver_password &&
      u.business_id === businessOf(req),
  )
  const roles = [approver?.role, ...(approver?.roles ?? []).map((r) => r.name)]
  if (!approver || !roles.some((role) => APPROVER_ROLES.includes(String(role)))) {
    return invalid({ override_authorization: ['The approver credentials are not valid for a price override.'] })
  }
  return approver.id
}

/** Owners, admins and managers set prices themselves. */
const approvesOwnPrices = (req: FakeRequest) => /owner|admin|manager/i.test(String(req.user?.role ?? ''))

/** A line sold below every catalogue price of its product (retail, wholesale, variations) by someone else needs an approver's authorization. */
function unapprovedPrice(req: FakeRequest, items: Record<string, unknown>[], products: Row[]): FakeReply | null {
  if (approvesOwnPrices(req)) return null
  const below = items.find((line) => {
    const product = products.find((p) => String(p.id) === String(line.product_id))!
    const variations = Array.isArray(product.variations) ? (product.variations as { price?: unknown }[]) : []
    const prices = [product.selling_price, product.wholesale_price, ...variations.map((v) => v?.price)]
    const floor = Math.min(...prices.filter((v) => v !== null && v !== undefined && v !== '').map(Number))
    return Number.isFinite(floor) && Number(line.unit_price) < floor
  })
  return below ? invalid({ override_authorization: ["A price below the catalogue price needs a manager's approval."] }) : null
}

type Variation = { sku?: unknown; attributes?: Record<string, unknown>; stock?: unknown }

/**
 * The variation a sale line names by `variation_sku`, when no other
 * variation of the product has that SKU, else by exactly its
 * `variation_attributes`; none for a line of the product itself.
 */
export function soldVariation(product: Row, line: Record<string, unknown>): Variation | undefined {
  return findVariationOf<Variation>(product.variations, { sku: line.variation_sku, attributes: line.variation_attributes })
}

/** Moves a line's units out of stock (`sign` -1, a sale) or back (+1, a restocked return): the product's and its variation's. */
export function moveStock(product: Row, line: Record<string, unknown>, quantity: number, sign: 1 | -1): void {
  const qty = (value: number) => Math.round(value * 1000) / 1000
  product.stock = Math.max(0, qty(Number(product.stock ?? 0) + sign * quantity))
  const variation = soldVariation(product, line)
  if (variation && variation.stock !== undefined && variation.stock !== null) {
    variation.stock = Math.max(0, qty(Number(variation.stock) + sign * quantity))
  }
}

/** A sold line as the server lists it: its own id, the product's name, the SKU of what was sold, and nothing returned yet. */
function saleLine(db: FakeDb, line: Record<string, unknown>, product: Row): Record<string, unknown> {
  db.sale_item_seq = Number(db.sale_item_seq ?? 0) + 1
  const variation = soldVariation(product, line)
  return {
    ...line,
    id: db.sale_item_seq,
    product_name: product.name,
    sku: (variation ? variation.sku : product.sku) ?? null,
    product: { id: product.id, name: product.name, sku: product.sku ?? null, allow_fractional: product.allow_fractional ?? false },
    returned_quantity: 0,
  }
}

function postSale(req: FakeRequest, db: FakeDb): FakeReply {
  const body = (req.body ?? {}) as Record<string, unknown>
  const business = businessOf(req)
  const key = typeof body.idempotency_key === 'string' ? body.idempotency_key : ''
  const sales = rows(db, 'sales')
  if (key) {
    const earlier = sales.find((s) => s.idempotency_key === key && s.business_id === business)
    if (earlier) return { status: 200, body: earlier }
    if (acceptedKeys(db).has(`${business}:${key}`)) return { status: 200, body: { idempotency_key: key, status: 'completed' } }
  }
  const items = Array.isArray(body.items) ? (body.items as Record<string, unknown>[]) : []
  if (items.length === 0) return invalid({ items: ['A sale needs at least one item.'] })
  const products = rows(db, 'products').filter((p) => p.business_id === business)
  const errors: Record<string, string[]> = {}
  items.forEach((line, i) => {
    const product = products.find((p) => String(p.id) === String(line.product_id))
    if (!product) errors[`items.${i}.product_id`] = [`Product ${line.product_id} does not exist.`]
    else if (!(Number(line.quantity) > 0)) errors[`items.${i}.quantity`] = ['The quantity must be greater than 0.']
  })
  if (Object.keys(errors).length) return invalid(errors)

  // The approval is checked, and the sale keeps who approved, never the password.
  let approval: Record<string, unknown> = {}
  if (body.override_authorization === undefined) {
    const refused = unapprovedPrice(req, items, products)
    if (refused) return refused
  } else {
    const approver = checkApprover(req, db, body.override_authorization)
    if (typeof approver !== 'number') return approver
    const { approver_password: _secret, ...kept } = body.override_authorization as Record<string, unknown>
    approval = { override_authorization: kept, override_approved_by: approver }
  }

  const total = Number(body.total)
  const paid = body.paid_amount === undefined ? total : Number(body.paid_amount)
  for (const line of items) moveStock(products.find((p) => String(p.id) === String(line.product_id))!, line, Number(line.quantity), -1)
  const customer = (rows(db, 'customers') as unknown as FakeCustomer[]).find(
    (c) => String(c.id) === String(body.customer_id) && c.business_id === business,
  )
  if (customer && total > paid) {
    setBalance(customer, customer.current_balance + (total - paid))
    customer.total_purchases = money(customer.total_purchases + total)
    customer.sales = customer.total_purchases
  }
  const created_at = new Date().toISOString()
  const sale: Row = {
    ...body,
    ...approval,
    items: items.map((line) => saleLine(db, line, products.find((p) => String(p.id) === String(line.product_id))!)),
    customer: customer ? { id: customer.id, name: customer.name, phone: customer.phone } : null,
    id: sales.length + 1,
    business_id: business,
    branch_id: req.user?.branch_id ?? null,
    customer_name: customer?.name ?? 'Walk-in Customer',
    total_amount: total,
    paid_amount: paid,
    due_amount: money(Math.max(0, total - paid)),
    status: 'completed',
    created_at,
  }
  sales.push(sale)
  if (key) acceptedKeys(db).add(`${business}:${key}`)
  return { status: 201, body: sale }
}

export const salesRoutes: FakeRoute[] = [
  { method: 'GET', path: '/sales', handler: (req, db) => ({ body: rows(db, 'sales').filter((s) => s.business_id === businessOf(req)) }) },
  { method: 'POST', path: '/sales', handler: postSale },
]
