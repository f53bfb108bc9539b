// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { customer } from '@/retail/customerRecords'
import { customerFigures, customerSearch, filterCustomers, searchableCustomers, type customer_filter } from './customerList'

const c = (id: number, fields: Partial<customer> = {}): customer => ({ id, name: `Customer ${id}`, phone: '', ...fields })

afterEach(() => {
  vi.useRealTimers()
})

describe('the four figures', () => {
  it.each<[string, customer[], Record<string, number>]>([
    ['an empty list', [], { total: 0, active: 0, engagementRate: 0, outstandingTotal: 0, outstandingAccounts: 0, overdueTotal: 0 }],
    [
      'balances owed are summed exactly; a credit or a zero balance is not owed',
      [c(1, { balance: 0.1 }), c(2, { balance: 0.2 }), c(3, { balance: -50 }), c(4, { balance: 0 })],
      { total: 4, active: 4, engagementRate: 100, outstandingTotal: 0.3, outstandingAccounts: 2, overdueTotal: 0 },
    ],
    [
      'overdue counts only balances owed by customers marked overdue, in any letter case',
      [c(1, { status: 'OVERDUE', outstanding: 700.25 }), c(2, { status: 'overdue', outstanding: 0 }), c(3, { status: 'outstanding', outstanding: 300 })],
      { total: 3, active: 0, engagementRate: 0, outstandingTotal: 1000.25, outstandingAccounts: 2, overdueTotal: 700.25 },
    ],
    [
      'a customer without a status is active; the rate is rounded to whole per cent',
      [c(1), c(2, { status: 'Active' }), c(3, { status: 'clear' })],
      { total: 3, active: 2, engagementRate: 67 },
    ],
  ])('%s', (_case, list, expected) => {
    expect(customerFigures(list, '2026-03')).toMatchObject(expected)
  })

  it('counts the customers opened in the shop\'s month, also when the UTC date is still last month', () => {
    // 00:30 on 1 March in Karachi is 19:30 on 28 February UTC.
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-02-28T19:30:00Z'))
    const list = [
      c(1, { created_at: '2026-02-28T19:10:00Z' }), // 00:10 on 1 March in Karachi
      c(2, { created_at: '2026-02-28T18:50:00Z' }), // 23:50 on 28 February in Karachi
      c(3, { created_at: '2026-03-01' }),
      c(4),
    ]
    expect(customerFigures(list).newThisMonth).toBe(2)
  })
})

describe('search and filters', () => {
  const shop = [
    c(1, { name: 'Zainab Bibi', phone: '0300-1234567', type: 'regular', status: 'outstanding', balance: 120 }),
    c(2, { name: 'Ahmed Raza', phone: '0321 7654321', type: 'wholesale', status: 'clear' }),
    c(3, { name: 'zain traders', phone: '042-35761234', type: 'business', status: 'overdue' }),
    c(4, { name: 'Bina', phone: '0333-0001111', balance: 500 }),
  ]
  const rows = searchableCustomers(shop)
  const all: customer_filter = { search: '', type: 'all', status: 'all' }

  it.each<[string, Partial<customer_filter>, number[]]>([
    ['nothing chosen keeps every customer in the server\'s order', {}, [1, 2, 3, 4]],
    ['a name ignores letter case', { search: 'ZAIN' }, [1, 3]],
    ['digits match the phone where they stand in that order', { search: '1234' }, [1, 3]],
    ['a phone is matched as typed, separators included', { search: '0321 765' }, [2]],
    ['the search is trimmed', { search: '  bina ' }, [4]],
    ['a type without a stored type reads as regular', { type: 'regular' }, [1, 4]],
    ['the credit status is the stored one, not the balance', { status: 'outstanding' }, [1]],
    ['search, type and status together', { search: 'zain', type: 'business', status: 'overdue' }, [3]],
    ['nothing found', { search: 'Khan' }, []],
  ])('%s', (_case, filter, ids) => {
    expect(filterCustomers(rows, { ...all, ...filter }).map((x) => x.id)).toEqual(ids)
  })
})

describe('a search typed letter by letter', () => {
  const shop = [
    c(1, { name: 'Zainab Bibi', phone: '0300-1234567', type: 'regular', status: 'outstanding' }),
    c(2, { name: 'Ahmed Raza', phone: '0321 7654321', type: 'wholesale', status: 'clear' }),
    c(3, { name: 'zain traders', phone: '042-35761234', type: 'business', status: 'overdue' }),
    c(4, { name: 'ΑΣΒ Store', phone: '0333-0001111' }),
    c(5, { name: 'Zain Ali', phone: '0300-7777777', type: 'business', status: 'overdue' }),
  ]
  const all: customer_filter = { search: '', type: 'all', status: 'all' }

  // Each step narrows, widens or changes a filter; every answer must be the one a search from scratch gives.
  it.each<[string, Partial<customer_filter>[]]>([
    ['typed on, then cleared', [{ search: 'z' }, { search: 'za' }, { search: 'zai' }, { search: 'zain ' }, { search: 'zain t' }, {}]],
    ['a letter taken back finds the customers the longer text had left out', [{ search: 'zain t' }, { search: 'zain ' }, { search: 'zain' }]],
    ['a capital typed on matches as the lower case does', [{ search: 'Z' }, { search: 'ZA' }, { search: 'ZAIN' }]],
    ['digits of a phone typed on', [{ search: '0' }, { search: '03' }, { search: '0300' }, { search: '0300-7' }]],
    [
      'a text whose lower case changes as it grows (a final sigma) searches every customer again',
      [{ search: 'ΑΣ' }, { search: 'ΑΣΒ' }],
    ],
    ['a type or status chosen between two letters', [{ search: 'z' }, { search: 'z', type: 'business' }, { search: 'za', type: 'business' }, { search: 'zai', status: 'overdue' }]],
    ['a filter without a search', [{ type: 'business' }, { type: 'business', search: 'ali' }, { type: 'all', search: 'ali' }]],
  ])('%s', (_case, steps) => {
    const rows = searchableCustomers(shop)
    const search = customerSearch(rows)
    for (const step of steps) {
      const filter = { ...all, ...step }
      expect(search(filter).map((x) => x.id), JSON.stringify(filter)).toEqual(filterCustomers(rows, filter).map((x) => x.id))
    }
  })
})

