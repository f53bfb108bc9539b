// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { outboxEntry } from '@/retail/outboxFixtures.testkit'
import { entryTime, summariseOutbox, syncMomentText } from './syncOverview'

const ME = { businessId: 1, userId: 1 }
const TODAY = '2026-03-02'

describe('the outbox as the sync page lists it', () => {
  it('lists my waiting entries in the order they will be sent, with their figures', () => {
    const pending = [
      outboxEntry(5, { type: 'expense' }, { amount: 40 }),
      outboxEntry(2, { occurred_at: '2026-03-02T05:45:00Z' }, { total: 2450 }),
      outboxEntry(3, { user_id: 2 }),
    ]
    const failed = [
      outboxEntry(1, { status: 'FAILED', occurred_at: '2026-03-01T18:59:00Z', last_error: { category: 'STOCK_CONFLICT', message: 'Only 2 left' } }, { total: 1120.5 }),
      outboxEntry(4, { status: 'FAILED', type: 'khata_payment', last_error: null }, { amount: 60 }),
    ]
    const overview = summariseOutbox({ pending, failed, synced: [] }, ME, TODAY)
    expect(overview.rows).toEqual([
      { key: 'key-0001', id: 'INV-OFFLINE-100001', type: 'Sale', amount: 'PKR 1,120.5', time: '1 Mar 2026, 11:59 PM', status: 'Failed', reason: 'Only 2 left' },
      { key: 'key-0002', id: 'INV-OFFLINE-100002', type: 'Sale', amount: 'PKR 2,450', time: '10:45 AM', status: 'Pending', reason: '' },
      { key: 'key-0004', id: 'KEY-0004', type: 'Khata Payment', amount: 'PKR 60', time: expect.any(String), status: 'Failed', reason: '' },
      { key: 'key-0005', id: 'KEY-0005', type: 'Expense', amount: 'PKR 40', time: expect.any(String), status: 'Pending', reason: '' },
    ])
    // A stock conflict counts; a refusal without a category is a retryable server failure, not a conflict.
    expect(overview.conflicts).toBe(1)
  })

  it('counts what the server accepted on the shop\'s local day, also at 00:30 when the UTC date is still yesterday', () => {
    const synced = [
      outboxEntry(1, { status: 'SYNCED', synced_at: '2026-03-01T19:30:00Z' }),
      outboxEntry(2, { status: 'SYNCED', synced_at: '2026-03-01T18:59:59Z' }),
      outboxEntry(3, { status: 'SYNCED', synced_at: '2026-03-02T10:00:00Z', user_id: 2 }),
      outboxEntry(4, { status: 'SYNCED', synced_at: null }),
    ]
    const overview = summariseOutbox({ pending: [], failed: [], synced }, ME, TODAY)
    expect(overview.syncedToday).toBe(1)
    expect(overview.lastSyncedAt).toBe('2026-03-01T19:30:00Z')
    expect(overview.rows).toEqual([])
  })

  it.each([
    ['2026-03-02T05:45:00Z', '10:45 AM'],
    ['2026-03-01T19:30:00Z', '12:30 AM'],
    ['2026-02-28T07:05:00Z', '28 Feb 2026, 12:05 PM'],
    ['not a time', 'not a time'],
  ])('an entry of %s reads %s', (iso, text) => {
    expect(entryTime(iso, TODAY)).toBe(text)
  })

  it('the last sync reads as day, month, year and time', () => {
    expect(syncMomentText('2026-08-12T05:55:00Z')).toBe('12 Aug 2026, 10:55 AM')
  })
})
