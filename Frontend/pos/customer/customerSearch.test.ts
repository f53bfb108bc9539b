// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { customer } from '@/retail/customerRecords'
import { customerDue, customerInitials, customerLabel, customerSearchResults } from './customerSearch'

const person = (id: number, name: string, phone = '', secondary_phone: string | null = null): customer => ({ id, name, phone, secondary_phone })

const names = (list: customer[]) => list.map((c) => c.name)

describe('customerSearchResults', () => {
  const shop = [
    person(1, 'Zubair Ahmed', '0300-1112223'),
    person(2, 'Beta Alpha', '0321 5556667'),
    person(3, 'Alpha', '+923334445556'),
    person(4, 'Hina', '042-35711111', '0345-9998887'),
    person(5, 'ahmed raza', '03001234567'),
    person(6, 'Saima', ''),
    person(7, 'Kamran', '0311 0000000'),
  ]

  it.each([
    ['an empty search: the first 6 in store order', '   ', ['Zubair Ahmed', 'Beta Alpha', 'Alpha', 'Hina', 'ahmed raza', 'Saima']],
    ['a name prefix first, then names containing it', 'alpha', ['Alpha', 'Beta Alpha']],
    ['upper case and blanks around the text are ignored', '  AHMED ', ['ahmed raza', 'Zubair Ahmed']],
    ['digit groups typed with blanks match a phone stored with a dash', '0300 111', ['Zubair Ahmed']],
    ['a phone stored with + matches digits typed without it', '92333', ['Alpha']],
    ['the secondary phone is searched too', '9998887', ['Hina']],
    ['a phone prefix leads; a phone that only contains the digits follows', '0300', ['ahmed raza', 'Zubair Ahmed']],
    ['a secondary-phone match is not a prefix match', '0345', ['Hina']],
    ['no customer matches', 'xyz', []],
  ])('%s', (_case, search, expected) => {
    expect(names(customerSearchResults(shop, search))).toEqual(expected)
  })

  it.each(['+', '-', ' + - '])('"%s" leaves no digits and so lists every customer, 6 in name order', (search) => {
    expect(names(customerSearchResults(shop, search))).toEqual(['ahmed raza', 'Alpha', 'Beta Alpha', 'Hina', 'Kamran', 'Saima'])
  })

  it('a phone prefix counts for the leading group like a name prefix', () => {
    const list = [person(1, 'Aamir', '0321 0300 000'), person(2, 'Zafar', '0300 1000000'), person(3, 'Bilal 0300', '')]
    // "0300": Zafar by phone prefix; Bilal 0300 only contains it; Aamir's phone contains "0300" too
    expect(names(customerSearchResults(list, '0300'))).toEqual(['Zafar', 'Aamir', 'Bilal 0300'])
  })

  it('keeps at most 6 matches', () => {
    const many = Array.from({ length: 9 }, (_, i) => person(i, `Ali ${9 - i}`))
    expect(names(customerSearchResults(many, 'ali'))).toEqual(['Ali 1', 'Ali 2', 'Ali 3', 'Ali 4', 'Ali 5', 'Ali 6'])
  })

  it('treats a missing list as empty and survives records without name or phone', () => {
    expect(customerSearchResults(undefined, 'a')).toEqual([])
    expect(customerSearchResults([{ id: 1 } as customer, person(2, 'Asma')], 'a').map((c) => c.id)).toEqual([2])
  })

  it('after a pick the field text (name and phone) matches nobody', () => {
    expect(customerSearchResults(shop, customerLabel('Alpha', '+923334445556'))).toEqual([])
  })
})

describe('customer row figures', () => {
  it.each([
    ['Zubair', 'ZU'],
    ['a', 'A'],
    ['', 'C'],
    [undefined, 'C'],
  ])('badge of %j is %s', (name, initials) => {
    expect(customerInitials(name)).toBe(initials)
  })

  it.each([
    [1500, 1500],
    ['250.5', 250.5],
    [0, null],
    [-20, null],
    [undefined, null],
    ['abc', null],
  ])('due of a balance %j is %j', (balance, due) => {
    expect(customerDue({ id: 1, name: 'X', current_balance: balance as number })).toBe(due)
  })

  it.each([
    ['Sana', '0300-1', 'Sana 0300-1'],
    ['Sana', '', 'Sana'],
    ['Sana', undefined, 'Sana'],
  ])('label of %s with phone %j', (name, phone, label) => {
    expect(customerLabel(name, phone)).toBe(label)
  })
})
