import type { product, variation } from '@/retail/types'

/** Flags of a catalogue product as the counter reads them. */

/** Inactive when `active` or `is_active` says so (false, or 0 as the server may send it). */
export function isInactive(p: Pick<product, 'active'> & { is_active?: unknown }): boolean {
  const off = (flag: unknown) => flag === false || flag === 0 || flag === '0'
  return off(p.active) || off(p.is_active)
}

/** The product's variations, or none: a product "has variations" only when it lists some. */
export function variationsOf(p: Pick<product, 'variations'>): variation[] {
  return Array.isArray(p.variations) ? p.variations : []
}

export function hasVariations(p: Pick<product, 'variations'>): boolean {
  return variationsOf(p).length > 0
}

/** The name of a category given as a record or a text, trimmed. */
export function categoryNameOf(value: unknown): string {
  if (value && typeof value === 'object') return String((value as { name?: unknown }).name ?? '').trim()
  return typeof value === 'string' ? value.trim() : ''
}
