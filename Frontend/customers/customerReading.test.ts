// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { customer } from '@/retail/customerRecords'
import { balanceOf, creditLimitOf, initialOf, lastTransactionOf, purchasesOf, statusLabel, statusOf, typeOf } from './customerReading'

const c = (fields: Partial<customer>): customer => ({ id: 1, name: 'Zainab', ...fields })

describe('reading a customer record', () => {
  it.each<[string, Partial<customer>, number]>([
    ['outstanding before every other key', { outstanding: 120, current_balance: 90, balance: 80 }, 120],
    ['an outstanding of 0 is a balance, not a missing one', { outstanding: 0, current_balance: 90 }, 0],
    ['current_balance when outstanding is missing', { current_balance: 90, balance: 80 }, 90],
    ['current_balance sent as text', { current_balance: '250.5' }, 250.5],
    ['null outstanding falls through', { outstanding: null as unknown as number, balance: 80 }, 80],
    ['balance last', { balance: 80 }, 80],
    ['0 without any key', {}, 0],
    ['0 for text that is no number', { balance: 'n/a' }, 0],
  ])('balance: %s', (_case, fields, expected) => {
    expect(balanceOf(c(fields))).toBe(expected)
  })

  it.each<[Partial<customer>, number, number]>([
    [{ credit_limit: 25000, creditLimit: 1, sales: 500, total_purchases: 9 }, 25000, 500],
    [{ creditLimit: 15000, total_purchases: 48500 }, 15000, 48500],
    [{}, 0, 0],
  ])('credit limit and purchases of %o', (fields, limit, purchases) => {
    expect([creditLimitOf(c(fields)), purchasesOf(c(fields))]).toEqual([limit, purchases])
  })

  it.each<[Partial<customer>, string, string, string]>([
    [{}, 'regular', 'active', 'Active'],
    [{ balance: 120 }, 'regular', 'active', 'Outstanding'],
    [{ type: 'wholesale', status: 'clear' }, 'wholesale', 'clear', 'Clear'],
    [{ status: 'overdue', outstanding: 0 }, 'regular', 'overdue', 'Overdue'],
  ])('type, status and the status shown of %o', (fields, type, status, shown) => {
    expect([typeOf(c(fields)), statusOf(c(fields)), statusLabel(c(fields))]).toEqual([type, status, shown])
  })

  it.each<[string, Partial<customer>, string | undefined]>([
    ['the last sale or payment before the opening', { last_transaction_at: '2026-12-05T10:00:00Z', created_at: '2026-01-02T09:00:00Z' }, '2026-12-05T10:00:00Z'],
    ['the opening when nothing is known of later ones', { created_at: '2026-01-02T09:00:00Z' }, '2026-01-02T09:00:00Z'],
    ['the opening when the last one is empty', { last_transaction_at: '', created_at: '2026-01-02T09:00:00Z' }, '2026-01-02T09:00:00Z'],
    ['nothing without either', {}, undefined],
  ])('last transaction: %s', (_case, fields, expected) => {
    expect(lastTransactionOf(c(fields))).toBe(expected)
  })

  it.each([
    ['zainab', 'Z'],
    ['  ali', 'A'],
    ['', 'C'],
    [undefined, 'C'],
  ])('the avatar letter of %j is %s', (name, letter) => {
    expect(initialOf(name)).toBe(letter)
  })
})
