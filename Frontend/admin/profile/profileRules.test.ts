// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { STRENGTH_LABELS, avatarLetter, passwordStrength, passwordsMismatch, profileFormFrom, roleShown, sectionOfTab } from './profileRules'

describe('password strength', () => {
  it.each([
    ['', 0],
    ['abcdefg', 0],
    ['abc123!', 0],
    ['abcdefgh', 1],
    ['abcdefg1', 2],
    ['abcdefg!', 2],
    ['abcdefghij', 1],
    ['Abcdefgh1', 2],
    ['Abcdefghi1', 3],
    ['AbcdefghiJ', 2],
    ['ABCDEFGHIJ', 1],
    ['abcdéfghij', 2],
  ])('%j scores %i', (password, score) => {
    expect(passwordStrength(password)).toBe(score)
  })

  it('names each score', () => {
    expect([0, 1, 2, 3].map((s) => STRENGTH_LABELS[s as 0])).toEqual(['Too short (min 8 characters)', 'Fair', 'Good', 'Strong & Secure'])
  })

  it.each([
    ['abc', '', false],
    ['', 'abc', false],
    ['abcdefgh', 'abcdefgh', false],
    ['abcdefgh', 'abcdefgx', true],
  ])('new %j and confirmation %j mismatch: %s', (next, confirmation, mismatch) => {
    expect(passwordsMismatch({ current_password: 'x', new_password: next, new_password_confirmation: confirmation })).toBe(mismatch)
  })
})

describe('profile form', () => {
  it('keeps a missing phone, e-mail, business name and note empty instead of a sample', () => {
    expect(profileFormFrom({ id: 3, name: 'Sana' }, false)).toEqual({ name: 'Sana', email: '', phone: '', business_name: '', notes: '' })
  })

  it.each([
    [null, true, 'Demo Administrator', 'Business Owner (Demo)'],
    [null, false, 'Administrator', 'Business Owner'],
    [{ id: 1, roles: [{ name: 'Accountant' }] }, false, 'Administrator', 'Business Owner'],
    [{ id: 1, name: 'Bilal', role: 'Branch Manager' }, true, 'Bilal', 'Branch Manager'],
  ])('user %j (demo %s) starts as %s, shown as %s', (person, demo, name, role) => {
    expect(profileFormFrom(person, demo).name).toBe(name)
    expect(roleShown(person, demo)).toBe(role)
  })

  it.each([
    ["the user's business name", { id: 1, business_name: 'Noor Mart', business: { name: 'Other' } }, 'Noor Mart'],
    ["the name of the user's business record", { id: 1, business: { name: 'Noor Mart' } }, 'Noor Mart'],
    ['nothing without either', { id: 1 }, ''],
  ])('takes %s', (_case, person, shown) => {
    expect(profileFormFrom(person, false).business_name).toBe(shown)
  })

  it.each([
    ['sana', null, 'S'],
    ['', { id: 1, name: 'bilal' }, 'B'],
    ['', null, 'A'],
  ])('avatar of %j is %s', (name, person, letter) => {
    expect(avatarLetter(name, person)).toBe(letter)
  })

  it.each([
    ['profile', 'profile'],
    ['account-security', 'security'],
    ['security-password', 'security'],
    ['users', null],
    [undefined, null],
  ])('tab %j asks for %s', (tab, section) => {
    expect(sectionOfTab(tab)).toBe(section)
  })
})
