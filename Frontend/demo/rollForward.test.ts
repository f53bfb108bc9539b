import { describe, expect, it } from 'vitest'
import { buildFreshDocument } from './freshDocument'
import { generateDemoHistory } from './history'
import { formatLocalDate, localDateText } from './localTime'
import { rollDemoDataset, rollForward, shiftDateByMonths } from './rollForward'
import { at, testSandbox } from './sandbox.testkit'
import type { demo_state, DemoMode, expense, sale } from './records'

const day = (r: { created_at: string }) => localDateText(new Date(r.created_at))
const hourOf = (r: { created_at: string }) => new Date(r.created_at).getHours()
const saleKey = (s: sale) => `${s.created_at}|${s.branch_id}`
const expenseKey = (e: expense) => `${e.date}|${e.branch_id}|${e.category}`

function expectUniqueNumbers(doc: demo_state) {
  expect(new Set(doc.sales.map((s) => s.id)).size).toBe(doc.sales.length)
  expect(new Set(doc.sales.map((s) => s.invoice_number)).size).toBe(doc.sales.length)
  expect(new Set(doc.expenses.map((e) => e.id)).size).toBe(doc.expenses.length)
  expect(new Set(doc.expenses.map(expenseKey)).size).toBe(doc.expenses.length)
}

function documentAt(mode: DemoMode, moment: Date): demo_state {
  return buildFreshDocument(mode, moment)
}

describe('shiftDateByMonths', () => {
  it.each([
    ['', 1, ''],
    ['not a date', 1, 'not a date'],
    [at(2026, 1, 31, 10).toISOString(), 1, at(2026, 2, 28, 10).toISOString()],
    [at(2026, 11, 20, 8, 15).toISOString(), -2, at(2026, 9, 20, 8, 15).toISOString()],
    [at(2026, 12, 5, 8).toISOString(), 1, at(2027, 1, 5, 8).toISOString()],
  ])('moves %j by %i months', (value, months, expected) => {
    expect(shiftDateByMonths(value, months, 2030, 0, 1, 12)).toBe(expected)
  })

  it('wraps days after today onto days 1 to today of the present month and keeps today before the present hour', () => {
    const shift = (d: number, h: number) => shiftDateByMonths(at(2026, 10, d, h, 5).toISOString(), 1, 2026, 10, 3, 10)
    expect([4, 5, 6, 28, 31].map((d) => localDateText(new Date(shift(d, 8) as string)))).toEqual([
      '2026-11-01', '2026-11-02', '2026-11-03', '2026-11-01', '2026-11-03',
    ])
    expect(new Date(shift(3, 15) as string).getHours()).toBe(9)
    expect(new Date(shift(6, 10) as string).getHours()).toBe(10)
    expect(new Date(shift(2, 15) as string).getHours()).toBe(15)
  })
})

describe('formatLocalDate', () => {
  it.each([
    ['', ''],
    ['tomorrow', 'tomorrow'],
    ['2026-11-14T19:30:00.000Z', '2026-11-15'],
  ])('reads %j as %j', (value, expected) => expect(formatLocalDate(value)).toBe(expected))
})

