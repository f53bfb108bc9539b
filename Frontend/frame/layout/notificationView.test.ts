// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { displayForm, type notification } from '@/retail/notifications'
import { EMPTY_TEXT, filterNotifications, notificationTarget } from './notificationView'

const shown = (id: number, fields: Partial<notification> = {}) => displayForm({ id, read_at: null, ...fields })

describe('drop-down filters', () => {
  const list = [
    shown(1, { type: 'Alerts & Attention' }),
    shown(2, { type: 'Emergency/Critical', read_at: '2026-03-01T10:00:00Z' }),
    shown(3, { type: 'Important/Soon', severity: 'warning' }),
    shown(4, { type: 'Important/Soon', severity: 'info' }),
    shown(5, { type: 'Common / Activity', severity: 'critical' }),
    shown(6, { type: 'Common/General' }),
    shown(7, {}), // no type: shown as "Common / Activity"
  ]

  it.each([
    ['all', [1, 2, 3, 4, 5, 6, 7]],
    ['alerts', [1, 2, 3, 5]],
    ['activity', [5, 6, 7]],
  ] as const)('%s keeps %j', (filter, ids) => {
    expect(filterNotifications(list, filter).map((n) => n.id)).toEqual(ids)
  })

  it('each filter has its own empty text', () => {
    expect(EMPTY_TEXT).toEqual({
      all: 'No new notifications or alerts.',
      alerts: 'No active alerts requiring attention.',
      activity: 'No recent activity logs.',
    })
  })
})

describe('where a notification leads', () => {
  it.each([
    ['/supplierpayable', '/supplierpayable'],
    ['  /POS?tab=closing ', '/POS?tab=closing'],
    ['', '/notifications'],
    ['   ', '/notifications'],
    [null, '/notifications'],
    ['//evil.example/phish', '/notifications'],
    ['/\\evil.example', '/notifications'],
    ['https://evil.example/', '/notifications'],
    ['javascript:alert(1)', '/notifications'],
    ['supplierpayable', '/notifications'],
  ])('action address %j goes to %s', (payload, target) => {
    expect(notificationTarget(shown(1, { action_type: 'navigate', action_payload: payload }))).toBe(target)
  })

  it('an action payload that is data, not an address, opens the notifications page', () => {
    expect(notificationTarget(shown(1, { action_type: 'PAY_EXPENSE', action_payload: { expense_id: 4 } as never }))).toBe('/notifications')
  })
})
