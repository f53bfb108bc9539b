// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { contactMail } from './helpMail'
import { SUPPORT_CONTACT, hasSupportContact, supportContactFrom } from './supportContact'

describe('support contact', () => {
  it('is empty unless the build sets it', () => {
    expect(SUPPORT_CONTACT).toEqual({ phones: [], whatsapp: '', email: '' })
    expect(hasSupportContact(SUPPORT_CONTACT)).toBe(false)
  })

  it.each([
    [{}, { phones: [], whatsapp: '', email: '' }],
    [
      { VITE_SUPPORT_PHONES: ' 021-111 , ,042-222 ', VITE_SUPPORT_WHATSAPP: ' 0300-333 ', VITE_SUPPORT_EMAIL: ' help@shop.test ' },
      { phones: ['021-111', '042-222'], whatsapp: '0300-333', email: 'help@shop.test' },
    ],
    // one address only: a list or an address carrying fields would send the mail elsewhere
    [{ VITE_SUPPORT_EMAIL: 'a@x.test,b@y.test' }, { phones: [], whatsapp: '', email: '' }],
    [{ VITE_SUPPORT_EMAIL: 'a@x.test?cc=b@y.test' }, { phones: [], whatsapp: '', email: '' }],
    [{ VITE_SUPPORT_EMAIL: 'not an address' }, { phones: [], whatsapp: '', email: '' }],
  ])('reads %j as %j', (env, contact) => {
    expect(supportContactFrom(env)).toEqual(contact)
  })

  it('addresses a request to nobody while no address is set up', () => {
    const address = contactMail({ store: 'Main Market', phone: 'Ali 0300', category: 'General Question', message: 'Hello' })
    expect(address.startsWith('mailto:?subject=')).toBe(true)
  })
})
