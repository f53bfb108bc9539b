/**
 * The sandbox's records are plain JSON data. Seed constants are frozen so no
 * handler can change them by accident, and every reply is a copy so that a
 * caller changing what it received never changes the document kept in memory.
 */

export function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object' && !Object.isFrozen(value)) {
    for (const item of Object.values(value)) deepFreeze(item)
    Object.freeze(value)
  }
  return value
}

/**
 * A deep copy of JSON data (objects, arrays, primitives). Written out by hand
 * because it runs on every reply and is several times faster than a JSON round
 * trip or structuredClone on the large sale lists.
 */
export function copyData<T>(value: T): T {
  if (value === null || typeof value !== 'object') return value
  if (Array.isArray(value)) {
    const out = new Array(value.length)
    for (let i = 0; i < value.length; i++) out[i] = copyData(value[i])
    return out as T
  }
  const out: Record<string, unknown> = {}
  for (const key in value) {
    if (Object.prototype.hasOwnProperty.call(value, key)) {
      const item = (value as Record<string, unknown>)[key]
      if (item !== undefined) out[key] = copyData(item)
    }
  }
  return out as T
}
