// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { sync_state } from '@/retail/syncCoordinator'
import { errorTitle, lastSyncedText, syncBadgeView } from './syncBadgeView'

const state = (fields: Partial<sync_state> = {}): sync_state => ({
  status: 'synced',
  pendingCount: 0,
  failedCount: 0,
  lastSyncTime: null,
  lastError: null,
  isOnline: true,
  isSyncing: false,
  ...fields,
})
const stockConflict = { category: 'STOCK_CONFLICT', message: 'Only 2 left in stock.' }

describe('sync badge', () => {
  it.each([
    // state, label, tone, count badge, description, button disabled
    [{}, 'Online', 'green', null, 'All transactions on this device are synchronized with the server.', false],
    [{ pendingCount: 3 }, 'Pending', 'amber', 'amber', '3 transactions waiting to sync on this device.', false],
    [{ pendingCount: 3, status: 'attention', lastError: stockConflict }, 'Needs Attention', 'red', 'red', 'Some transactions require review or network reconnection.', false],
    [{ status: 'attention', lastError: stockConflict }, 'Online', 'green', null, 'Some transactions require review or network reconnection.', false],
    [{ pendingCount: 2, isOnline: false, status: 'offline' }, 'Offline', 'grey', 'grey', 'Counter operating offline. Sales safely saved to this device.', true],
    [{ pendingCount: 2, isOnline: false, lastError: stockConflict }, 'Offline', 'grey', 'red', 'Counter operating offline. Sales safely saved to this device.', true],
    [{ status: 'syncing', isSyncing: true, pendingCount: 4 }, 'Syncing...', 'blue', 'amber', 'Uploading queued transactions for this device...', true],
    [{ status: 'update_required', pendingCount: 1, isOnline: false, lastError: stockConflict }, 'Update Required', 'purple', 'red', 'Server requires client update before synchronizing this device queue.', true],
    // A refused entry outlives the error of the cycle that refused it: it is never shown as merely pending.
    [{ pendingCount: 3, failedCount: 1 }, 'Needs Attention', 'red', 'red', 'Some transactions require review or network reconnection.', false],
    [{ pendingCount: 1, failedCount: 1, isOnline: false, status: 'offline' }, 'Needs Attention', 'red', 'red', 'Some transactions require review or network reconnection.', true],
    [{ pendingCount: 2, failedCount: 1, status: 'syncing', isSyncing: true }, 'Syncing...', 'blue', 'red', 'Uploading queued transactions for this device...', true],
  ] as const)('%j: %s', (fields, label, tone, countTone, description, disabled) => {
    const view = syncBadgeView(state(fields as Partial<sync_state>))
    expect(view).toMatchObject({ label, tone, countTone, description, buttonDisabled: disabled })
  })

  it('the title names the label and the count; the pulsing dot only while syncing', () => {
    expect(syncBadgeView(state({ pendingCount: 3 })).title).toBe('Pending (3 pending on this device)')
    expect(syncBadgeView(state({ status: 'syncing' })).pulsing).toBe(true)
    expect(syncBadgeView(state({ pendingCount: 3 })).pulsing).toBe(false)
  })

  it.each([
    [{ isSyncing: true, status: 'syncing' }, 'Syncing...'],
    [{ status: 'update_required' }, 'App Update Required'],
    // a 426 is reported while the refused upload still holds the lock
    [{ status: 'update_required', isSyncing: true }, 'App Update Required'],
    [{ status: 'attention', lastError: stockConflict }, 'Sync Now'],
  ] as const)('the button for %j reads %s', (fields, text) => {
    expect(syncBadgeView(state(fields as Partial<sync_state>)).buttonText).toBe(text)
  })

  it.each([
    [undefined, 'Sync Error'],
    ['', 'Sync Error'],
    ['STOCK_CONFLICT', 'Stock Conflict'],
    ['PRICE_CONFLICT', 'Price Conflict'],
    ['AUTH_REQUIRED', 'Authentication Expired'],
    ['UPDATE_REQUIRED', 'Client Upgrade Required'],
    ['NETWORK_RETRYABLE', 'Network Retryable'],
    ['VALIDATION', 'Action Required'],
  ])('error category %j is titled %s', (category, title) => {
    expect(errorTitle(category)).toBe(title)
  })

  it('the last sync time is a two-digit local time of day; an unreadable one is shown as received', () => {
    expect(lastSyncedText('2026-03-02T04:05:09Z')).toMatch(/^09:05:09/)
    expect(lastSyncedText('yesterday')).toBe('yesterday')
  })
})
