import { isProxy, toRaw } from 'vue'
import { setOwnField } from './ownFields'

/**
 * A deep copy made only of plain objects, arrays and primitives, with every
 * reactive proxy unwrapped: what IndexedDB, local storage and held records
 * need (a proxy cannot be cloned into IndexedDB, and a shared nested object
 * would let a later edit of the cart change a stored record).
 */
export function plainCopy<T>(value: T): T {
  return copy(value, new Map()) as T
}

function copy(value: unknown, seen: Map<object, unknown>): unknown {
  if (value === null || typeof value !== 'object') return value
  const raw = isProxy(value) ? toRaw(value) : value
  if (seen.has(raw)) return seen.get(raw)
  if (Array.isArray(raw)) {
    const out: unknown[] = []
    seen.set(raw, out)
    for (const item of raw) out.push(copy(item, seen))
    return out
  }
  if (raw instanceof Date) return new Date(raw.getTime())
  if (raw instanceof Blob || ArrayBuffer.isView(raw) || raw instanceof ArrayBuffer) return raw
  const out: Record<string, unknown> = {}
  seen.set(raw, out)
  for (const [key, item] of Object.entries(raw)) {
    if (item !== undefined && typeof item !== 'function') setOwnField(out, key, copy(item, seen))
  }
  return out
}
