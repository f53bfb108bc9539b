import { amountOf } from '@/common/money'
import { plainCopy } from '@/common/plainCopy'
import { demoTenant, demoType } from '@/session/demoMode'
import { HELD_CARTS_PREFIX } from '@/session/localKeys'
import { decimalPlaces } from './quantity'
import { getTenantContext, readStoredUser } from './tenant'
import type { cart_item, held_cart } from './types'

/** Carts parked in local storage, one JSON list (newest first) per business and branch. */

export { HELD_CARTS_PREFIX }

/**
 * A demo has no business id: its carts are its own ("demo_single",
 * "demo_multi"), so that the demo never shows a real business's parked carts
 * nor leaves its own in one. Business 1 stands in only for a real session
 * whose business id is missing.
 */
export function heldCartsKey(): string {
  const { businessId, branchId } = getTenantContext()
  const demo = demoType()
  const owner = demo ? demoTenant(demo) : String(businessId ?? 1)
  return `${HELD_CARTS_PREFIX}${owner}_${branchId}`
}

/** The stored list; entries without `held_id` or an `items` list are left out. */
export function readHeldCarts(): held_cart[] {
  try {
    const raw = localStorage.getItem(heldCartsKey())
    if (!raw) return []
    const parsed: unknown = JSON.parse(raw)
    if (!Array.isArray(parsed)) return []
    return parsed.filter(
      (entry): entry is held_cart => !!entry && typeof entry === 'object' && !!entry.held_id && Array.isArray(entry.items),
    )
  } catch (error) {
    console.error('Failed to load held carts from localStorage:', error)
    return []
  }
}

/** Writes the whole list; false (logged) when the storage refuses it. */
export function writeHeldCarts(list: held_cart[]): boolean {
  try {
    localStorage.setItem(heldCartsKey(), JSON.stringify(list))
    return true
  } catch (error) {
    console.error('Failed to save held carts to localStorage:', error)
    return false
  }
}

/** The first line whose quantity is written with more than 3 decimals. */
export function overScaledLine(items: readonly cart_item[]): cart_item | undefined {
  return items.find((line) => decimalPlaces(line.quantity) > 3)
}

export interface hold_input {
  note?: string
  customerId?: number | string | null
  customerName?: string
  subtotal: unknown
  discount: unknown
  total: unknown
}

export function buildHeldCart(items: readonly cart_item[], input: hold_input): held_cart {
  const person = readStoredUser()
  const { businessId, branchId } = getTenantContext()
  const now = Date.now()
  return {
    schema_version: 1,
    held_id: `HOLD-${now}-${Math.floor(Math.random() * 1000)}`,
    held_at: new Date(now).toISOString(),
    customer_id: input.customerId ?? null,
    customer_name: input.customerName || 'Walk-in Customer',
    customer_note: input.note || '',
    held_by_user_id: person?.id ?? null,
    held_by_user_name: person?.name || 'Cashier',
    branch_id: branchId,
    business_id: businessId ?? 1,
    items: plainCopy(items as cart_item[]),
    subtotal: amountOf(input.subtotal),
    discount: amountOf(input.discount),
    total: amountOf(input.total),
  }
}
