import { beforeEach, describe, expect, it } from 'vitest'
import { RECENT_NUMBERS_KEY, nextInvoiceNumber, nextPurchaseReference } from './documentNumbers'

beforeEach(() => localStorage.clear())

describe('document numbers proposed by this device', () => {
  it('keeps the invoice number form and moves on past a number given 1,000 s earlier', () => {
    const at = 1767225600123
    expect(nextInvoiceNumber(at)).toBe('INV-600123')
    // 1,000,000 ms later the six digits come round again.
    expect(nextInvoiceNumber(at + 1_000_000)).toBe('INV-600124')
    expect(nextInvoiceNumber(at + 2_000_000)).toBe('INV-600125')
    expect(nextInvoiceNumber(at + 2_000_000 + 7)).toBe('INV-600130')
  })

  it('draws another reference suffix on a clash', () => {
    const draws = [0.5, 0.5, 0.999]
    const random = () => draws.shift() ?? 0
    expect(nextPurchaseReference(1767225600123, random)).toBe('PO-1767225600123-500')
    expect(nextPurchaseReference(1767225600123, random)).toBe('PO-1767225600123-999')
  })

  it('remembers across page loads, and in memory when the stored list is unreadable', () => {
    nextInvoiceNumber(5_000_123)
    expect(JSON.parse(localStorage.getItem(RECENT_NUMBERS_KEY)!)).toEqual(['INV-000123'])
    // An unreadable list: the numbers given during this page's life still count.
    localStorage.setItem(RECENT_NUMBERS_KEY, '{not json')
    expect(nextInvoiceNumber(6_000_123)).toBe('INV-000124')
    expect(nextInvoiceNumber(7_000_123)).toBe('INV-000125')
  })
})
