import type { activity_row, dashboard } from './dashboardRecord'
import { figurePkr, localMoment } from '@/common/amountText'
import { firstPresent } from '../firstPresent'

/** The recent-activity list of a reply, as the table shows it. */

export const ACTIVITY_PAGE_SIZE = 10

export interface activity_line {
  reference: string
  type: string
  date: string
  amount: string
  status: string
  /** completed and posted rows are shown in green */
  done: boolean
}

const DONE = new Set(['completed', 'posted'])

/** `recent_activity`, else `recent_sales`; empty when the reply has neither list. */
export function activityOf(reply: dashboard | null): activity_row[] {
  const rows = reply?.recent_activity ?? reply?.recent_sales
  return Array.isArray(rows) ? rows : []
}

export function activityLine(row: activity_row): activity_line {
  const status = row.status ?? ''
  return {
    reference: String(firstPresent(row.reference, row.invoice_number) ?? ''),
    type: row.type || 'Sale',
    date: localMoment(row.date),
    amount: figurePkr(firstPresent(row.amount, row.total)),
    status,
    done: DONE.has(status.toLowerCase()),
  }
}
