import { describe, expect, it } from 'vitest'
import { fieldErrors, serverMessage, type MessageOrder } from './errorMessage'

const reply = (data: unknown) => ({ response: { status: 422, data } })
const full = reply({
  message: 'The given data was invalid.',
  error: 'VALIDATION',
  errors: { name: ['Name is required.'], sku: ['SKU taken.', 'SKU too long.'] },
})

describe('serverMessage', () => {
  it.each<[string, unknown, MessageOrder, string]>([
    ['M reads only message', full, 'M', 'The given data was invalid.'],
    ['EM joins every field error with single spaces', full, 'EM', 'Name is required. SKU taken. SKU too long.'],
    ['EEM prefers errors', full, 'EEM', 'Name is required. SKU taken. SKU too long.'],
    ['E2 prefers error', full, 'E2', 'VALIDATION'],
    ['EM without errors falls to message', reply({ message: 'Nope', error: 'X' }), 'EM', 'Nope'],
    ['EEM without errors falls to error', reply({ message: 'Nope', error: 'X' }), 'EEM', 'X'],
    ['E2 without error falls to message', reply({ message: 'Nope' }), 'E2', 'Nope'],
    ['a single text per field is accepted', reply({ errors: { qty: 'Too many' } }), 'EM', 'Too many'],
    ['empty errors object falls through', reply({ errors: {}, message: 'Plain' }), 'EEM', 'Plain'],
    ['no reply at all gives the fallback', new Error('Network Error'), 'EEM', 'Fallback'],
    ['a reply body that is text gives the fallback', reply('<html>'), 'M', 'Fallback'],
    ['empty message gives the fallback', reply({ message: '' }), 'M', 'Fallback'],
  ])('%s', (_name, error, order, expected) => {
    expect(serverMessage(error, order, 'Fallback')).toBe(expected)
  })
})

describe('fieldErrors', () => {
  it.each<[string, unknown, Record<string, string[]>]>([
    ['every field with its texts', full, { name: ['Name is required.'], sku: ['SKU taken.', 'SKU too long.'] }],
    ['a single text becomes a list; empty texts are dropped', reply({ errors: { qty: 'Too many', note: [''] } }), { qty: ['Too many'] }],
    ['a list in place of the object gives none', reply({ errors: ['Bad'] }), {}],
    ['no reply gives none', new Error('Network Error'), {}],
  ])('%s', (_name, error, expected) => {
    expect(fieldErrors(error)).toEqual(expected)
  })
})
