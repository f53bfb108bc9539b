// @vitest-environment node
import { describe, expect, it } from 'vitest'
import {
  businessDefaults,
  businessProblem,
  businessStep,
  fillBusiness,
  fillPreferences,
  fillStore,
  preferencesDefaults,
  reviewBlocks,
  reviewData,
  storeDefaults,
  storeProblem,
  storeStep,
  withListedMainBranch,
  type onboarding_progress,
} from './onboardingForms'
import type { branch } from '@/session/branchContext'

const rowsOf = (status: onboarding_progress, person = null) =>
  Object.fromEntries(reviewBlocks(reviewData(person, status)).flatMap((block) => block.rows))

describe('business details', () => {
  it('sends the name trimmed and phone, address and city as typed', () => {
    const form = { ...businessDefaults(), name: '  Noor Kiryana ', phone: ' 0300 ', address: ' Shop 3 ', city: ' Multan' }
    expect(businessStep(form)).toEqual({
      step: 2, name: 'Noor Kiryana', type: 'General Store', phone: ' 0300 ', address: ' Shop 3 ', city: ' Multan', country: 'Pakistan',
    })
  })

  it.each([['   ', 'Business name is required'], ['Noor', '']])('a name of %j: %j', (name, message) => {
    expect(businessProblem({ ...businessDefaults(), name })).toBe(message)
  })

  it('takes only the values the status gives', () => {
    const form = businessDefaults()
    fillBusiness(form, { business: { name: 'Noor', type: 'Pharmacy', city: '', phone: null } })
    expect(form).toEqual({ ...businessDefaults(), name: 'Noor', type: 'Pharmacy' })
  })
})

describe('main store', () => {
  it.each([
    [{ name: '', code: '' }, 'Store / branch name is required'],
    [{ name: 'Main', code: '  ' }, 'Branch code is required'],
    [{ name: 'Main', code: 'M1' }, undefined],
  ])('checks one thing at a time: %j', (change, message) => {
    expect(storeProblem({ ...storeDefaults(), ...change })?.message).toBe(message)
  })

  it('sends name and code trimmed', () => {
    expect(storeStep({ ...storeDefaults(), name: ' Gulberg ', code: ' GB ', city: ' Lahore' })).toEqual({
      step: 3, branch_name: 'Gulberg', branch_code: 'GB', branch_phone: '', branch_address: '', branch_city: ' Lahore',
    })
  })

  it.each([
    ['a saved branch', { primary_branch: { name: 'Gulberg', code: '' }, business: { name: 'Noor' } }, { name: 'Gulberg', code: 'MAIN' }],
    ['the business name followed by " Main"', { business: { name: 'Noor', city: 'Multan' } }, { name: 'Noor Main', city: 'Multan' }],
    ['the defaults', {}, {}],
  ])('is filled from %s', (_case, status, expected) => {
    const form = storeDefaults()
    fillStore(form, status as onboarding_progress)
    expect(form).toEqual({ ...storeDefaults(), ...expected })
  })

  const listed: branch[] = [
    { id: 2, name: 'Clifton Outlet', code: 'CLF', is_primary: false, address: 'Block 5', city: 'Karachi' },
    { id: 1, name: 'Main Store', code: 'MAIN', is_primary: 1, address: 'Shop 4, Tariq Road', city: 'Karachi', phone: '021-3456789' },
  ]
  const MAIN_STORE = { name: 'Main Store', code: 'MAIN', phone: '021-3456789', address: 'Shop 4, Tariq Road', city: 'Karachi' }
  it.each([
    ['a status naming no branch, with the listed main branch', { business: { name: 'Marlune Mart' } }, listed, MAIN_STORE],
    ['a status with an empty branch, with the listed main branch', { primary_branch: { name: '', city: null } }, listed, MAIN_STORE],
    ['a status naming its branch, with the branch it names', { primary_branch: { name: 'Gulberg' } }, listed, { ...storeDefaults(), name: 'Gulberg' }],
    ['a status naming no branch with no main branch listed, as before', { business: { name: 'Marlune Mart' } }, listed.slice(0, 1), { ...storeDefaults(), name: 'Marlune Mart Main' }],
  ])('fills %s', (_case, status, branches, form) => {
    const filled = storeDefaults()
    fillStore(filled, withListedMainBranch(status as onboarding_progress, branches))
    expect(filled).toEqual(form)
  })
})

describe('preferences', () => {
  it.each([
    ['the business name as header', { business: { name: 'Noor' } }, 'Noor'],
    ['a saved header over the business name', { business: { name: 'Noor' }, settings: { receipt_header: 'NOOR KIRYANA' } }, 'NOOR KIRYANA'],
    ['an empty header', {}, ''],
  ])('takes %s', (_case, status, header) => {
    const form = preferencesDefaults()
    fillPreferences(form, status)
    expect(form.receipt_header).toBe(header)
  })
})

describe('review', () => {
  it('falls back per row and heads the receipt with "QIVO Retail" when nothing is known', () => {
    expect(rowsOf({})).toMatchObject({
      'Full Name': 'Owner', 'Business Name': 'My Store', 'Operating Address': '-', 'Store Name': 'Main Store',
      'Receipt Header': 'QIVO Retail', 'Receipt Footer Message': 'Thank you for your business! Please visit again.',
    })
  })

  it.each([
    [{ address: 'Shop 3', city: 'Multan' }, 'Shop 3, Multan'],
    [{ address: 'Shop 3' }, 'Shop 3'],
    [{ city: 'Multan' }, 'Multan'],
  ])('joins the operating address %j', (business, shown) => {
    expect(rowsOf({ business })['Operating Address']).toBe(shown)
  })

  it('lets the status win over the signed-in user, and the business name head the receipt', () => {
    const person = { id: 1, name: 'Ahmed', email: 'a@noor.pk', business_name: 'Noor' } as never
    const rows = rowsOf({ user: { name: 'Ahmed Raza' } }, person)
    expect([rows['Full Name'], rows['Email Address'], rows['Business Name'], rows['Receipt Header']]).toEqual([
      'Ahmed Raza', 'a@noor.pk', 'Noor', 'Noor',
    ])
  })
})
