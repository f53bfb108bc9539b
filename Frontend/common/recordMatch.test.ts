// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { claimRecord, matchNew, matchRecorded, type recorded_record, type wanted_record } from './recordMatch'

const PRESS = new Date('2026-03-10T10:00:00.000Z')
const after = (seconds: number) => new Date(PRESS.getTime() + seconds * 1000).toISOString()

/** Rs 111 in cash from customer 7, from the drawer (account 1), noted "Payment received (Cash)". */
const WANTED: wanted_record = { party: 7, amount: 111, method: 'Cash', account: 1, reference: 'Payment received (Cash)' }
const record = (id: number, fields: Partial<recorded_record> = {}): recorded_record => ({
  id,
  party: 7,
  amount: '111.00',
  method: 'cash',
  account: 1,
  reference: 'Payment received (Cash)',
  createdAt: after(2),
  ...fields,
})

let kind = 0
/** Each case its own kind of record, so that claims of one case never reach another. */
const nextKind = () => `case-${(kind += 1)}`

describe('matching a lost write among the records the server holds', () => {
  it.each<[string, recorded_record[], number | null]>([
    ['the same payment made after the press', [record(5)], 5],
    ['the same amount from another customer', [record(5, { party: 9 })], null],
    ['the same customer, paid earlier than the press', [record(5, { createdAt: after(-3600) })], null],
    ['another amount', [record(5, { amount: 112 })], null],
    ['another method', [record(5, { method: 'Online' })], null],
    ['another account', [record(5, { account: 2 })], null],
    ['another reference', [record(5, { reference: 'Raast slip #102 (Cash)' })], null],
    ['a server that leaves the method and account out', [record(5, { method: undefined, account: null })], 5],
    ['a record without its time', [record(5, { createdAt: undefined })], null],
    ['a server clock a few seconds behind', [record(5, { createdAt: after(-20) })], 5],
    ['two that fit: the earlier one', [record(6, { createdAt: after(9) }), record(5, { createdAt: after(4) })], 5],
  ])('%s', (_case, records, found) => {
    expect(matchRecorded(nextKind(), records, WANTED, { pressedAt: PRESS })?.id ?? null).toBe(found)
  })

  it('never takes a record the screen listed before the press', () => {
    expect(matchRecorded(nextKind(), [record(5, { createdAt: after(-20) })], WANTED, { pressedAt: PRESS, known: ['5'] })).toBeNull()
  })

  it('allows a second equal payment on purpose once the first was seen recorded', () => {
    const payments = nextKind()
    // The first payment's reply came back: it is claimed.
    claimRecord(payments, 5)
    const secondPress = new Date(PRESS.getTime() + 10_000)
    // The second's reply was lost before the server took it: only the first is on record.
    expect(matchRecorded(payments, [record(5)], WANTED, { pressedAt: secondPress })).toBeNull()
    // Taken after all: it is the one found, not the first.
    expect(matchRecorded(payments, [record(5), record(6, { createdAt: after(12) })], WANTED, { pressedAt: secondPress })?.id).toBe(6)
    // Found once, it is claimed in turn: a third equal payment does not take it.
    expect(matchRecorded(payments, [record(5), record(6, { createdAt: after(12) })], WANTED, { pressedAt: secondPress })).toBeNull()
  })
})

describe('matching a lost create among records listed without a time', () => {
  const branch = (id: number, name: string, code = ''): recorded_record => ({ id, party: name, reference: code })
  it.each<[string, recorded_record[], number | null]>([
    ['a new record that fits', [branch(1, 'Main Store', 'MAIN'), branch(4, ' bahria outlet ', 'br-05')], 4],
    ['only records held before the press', [branch(1, 'Main Store', 'MAIN'), branch(2, 'Bahria Outlet', 'BR-05')], null],
    ['a new record of another code', [branch(4, 'Bahria Outlet', 'BR-06')], null],
    ['a new record without the name', [branch(4, 'Bahria Kiosk', 'BR-05')], null],
  ])('%s', (_case, records, found) => {
    expect(matchNew(nextKind(), records, { party: 'Bahria Outlet', reference: 'BR-05' }, [1, '2'])?.id ?? null).toBe(found)
  })

  it('takes a record found once only', () => {
    const kind = nextKind()
    const listed = [branch(4, 'Bahria Outlet'), branch(5, 'Bahria Outlet')]
    expect([matchNew(kind, listed, { party: 'Bahria Outlet', reference: '' }, [])?.id, matchNew(kind, listed, { party: 'Bahria Outlet', reference: '' }, [])?.id]).toEqual([4, 5])
  })
})
