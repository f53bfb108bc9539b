// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { contactMail, issueMail } from './helpMail'

function parse(address: string) {
  const url = new URL(address)
  return { to: url.pathname, subject: url.searchParams.get('subject'), body: url.searchParams.get('body'), keys: [...url.searchParams.keys()] }
}

describe('support mail', () => {
  it('fills the contact request into subject and body with the category named as shown', () => {
    const mail = parse(contactMail({ store: ' Main Market ', phone: 'Ali 0300', category: 'Khata & Ledgers', message: 'Balance wrong' }, 'help@shop.test'))
    expect(mail.to).toBe('help@shop.test')
    expect(mail.subject).toBe('Support request: Khata & Customer Balances – Main Market')
    expect(mail.body).toBe('Store / Branch: Main Market\nContact: Ali 0300\nIssue category: Khata & Customer Balances\n\nBalance wrong')
  })

  it('keeps typed & ? = # inside the body instead of adding fields to the address', () => {
    const mail = parse(issueMail({ module: 'Printing', description: 'a&cc=x@y.z?b=1#top' }, 'help@shop.test'))
    expect(mail.keys).toEqual(['subject', 'body'])
    expect(mail.subject).toBe('Issue report: Receipt Printing')
    expect(mail.body).toBe('Affected page / feature: Receipt Printing\n\nWhat happened:\na&cc=x@y.z?b=1#top')
  })

})
