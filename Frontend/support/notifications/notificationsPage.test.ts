// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { displayForm, type notification } from '@/retail/notifications'
import { actionStep, attentionCount, expensePrefill, matchesFilter, tabCounts, tabFromQuery } from './notificationsPage'

const shown = (fields: Partial<notification>) => displayForm({ id: 1, read_at: null, ...fields })

describe('notifications page rules', () => {
  it.each([
    ['needs_attention', 'Alerts & Attention'],
    ['alerts', 'Alerts & Attention'],
    ['activity', 'Common / Activity'],
    ['system', 'Common / Activity'],
    ['important', 'Important/Soon'],
    ['toString', 'All'],
    [undefined, 'All'],
    [['activity'], 'Common / Activity'],
  ])('?tab=%j opens %j', (query, tab) => {
    expect(tabFromQuery(query)).toBe(tab)
  })

  it('counts each tab read or unread, and for attention only the unread alerts, important and critical ones', () => {
    const list = [
      shown({ type: 'Alerts & Attention' }),
      shown({ type: 'Emergency/Critical' }),
      shown({ type: 'Alerts & Attention', read_at: '2026-03-01T00:00:00Z' }),
      shown({ type: 'Important/Soon' }),
      shown({ type: 'Common/General' }),
      shown({}),
    ]
    expect(tabCounts(list)).toEqual({ All: 6, 'Alerts & Attention': 3, 'Important/Soon': 1, 'Common / Activity': 2 })
    expect(attentionCount(list)).toBe(3)
    // a read alert stays in its tab's number but leaves the attention count
    expect([tabCounts(list.slice(2, 3))['Alerts & Attention'], attentionCount(list.slice(2, 3))]).toEqual([1, 0])
  })

  it.each([
    ['  RICE ', true],
    ['main store', true],
    ['   ', true],
    ['sugar', false],
  ])('filter %j over title and message', (text, kept) => {
    expect(matchesFilter(shown({ title: 'Low stock: Rice', message: 'Only 3 left at Main Store.' }), text)).toBe(kept)
  })

  it.each([
    ['navigate to an internal address', { action_type: 'navigate', action_payload: '/khata' }, { kind: 'navigate', to: '/khata' }],
    ['any kind with a "/" address', { action_type: 'REORDER_STOCK', action_payload: '/reorder' }, { kind: 'navigate', to: '/reorder' }],
    ['a kind without address', { action_type: 'REORDER_STOCK' }, { kind: 'modal' }],
    ['an unknown kind', { action_type: 'CALL_BANK' }, { kind: 'modal' }],
    ['navigate to another origin ("//")', { action_type: 'navigate', action_payload: '//evil.test/x' }, { kind: 'none' }],
    ['navigate to a full address', { action_type: 'navigate', action_payload: 'https://evil.test' }, { kind: 'none' }],
    ['a kind whose address leads away', { action_type: 'PAY_EXPENSE', action_payload: '/\\evil.test' }, { kind: 'modal' }],
    ['nothing to do', {}, { kind: 'none' }],
  ])('%s', (_case, fields, step) => {
    expect(actionStep(shown(fields as Partial<notification>))).toEqual(step)
  })

  it.each([
    [
      'an object payload',
      { title: 'Rent due', action_payload: { amount: 45000.5, category: 'Rent', note: 'March rent' } },
      'bank',
      ' TX-9 ',
      { description: 'Rent due', amount: '45000.5', category: 'Rent', notes: 'March rent', method: 'Bank', reference: 'TX-9' },
    ],
    [
      'JSON text',
      { title: 'Salaries', action_payload: '{"amount":"120000.00","category":"Salaries"}' },
      'cash',
      '',
      { description: 'Salaries', amount: '120000.00', category: 'Salaries', method: 'Cash' },
    ],
    ['no data', { title: 'Pay bill', action_payload: 'not json' }, 'wallet', '', { description: 'Pay bill', method: 'Online' }],
  ])('prefills the expense from %s', (_case, fields, choice, reference, prefill) => {
    expect(expensePrefill(shown(fields as Partial<notification>), choice, reference)).toEqual(prefill)
  })
})
