// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '@/common/ui/clampedText'
import type { branch } from '@/session/branchContext'
import {
  branchChoices,
  createStaffBody,
  editStaffForm,
  newStaffForm,
  preservedRole,
  roleChoices,
  staffFormProblem,
  updateStaffBody,
  withBranchForRole,
  type staff_form,
} from './staffForm'
import type { staff_user } from './staffRecords'

const branch = (id: number, status = 'active'): branch => ({ id, name: `Branch ${id}`, status })
const ONE = [branch(4)]
const TWO = [branch(4), branch(9, 'inactive')]

const form = (fields: Partial<staff_form> = {}): staff_form => ({
  name: 'Sana Iqbal',
  email: 'sana@shop.test',
  role: 'Salesperson',
  branch_id: 4,
  password: 'counter-2026',
  confirmPassword: 'counter-2026',
  ...fields,
})
const user = (fields: Partial<staff_user> = {}): staff_user => ({ id: 12, name: 'Usman Tariq', email: 'usman@shop.test', role: 'Accountant', status: 'Active', ...fields })

describe('checks before saving, in their order', () => {
  it.each([
    ['empty name', form({ name: '  ', password: '' }), false, 'Please provide a full name and email address.'],
    ['empty e-mail', form({ email: '', role: 'Salesperson', branch_id: null }), false, 'Please provide a full name and email address.'],
    ['salesperson without branch', form({ branch_id: null, password: 'short' }), false, 'Please select an assigned branch for Salesperson.'],
    ['branch manager without branch', form({ role: 'Branch Manager', branch_id: null }), true, 'Please select an assigned branch for Branch Manager.'],
    ['create without password', form({ password: '', confirmPassword: '' }), false, 'Password must be at least 8 characters.'],
    ['create with 7 characters', form({ password: 'abcdefg', confirmPassword: 'abcdefg' }), false, 'Password must be at least 8 characters.'],
    ['create with 7 letters of two units each', form({ password: '𝒜𝒜𝒜𝒜𝒜𝒜𝒜', confirmPassword: '𝒜𝒜𝒜𝒜𝒜𝒜𝒜' }), false, 'Password must be at least 8 characters.'],
    ['create, confirmation differs', form({ confirmPassword: 'counter-2025' }), false, 'Passwords do not match.'],
    ['edit with 7 characters', form({ password: 'abcdefg', confirmPassword: 'abcdefg' }), true, 'Password must be at least 8 characters.'],
    ['edit, confirmation differs', form({ confirmPassword: '' }), true, 'Passwords do not match.'],
  ])('%s', (_case, input, editing, message) => {
    expect(staffFormProblem(input, editing)).toBe(message)
  })

  it.each([
    ['a new account', form(), false],
    ['an edit without a password (a stray confirmation is ignored)', form({ password: '', confirmPassword: 'left over' }), true],
    ['an accountant for the whole business', form({ role: 'Accountant', branch_id: null }), false],
  ])('lets %s through', (_case, input, editing) => {
    expect(staffFormProblem(input, editing)).toBeNull()
  })
})

describe('bodies sent', () => {
  it('create: every key in order, the name and e-mail trimmed', () => {
    const body = createStaffBody(form({ name: ' Sana Iqbal ', email: 'sana@shop.test ' }))
    expect(Object.entries(body)).toEqual([
      ['name', 'Sana Iqbal'],
      ['email', 'sana@shop.test'],
      ['role', 'Salesperson'],
      ['branch_id', 4],
      ['password', 'counter-2026'],
      ['password_confirmation', 'counter-2026'],
    ])
  })

  it('update: password keys only when a new password was typed', () => {
    expect(Object.keys(updateStaffBody(form({ password: '', confirmPassword: '' })))).toEqual(['name', 'email', 'role', 'branch_id'])
    expect(Object.keys(updateStaffBody(form()))).toEqual(['name', 'email', 'role', 'branch_id', 'password', 'password_confirmation'])
    expect(updateStaffBody(form({ role: 'Accountant', branch_id: null })).branch_id).toBeNull()
  })
})

