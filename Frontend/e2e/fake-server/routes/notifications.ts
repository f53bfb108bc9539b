import type { FakeDb, FakeRequest, FakeRoute, FakeUser } from '../types'
import type { notification } from '../../../session/notificationRecord'

/**
 * Notifications and alerts per business; a record with a `user_id` is seen
 * only by that user. Ids are integers, used as given in the paths.
 */

export interface FakeNotification extends notification {
  id: number
  business_id: number
  /** null: every user of the business sees it */
  user_id: number | null
  title?: string
  message?: string
  type?: string
  severity?: string
  action_type?: string | null
  action_payload?: string | null
  action_label?: string | null
  icon?: string
  colorClass?: string
  bgClass?: string
  data?: Record<string, unknown> | null
  read_at: string | null
  created_at: string
}

const ALERT_KINDS = ['Alerts & Attention', 'Important/Soon', 'Emergency/Critical']

/** What the seeded Marlune Mart users find waiting. */
export function seedNotifications(): FakeNotification[] {
  return [
    {
      id: 1, business_id: 7, user_id: null, title: 'Low stock: Basmati Rice 5kg', message: 'Only 3 bags left at Main Store.',
      type: 'Important/Soon', severity: 'warning', action_type: 'navigate', action_payload: '/reorder', action_label: 'Reorder',
      icon: 'bi-box-seam', colorClass: 'text-warning', bgClass: 'bg-warning-subtle', read_at: null, created_at: '2026-03-02T05:30:00Z',
    },
    {
      id: 2, business_id: 7, user_id: null, message: 'Supplier payment of Rs 45,000 is due tomorrow.', read_at: null,
      data: { title: 'Supplier payment due', type: 'Alerts & Attention', severity: 'critical', icon: 'bi-truck' },
      created_at: '2026-03-02T06:00:00Z',
    },
    {
      id: 3, business_id: 7, user_id: 701, title: 'Day closed', message: 'Register closed with Rs 0 difference.',
      type: 'Common / Activity', severity: 'info', read_at: '2026-03-01T18:00:00Z', created_at: '2026-03-01T17:45:00Z',
    },
  ]
}

const all = (db: FakeDb) => (db.notifications ??= []) as FakeNotification[]

function visibleTo(user: FakeUser) {
  return (n: FakeNotification) => n.business_id === user.business_id && (n.user_id === null || n.user_id === user.id)
}

function kind(n: FakeNotification): string {
  return String(n.data?.type || n.type || '')
}

function mine(req: FakeRequest, db: FakeDb): FakeNotification | undefined {
  return all(db).filter(visibleTo(req.user!)).find((n) => String(n.id) === req.params.id)
}

const notFound = { status: 404, body: { message: 'Notification not found.' } }

export const notificationRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/notifications',
    handler: (req, db) => {
      const withAlerts = req.query.get('include_alerts') === 'true'
      const list = all(db)
        .filter(visibleTo(req.user!))
        .filter((n) => withAlerts || !ALERT_KINDS.includes(kind(n)))
        .sort((a, b) => b.created_at.localeCompare(a.created_at))
      return { body: { data: list } }
    },
  },
  {
    method: 'PUT',
    path: '/notifications/mark-all-read',
    handler: (req, db) => {
      const now = new Date().toISOString()
      const unread = all(db).filter(visibleTo(req.user!)).filter((n) => n.read_at === null)
      for (const n of unread) n.read_at = now
      return { body: { message: 'All notifications marked as read.', updated: unread.length } }
    },
  },
  {
    method: 'PUT',
    path: '/notifications/:id/mark-read',
    handler: (req, db) => {
      const record = mine(req, db)
      if (!record) return notFound
      record.read_at ??= new Date().toISOString()
      return { body: { message: 'Notification marked as read.', data: record } }
    },
  },
  {
    method: 'DELETE',
    path: '/notifications/:id',
    handler: (req, db) => {
      const record = mine(req, db)
      if (!record) return notFound
      db.notifications = all(db).filter((n) => n !== record)
      return { body: { message: 'Notification dismissed.' } }
    },
  },
]
