// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { sale } from '@/retail/types'
import { createSalesFilter, filterSales, indexSales, type sales_criteria } from './salesFilter'

// Tests run in Asia/Karachi (UTC+5). Today is Sunday 15 March 2026.
const TODAY = '2026-03-15'
const ALL: sales_criteria = { search: '', status: 'all', period: 'all', from: '', to: '' }

/** A sale made at a Karachi wall-clock time, written as the server does: a UTC instant. */
const at = (invoice: string, karachi: string, fields: Partial<sale> = {}): sale => ({
  invoice_number: invoice,
  created_at: new Date(`${karachi}+05:00`).toISOString(),
  status: 'completed',
  ...fields,
})

const SALES: sale[] = [
  at('TODAY-0030', '2026-03-15T00:30:00'), // 2026-03-14T19:30Z: the UTC date is still yesterday
  at('TODAY-2359', '2026-03-15T23:59:00'),
  at('YDAY-0230', '2026-03-14T02:30:00', { date: '2026-03-13' }), // created_at wins over the date text
  at('YDAY-2359', '2026-03-14T23:59:00'),
  at('MAR-13', '2026-03-13T12:00:00'),
  at('MAR-09', '2026-03-09T09:00:00'),
  at('MAR-01', '2026-03-01T00:00:00'),
  at('FEB-28', '2026-02-28T23:59:59'),
  at('FEB-01', '2026-02-01T00:30:00'),
  at('JAN-31', '2026-01-31T23:00:00'),
  at('TOMORROW', '2026-03-16T08:00:00'),
  { invoice_number: 'DATE-ONLY', date: '2026-03-14', status: 'completed' }, // read as that local day
  { invoice_number: 'NO-DATE', status: 'completed' },
]

const invoices = (criteria: Partial<sales_criteria>, sales = SALES, today = TODAY) =>
  filterSales(indexSales(sales), { ...ALL, ...criteria }, today).map((s) => s.invoice_number)

describe('period filter on local calendar days', () => {
  it.each([
    ['all', {}, SALES.map((s) => s.invoice_number)],
    ['today', { period: 'today' }, ['TODAY-0030', 'TODAY-2359']],
    ['yesterday', { period: 'yesterday' }, ['YDAY-0230', 'YDAY-2359', 'DATE-ONLY']],
    ['previous 3 days: today and the two before', { period: 'last_3_days' }, ['TODAY-0030', 'TODAY-2359', 'YDAY-0230', 'YDAY-2359', 'MAR-13', 'DATE-ONLY']],
    ['previous 7 days', { period: 'last_7_days' }, ['TODAY-0030', 'TODAY-2359', 'YDAY-0230', 'YDAY-2359', 'MAR-13', 'MAR-09', 'DATE-ONLY']],
    ['this month up to today', { period: 'this_month' }, ['TODAY-0030', 'TODAY-2359', 'YDAY-0230', 'YDAY-2359', 'MAR-13', 'MAR-09', 'MAR-01', 'DATE-ONLY']],
    ['last month', { period: 'last_month' }, ['FEB-28', 'FEB-01']],
    ['custom from and to', { period: 'custom', from: '2026-02-28', to: '2026-03-09' }, ['MAR-09', 'MAR-01', 'FEB-28']],
    ['custom with only a to date', { period: 'custom', to: '2026-02-01' }, ['FEB-01', 'JAN-31']],
    ['custom with only a from date reaches past today', { period: 'custom', from: '2026-03-15' }, ['TODAY-0030', 'TODAY-2359', 'TOMORROW']],
    ['custom from after to keeps nothing', { period: 'custom', from: '2026-03-10', to: '2026-03-01' }, []],
    ['custom without dates drops undated sales', { period: 'custom' }, SALES.filter((s) => s.invoice_number !== 'NO-DATE').map((s) => s.invoice_number)],
  ])('%s', (_case, criteria, expected) => {
    expect(invoices(criteria)).toEqual(expected)
  })

  it('a sale at 00:30 local on the first of the month belongs to the new month, not the last', () => {
    const firstOfApril = [at('APR-01-0030', '2026-04-01T00:30:00')]
    expect(invoices({ period: 'this_month' }, firstOfApril, '2026-04-01')).toEqual(['APR-01-0030'])
    expect(invoices({ period: 'last_month' }, firstOfApril, '2026-04-01')).toEqual([])
  })

  it('last month across a new year', () => {
    expect(invoices({ period: 'last_month' }, [at('DEC-31', '2025-12-31T23:59:00'), at('JAN-01', '2026-01-01T00:30:00')], '2026-01-10')).toEqual([
      'DEC-31',
    ])
  })
})

