import type { notification } from './records'
import type { SandboxContext } from './sandboxContext'
import { generateInitialNotifications } from './initialNotifications'

/**
 * The demo business's notifications: listed (the first ones built again,
 * from the document as it is then, whenever the list is missing or empty),
 * marked read one by one or all at once, and dismissed.
 */

export function getNotifications(ctx: SandboxContext): notification[] {
  if (!Array.isArray(ctx.state.notifications) || ctx.state.notifications.length === 0) {
    ctx.state.notifications = generateInitialNotifications(ctx.mode, ctx.now, ctx.state)
    ctx.save()
  }
  return ctx.state.notifications
}

/** False when there is no such notification. */
export function markNotificationRead(ctx: SandboxContext, id: string): boolean {
  const found = ctx.state.notifications?.find((n) => String(n.id) === id)
  if (!found) return false
  found.read_at = ctx.now.toISOString()
  ctx.save()
  return true
}

/** Every unread notification gets the same moment; those read before keep theirs. */
export function markAllNotificationsRead(ctx: SandboxContext): boolean {
  const list = ctx.state.notifications
  if (!Array.isArray(list)) return false
  const moment = ctx.now.toISOString()
  for (const n of list) if (n.read_at === null || n.read_at === undefined) n.read_at = moment
  ctx.save()
  return true
}

export function dismissNotification(ctx: SandboxContext, id: string): boolean {
  const list = ctx.state.notifications
  if (!Array.isArray(list)) return false
  ctx.state.notifications = list.filter((n) => String(n.id) !== id)
  ctx.save()
  return true
}
