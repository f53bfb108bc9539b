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
 * A deep copy of JSON data (objects, arrays, primitives); properties holding
 * undefined are left out, as JSON would. Written out by hand because it runs
 * on every reply and is several times faster than a JSON round trip or
 * structuredClone on the large sale lists. An object is first copied whole by
 * spreading it, which engines do in one step for a record of a known shape,
 * and only its nested objects are then replaced by their copies.
 */
export function copyData<T>(value: T): T {
  if (value === null || typeof value !== 'object') return value
  if (Array.isArray(value)) {
    const out = new Array(value.length)
    for (let i = 0; i < value.length; i++) out[i] = copyData(value[i])
    return out as T
  }
  const out = { ...value } as Record<string, unknown>
  const keys = Object.keys(out)
  for (let i = 0; i < keys.length; i++) {
    const item = out[keys[i]]
    if (typeof item === 'object' && item !== null) out[keys[i]] = copyData(item)
    else if (item === undefined) delete out[keys[i]]
  }
  return out as T
}