describe('status filter', () => {
  const mixed: sale[] = [
    { invoice_number: 'A', status: 'completed' },
    { invoice_number: 'B', status: 'partially_returned' },
    { invoice_number: 'C', status: 'returned' },
    { invoice_number: 'D', status: 'cancelled' },
    { invoice_number: 'E', status: 'Returned' },
    { invoice_number: 'F' },
  ]
  it.each([
    ['all', ['A', 'B', 'C', 'D', 'E', 'F']],
    ['completed', ['A']],
    ['partially_returned', ['B']],
    ['returned', ['C', 'E']],
    ['cancelled', ['D']],
  ])('%s', (status, expected) => {
    expect(invoices({ status }, mixed)).toEqual(expected)
  })
})

describe('search', () => {
  const people: sale[] = [
    { invoice_number: 'INV-00004821', customer: { id: 1, name: 'Ayesha Khan', phone: '0300-1234567' } },
    { invoice_number: 'INV-00004822', customer_name: 'Bilal Traders' },
    { invoice_number: 'INV-00004823', customer: { id: 2, name: 'Sana Iqbal' }, customer_name: 'Old Name' },
    { invoice_number: 'inv-00005000', customer: null, customer_name: 'Walk-in Customer' },
  ]
  it.each([
    ['an invoice number fragment, any case', 'inv-0000482', ['INV-00004821', 'INV-00004822', 'INV-00004823']],
    ['a name fragment, any case', 'KHAN', ['INV-00004821']],
    ['a bare customer_name', 'bilal', ['INV-00004822']],
    ['the embedded customer wins over customer_name', 'old name', []],
    ['a phone fragment', '1234567', ['INV-00004821']],
    ['surrounding spaces', '  5000 ', ['inv-00005000']],
    ['nothing that matches', 'zzz', []],
  ])('%s', (_case, search, expected) => {
    expect(invoices({ search }, people)).toEqual(expected)
  })

  it('combines with the other filters', () => {
    const list: sale[] = [
      at('INV-1', '2026-03-15T10:00:00', { customer: { id: 1, name: 'Ayesha' } }),
      at('INV-2', '2026-03-14T10:00:00', { customer: { id: 1, name: 'Ayesha' } }),
      at('INV-3', '2026-03-15T11:00:00', { customer: { id: 1, name: 'Ayesha' }, status: 'returned' }),
    ]
    expect(invoices({ search: 'ayesha', period: 'today', status: 'completed' }, list)).toEqual(['INV-1'])
  })
})

describe('a search typed letter by letter', () => {
  const list: sale[] = [
    at('INV-1', '2026-03-15T10:00:00', { customer: { id: 1, name: 'Ayesha Khan', phone: '0300-1112223' } }),
    at('INV-2', '2026-03-14T10:00:00', { customer: { id: 2, name: 'Aslam', phone: '0321-5556667' }, status: 'returned' }),
    at('INV-12', '2026-03-15T11:00:00', { customer_name: 'Bilal Traders' }),
    at('INV-21', '2026-02-10T11:00:00', { customer: { id: 1, name: 'Ayesha Khan', phone: '0300-1112223' } }),
  ]
  const index = indexSales(list)

  // Each step as the screen would ask it; every answer must equal a fresh filter of the whole list.
  it.each([
    ['typing, then deleting back', ['a', 'ay', 'aye', 'ay', 'a', '', 'i', 'in', 'inv-1', 'inv-12', 'inv-1', 'inv-']],
    ['a search that grows at its start', ['1', '-1', 'v-1', 'inv-1']],
    ['a pasted search, then one that only shares its letters', ['khan', 'khan ', 'kha', 'nahk']],
    ['the period or status changed between keystrokes', ['a', { search: 'as', period: 'today' }, { search: 'as', period: 'all' }, { search: 'asl', status: 'returned' }, 'asl']],
    ['another day begins between keystrokes', ['inv', { search: 'inv', today: '2026-03-16', period: 'today' }, { search: 'inv-', today: '2026-03-15', period: 'today' }]],
  ] as const)('%s', (_case, steps) => {
    const filter = createSalesFilter()
    let criteria = { ...ALL }
    let today = TODAY
    for (const step of steps) {
      const { today: day = today, ...change } = typeof step === 'string' ? { search: step } : (step as Partial<sales_criteria> & { today?: string })
      criteria = { ...criteria, ...change }
      today = day
      expect(filter(index, criteria, today).map((s) => s.invoice_number), JSON.stringify(step)).toEqual(filterSales(index, criteria, today).map((s) => s.invoice_number))
    }
  })

  it('a new list is searched whole', () => {
    const filter = createSalesFilter()
    expect(filter(index, { ...ALL, search: 'ayesha' }, TODAY)).toHaveLength(2)
    const more = indexSales([...list, at('INV-99', '2026-03-15T12:00:00', { customer: { id: 3, name: 'Ayesha Siddiqui' } })])
    expect(filter(more, { ...ALL, search: 'ayesha s' }, TODAY).map((s) => s.invoice_number)).toEqual(['INV-99'])
  })
})

