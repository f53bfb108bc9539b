import type { DemoMode, notification } from './records'

/** The notifications a fresh demo business starts with; the transfer note only in the multi-branch demo. */

const HOUR = 3_600_000

type Row = [id: string, hoursBefore: number, title: string, message: string, type: string, severity: string, payload: string, label: string, icon: string, colour: string, background: string, read: boolean]

const ALERTS = 'Alerts & Attention'
const ACTIVITY = 'Common / Activity'

const ROWS: Row[] = [
  ['demo_notif_1', 2, 'Pending Supplier Invoices', 'PKR 45,000 in reconciled wholesale payables due this month (Zarvana Foods, Helmont Mills).', ALERTS, 'warning', '/supplierpayable', 'Review Invoices', 'bi-truck', 'text-warning', 'bg-warning-subtle', false],
  ['demo_notif_2', 5, 'Customer Khata Receivables', 'PKR 12,400 outstanding across 4 registered accounts (Imran Siddiqui, Al-Noor Caterers).', ALERTS, 'warning', '/khata', 'Open Khata Ledger', 'bi-person-exclamation', 'text-warning', 'bg-warning-subtle', false],
  ['demo_notif_3', 8, 'Inter-Branch Stock Transfer In Transit', 'Stock Transfer TR-2026-004 dispatched from Velmora Main Store to Quennet Outlet awaiting receipt confirmation.', ALERTS, 'info', '/transfers', 'View Transfers', 'bi-arrow-left-right', 'text-info', 'bg-info-subtle', false],
  ['demo_notif_4', 24, 'Daily Register Session Reconciled', "Yesterday's cash drawer shift closed and reconciled with PKR 0 discrepancy.", ACTIVITY, 'info', '/POS?tab=closing', 'View Closing', 'bi-cash-coin', 'text-success', 'bg-success-subtle', false],
  ['demo_notif_5', 48, 'Offline Database Synchronized', 'Local encrypted database snapshot verified for network-resilient offline POS checkout.', ACTIVITY, 'info', '/preferences', 'View Settings', 'bi-shield-check', 'text-primary', 'bg-primary-subtle', true],
]

export function generateInitialNotifications(mode: DemoMode, now: Date): notification[] {
  return ROWS.filter(([id]) => mode === 'multi' || id !== 'demo_notif_3').map(
    ([id, hoursBefore, title, message, type, severity, payload, label, icon, colour, background, read]) => {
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
    },
  )
}
