import { describe, expect, it, vi } from 'vitest'
import type { customer } from '@/retail/customerRecords'
import { CHAT_SEND_URL, sendStatement, statementLink, statementPhone, statementText } from './statement'

const TODAY = new Date(2026, 10, 5, 0, 30) // 5 Nov 2026, 00:30 in Karachi: still 4 Nov by UTC

const zainab: customer = { id: 7, name: 'Zainab Bibi', phone: '0300-1234567', outstanding: 12500.5, total_purchases: 48500, credit_limit: 25000 }

describe('the statement text', () => {
  it('has its eleven lines in order', () => {
    expect(statementText(zainab, TODAY).split('\n')).toEqual([
      '*ACCOUNT STATEMENT - QIVO*',
      'Customer: Zainab Bibi',
      'Phone: 0300-1234567',
      'Date: 5 Nov 2026',
      '------------------------',
      'Total Purchases: PKR 48,500',
      'Khata Balance (Due): PKR 12,500.5',
      'Credit Limit: PKR 25,000',
      'Status: Payment Outstanding',
      '------------------------',
      'Thank you for your business!',
    ])
  })

  it.each<[Partial<customer>, string, string]>([
    [{ outstanding: 0 }, 'Phone: 0300-1234567', 'Status: Account Settled / Clear'],
    [{ outstanding: undefined, current_balance: 2500 }, 'Phone: 0300-1234567', 'Status: Payment Outstanding'],
    [{ phone: '', outstanding: -10 }, 'Phone: N/A', 'Status: Account Settled / Clear'],
  ])('%o reads %s and %s', (fields, phoneLine, statusLine) => {
    const lines = statementText({ ...zainab, ...fields }, TODAY).split('\n')
    expect([lines[2], lines[8]]).toEqual([phoneLine, statusLine])
  })
})

describe('the number for the link', () => {
  it.each([
    ['0300-1234567', '923001234567'],
    ['+92 300 1234567', '923001234567'],
    ['(042) 3576-1234', '924235761234'],
    ['00923001234567', '920923001234567'],
    ['no number', ''],
    [undefined, ''],
  ])('%j gives %j', (phone, number) => {
    expect(statementPhone(phone)).toBe(number)
  })
})

describe('the link', () => {
  it('carries the number, then the statement percent-encoded with its line breaks', () => {
    const link = new URL(statementLink(zainab, TODAY))
    expect(link.origin + link.pathname).toBe(CHAT_SEND_URL)
    expect([...link.searchParams.keys()]).toEqual(['phone', 'text'])
    expect(link.searchParams.get('phone')).toBe('923001234567')
    expect(link.searchParams.get('text')).toBe(statementText(zainab, TODAY))
    expect(link.search).toContain('%0A')
    expect(link.search).not.toMatch(/\s/)
  })

  it('leaves the number out when the phone has no digit', () => {
    const link = new URL(statementLink({ ...zainab, phone: 'none' }, TODAY))
    expect([...link.searchParams.keys()]).toEqual(['text'])
  })

  it('opens in a new window that cannot reach back into the page', async () => {
    const open = vi.fn().mockResolvedValue('opened')
    expect(await sendStatement(zainab, open)).toBe('opened')
    expect(open).toHaveBeenCalledWith(expect.stringMatching(/^https:\/\/api\.whatsapp\.com\/send\?phone=923001234567&text=/), { newWindow: true })
  })
})
