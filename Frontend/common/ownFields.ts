/**
 * Fields read and written as data, whatever their names. A name typed by a
 * user or sent by a server (an attribute "Size", or one called
 * `constructor`, `hasOwnProperty` or `__proto__`) is a name like any other:
 * a plain assignment would take `__proto__` for the prototype and drop the
 * value, a plain read finds what every object inherits when the record lacks
 * the field, and a reactive proxy answers a function of its own for
 * `hasOwnProperty`. Own data fields only, read through their descriptors,
 * which no proxy of the interface rewrites.
 */

type record = Record<string, unknown>

const isRecord = (value: unknown): value is record => value !== null && typeof value === 'object'

/** The value the record holds under this name itself; undefined when it holds none. */
export function ownField(record: unknown, name: string): unknown {
  if (!isRecord(record)) return undefined
  const field = Object.getOwnPropertyDescriptor(record, name)
  return field && 'value' in field ? field.value : undefined
}

/** The record's own enumerable data fields, in their order. */
export function ownEntries(record: unknown): [string, unknown][] {
  if (!isRecord(record) || Array.isArray(record)) return []
  const out: [string, unknown][] = []
  for (const [name, field] of Object.entries(Object.getOwnPropertyDescriptors(record))) {
    if (field.enumerable && 'value' in field) out.push([name, field.value])
  }
  return out
}

/** Stores the value under this name as the record's own field, `__proto__` included. */
export function setOwnField(record: record, name: string, value: unknown): void {
  if (name === '__proto__') Object.defineProperty(record, name, { value, writable: true, enumerable: true, configurable: true })
  else record[name] = value
}
