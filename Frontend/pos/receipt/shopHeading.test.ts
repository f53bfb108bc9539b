// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { returnPolicyOf } from './receiptSettings'
import { loadShopDetails, shopDetailsOf, shopHeading } from './shopHeading'

const api = setUpApiServer()

afterEach(() => vi.restoreAllMocks())

describe('returnPolicyOf', () => {
  it.each([
    ['the template policy first', { receipt_settings: { return_policy: 'No returns on sale items.' }, receipt_footer: 'Footer' }, 'No returns on sale items.'],
    ['the footer when the template has none', { receipt_settings: { returnPolicy: 'camel case is not read' }, receipt_footer: 'Exchange in 3 days.' }, 'Exchange in 3 days.'],
    ['the footer when the policy is blank', { receipt_settings: { return_policy: '  ' }, receipt_footer: 'Exchange in 3 days.' }, 'Exchange in 3 days.'],
    ['the footer when the template is not an object', { receipt_settings: null, receipt_footer: 'Footer' }, 'Footer'],
    ['nothing when neither is text', { receipt_settings: { return_policy: 7 }, receipt_footer: ['x'] }, ''],
    ['nothing from an empty reply', '', ''],
  ])('%s', (_case, body, policy) => {
    expect(returnPolicyOf(body)).toBe(policy)
  })
})

describe('the shop heading', () => {
  it.each([
    ['address and phone of the template', { receipt_settings: { address: ' 12 Mall Road, Lahore ', phone: '042 35761234' } }, ['12 Mall Road, Lahore', 'Tel: 042 35761234']],
    ['the phone alone', { receipt_settings: { phone: '0300-1234567' } }, ['Tel: 0300-1234567']],
    ['the tax number under the phone', { receipt_settings: { phone: '0300-1234567', taxNumber: ' 1234567-8 ' } }, ['Tel: 0300-1234567', 'NTN / Tax ID: 1234567-8']],
    ['nothing for blank or non-text values', { receipt_settings: { address: '   ', phone: 4235761234 } }, []],
    ['nothing when the template is missing', { receipt_header: 'Tagline' }, []],
    ['nothing from an unreadable reply', null, []],
  ])('prints %s', (_case, body, lines) => {
    expect(shopHeading('Marlune Mart', shopDetailsOf(body))).toEqual({ name: 'MARLUNE MART', lines })
  })
})

describe('loadShopDetails', () => {
  it('reads the details the server holds in one request', async () => {
    api.server.db.settings = {
      receipt_settings: { return_policy: 'Exchange within 7 days.', address: 'Saddar, Karachi', phone: '021 111 222 333' },
      receipt_footer: 'Thanks!',
    }
    expect(await loadShopDetails()).toEqual({ address: 'Saddar, Karachi', phone: '021 111 222 333', taxNumber: '', returnPolicy: 'Exchange within 7 days.' })
    expect(api.server.requestsTo('GET', '/settings')).toHaveLength(1)
  })

  it.each([
    ['refuses', { status: 500, body: { message: 'Server Error' } }],
    ['cuts the connection', { drop: true as const }],
  ])('prints no address, phone or policy when the server %s, and says why in the console', async (_case, reply) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('GET', '/settings', () => reply)
    expect(await loadShopDetails()).toEqual({ address: '', phone: '', taxNumber: '', returnPolicy: '' })
    expect(logged).toHaveBeenCalledWith('Failed to load canonical receipt settings:', expect.stringMatching(/^GET \/settings /))
    // The request's headers carry the token: they never reach the console.
    expect(JSON.stringify(logged.mock.calls)).not.toMatch(/Bearer|Authorization/)
  })
})
