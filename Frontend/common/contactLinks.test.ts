// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { mailtoLink, telLink } from './contactLinks'

describe('telLink', () => {
  it.each([
    ['0300-1234567', 'tel:03001234567'],
    ['+92 300 1234567', 'tel:+923001234567'],
    ['(021) 3456.7800', 'tel:02134567800'],
    [' 0321 5556667 ', 'tel:03215556667'],
    [3001234567, 'tel:3001234567'],
    ['0300-1234567?body=x', null],
    ['0300;ext=1', null],
    ['0300,1234567', null],
    ['javascript:alert(1)', null],
    ['tel:0300', null],
    ['---', null],
    ['1'.repeat(21), null],
    ['', null],
    [null, null],
  ])('%j gives %j', (phone, link) => {
    expect(telLink(phone)).toBe(link)
  })
})

describe('mailtoLink', () => {
  it.each([
    ['orders@supplier.pk', 'mailto:orders@supplier.pk'],
    [' Orders.Karachi@Supplier-Group.com.pk ', 'mailto:Orders.Karachi@Supplier-Group.com.pk'],
    ['ali+po@shop.pk', 'mailto:ali%2Bpo@shop.pk'],
    ["o'brien&sons@shop.pk", "mailto:o'brien%26sons@shop.pk"],
    ['orders@supplier.pk?attach=/home/owner/.ssh/id_rsa&body=x', null],
    ['orders@supplier.pk&attach=x', null],
    ['orders@supplier.pk,boss@elsewhere.pk', null],
    ['orders@supplier.pk#x', null],
    ['a@b@supplier.pk', null],
    ['orders @supplier.pk', null],
    ['orders@supplier', null],
    ['orders@-supplier.pk', null],
    ['.orders@supplier.pk', null],
    ['@supplier.pk', null],
    ['mailto:orders@supplier.pk', null],
    [`${'a'.repeat(250)}@shop.pk`, null],
    ['', null],
    [undefined, null],
  ])('%j gives %j', (address, link) => {
    expect(mailtoLink(address)).toBe(link)
  })

  it('adds the subject and body encoded, so no typed text becomes a field of its own', () => {
    expect(mailtoLink('support@qivo.pk', { subject: 'Printer & drawer', body: 'Line 1\nattach=x?&cc=y' })).toBe(
      'mailto:support@qivo.pk?subject=Printer%20%26%20drawer&body=Line%201%0Aattach%3Dx%3F%26cc%3Dy',
    )
  })
})
