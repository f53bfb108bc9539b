import type { customer } from '@/retail/customerRecords'
import { localDayOf, localMonthText } from '@/common/localDay'
import { sumMoney } from '@/common/money'
import { balanceOf, statusOf, typeOf } from '../customerReading'

/** The customer list's figures, filters and search, over the store's list in the server's order. */

export interface customer_figures {
  total: number
  /** customers whose account was opened in the shop's current calendar month */
  newThisMonth: number
  active: number
  /** whole per cent of active customers, 0 for an empty list */
  engagementRate: number
  outstandingTotal: number
  outstandingAccounts: number
  overdueTotal: number
}

const lower = (value: unknown) => String(value ?? '').toLowerCase()

/** The four cards, over the whole list. `month` is the local YYYY-MM of today. */
export function customerFigures(list: readonly customer[], month: string = localMonthText()): customer_figures {
  let newThisMonth = 0
  let active = 0
  const owed: number[] = []
  const overdue: number[] = []
  for (const c of list) {
    if (localDayOf(c.created_at)?.startsWith(month)) newThisMonth += 1
    const status = lower(statusOf(c))
    if (status === 'active') active += 1
    const balance = balanceOf(c)
    if (balance > 0) {
      owed.push(balance)
      if (status === 'overdue') overdue.push(balance)
    }
  }
  return {
    total: list.length,
    newThisMonth,
    active,
    engagementRate: list.length ? Math.round((active / list.length) * 100) : 0,
    outstandingTotal: sumMoney(owed),
    outstandingAccounts: owed.length,
    overdueTotal: sumMoney(overdue),
  }
}

export type customer_type_filter = 'all' | 'regular' | 'wholesale' | 'business'
export type credit_status_filter = 'all' | 'clear' | 'outstanding' | 'overdue'

export interface customer_filter {
  search: string
  type: customer_type_filter | string
  status: credit_status_filter | string
}

/** The list's filters and page, kept by the page so that they outlive an opened account. */
export interface customer_list_state extends customer_filter {
  page: number
}

/** A customer with its search texts made once, so that a keystroke only compares. */
export interface searchable_customer {
  customer: customer
  name: string
  phone: string
  type: string
  status: unknown
}

export function searchableCustomers(list: readonly customer[]): searchable_customer[] {
  return list.map((c) => ({ customer: c, name: lower(c.name), phone: String(c.phone ?? ''), type: typeOf(c), status: c.status }))
}

function matching(rows: readonly searchable_customer[], filter: customer_filter): searchable_customer[] {
  const text = filter.search.trim()
  const name = text.toLowerCase()
  const found: searchable_customer[] = []
  for (const row of rows) {
    if (text && !row.name.includes(name) && !row.phone.includes(text)) continue
    if (filter.type !== 'all' && row.type !== filter.type) continue
    if (filter.status !== 'all' && row.status !== filter.status) continue
    found.push(row)
  }
  return found
}

/**
 * Search (a name ignoring letter case, or the phone as typed), then the type,
 * then the credit status as stored, exactly.
 */
export function filterCustomers(rows: readonly searchable_customer[], filter: customer_filter): customer[] {
  return matching(rows, filter).map((row) => row.customer)
}

/**
 * `filterCustomers` over one list, for a search typed letter by letter: a
 * text that holds the previous one (in its letters as typed and as lower
 * case) can only match customers the previous one matched, so only those are
 * searched again; with nothing chosen the list is the whole list.
 */
export function customerSearch(rows: readonly searchable_customer[]): (filter: customer_filter) => customer[] {
  const everyone = rows.map((row) => row.customer)
  let last: { text: string; name: string; type: string; status: string; rows: searchable_customer[] } | null = null
  return (filter) => {
    const text = filter.search.trim()
    if (!text && filter.type === 'all' && filter.status === 'all') {
      last = null
      return everyone
    }
    const name = text.toLowerCase()
    const narrower = last && last.text && last.type === filter.type && last.status === filter.status && text.includes(last.text) && name.includes(last.name)
    const found = matching(narrower ? last!.rows : rows, filter)
    last = { text, name, type: filter.type, status: filter.status, rows: found }
    return found.map((row) => row.customer)
  }
}

export const TYPE_FILTERS: readonly { value: customer_type_filter; label: string }[] = [
  { value: 'all', label: 'Customer Type: All' },
  { value: 'regular', label: 'Regular' },
  { value: 'wholesale', label: 'Wholesale' },
  { value: 'business', label: 'Business' },
]

export const STATUS_FILTERS: readonly { value: credit_status_filter; label: string }[] = [
  { value: 'all', label: 'Credit Status: All' },
  { value: 'clear', label: 'Clear' },
  { value: 'outstanding', label: 'Outstanding' },
  { value: 'overdue', label: 'Overdue' },
]

export const CUSTOMER_PAGE_SIZE = 10
