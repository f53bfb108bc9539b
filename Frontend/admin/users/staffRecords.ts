import { matchRecorded, type match_window } from '@/common/recordMatch'
import type { branch } from '@/session/branchContext'
import { replyDataList, replyList } from '@/session/replyEnvelope'

/** Staff accounts as the owner's directory reads them, and how a row presents one. */

export type staff_status = 'Active' | 'Inactive'

/** A staff user as GET "/users" lists it, with the client's `status`. */
export interface staff_user {
  id: number | string
  name: string
  email: string
  phone?: string | null
  role?: string | null
  branch_id?: number | string | null
  branch_name?: string | null
  is_active?: boolean | number | string | null
  created_at?: string | null
  status: staff_status
}

/** The roles a branch is required for. */
export const BRANCH_ROLES: readonly string[] = ['Salesperson', 'Branch Manager']

/** true/1 (and their text forms) read alike; anything else is false. */
export function isFlagSet(value: unknown): boolean {
  return value === true || value === 1 || value === '1' || value === 'true'
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value)
}

/** The users of a GET "/users" reply: its `data` list, else none. */
export function readStaffUsers(body: unknown): staff_user[] {
  return replyDataList<unknown>(body)
    .filter((row): row is Record<string, unknown> => !!row && typeof row === 'object')
    .map((row) => ({
      ...(row as Omit<staff_user, 'status'>),
      name: text(row.name),
      email: text(row.email),
      status: isFlagSet(row.is_active) ? 'Active' : 'Inactive',
    }))
}

/** The branches of a GET "/branches" reply: its `data` when present, else the body when it is a list, else none. */
export function readBranchList(body: unknown): branch[] {
  return replyList<branch>(body)
}

/**
 * A new account whose reply was lost, among the accounts listed now: the one
 * of the typed e-mail (the server keeps e-mails unique) made at or after the
 * press and not listed before it.
 */
export function staffUserOnRecord(users: readonly staff_user[], email: string, window: match_window): staff_user | null {
  const records = users.map((user) => ({ id: user.id, reference: user.email, createdAt: user.created_at, user }))
  return matchRecorded('staff-user', records, { reference: email.trim() }, window)?.user ?? null
}

/** The first letters of the name's words (split at single spaces), two at most, upper-cased; "U" without a name. */
export function staffInitials(name: string | null | undefined): string {
  if (!name) return 'U'
  return name
    .split(' ')
    .map((word) => word.charAt(0))
    .join('')
    .slice(0, 2)
    .toUpperCase()
}

const AVATAR_COLOURS = ['#0284c7', '#059669', '#7c3aed', '#d97706', '#dc2626', '#4f46e5'] as const

/** The avatar colour of a name: a running hash of its UTF-16 code units picks one of six. */
export function avatarColour(name: string | null | undefined): string {
  const value = name ?? ''
  let hash = 0
  for (let i = 0; i < value.length; i++) hash = value.charCodeAt(i) + (hash << 5) - hash
  return AVATAR_COLOURS[Math.abs(hash) % AVATAR_COLOURS.length]
}

/** The badge of a role: its icon and colouring; roles the system does not name get a person and neutral colours. */
export function roleBadge(role: string | null | undefined): { icon: string; tone: string } {
  switch (role) {
    case 'Business Owner':
      return { icon: 'bi-shield-lock-fill', tone: 'owner' }
    case 'Branch Manager':
      return { icon: 'bi-briefcase-fill', tone: 'manager' }
    case 'Salesperson':
      return { icon: 'bi-person-fill', tone: 'sales' }
    case 'Accountant':
      return { icon: 'bi-calculator-fill', tone: 'accounts' }
    case 'Inventory Manager':
      return { icon: 'bi-boxes', tone: 'stock' }
    default:
      return { icon: 'bi-person', tone: 'neutral' }
  }
}

