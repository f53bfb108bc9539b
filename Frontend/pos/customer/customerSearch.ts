import type { customer } from '@/retail/customerRecords'

/** The counter's customer list: at most this many rows. */
export const CUSTOMER_RESULTS_LIMIT = 6

/** Phone text without the blanks, dashes and plus signs people type between digit groups. */
function phoneDigits(value: unknown): string {
  return typeof value === 'string' || typeof value === 'number' ? String(value).replace(/[\s+-]/g, '') : ''
}

const lowerName = (record: customer) => String(record.name ?? '').toLowerCase()

/**
 * Customers for the search text: by name (contains) or by either phone
 * (contains, ignoring blanks, "-" and "+" on both sides). Name or phone
 * prefixes come first; each group in name order.
 */
export function customerSearchResults(list: readonly customer[] | null | undefined, searchText: string): customer[] {
  const records = list ?? []
  const query = searchText.trim().toLowerCase()
  if (!query) return records.slice(0, CUSTOMER_RESULTS_LIMIT)
  const digits = phoneDigits(query)
  const matches = records.filter(
    (record) =>
      lowerName(record).includes(query) ||
      phoneDigits(record.phone).includes(digits) ||
      phoneDigits(record.secondary_phone).includes(digits),
  )
  const leads = (record: customer) => lowerName(record).startsWith(query) || phoneDigits(record.phone).startsWith(digits)
  return matches
    .map((record) => ({ record, group: leads(record) ? 0 : 1, name: lowerName(record) }))
    .sort((a, b) => a.group - b.group || a.name.localeCompare(b.name))
    .slice(0, CUSTOMER_RESULTS_LIMIT)
    .map((entry) => entry.record)
}

/** What the search field shows for a chosen customer: the name and the phone. */
export function customerLabel(name: string, phone?: string | null): string {
  return `${name ?? ''} ${phone ?? ''}`.trim()
}

/** The round badge of a row: the name's first two characters, "C" without a name. */
export function customerInitials(name: string | null | undefined): string {
  return name ? name.slice(0, 2).toUpperCase() : 'C'
}

/** The amount owed on the khata account when it is above 0, else null. */
export function customerDue(record: customer | null | undefined): number | null {
  const due = Number(record?.current_balance)
  return Number.isFinite(due) && due > 0 ? due : null
}