describe('opening the form', () => {
  it.each([
    ['no branches', [], null],
    ['one branch', ONE, 4],
    ['two branches', TWO, 4],
  ])('create with %s: a salesperson of the first branch, passwords empty', (_case, branches, branchId) => {
    expect(newStaffForm(branches)).toEqual({ name: '', email: '', role: 'Salesperson', branch_id: branchId, password: '', confirmPassword: '' })
  })

  it.each([
    ['keeps the user\'s own branch', user({ role: 'Salesperson', branch_id: 9 }), TWO, 9],
    ['gives a salesperson without branch the first one', user({ role: 'Salesperson', branch_id: null }), TWO, 4],
    ['gives a branch manager without branch the first one', user({ role: 'Branch Manager', branch_id: '' }), TWO, 4],
    ['leaves an accountant business-wide', user({ role: 'Accountant', branch_id: null }), TWO, null],
    ['leaves a salesperson without branch when there is none', user({ role: 'Salesperson' }), [], null],
  ])('edit %s', (_case, record, branches, branchId) => {
    expect(editStaffForm(record, branches)).toMatchObject({ name: record.name, email: record.email, role: record.role, branch_id: branchId, password: '' })
  })

  it('a role change to one that needs a branch fills in the first branch, and keeps a chosen one', () => {
    expect(withBranchForRole(form({ role: 'Branch Manager', branch_id: null }), TWO).branch_id).toBe(4)
    expect(withBranchForRole(form({ role: 'Branch Manager', branch_id: 9 }), TWO).branch_id).toBe(9)
    expect(withBranchForRole(form({ role: 'Accountant', branch_id: null }), TWO).branch_id).toBeNull()
    expect(withBranchForRole(form({ role: 'Salesperson', branch_id: null }), []).branch_id).toBeNull()
  })
})

describe('role and branch choices by business shape', () => {
  it.each([
    // [shape, edited user's role, offered values, preserved]
    ['one branch, new user', false, null, ['Salesperson'], null],
    ['several branches, new user', true, null, ['Branch Manager', 'Salesperson'], null],
    ['several branches, a salesperson', true, 'Salesperson', ['Branch Manager', 'Salesperson'], null],
    ['several branches, a branch manager', true, 'Branch Manager', ['Branch Manager', 'Salesperson'], null],
    ['one branch, a branch manager', false, 'Branch Manager', ['Salesperson', 'Branch Manager'], 'Branch Manager'],
    ['several branches, an accountant', true, 'Accountant', ['Branch Manager', 'Salesperson', 'Accountant'], 'Accountant'],
    ['one branch, the owner', false, 'Business Owner', ['Salesperson', 'Business Owner'], 'Business Owner'],
  ])('%s', (_case, several, role, values, kept) => {
    const edited = role === null ? null : user({ role })
    expect(preservedRole(edited, several)).toBe(kept)
    const choices = roleChoices(several, preservedRole(edited, several))
    expect(choices.map((c) => c.value)).toEqual(values)
    if (kept) expect(choices.at(-1)!.label).toBe(`${kept} (Preserved Role)`)
    expect(choices.find((c) => c.value === 'Salesperson')!.label).toBe('Cashier / Salesperson')
  })

  it('offers the whole business only to roles without a branch, and inactive branches too', () => {
    expect(branchChoices('Accountant', TWO)).toEqual([
      { value: null, label: 'All Branches (Business Wide)' },
      { value: 4, label: 'Branch 4' },
      { value: 9, label: 'Branch 9' },
    ])
    expect(branchChoices('Branch Manager', TWO).map((c) => c.value)).toEqual([4, 9])
  })

  it('offers a branch or a kept role of any length by the start of its name', () => {
    const long = 'W'.repeat(65_000)
    const cut = `${'W'.repeat(OPTION_NAME_CHARACTERS)}…`
    expect(branchChoices('Salesperson', [{ id: 4, name: long } as branch])).toEqual([{ value: 4, label: cut }])
    expect(roleChoices(false, long).at(-1)).toEqual({ value: long, label: `${cut} (Preserved Role)` })
  })
})
