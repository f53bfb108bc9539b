/**
 * Finding a write whose reply was lost among the records the server holds
 * now: a record of the same party, amount, method, account and reference,
 * made at or after the user confirmed. A record this device has already
 * seen recorded (claimed) or that the screen listed before the press is
 * never taken for it, so a second equal payment made on purpose right after
 * the first is looked for as the new one it is.
 */

/** A record as the screen reads it from the server, in the fields the rule compares. */
export interface recorded_record {
  id: string | number
  /** the customer, supplier, product, branch or category it belongs to */
  party?: unknown
  amount?: unknown
  method?: unknown
  account?: unknown
  reference?: unknown
  /** when the server made it (ISO 8601) */
  createdAt?: unknown
}

/** What is looked for; a field left undefined is not compared. */
export type wanted_record = Omit<recorded_record, 'id' | 'createdAt'>

export interface match_window {
  /** when the user confirmed the operation (its first press) */
  pressedAt: Date
  /** ids of records the screen already held before the press */
  known?: Iterable<string | number>
  /** how far the server's clock may lag this device's, in ms */
  allowanceMs?: number
}

/** The server's and the device's clocks are rarely a minute apart; a record older than that is never a lost reply's. */
export const CLOCK_ALLOWANCE_MS = 60_000

const claimed = new Set<string>()

const claimKey = (kind: string, id: string | number) => `${kind}:${String(id)}`

/** Marks a record as seen recorded: it is never matched to another operation of this kind. */
export function claimRecord(kind: string, id: unknown): void {
  if (typeof id === 'string' || typeof id === 'number') claimed.add(claimKey(kind, id))
}

/** Forgets every claim (the session ended: the next one's records are its own). */
export function forgetClaims(): void {
  claimed.clear()
}

export function isClaimed(kind: string, id: string | number): boolean {
  return claimed.has(claimKey(kind, id))
}

const isMissing = (value: unknown) => value === undefined || value === null || value === ''
const plainText = (value: unknown) => String(value).trim().toLowerCase()

function sameAmount(a: unknown, b: unknown): boolean {
  const x = Number(a)
  const y = Number(b)
  return Number.isFinite(x) && Number.isFinite(y) && Math.round(x * 100) === Math.round(y * 100)
}

/** Equal when both are given; a value the server leaves out does not count against the record. */
function agrees(field: keyof wanted_record, wanted: unknown, held: unknown): boolean {
  if (wanted === undefined) return true
  if (isMissing(wanted) && isMissing(held)) return true
  if (isMissing(held)) return field !== 'amount' && field !== 'party'
  if (isMissing(wanted)) return false
  return field === 'amount' ? sameAmount(wanted, held) : plainText(wanted) === plainText(held)
}

const FIELDS: (keyof wanted_record)[] = ['party', 'amount', 'method', 'account', 'reference']

/** The records that may be this operation: not held before the press, not claimed, and agreeing with what is looked for. */
function unclaimed<T extends recorded_record>(kind: string, records: readonly T[], wanted: wanted_record, known: Iterable<string | number> = []): T[] {
  const held = new Set([...known].map(String))
  return records.filter(
    (record) => !held.has(String(record.id)) && !isClaimed(kind, record.id) && FIELDS.every((field) => agrees(field, wanted[field], record[field])),
  )
}

function claimFound<T extends recorded_record>(kind: string, found: T | undefined): T | null {
  if (!found) return null
  claimRecord(kind, found.id)
  return found
}

/**
 * The earliest record that is this operation, or null. The record found is
 * claimed, so the next operation of the kind does not take it again.
 */
export function matchRecorded<T extends recorded_record>(kind: string, records: readonly T[], wanted: wanted_record, window: match_window): T | null {
  const from = window.pressedAt.getTime() - (window.allowanceMs ?? CLOCK_ALLOWANCE_MS)
  const candidates = unclaimed(kind, records, wanted, window.known)
    .map((record) => ({ record, at: Date.parse(String(record.createdAt ?? '')) }))
    .filter(({ at }) => Number.isFinite(at) && at >= from)
    .sort((a, b) => a.at - b.at)
  return claimFound(kind, candidates[0]?.record)
}

/**
 * For records the server lists without a time: the first listed that the
 * screen did not hold before the press (`known`), or null; claimed the same way.
 */
export function matchNew<T extends recorded_record>(kind: string, records: readonly T[], wanted: wanted_record, known: Iterable<string | number>): T | null {
  return claimFound(kind, unclaimed(kind, records, wanted, known)[0])
}
