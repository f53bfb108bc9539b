import { actionAddress, isInternalAddress } from '@/retail/notificationAddress'
import type { DisplayNotification } from '@/retail/notifications'

/** The notifications drop-down: its filters, its empty texts and where a notification leads. */

export type NotificationFilter = 'all' | 'alerts' | 'activity'

/** The drop-down shows this many of the filtered list; the notifications page shows them all. */
export const DROPDOWN_LIMIT = 8
export const NOTIFICATIONS_PAGE = '/notifications'

const ALERT_TYPES = ['Alerts & Attention', 'Emergency/Critical']
const ALERT_SEVERITIES = ['warning', 'critical']
const ACTIVITY_TYPES = ['Common / Activity', 'Common/General']

export const EMPTY_TEXT: Readonly<Record<NotificationFilter, string>> = {
  all: 'No new notifications or alerts.',
  alerts: 'No active alerts requiring attention.',
  activity: 'No recent activity logs.',
}

export function filterNotifications(list: readonly DisplayNotification[], filter: NotificationFilter): DisplayNotification[] {
  if (filter === 'alerts') return list.filter((n) => ALERT_TYPES.includes(n.type) || ALERT_SEVERITIES.includes(n.severity))
  if (filter === 'activity') return list.filter((n) => ACTIVITY_TYPES.includes(n.type))
  return [...list]
}

export function isHighlightedAlert(n: DisplayNotification): boolean {
  return n.type === 'Alerts & Attention'
}

/**
 * Where choosing a notification leads: its action address when that is a
 * path of this interface (one leading "/"), else the notifications page. An
 * address from the server never takes the window to another origin.
 */
export function notificationTarget(n: DisplayNotification): string {
  const address = actionAddress(n)
  return address !== null && isInternalAddress(address) ? address : NOTIFICATIONS_PAGE
}
