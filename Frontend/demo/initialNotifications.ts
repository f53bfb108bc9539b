import type { demo_state, DemoMode, notification } from './records'
import { groupedAmount } from '@/common/amountText'
import { sumMoney } from '@/common/money'
import { numberOr } from './values'

/**
 * The notifications a demo business starts with. Their figures and names
 * come from the business's own document (what it owes its suppliers, what
 * its customers owe, the transfer on its way), so they never contradict the
 * screens they lead to; the transfer note is left out when nothing is in
 * transit. The same texts are made again whenever the list is read
 * (`currentMessages`), so the figures follow the business as it changes.
 */

const HOUR = 3_600_000

type Row = [id: string, hoursBefore: number, title: string, message: string, type: string, severity: string, payload: string, label: string, icon: string, colour: string, background: string, read: boolean]

const ALERTS = 'Alerts & Attention'
const ACTIVITY = 'Common / Activity'

export type notification_source = Pick<demo_state, 'suppliers' | 'customers' | 'transfers' | 'branches'>

interface owing {
  name: string
  amount: number
}

/** The total owed, and the two largest names in brackets. */
function owingText(parties: readonly owing[]): { total: string; names: string } {
  const owed = parties.filter((p) => p.amount > 0).sort((a, b) => b.amount - a.amount)
  return { total: groupedAmount(sumMoney(owed.map((p) => p.amount))), names: owed.slice(0, 2).map((p) => p.name).join(', ') }
}

const bracketed = (names: string) => (names ? ` (${names}).` : '.')

function messages(doc: notification_source): { payables: string; receivables: string; transfer: string | null } {
  const payables = owingText(doc.suppliers.map((s) => ({ name: s.name, amount: numberOr(s.current_balance, 0) })))
  const debtors = doc.customers.map((c) => ({ name: c.name, amount: numberOr(c.current_balance, 0) }))
  const receivables = owingText(debtors)
  const accounts = debtors.filter((c) => c.amount > 0).length
  const moving = doc.transfers.find((t) => t.status === 'in_transit')
  const branchName = (id: number, stored: unknown) => doc.branches.find((b) => Number(b.id) === id)?.name ?? String(stored ?? `Branch #${id}`)
  return {
    payables: `PKR ${payables.total} in reconciled wholesale payables due this month${bracketed(payables.names)}`,
    receivables: `PKR ${receivables.total} outstanding across ${accounts} registered accounts${bracketed(receivables.names)}`,
    transfer: moving
      ? `Stock Transfer ${moving.transfer_id} dispatched from ${branchName(moving.source_branch_id, moving.source_branch_name)} to ${branchName(moving.destination_branch_id, moving.destination_branch_name)} awaiting receipt confirmation.`
      : null,
  }
}

const PAYABLES = 'demo_notif_1'
const RECEIVABLES = 'demo_notif_2'
const TRANSFER = 'demo_notif_3'

/** The texts of the notes that state the business's figures, by id, as the document stands; null for a transfer note with nothing in transit. */
export function currentMessages(doc: notification_source): Map<string, string | null> {
  const text = messages(doc)
  return new Map([
    [PAYABLES, text.payables],
    [RECEIVABLES, text.receivables],
    [TRANSFER, text.transfer],
  ])
}

export function generateInitialNotifications(mode: DemoMode, now: Date, doc: notification_source): notification[] {
  const text = messages(doc)
  const rows: Row[] = [
    [PAYABLES, 2, 'Pending Supplier Invoices', text.payables, ALERTS, 'warning', '/supplierpayable', 'Review Invoices', 'bi-truck', 'text-warning', 'bg-warning-subtle', false],
    [RECEIVABLES, 5, 'Customer Khata Receivables', text.receivables, ALERTS, 'warning', '/khata', 'Open Khata Ledger', 'bi-person-exclamation', 'text-warning', 'bg-warning-subtle', false],
    ...(mode === 'multi' && text.transfer
      ? [[TRANSFER, 8, 'Inter-Branch Stock Transfer In Transit', text.transfer, ALERTS, 'info', '/transfers', 'View Transfers', 'bi-arrow-left-right', 'text-info', 'bg-info-subtle', false] as Row]
      : []),
    ['demo_notif_4', 24, 'Daily Register Session Reconciled', "Yesterday's cash drawer shift closed and reconciled with PKR 0 discrepancy.", ACTIVITY, 'info', '/POS?tab=closing', 'View Closing', 'bi-cash-coin', 'text-success', 'bg-success-subtle', false],
    ['demo_notif_5', 48, 'Offline Database Synchronized', 'Local encrypted database snapshot verified for network-resilient offline POS checkout.', ACTIVITY, 'info', '/preferences', 'View Settings', 'bi-shield-check', 'text-primary', 'bg-primary-subtle', true],
  ]
  return rows.map(([id, hoursBefore, title, message, type, severity, payload, label, icon, colour, background, read]) => {
    const created = new Date(now.getTime() - hoursBefore * HOUR).toISOString()
    return {
      id,
      title,
      message,
      type,
      severity,
      action_type: 'navigate',
      action_payload: payload,
      action_label: label,
      icon,
      colorClass: colour,
      bgClass: background,
      read_at: read ? created : null,
      created_at: created,
    }
  })
}
