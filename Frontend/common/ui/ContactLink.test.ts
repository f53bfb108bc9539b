import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import ContactLink from './ContactLink.vue'

describe('ContactLink', () => {
  it.each([
    ['phone', '0300-1234567', 'tel:03001234567'],
    ['email', 'orders@supplier.pk', 'mailto:orders@supplier.pk'],
    ['email', 'orders@supplier.pk?attach=/home/owner/.ssh/id_rsa&body=x', null],
    ['phone', '0300 1234567;phone-context=x', null],
  ] as const)('a %s of %j links to %j and shows the text as stored', (kind, value, href) => {
    const wrapper = mount(ContactLink, { props: { kind, value } })
    expect(wrapper.text()).toBe(value)
    expect(wrapper.find('a').exists() ? wrapper.get('a').attributes('href') : null).toBe(href)
  })
})
