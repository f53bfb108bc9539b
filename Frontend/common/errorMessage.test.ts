// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { AxiosError, type InternalAxiosRequestConfig } from 'axios'
import { failureMessage, failureReason, fieldErrors, serverMessage, type MessageOrder } from './errorMessage'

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

const config = { url: '/products', method: 'post' } as InternalAxiosRequestConfig
const noReply = new AxiosError('Network Error', 'ERR_NETWORK', config, {})
const replied = (status: number, data: unknown) =>
  new AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_RESPONSE', config, {}, { status, statusText: '', data, headers: {}, config })
const cancelled = new AxiosError('canceled', 'ERR_CANCELED', config, {})

describe('failureMessage', () => {
  it.each<[string, unknown, string, string]>([
    ['no reply: the action and why, never the fallback alone', noReply, 'Error adding product', 'Error adding product: the server did not reply. Check the connection and try again.'],
    ['no reply: only the first sentence of a longer fallback, which may guess a cause', noReply, 'Failed to change password. Current password may be incorrect.', 'Failed to change password: the server did not reply. Check the connection and try again.'],
    ['no reply without a fallback', noReply, '', 'The server did not reply. Check the connection and try again.'],
    ['a refusal with field messages reads them in the order', replied(422, { message: 'The given data was invalid.', errors: { name: ['Name taken.'] } }), 'Error adding product', 'Name taken.'],
    ['a server error with a message shows it', replied(500, { message: 'Server Error' }), 'Error adding product', 'Server Error'],
    ['a reply without a message gives the fallback', replied(502, '<html>'), 'Error adding product', 'Error adding product'],
    ['a request cancelled on purpose is not a missing reply', cancelled, 'Error adding product', 'Error adding product'],
  ])('%s', (_name, error, fallback, expected) => {
    expect(failureMessage(error, 'EM', fallback)).toBe(expected)
  })
})

describe('failureReason', () => {
  it.each<[string, unknown, string]>([
    ['the server\'s message', replied(422, { message: 'Code taken.' }), 'Code taken.'],
    ['no reply', noReply, 'the server did not reply. Check the connection and try again.'],
    ['a reply without a message names its status', replied(500, '<html>'), 'the server replied with error 500.'],
    ['an error that is not a request', new Error('The reply held no branch.'), 'The reply held no branch.'],
  ])('%s', (_name, error, expected) => {
    expect(failureReason(error)).toBe(expected)
  })
})
