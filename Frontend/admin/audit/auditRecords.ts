import { localClock, localDay } from '@/common/amountText'
import { shortDataText } from '@/common/ui/clampedText'

/**
 * The business's audit trail as the two viewers read it. One reply of GET
 * "/audit-logs" serves both: the users viewer takes its paging from the top
 * level and the entries' `created_at` and `causer`; the security centre
 * takes `meta` and `timestamp`, `actor`, `old`, `new` and `properties`.
 */

export interface audit_person {
  name?: string | null
  email?: string | null
}

export interface audit_log {
  id: number | string
  event?: string | null
  log_name?: string | null
  description?: string | null
  subject_type?: string | null
  subject_id?: number | string | null
  branch?: { name?: string | null; code?: string | null } | null
  created_at?: string | null
  causer?: audit_person | null
  timestamp?: string | null
  actor?: audit_person | null
  old?: unknown
  new?: unknown
  properties?: unknown
}

export interface audit_paging {
  current_page: number
  last_page: number
  per_page: number
  total: number
}

export const AUDIT_PAGE_SIZE = 20

export function firstPaging(): audit_paging {
  return { current_page: 1, last_page: 1, per_page: AUDIT_PAGE_SIZE, total: 0 }
}

function record(value: unknown): Record<string, unknown> | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null
}

/** A whole number of at least `least`, else the fallback. */
function count(value: unknown, fallback: number, least: number): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN
  return Number.isInteger(n) && n >= least ? n : fallback
}

/** The entries of a reply: its `data` list, else none. */
export function auditEntries(body: unknown): audit_log[] {
  const data = record(body)?.data
  return Array.isArray(data) ? (data.filter((entry) => record(entry) !== null) as audit_log[]) : []
}

/** The users viewer's paging: the reply's top level (page 1 of 1, no entries, when missing). */
export function usersViewerPaging(body: unknown): audit_paging {
  const top = record(body) ?? {}
  return {
    current_page: count(top.current_page, 1, 1),
    last_page: count(top.last_page, 1, 1),
    per_page: AUDIT_PAGE_SIZE,
    total: count(top.total, 0, 0),
  }
}

/** The security centre's paging: the reply's `meta` replaces it; without `meta` it stays as it was. */
export function securityPaging(body: unknown, previous: audit_paging): audit_paging {
  const meta = record(record(body)?.meta)
  if (!meta) return previous
  return {
    current_page: count(meta.current_page, previous.current_page, 1),
    last_page: count(meta.last_page, previous.last_page, 1),
    per_page: count(meta.per_page, previous.per_page, 1),
    total: count(meta.total, previous.total, 0),
  }
}

/** The last segment of a backslash path ("App\\Models\\Sale" is "Sale"), with " #" and the id when there is one. */
export function subjectText(entry: audit_log): string | null {
  if (!entry.subject_type) return null
  const segments = String(entry.subject_type).split('\\')
  const name = segments[segments.length - 1]
  const id = entry.subject_id
  return id === null || id === undefined || id === '' ? name : `${name} #${id}`
}

/** The security centre's two lines of a timestamp: the local date ("N/A" without one) and hours and minutes. */
export function timestampLines(value: string | null | undefined): { date: string; time: string } {
  if (!value) return { date: 'N/A', time: '' }
  const moment = new Date(value)
  if (Number.isNaN(moment.getTime())) return { date: value, time: '' }
  return { date: localDay(moment), time: localClock(moment) }
}

/** Two letters of a name: the first letters of its first two words, else its first two characters; "U" without one. */
export function actorInitials(name: string | null | undefined): string {
  const words = (name ?? '').trim().split(/\s+/).filter(Boolean)
  if (words.length === 0) return 'U'
  return (words.length >= 2 ? words[0].charAt(0) + words[1].charAt(0) : words[0].slice(0, 2)).toUpperCase()
}

export const REDACTED = '[redacted]'

/** Keys that hold a secret, whatever their case or separators: passwords, tokens, secrets and keys. */
const SECRET_NAME = /pass(word|wd|code)|pwd|token|secret|key/i

export function isSecretKey(name: string): boolean {
  return SECRET_NAME.test(name)
}

/** A copy of `value` with each key and value at any depth replaced as `change` says; keys are data, whatever their name ("__proto__" too). */
function mapped(value: unknown, change: (name: string, inner: unknown) => [string, unknown]): unknown {
  if (Array.isArray(value)) return value.map((inner) => mapped(inner, change))
  const fields = record(value)
  if (!fields) return value
  return Object.fromEntries(Object.entries(fields).map(([name, inner]) => change(name, inner)))
}

/** A copy in which the value of every secret-named key, at any depth, is "[redacted]". */
export function redactSecrets(value: unknown): unknown {
  return mapped(value, (name, inner) => [name, isSecretKey(name) ? REDACTED : redactSecrets(inner)])
}

/** The most of one key or string of an entry that the inspector lays out; the whole entry is its tooltip. */
export const INSPECTOR_TEXT_CHARACTERS = 300

/** A copy in which every key and string longer than `characters` is cut to its start and an ellipsis. */
function cutTexts(value: unknown, characters: number): unknown {
  if (typeof value === 'string') return shortDataText(value, characters)
  return mapped(value, (name, inner) => [shortDataText(name, characters), cutTexts(inner, characters)])
}

/**
 * An object with at least one key, printed with two-space indentation and its
 * secrets redacted, each key and string cut to `characters` when given; null
 * otherwise.
 */
export function inspectorJson(value: unknown, characters?: number): string | null {
  if (!value || typeof value !== 'object' || Object.keys(value).length === 0) return null
  const shown = redactSecrets(value)
  return JSON.stringify(characters === undefined ? shown : cutTexts(shown, characters), null, 2)
}