describe('a history long enough to be searched as one string', () => {
  // 1,500 sales (enough for the one-string search): four customers in turn, every ninth sale returned.
  const NAMES = ['Ayesha Khan', 'Bilal Traders', 'Sana Iqbal', 'Usman Ali']
  const many: sale[] = Array.from({ length: 1500 }, (_, i) =>
    at(`INV-${String(i).padStart(5, '0')}`, '2026-03-10T10:00:00', {
      customer: { id: i % 4, name: NAMES[i % 4], phone: `0300-${1000000 + i * 7}` },
      status: i % 9 === 0 ? 'returned' : 'completed',
    }),
  )
  const index = indexSales(many)
  /** The plain reading of the search: inside the invoice number, the customer's name or phone, any case. */
  const expected = ({ search = '', status = 'all' }: Partial<sales_criteria>) =>
    many
      .filter((s) => status === 'all' || s.status === status)
      .filter((s) => [s.invoice_number, s.customer?.name, s.customer?.phone].some((text) => String(text).toLowerCase().includes(search.trim().toLowerCase())))
      .map((s) => s.invoice_number)

  it.each<[string, (string | Partial<sales_criteria>)[]]>([
    ['typing, then deleting back', ['i', 'in', 'inv-00', 'inv-001', 'inv-0012', 'inv-001', '', 'a', 'ay', 'ayesha k']],
    ['a phone number, then a name', ['0300', '0300-10', '0300-100', 'sana', 'sana i']],
    ['the status changed between keystrokes', ['inv', { search: 'inv-0', status: 'returned' }, { search: 'inv-01', status: 'returned' }, { status: 'all' }]],
    ['nothing found, then the search cleared and typed in capitals', ['zz', 'zzz', '', ' KHAN ']],
  ])('%s', (_case, steps) => {
    const filter = createSalesFilter()
    let criteria = { ...ALL }
    for (const step of steps) {
      criteria = { ...criteria, ...(typeof step === 'string' ? { search: step } : step) }
      expect(filter(index, criteria, TODAY).map((s) => s.invoice_number), JSON.stringify(step)).toEqual(expected(criteria))
    }
  })

  // The same array back means the screen does not redraw the page, and no list of every sale is made again.
  it.each<[string, [string, string, string], boolean]>([
    ['a longer search matching the same sales', ['a', 'ay', 'ayesha k'], true],
    ['a longer search matching fewer', ['i', 'in', 'inv-001'], false],
    ['the search cleared twice', ['ay', '', ''], true],
    ['a search typed after the search was cleared', ['ay', '', 'ay'], false],
  ])('gives back the array it gave last only for the same sales: %s', (_case, [first, previous, next], same) => {
    const filter = createSalesFilter()
    filter(index, { ...ALL, search: first }, TODAY)
    const before = filter(index, { ...ALL, search: previous }, TODAY)
    const after = filter(index, { ...ALL, search: next }, TODAY)
    expect(after.map((s) => s.invoice_number)).toEqual(expected({ search: next }))
    expect(after === before).toBe(same)
  })

  it('shows a new list whole, not the last one', () => {
    const filter = createSalesFilter()
    expect(filter(index, ALL, TODAY)).toHaveLength(1500)
    const fewer = indexSales(many.slice(0, 1200))
    expect(filter(fewer, ALL, TODAY)).toHaveLength(1200)
    expect(filter(fewer, { ...ALL, search: 'inv-0119' }, TODAY).map((s) => s.invoice_number)).toEqual(expected({ search: 'inv-0119' }).filter((n) => String(n) < 'INV-01200'))
  })
})
