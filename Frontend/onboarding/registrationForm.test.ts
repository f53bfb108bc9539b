// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { emptyRegistration, refusalMessages, registrationBody, registrationProblems, type registration_form } from './registrationForm'

const filled: registration_form = {
  business_name: 'Noor Kiryana',
  name: 'Ahmed Raza',
  phone: '',
  email: 'ahmed@noor.pk',
  password: 'Kiryana#2026',
  password_confirmation: 'Kiryana#2026',
  terms: true,
}

const refusal = (status: number, data?: unknown) => Object.assign(new Error('refused'), { response: { status, data } })

describe('registration checks', () => {
  it('reports every failure of an empty form at once; two empty passwords only lack a password', () => {
    expect(registrationProblems(emptyRegistration())).toEqual({
      business_name: 'Business name is required',
      name: 'Name is required',
      email: 'Email is required',
      password: 'Password is required',
      terms: 'You must accept the terms',
    })
  })

  it.each([
    ['a confirmation one character off', { password_confirmation: 'Kiryana#2027' }, { password_confirmation: 'Passwords do not match' }],
    ['a name of spaces', { name: '   ' }, { name: 'Name is required' }],
    ['the terms unticked', { terms: false }, { terms: 'You must accept the terms' }],
    ['an empty phone', { phone: '' }, {}],
  ])('%s', (_case, change, problems) => {
    expect(registrationProblems({ ...filled, ...change })).toEqual(problems)
  })

  it('sends the six fields in order, an empty phone as empty text, never the terms flag', () => {
    expect(Object.entries(registrationBody(filled))).toEqual([
      ['business_name', 'Noor Kiryana'],
      ['name', 'Ahmed Raza'],
      ['email', 'ahmed@noor.pk'],
      ['phone', ''],
      ['password', 'Kiryana#2026'],
      ['password_confirmation', 'Kiryana#2026'],
    ])
  })
})

describe('what a refused registration shows', () => {
  it.each([
    [
      'the first of two texts under the e-mail field, no general error',
      refusal(422, { message: 'The email has already been taken.', errors: { email: ['The email has already been taken.', 'Second'] } }),
      { fields: { email: 'The email has already been taken.' }, general: '' },
    ],
    [
      'form fields only; keys outside the form are left out',
      refusal(422, { errors: { phone: ['Phone is invalid.'], business_id: ['Ignored.'] } }),
      { fields: { phone: 'Phone is invalid.' }, general: '' },
    ],
    [
      'the message when the errors name no field of the form',
      refusal(422, { message: 'Registrations are closed.', errors: { tenant: ['Registrations are closed.'] } }),
      { fields: {}, general: 'Registrations are closed.' },
    ],
    [
      'the first error when there is no message',
      refusal(422, { errors: { tenant: ['', 'Tenant limit reached.'] } }),
      { fields: {}, general: 'Tenant limit reached.' },
    ],
    [
      'a list of messages as the general error',
      refusal(422, { errors: ['Too many sign-ups from this device.', 'Try later.'] }),
      { fields: {}, general: 'Too many sign-ups from this device.' },
    ],
    ['the message of a refusal without errors', refusal(500, { message: 'Server busy.' }), { fields: {}, general: 'Server busy.' }],
    ['the fixed sentence on a network failure', new Error('Network Error'), { fields: {}, general: 'Registration failed. Please try again.' }],
  ])('%s', (_case, error, shown) => {
    expect(refusalMessages(error)).toEqual(shown)
  })
})