describe('rolling a document forward', () => {
  it('anchored last month with history to the 28th, rolled on the 3rd, wraps days 4 to 28 onto days 1 to 3', () => {
    const doc = documentAt('single', at(2026, 10, 28, 23))
    const ids = new Set(doc.sales.map((s) => s.id))
    rollDemoDataset(doc, 'single', at(2026, 11, 3, 10, 30))
    const november = doc.sales.filter((s) => s.date.startsWith('2026-11'))
    expect([...new Set(november.map(day))].sort()).toEqual(['2026-11-01', '2026-11-02', '2026-11-03'])
    // Single-store sales fall at 9, 11, 12, ... : those of the 3rd after 10:00 moved to 09:00.
    const third = november.filter((s) => day(s) === '2026-11-03')
    expect(third.length).toBeGreaterThan(9)
    expect([...new Set(third.map(hourOf))]).toEqual([9])
    expect(doc.sales.every((s) => ids.has(s.id))).toBe(true)
    expect(doc.sales.every((s) => s.date === day(s))).toBe(true)
    expect(doc.sales[doc.sales.length - 1].date >= '2026-05-01').toBe(true)
    expect([doc.anchor_year, doc.anchor_month]).toEqual([2026, 10])
    const times = doc.sales.map((s) => s.created_at)
    expect([...times].sort().reverse()).toEqual(times)
  })

  it('drops what falls before the seventh month back and refills months left without sales', () => {
    const doc = documentAt('single', at(2026, 9, 20, 18))
    rollForward(doc, 'single', at(2026, 11, 15, 12, 30))
    const months = [...new Set(doc.sales.map((s) => s.date.slice(0, 7)))].sort()
    expect(months).toEqual(['2026-05', '2026-06', '2026-07', '2026-08', '2026-09', '2026-10', '2026-11'])
    expectUniqueNumbers(doc)
  })

  it.each([
    ['eight months ago', at(2026, 3, 10, 12)],
    ['in a future month', at(2027, 2, 10, 12)],
  ])('anchored %s is generated afresh', (_, built) => {
    const doc = documentAt('multi', built)
    doc.drawer_cash = 1
    const now = at(2026, 11, 15, 12, 30)
    expect(rollForward(doc, 'multi', now)).toBe(true)
    expect(doc.sales).toEqual(generateDemoHistory('multi', now).sales)
    expect([doc.drawer_cash, doc.anchor_month]).toEqual([35000, 10])
  })

  it('whose current month ends on the 10th, rolled on the 14th at 13:00, gains the days in between and today up to 13:00', () => {
    const doc = documentAt('single', at(2026, 12, 10, 23))
    const before = new Set(doc.sales.map(saleKey))
    const now = at(2026, 12, 14, 13, 5)
    expect(rollForward(doc, 'single', now)).toBe(true)
    const added = doc.sales.filter((s) => !before.has(saleKey(s)))
    const expected = generateDemoHistory('single', now).sales.filter((s) => ['2026-12-11', '2026-12-12', '2026-12-13', '2026-12-14'].includes(day(s)))
    expect(added.map(saleKey).sort()).toEqual(expected.map(saleKey).sort())
    expect(added.filter((s) => day(s) === '2026-12-14').map(hourOf).sort()).toEqual([11, 12, 9])
    expect(doc.expenses.filter((e) => e.date === '2026-12-12').map((e) => e.category)).toEqual(['Electricity / ELVORA'])
    expectUniqueNumbers(doc)
    expect(rollForward(doc, 'single', now)).toBe(false)
  })

  it('built before 09:00 and topped up later that day does not book the day’s expense again', () => {
    const doc = documentAt('multi', at(2026, 12, 2, 8, 10))
    expect(doc.expenses.filter((e) => e.date === '2026-12-02')).toHaveLength(3)
    rollForward(doc, 'multi', at(2026, 12, 2, 10, 0))
    expect(doc.expenses.filter((e) => e.date === '2026-12-02').map((e) => e.branch_id)).toEqual([1, 2, 3])
    expect(doc.sales.filter((s) => day(s) === '2026-12-02').length).toBeGreaterThan(0)
    expectUniqueNumbers(doc)
  })

  it('built on the 1st before the first sale gets that month’s sales once the hour comes', () => {
    const doc = documentAt('single', at(2026, 12, 1, 8, 30))
    rollForward(doc, 'single', at(2026, 12, 1, 11, 0))
    expect(doc.sales.filter((s) => day(s) === '2026-12-01')).toHaveLength(2)
    rollForward(doc, 'single', at(2026, 12, 3, 20, 0))
    expect(doc.sales.filter((s) => s.date.startsWith('2026-12')).length).toBe(2 + 7 + 7)
    expectUniqueNumbers(doc)
  })

  it('refilled a month after a prune books each month’s expenses once', () => {
    const doc = documentAt('single', at(2026, 11, 28, 22))
    doc.sales = doc.sales.slice(0, 1000)
    const expensesBefore = doc.expenses.length
    rollForward(doc, 'single', at(2026, 12, 2, 12))
    expectUniqueNumbers(doc)
    expect(doc.sales.some((s) => s.date.startsWith('2026-06'))).toBe(true)
    // November's expenses were shifted into December; May fell off; nothing is booked twice.
    expect(doc.expenses.length).toBeLessThanOrEqual(expensesBefore)
    const perMonth = new Map<string, number>()
    for (const e of doc.expenses) perMonth.set(e.date.slice(0, 7), (perMonth.get(e.date.slice(0, 7)) ?? 0) + 1)
    expect([...perMonth.values()].every((n) => n <= 5)).toBe(true)
  })

  it('gives every added sale an id and invoice number no kept sale has, also across generations', () => {
    const doc = documentAt('single', at(2026, 11, 28, 22))
    // A document from an earlier generation: its ids restart at 1000 like the fresh one's.
    rollForward(doc, 'single', at(2026, 12, 1, 22))
    rollForward(doc, 'single', at(2026, 12, 9, 22))
    expectUniqueNumbers(doc)
    expect(doc.sales.filter((s) => s.date >= '2026-12-02' && s.date <= '2026-12-09')).toHaveLength(5 * 7 + 3 * 9)
  })
})

describe('the sandbox across days', () => {
  it('right after a shift by whole months holds the present month up to now, as a document built now does', async () => {
    const s = testSandbox('single', at(2026, 10, 10, 18))
    await s.request('get', '/sales')
    s.setNow(at(2026, 11, 14, 13, 0))
    await s.request('get', '/sales')
    s.setNow(at(2026, 11, 14, 13, 5))
    await s.request('get', '/expenses')
    const doc = s.state()
    const fresh = buildFreshDocument('single', at(2026, 11, 14, 13, 5))
    // Days 1 to 10 hold last month's history moved forward; the days after it are the present's own.
    const since = <T extends { date: string }>(list: T[]) => list.filter((r) => r.date >= '2026-11-11')
    const sold = (list: sale[]) => since(list).map((x) => [saleKey(x), x.total]).sort()
    const spent = (list: expense[]) => since(list).map((x) => [expenseKey(x), x.amount]).sort()
    expect(sold(doc.sales)).toEqual(sold(fresh.sales))
    expect(sold(doc.sales).length).toBeGreaterThan(0)
    expect(spent(doc.expenses)).toEqual(spent(fresh.expenses))
    expect(spent(doc.expenses).map(([key]) => key)).toContain('2026-11-12|1|Electricity / ELVORA')
    expectUniqueNumbers(doc)
  })

  it('tops the current month up on the first request of a later day and stores it once', async () => {
    const s = testSandbox('single', at(2026, 11, 10, 20))
    await s.request('get', '/sales')
    const writes = s.storage.writes
    s.setNow(at(2026, 11, 11, 20))
    const sales = (await s.request('get', '/sales', undefined, { params: { preset: 'today' } })).data as sale[]
    expect(sales).toHaveLength(7)
    expect(s.storage.writes).toBe(writes + 1)
    await s.request('get', '/sales')
    expect(s.storage.writes).toBe(writes + 1)
  })
})
