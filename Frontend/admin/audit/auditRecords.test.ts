// @vitest-environment node
import { describe, expect, it } from 'vitest'
import {
  actorInitials,
  auditEntries,
  firstPaging,
  inspectorJson,
  redactSecrets,
  securityPaging,
  subjectText,
  timestampLines,
  usersViewerPaging,
  type audit_log,
} from './auditRecords'
import { auditQuery } from './auditService'

const ENTRY: audit_log = { id: 7, event: 'updated', log_name: 'settings', description: 'Receipt footer changed' }

describe('one reply serves both viewers', () => {
  const both = { data: [ENTRY], current_page: 3, last_page: 3, per_page: 20, total: 45, meta: { current_page: 2, last_page: 5, per_page: 10, total: 41 } }

  it('the users viewer reads the top level, the security centre reads `meta`', () => {
    expect(auditEntries(both)).toEqual([ENTRY])
    expect(usersViewerPaging(both)).toEqual({ current_page: 3, last_page: 3, per_page: 20, total: 45 })
    expect(securityPaging(both, firstPaging())).toEqual({ current_page: 2, last_page: 5, per_page: 10, total: 41 })
  })

  it('without `meta` the security centre keeps its paging; without top-level paging the users viewer reads page 1 of 1', () => {
    const earlier = { current_page: 2, last_page: 4, per_page: 25, total: 90 }
    expect(securityPaging({ data: [ENTRY], current_page: 3, last_page: 3, total: 45 }, earlier)).toBe(earlier)
    expect(usersViewerPaging({ data: [ENTRY], meta: { total: 9 } })).toEqual({ current_page: 1, last_page: 1, per_page: 20, total: 0 })
  })

  it.each([[{ data: null }], [{ message: 'Demo sandbox query' }], [[ENTRY]], [null]])('no list in %j gives no entries', (body) => {
    expect(auditEntries(body)).toEqual([])
  })

  it('a `meta` with unreadable figures keeps the earlier ones', () => {
    expect(securityPaging({ meta: { current_page: 'x', last_page: 0, per_page: null, total: 12 } }, firstPaging())).toEqual({
      current_page: 1,
      last_page: 1,
      per_page: 20,
      total: 12,
    })
  })
})

describe('entry texts', () => {
  it.each([
    [{ subject_type: 'App\\Models\\Sale', subject_id: 118 }, 'Sale #118'],
    [{ subject_type: 'Product', subject_id: '4' }, 'Product #4'],
    [{ subject_type: 'App\\Models\\Setting', subject_id: null }, 'Setting'],
    [{ subject_type: null, subject_id: 3 }, null],
  ])('subject of %j', (fields, text) => {
    expect(subjectText({ ...ENTRY, ...fields })).toBe(text)
  })

  it.each([
    ['Hina Qureshi', 'HQ'],
    ['  sana   iqbal  khan', 'SI'],
    ['System', 'SY'],
    ['x', 'X'],
    [null, 'U'],
    ['', 'U'],
  ])('actor initials of %j', (name, initials) => {
    expect(actorInitials(name)).toBe(initials)
  })

  it('a timestamp reads as the local date and hours and minutes; none reads N/A', () => {
    // 19:30 UTC is 00:30 the next day in Karachi.
    expect(timestampLines('2026-03-01T19:30:00Z')).toEqual({ date: new Date(2026, 2, 2).toLocaleDateString(), time: expect.stringMatching(/^12:30\s?am$|^00:30$/i) })
    expect(timestampLines(null)).toEqual({ date: 'N/A', time: '' })
  })
})

describe('the inspector', () => {
  it.each([
    ['password', { password: 'hunter22', name: 'Sana' }, { password: '[redacted]', name: 'Sana' }],
    ['case and separators', { New_Password: 'x', apiKey: 'k', 'access-token': 't', client_secret: 's' }, { New_Password: '[redacted]', apiKey: '[redacted]', 'access-token': '[redacted]', client_secret: '[redacted]' }],
    ['at any depth, in lists too', { user: { profile: [{ pin: 1, remember_token: 'r' }] } }, { user: { profile: [{ pin: 1, remember_token: '[redacted]' }] } }],
    ['an object under a secret name goes whole', { secrets: { a: 1 } }, { secrets: '[redacted]' }],
    ['other keys untouched', { total: 1793, payment_method: 'Cash' }, { total: 1793, payment_method: 'Cash' }],
  ])('redacts %s', (_case, value, expected) => {
    expect(redactSecrets(value)).toEqual(expected)
  })

  it('does not change the entry it was given', () => {
    const old = { password: 'hunter22' }
    redactSecrets(old)
    expect(old.password).toBe('hunter22')
  })

  it.each([[{}], [null], [undefined], [[]], ['text']])('shows no box for %j', (value) => {
    expect(inspectorJson(value)).toBeNull()
  })

  it('prints an object as JSON with two-space indentation, secrets redacted', () => {
    expect(inspectorJson({ price: 1650, token: 'abc' })).toBe('{\n  "price": 1650,\n  "token": "[redacted]"\n}')
  })

  it('keeps a key named like a property of every object as data', () => {
    const stored = JSON.parse('{"__proto__": {"price": 1}, "constructor": "x"}')
    expect(JSON.parse(inspectorJson(stored)!)).toEqual(JSON.parse('{"__proto__": {"price": 1}, "constructor": "x"}'))
    expect(Object.getPrototypeOf(redactSecrets(stored))).toBe(Object.prototype)
  })

  const long = 'W'.repeat(65_000)
  it.each([
    ['a long value shows its start', { note: long }, { note: `${'W'.repeat(10)}…` }],
    ['a long key shows its start', { [long]: 1 }, { [`${'W'.repeat(10)}…`]: 1 }],
    ['at any depth, in lists too', { lines: [{ name: long }, 'short'] }, { lines: [{ name: `${'W'.repeat(10)}…` }, 'short'] }],
    ['a text of the room untouched, figures too', { name: 'W'.repeat(10), price: 1650, paid: true, gone: null }, { name: 'W'.repeat(10), price: 1650, paid: true, gone: null }],
    ['a secret stays redacted', { token: long }, { token: '[redacted]' }],
  ])('cut to a room of ten: %s', (_case, value, shown) => {
    expect(JSON.parse(inspectorJson(value, 10)!)).toEqual(shown)
    // The whole entry stays for the tooltip.
    expect(JSON.parse(inspectorJson(value)!)).toEqual(redactSecrets(value))
  })
})

describe('the request', () => {
  it('sends the page always and each filter only when set', () => {
    expect(auditQuery(2, 20, { search: ' void ', event: '', log_name: 'sale', branch_id: null, from_date: undefined })).toEqual({
      page: 2,
      per_page: 20,
      search: 'void',
      log_name: 'sale',
    })
  })
})
