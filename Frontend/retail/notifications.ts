import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { localDateTime } from '@/common/amountText'
import { failureMessage, MessageFrom } from '@/common/errorMessage'
import { apiClient } from '@/session/apiClient'
import { logFailure } from '@/session/failureLog'
import { replyList } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { registerDataStoreReset, registerDemoModeListener } from '@/session/storeRegistry'
import type { notification, notification_field } from '@/session/notificationRecord'
import type { action_result } from './types'

export type { notification } from '@/session/notificationRecord'

/**
 * The user's notifications and alerts: the list as the server (or the demo
 * sandbox) sends it, its display form, the unread counts, and the read,
 * read-all and dismiss requests. Nothing is persisted; no action throws:
 * a change reports its failure as an action result.
 */

export interface DisplayNotification {
  id: number | string
  title: string
  message: string
  type: string
  severity: string
  action_type: unknown
  action_payload: unknown
  action_label: string
  icon: string
  colorClass: string
  bgClass: string
  time: string
  isRead: boolean
}

export const ALERT_KINDS = ['Alerts & Attention', 'Important/Soon', 'Emergency/Critical']
export const LOAD_FAILED_MESSAGE = 'Failed to load notifications'

/** From `data` first, else the top level; an empty text counts as absent. */
function field(record: notification, name: notification_field): unknown {
  for (const value of [record.data?.[name], record[name]]) {
    if (value !== undefined && value !== null && value !== '') return value
  }
  return undefined
}

function text(record: notification, name: notification_field, fallback: string): string {
  const value = field(record, name)
  return value === undefined ? fallback : String(value)
}

/** A record without `read_at` (or with null) is unread everywhere: counts, display and mark-all-read. */
function isUnread(record: notification): boolean {
  return record.read_at === null || record.read_at === undefined
}

export function displayForm(record: notification): DisplayNotification {
  return {
    id: record.id,
    title: text(record, 'title', 'Notification'),
    message: text(record, 'message', ''),
    type: text(record, 'type', 'Common / Activity'),
    severity: text(record, 'severity', 'info'),
    action_type: field(record, 'action_type'),
    action_payload: field(record, 'action_payload'),
    action_label: text(record, 'action_label', 'Take Action'),
    icon: text(record, 'icon', 'bi-info-circle-fill'),
    colorClass: text(record, 'colorClass', 'text-primary'),
    bgClass: text(record, 'bgClass', 'bg-primary-subtle'),
    time: localDateTime(record.created_at, 'Just now'),
    isRead: !isUnread(record),
  }
}

export const useNotificationsStore = defineStore('notifications', () => {
  const notifications = ref<notification[]>([])
  const isLoading = ref(false)
  const error = ref<string | null>(null)
  // Moves on at every reset, so that replies to requests sent before it are dropped.
  let epoch = 0

  const unreadCount = computed(() => notifications.value.filter(isUnread).length)
  const alertCount = computed(
    () => notifications.value.filter((n) => isUnread(n) && ALERT_KINDS.includes(text(n, 'type', ''))).length,
  )
  const formattedNotifications = computed(() => notifications.value.map(displayForm))

  /** True while neither this store nor the session was reset since `startedEpoch`. */
  function stillCurrent(startedEpoch: number, sameSession: () => boolean): boolean {
    return startedEpoch === epoch && sameSession()
  }

  async function fetchNotifications(): Promise<void> {
    const startedEpoch = epoch
    const sameSession = captureSession()
    isLoading.value = true
    try {
      const { data } = await apiClient.get('/notifications', { params: { include_alerts: true } })
      if (!stillCurrent(startedEpoch, sameSession)) return
      notifications.value = replyList<notification>(data)
      error.value = null
    } catch (failure) {
      logFailure('Failed to fetch notifications:', failure)
      if (stillCurrent(startedEpoch, sameSession)) error.value = LOAD_FAILED_MESSAGE
    } finally {
      if (startedEpoch === epoch) isLoading.value = false
    }
  }

  /**
   * Sends one request; its success is applied only when no reset came in
   * between. A failure changes nothing and comes back with its message
   * (`failure` is also the console line's prefix, less its colon).
   */
  async function send(request: () => Promise<unknown>, failure: string, apply: () => void): Promise<action_result> {
    const startedEpoch = epoch
    const sameSession = captureSession()
    try {
      await request()
      if (stillCurrent(startedEpoch, sameSession)) apply()
      return { success: true }
    } catch (error) {
      logFailure(`${failure}:`, error)
      return { success: false, message: failureMessage(error, MessageFrom.message, failure) }
    }
  }

  function markAsRead(id: number | string): Promise<action_result> {
    return send(() => apiClient.put(`/notifications/${id}/mark-read`), 'Failed to mark notification as read', () => {
      const record = notifications.value.find((n) => n.id === id)
      if (record) record.read_at = new Date().toISOString()
    })
  }

  function markAllAsRead(): Promise<action_result> {
    return send(() => apiClient.put('/notifications/mark-all-read'), 'Failed to mark all as read', () => {
      const now = new Date().toISOString()
      for (const record of notifications.value) if (isUnread(record)) record.read_at = now
    })
  }

  function dismissNotification(id: number | string): Promise<action_result> {
    return send(() => apiClient.delete(`/notifications/${id}`), 'Failed to dismiss notification', () => {
      notifications.value = notifications.value.filter((n) => n.id !== id)
    })
  }

  /** Back to the initial state; replies still in flight are dropped. */
  function reset(): void {
    epoch += 1
    notifications.value = []
    isLoading.value = false
    error.value = null
  }

  return {
    notifications,
    isLoading,
    error,
    unreadCount,
    alertCount,
    formattedNotifications,
    fetchNotifications,
    markAsRead,
    markAllAsRead,
    dismissNotification,
    reset,
  }
})

registerDataStoreReset('notifications', () => useNotificationsStore().reset())
registerDemoModeListener('notifications', {
  started: () => useNotificationsStore().fetchNotifications(),
  ended: () => useNotificationsStore().reset(),
})
