import { localDate } from '@/common/amountText'
import { avatarColour, isFlagSet, roleBadge, staffInitials, type staff_status, type staff_user } from './staffRecords'

/**
 * The directory's figures and filters, over a list prepared once per load:
 * each row carries what its cells show and the lower-cased text the search
 * looks in, so that a keystroke only compares texts.
 */

export interface staff_row {
  user: staff_user
  initials: string
  colour: string
  badge: { icon: string; tone: string }
  created: string
  /** name, e-mail, role and branch name, lower-cased, apart */
  searchText: string
}

export interface staff_filter {
  search: string
  role: string
  status: '' | staff_status
}

export interface staff_figures {
  total: number
  active: number
  inactive: number
  roles: number
}

// A character no search box can hold: a search never matches across two fields.
const APART = '\u0000'

export function prepareStaffRows(users: readonly staff_user[]): staff_row[] {
  return users.map((user) => ({
    user,
    initials: staffInitials(user.name),
    colour: avatarColour(user.name),
    badge: roleBadge(user.role),
    created: localDate(user.created_at),
    searchText: [user.name, user.email, user.role ?? '', user.branch_name ?? ''].join(APART).toLowerCase(),
  }))
}

/** The four cards, always over the whole list. */
export function staffFigures(users: readonly staff_user[]): staff_figures {
  const active = users.filter((user) => isFlagSet(user.is_active)).length
  const roles = new Set(users.map((user) => user.role).filter((role) => !!role))
  return { total: users.length, active, inactive: users.length - active, roles: roles.size }
}

export function emptyStaffFilter(): staff_filter {
  return { search: '', role: '', status: '' }
}

/** The rows passing the search (name, e-mail, role or branch name), the role and the status, together. */
export function filterStaffRows(rows: readonly staff_row[], filter: staff_filter): staff_row[] {
  const search = filter.search.replaceAll(APART, '').trim().toLowerCase()
  if (!search && !filter.role && !filter.status) return rows as staff_row[]
  return rows.filter(
    (row) =>
      (!search || row.searchText.includes(search)) &&
      (!filter.role || row.user.role === filter.role) &&
      (!filter.status || row.user.status === filter.status),
  )
}
