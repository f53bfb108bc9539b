import { pkDayMonthYear } from '@/common/amountText'
import { dayStart, recordLocalDay } from '@/common/localDay'
import { valuesOf } from '@/common/variationMatch'
import type { sale } from '@/retail/types'

/**
 * How a listed sale reads on the history page and its slip: who bought,
 * on which day, in which state, and whether it can still be returned.
 */

export const WALK_IN_CUSTOMER = 'Walk-in Customer'

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '')

/**
 * Which size or pack of its product a listed sale line sold: the values of
 * its variation joined by " / " ("5 kg / Tin"), else the variation's SKU;
 * null for a line of the product itself.
 */
export function saleLineSize(item: Record<string, unknown>): string | null {
  const values = Object.values(valuesOf(item.variation_attributes))
    .map((value) => value.trim())
    .filter((value) => value !== '')
  if (values.length > 0) return values.join(' / ')
  return text(item.variation_sku) || null
}

/** The customer's name: the embedded customer's, else `customer_name`, else empty. */
export function customerNameOf(sale: sale): string {
  return text(sale.customer?.name) || text(sale.customer_name)
}

/** The embedded customer's phone; a bare `customer_name` carries none. */
export function customerPhoneOf(sale: sale): string {
  return text(sale.customer?.phone)
}

/** The sale's local calendar day as "5 Dec 2026", or "-" when it has no readable date. */
export function saleDateText(sale: sale): string {
  const day = recordLocalDay(sale)
  const start = day && dayStart(day)
  return start ? pkDayMonthYear(start) : '-'
}

/** A branch as the branch list gives it. */
export interface named_branch {
  id: unknown
  name?: string | null
}

/**
 * The name of the branch the sale was made at: the name the sale carries,
 * else that of its `branch_id` in the business's branches; null when
 * neither is known.
 */
export function saleBranchName(sale: sale, branches: readonly named_branch[]): string | null {
  const nested = sale.branch && typeof sale.branch === 'object' ? text((sale.branch as { name?: unknown }).name) : ''
  const own = text(sale.branch_name) || nested
  if (own) return own
  const id = sale.branch_id
  if (id === undefined || id === null || id === '') return null
  return text(branches.find((b) => String(b.id) === String(id))?.name) || null
}

/** The amount the sale came to: `total`, else `total_amount`. */
export function saleTotalOf(sale: sale): unknown {
  return sale.total ?? sale.total_amount
}

const STATUS_LABELS: Record<string, string> = {
  partially_returned: 'Partially Returned',
  returned: 'Returned',
  cancelled: 'Cancelled',
}

export function formatSaleStatus(status: unknown): string {
  const value = status === null || status === undefined ? '' : String(status)
  if (value === '') return 'Completed'
  return STATUS_LABELS[value] ?? value.charAt(0).toUpperCase() + value.slice(1)
}

export type status_tone = 'success' | 'warning' | 'danger' | 'secondary'

export function statusTone(status: unknown): status_tone {
  const value = status === null || status === undefined || status === '' ? 'completed' : String(status)
  if (value === 'completed') return 'success'
  if (value === 'partially_returned') return 'warning'
  if (value === 'returned' || value === 'cancelled') return 'danger'
  return 'secondary'
}

/** Only completed and partly returned sales take a return. */
export function canReturn(sale: sale): boolean {
  return sale.status === 'completed' || sale.status === 'partially_returned'
}
