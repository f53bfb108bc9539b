// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { emptyStaffFilter, filterStaffRows, prepareStaffRows, staffFigures, type staff_filter } from './staffDirectory'
import { avatarColour, readBranchList, readStaffUsers, staffInitials, staffUserOnRecord, type staff_user } from './staffRecords'

const USERS: staff_user[] = readStaffUsers({
  data: [
    { id: 1, name: 'Hina Qureshi', email: 'owner@marlune.test', phone: '0300-7000001', role: 'Business Owner', branch_name: null, is_active: true },
    { id: 2, name: 'Bilal Ahmed', email: 'bilal@marlune.test', role: 'Branch Manager', branch_name: 'Gulshan Branch', is_active: 1 },
    { id: 3, name: 'Sana Iqbal', email: 'sana@marlune.test', role: 'Salesperson', branch_name: 'Tariq Road', is_active: 0 },
    { id: 4, name: 'Omar Farooq', email: 'omar@marlune.test', role: 'Salesperson', branch_name: 'Gulshan Branch', is_active: '0' },
    { id: 5, name: 'Usman Tariq', email: 'usman@marlune.test', role: 'Accountant', is_active: false },
  ],
})
const ROWS = prepareStaffRows(USERS)
const ids = (filter: Partial<staff_filter>) => filterStaffRows(ROWS, { ...emptyStaffFilter(), ...filter }).map((row) => row.user.id)

describe('reading the directory', () => {
  it('takes users only from `data`, with their status from a true/false or 1/0 flag', () => {
    expect(USERS.map((u) => u.status)).toEqual(['Active', 'Active', 'Inactive', 'Inactive', 'Inactive'])
    expect(readStaffUsers([{ id: 1, name: 'Bare list' }])).toEqual([])
    expect(readStaffUsers({ message: 'no data' })).toEqual([])
  })

  it.each([
    [{ data: [{ id: 1, name: 'A' }] }, [1]],
    [[{ id: 2, name: 'B' }], [2]],
    [{ data: null }, []],
    [{ message: 'nothing' }, []],
  ])('branches of %j', (body, expected) => {
    expect(readBranchList(body).map((b) => b.id)).toEqual(expected)
  })
})

describe('figures', () => {
  it('count the whole list: accounts, active, inactive and distinct roles', () => {
    expect(staffFigures(USERS)).toEqual({ total: 5, active: 2, inactive: 3, roles: 4 })
  })
})

describe('search and filters', () => {
  it.each([
    ['part of a branch name, any case', { search: 'gulSHAN' }, [2, 4]],
    ['a role', { search: 'sales' }, [3, 4]],
    ['an e-mail', { search: 'USMAN@' }, [5]],
    ['a phone number finds nobody', { search: '0300-7000001' }, []],
    ['no match across two fields', { search: 'qureshiowner' }, []],
    ['spaces around the text', { search: '  iqbal ' }, [3]],
    ['role filter, exact', { role: 'Salesperson' }, [3, 4]],
    ['status filter', { status: 'Active' as const }, [1, 2]],
    ['search, role and status together', { search: 'gulshan', role: 'Salesperson', status: 'Inactive' as const }, [4]],
    ['nothing set', {}, [1, 2, 3, 4, 5]],
  ])('%s', (_case, filter, expected) => {
    expect(ids(filter)).toEqual(expected)
  })
})

describe('avatars', () => {
  it.each([
    ['Hina Qureshi', 'HQ'],
    ['Muhammad Abdullah Khan', 'MA'],
    ['madonna', 'M'],
    ['a  b', 'AB'],
    ['', 'U'],
  ])('initials of %j are %s', (name, initials) => {
    expect(staffInitials(name)).toBe(initials)
  })

  it.each([
    ['B', '#0284c7'],
    ['C', '#059669'],
    ['Bilal Ahmed', '#d97706'],
    ['Ayesha Khan', '#4f46e5'],
    ['Muhammad Abdullah Khan Niazi', '#7c3aed'],
  ])('colour of %j is %s (the hash wraps as a signed 32-bit shift)', (name, colour) => {
    expect(avatarColour(name)).toBe(colour)
  })
})

describe('a new account whose reply was lost, among the accounts listed now', () => {
  const PRESS = new Date('2026-03-10T10:00:00.000Z')
  const account = (id: number, email: string, created_at: string) => readStaffUsers({ data: [{ id, name: 'Zoya Malik', email, is_active: true, created_at }] })[0]
  it.each([
    ['made after the press', [account(906, 'zoya@marlune.test', '2026-03-10T10:00:02Z')], [], 906],
    ['the address as the server cased it', [account(906, 'Zoya@Marlune.test', '2026-03-10T10:00:02Z')], [], 906],
    ['another address', [account(906, 'zoya.m@marlune.test', '2026-03-10T10:00:02Z')], [], null],
    ['listed before the press', [account(906, 'zoya@marlune.test', '2026-03-10T10:00:02Z')], [906], null],
    ['made an hour before the press', [account(906, 'zoya@marlune.test', '2026-03-10T09:00:00Z')], [], null],
  ])('%s', (_case, users, known, found) => {
    const email = ` zoya@marlune.test `
    expect(staffUserOnRecord(users, email, { pressedAt: PRESS, known })?.id ?? null).toBe(found)
  })
})
