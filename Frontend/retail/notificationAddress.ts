import type { DisplayNotification } from './notifications'

/** Where a notification's action points, read the same way by the drop-down and the notifications page. */

/** The notification's action address: its payload when that is a non-empty text. */
export function actionAddress(n: DisplayNotification): string | null {
  return typeof n.action_payload === 'string' && n.action_payload.trim() !== '' ? n.action_payload.trim() : null
}

/** A path of this interface: one leading "/", never "//" or "/\\" (which a browser reads as another origin). */
export function isInternalAddress(address: string): boolean {
  return /^\/(?![/\\])/.test(address)
}
