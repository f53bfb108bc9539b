import { localClockSeconds } from '@/common/amountText'
import type { sync_state } from './syncCoordinator'

/** What the sync badge shows for one state of the sync coordinator. */

export type BadgeTone = 'purple' | 'blue' | 'red' | 'amber' | 'green' | 'grey'

export interface SyncBadgeView {
  label: string
  tone: BadgeTone
  pulsing: boolean
  /** the small count badge's colour; null when nothing is pending */
  countTone: BadgeTone | null
  title: string
  description: string
  /** the error box's title; null without an error */
  errorTitle: string | null
  buttonText: string
  buttonDisabled: boolean
}

const ERROR_TITLES: Readonly<Record<string, string>> = {
  STOCK_CONFLICT: 'Stock Conflict',
  PRICE_CONFLICT: 'Price Conflict',
  AUTH_REQUIRED: 'Authentication Expired',
  UPDATE_REQUIRED: 'Client Upgrade Required',
  NETWORK_RETRYABLE: 'Network Retryable',
}

export function errorTitle(category: string | null | undefined): string {
  if (!category) return 'Sync Error'
  return ERROR_TITLES[category] ?? 'Action Required'
}

/** Entries the server refused: they wait for the user whatever the connection does, so they never read as merely pending. */
const hasRefused = (state: sync_state) => (state.failedCount ?? 0) > 0

function labelOf(state: sync_state): { label: string; tone: BadgeTone } {
  if (state.status === 'update_required') return { label: 'Update Required', tone: 'purple' }
  if (state.status === 'syncing') return { label: 'Syncing...', tone: 'blue' }
  if (hasRefused(state)) return { label: 'Needs Attention', tone: 'red' }
  if (!state.isOnline) return { label: 'Offline', tone: 'grey' }
  if (state.lastError && state.pendingCount > 0) return { label: 'Needs Attention', tone: 'red' }
  if (state.pendingCount > 0) return { label: 'Pending', tone: 'amber' }
  return { label: 'Online', tone: 'green' }
}

function descriptionOf(state: sync_state): string {
  if (state.status === 'update_required') return 'Server requires client update before synchronizing this device queue.'
  if (state.status === 'syncing') return 'Uploading queued transactions for this device...'
  if (hasRefused(state)) return 'Some transactions require review or network reconnection.'
  if (!state.isOnline) return 'Counter operating offline. Sales safely saved to this device.'
  if (state.lastError) return 'Some transactions require review or network reconnection.'
  if (state.pendingCount > 0) return `${state.pendingCount} transactions waiting to sync on this device.`
  return 'All transactions on this device are synchronized with the server.'
}

export function syncBadgeView(state: sync_state): SyncBadgeView {
  const { label, tone } = labelOf(state)
  const updateRequired = state.status === 'update_required'
  const syncing = state.status === 'syncing'
  return {
    label,
    tone,
    pulsing: syncing,
    countTone: state.pendingCount > 0 ? (state.lastError || hasRefused(state) ? 'red' : state.isOnline ? 'amber' : 'grey') : null,
    title: `${label} (${state.pendingCount} pending on this device)`,
    description: descriptionOf(state),
    errorTitle: state.lastError ? errorTitle(state.lastError.category) : null,
    // A required update outranks everything else the state says.
    buttonText: updateRequired ? 'App Update Required' : state.isSyncing ? 'Syncing...' : 'Sync Now',
    buttonDisabled: state.isSyncing || !state.isOnline || updateRequired,
  }
}

/** A local time of day with two-digit hours, minutes and seconds; a text that is no time is shown as received. */
export function lastSyncedText(lastSyncTime: string): string {
  const when = new Date(lastSyncTime)
  if (Number.isNaN(when.getTime())) return lastSyncTime
  return localClockSeconds(when)
}
