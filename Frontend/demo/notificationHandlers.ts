import type { notification } from './records'
import type { SandboxContext } from './sandboxContext'
import { currentMessages, generateInitialNotifications } from './initialNotifications'

/**
 * The demo business's notifications: listed, marked read one by one or all
 * at once, and dismissed. The stored list keeps which notes are read and
 * which dismissed; a note that states the business's figures is listed with
 * them as they are now, and the transfer note only while a transfer is in
 * transit. When nothing is left to list, the first notes are built again.
 */

/** The stored notes as they are listed now: figures of the moment, a transfer note only while one is in transit. */
function listedNotes(notes: readonly notification[], current: Map<string, string | null>): notification[] {
  const listed: notification[] = []
  for (const note of notes) {
    const message = current.get(String(note.id))
    if (message === undefined || message === note.message) listed.push(note)
    else if (message !== null) listed.push({ ...note, message })
  }
  return listed
}

export function getNotifications(ctx: SandboxContext): notification[] {
  const stored = ctx.state.notifications
  const listed = Array.isArray(stored) ? listedNotes(stored, currentMessages(ctx.state)) : []
  if (listed.length > 0) return listed
  ctx.state.notifications = generateInitialNotifications(ctx.mode, ctx.now, ctx.state)
  ctx.save()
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
