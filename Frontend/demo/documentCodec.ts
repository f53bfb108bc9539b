import { setOwnField } from '@/common/ownFields'

/**
 * The compact text form of a state document in local storage. Both demo
 * documents must fit the origin's storage quota together, and the plain JSON
 * of seven months of sales does not: here every object becomes a row of
 * values under a shared key list ("shape"), a string met before becomes a
 * reference into a string table, and a UTC timestamp becomes its
 * milliseconds in base 36. Decoding gives back the same JSON data, key order
 * included. Plain JSON documents (older stores, tests) are read as they are.
 *
 * A packed document names a nonce of its own ("n"), made afresh for every
 * write, so a reader can tell from the first characters whether the stored
 * text is still the one it holds in memory.
 *
 * In the packed tree an object is [shape, ...values], an array is
 * [-1, ...items]; a string "~<base36>" is a table reference, "~!<base36>" a
 * timestamp and "~~..." a literal text that began with "~".
 *
 * A codec remembers the text of every frozen object it encoded: a frozen
 * record cannot change, so the next save reuses its text and writing the
 * document after a sale costs little more than the new sale itself.
 */

const PACKED = 'qivo_packed'
const HEADER = `{"${PACKED}":1,"n":"`
const TILDE = 126

/** The nonce a packed document was written with, read from its first characters; "" for any other text. */
export function nonceOf(text: string): string {
  if (!text.startsWith(HEADER)) return ''
  const end = text.indexOf('"', HEADER.length)
  return end > HEADER.length && end - HEADER.length <= 32 ? text.slice(HEADER.length, end) : ''
}

/** A nonce no other write is likely to have made. */
export function freshNonce(): string {
  return (Date.now().toString(36) + Math.random().toString(36).slice(2, 12)).slice(-16)
}

interface PackedDocument {
  [PACKED]: 1
  n: string
  k: string[][]
  s: string[]
  d: unknown
}

function isTimestamp(text: string): boolean {
  return text.length === 24 && text.charCodeAt(10) === 84 && text.charCodeAt(19) === 46 && text.charCodeAt(23) === 90
}

export class DocumentCodec {
  private readonly strings: string[] = []
  private readonly stringIndex = new Map<string, number>()
  private readonly seenOnce = new Set<string>()
  private readonly shapes: string[][] = []
  private readonly shapeIndex = new Map<string, number>()
  private readonly fragments = new WeakMap<object, string>()

  encode(document: unknown, nonce: string): string {
    const body = this.value(document)
    return `${HEADER}${nonce}","k":${JSON.stringify(this.shapes)},"s":${JSON.stringify(this.strings)},"d":${body}}`
  }

  private value(value: unknown): string {
    switch (typeof value) {
      case 'string':
        return this.string(value)
      case 'number':
        return Number.isFinite(value) ? String(value) : 'null'
      case 'boolean':
        return value ? 'true' : 'false'
      case 'object':
        if (value === null) return 'null'
        return Array.isArray(value) ? this.array(value) : this.object(value as Record<string, unknown>)
      default:
        return 'null'
    }
  }

  private string(text: string): string {
    const ref = this.stringIndex.get(text)
    if (ref !== undefined) return `"~${ref.toString(36)}"`
    if (isTimestamp(text)) {
      const ms = Date.parse(text)
      if (!Number.isNaN(ms) && new Date(ms).toISOString() === text) return `"~!${ms.toString(36)}"`
    }
    if (this.seenOnce.has(text)) {
      const index = this.strings.push(text) - 1
      this.stringIndex.set(text, index)
      return `"~${index.toString(36)}"`
    }
    this.seenOnce.add(text)
    return JSON.stringify(text.charCodeAt(0) === TILDE ? '~' + text : text)
  }

  private array(items: unknown[]): string {
    let out = '[-1'
    for (const item of items) out += ',' + this.value(item)
    return out + ']'
  }

  private object(record: Record<string, unknown>): string {
    const cached = this.fragments.get(record)
    if (cached !== undefined) return cached
    const keys: string[] = []
    let values = ''
    for (const key in record) {
      if (!Object.prototype.hasOwnProperty.call(record, key)) continue
      const item = record[key]
      if (item === undefined || typeof item === 'function') continue
      keys.push(key)
      values += ',' + this.value(item)
    }
    const text = `[${this.shape(keys)}${values}]`
    if (Object.isFrozen(record)) this.fragments.set(record, text)
    return text
  }

  private shape(keys: string[]): number {
    const signature = keys.join('\u0000')
    let index = this.shapeIndex.get(signature)
    if (index === undefined) {
      index = this.shapes.push(keys) - 1
      this.shapeIndex.set(signature, index)
    }
    return index
  }
}

function unpack(value: unknown, shapes: string[][], strings: string[]): unknown {
  if (typeof value === 'string') {
    if (value.charCodeAt(0) !== TILDE) return value
    const marker = value.charCodeAt(1)
    if (marker === TILDE) return value.slice(1)
    if (marker === 33) return new Date(parseInt(value.slice(2), 36)).toISOString()
    const text = strings[parseInt(value.slice(1), 36)]
    if (text === undefined) throw new Error(`Unknown string reference ${value}`)
    return text
  }
  if (!Array.isArray(value)) return value
  const head = value[0]
  if (head === -1) {
    const out = new Array(value.length - 1)
    for (let i = 1; i < value.length; i++) out[i - 1] = unpack(value[i], shapes, strings)
    return out
  }
  const keys = shapes[head as number]
  if (!keys || keys.length !== value.length - 1) throw new Error(`Unknown record shape ${String(head)}`)
  const out: Record<string, unknown> = {}
  for (let i = 0; i < keys.length; i++) setOwnField(out, keys[i], unpack(value[i + 1], shapes, strings))
  return out
}

/** The document stored as `text`: a packed document, or plain JSON. Throws on text that is neither. */
export function decodeDocument(text: string): unknown {
  const parsed = JSON.parse(text) as unknown
  if (!parsed || typeof parsed !== 'object' || (parsed as Partial<PackedDocument>)[PACKED] !== 1) return parsed
  const { k, s, d } = parsed as PackedDocument
  if (!Array.isArray(k) || !Array.isArray(s)) throw new Error('Damaged packed document')
  return unpack(d, k, s)
}
