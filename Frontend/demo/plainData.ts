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
export function copyData<T>(value: T, copyFixed?: (record: object) => unknown): T {
  if (value === null || typeof value !== 'object') return value
  // `copyFixed` may answer for a record that takes no new fields (a frozen one, say); undefined leaves it to this copy.
  if (copyFixed && !Object.isExtensible(value)) {
    const copy = copyFixed(value)
    if (copy !== undefined) return copy as T
  }
  if (Array.isArray(value)) {
    const out = new Array(value.length)
    for (let i = 0; i < value.length; i++) out[i] = copyData(value[i], copyFixed)
    return out as T
  }
  const out = { ...value } as Record<string, unknown>
  const keys = Object.keys(out)
  for (let i = 0; i < keys.length; i++) {
    const item = out[keys[i]]
    if (typeof item === 'object' && item !== null) out[keys[i]] = copyData(item, copyFixed)
    else if (item === undefined) delete out[keys[i]]
  }
  return out as T
}

/** How long one slice of making spare copies may run, and how long after a reply the first slice waits. */
const RESTOCK_SLICE_MS = 4
const RESTOCK_AFTER_MS = 50

/** Runs the work in slices on timers, each after the page has had a turn. */
function timerSlices(work: (sliceMs?: number) => boolean): void {
  const slice = () => {
    if (!work()) setTimeout(slice, 0)
  }
  setTimeout(slice, RESTOCK_AFTER_MS)
}

/**
 * Replies copied with spare copies made ahead of time. A frozen record never
 * changes (nothing below it does either), so a copy of it made earlier is the
 * copy that would be made now. A reply takes the spare copy of each frozen
 * record it holds, when there is one (a spare goes to one reply only), and
 * the spares are made again after the reply, in short slices while the page
 * is idle. The whole sales history is then answered without copying
 * thousands of records while the caller waits; what is not frozen is copied
 * as the reply is made.
 */
export class SpareCopies {
  private readonly spares = new WeakMap<object, unknown>()
  /** frozen records handed out whose spare is still to be made, oldest first (a record may stand twice) */
  private wanted: object[] = []
  private restocking = false

  /** `schedule` runs the restocking work (in slices of the time it may give) until it reports it is done. */
  constructor(private readonly schedule: (work: (sliceMs?: number) => boolean) => void = timerSlices) {}

  /** A deep copy of JSON data, as `copyData` makes it, that shares nothing with `value` or an earlier copy. */
  copy<T>(value: T): T {
    const out = copyData(value, this.copyFrozen)
    if (this.wanted.length > 0 && !this.restocking) {
      this.restocking = true
      this.schedule((sliceMs) => this.restock(sliceMs))
    }
    return out
  }

  /** Makes no spares for the records handed out so far (they belong to a document no longer held). */
  forgetHandedOut(): void {
    this.wanted = []
  }

  /** Makes spares of the records handed out, for about one slice of time; true when every one is made. */
  restock(sliceMs = RESTOCK_SLICE_MS): boolean {
    const start = performance.now()
    const wanted = this.wanted
    let next = 0
    while (next < wanted.length) {
      const record = wanted[next++]
      if (!this.spares.has(record)) this.spares.set(record, copyData(record))
      if (next % 64 === 0 && performance.now() - start >= sliceMs) break
    }
    this.wanted = next < wanted.length ? wanted.slice(next) : []
    this.restocking = this.wanted.length > 0
    return !this.restocking
  }

  // Only a record that cannot take new fields can be frozen; asking that first (copyData does) is cheap in every engine.
  private readonly copyFrozen = (record: object): unknown => {
    const spare = this.spares.get(record)
    if (spare !== undefined) {
      this.spares.delete(record)
      this.wanted.push(record)
      return spare
    }
    if (!Object.isFrozen(record)) return undefined
    this.wanted.push(record)
    return copyData(record)
  }
}
