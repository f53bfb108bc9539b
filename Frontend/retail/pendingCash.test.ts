// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { closeTenantDatabase } from './localDb'
import { dropLocalDatabase, outboxEntry, queue } from './outboxFixtures.testkit'
import { hasPendingCashOutbox } from './pendingCash'
import type { outbox_entry } from './types'

beforeEach(() => {
  localStorage.clear()
  localStorage.setItem('qivo_business_id', '1')
})
afterEach(async () => {
  vi.restoreAllMocks()
  await dropLocalDatabase()
})

const sale = (payload: Record<string, unknown>, fields: Partial<outbox_entry> = {}) => outboxEntry(1, fields, payload)
const split = (legs: [string, number][], key = 'payments') =>
  sale({ payment_method: 'Split', [key]: legs.map(([method, amount]) => (key === 'payments' ? { payment_method: method, amount } : { method, amount })) })

describe('queued cash before the register closes', () => {
  it.each<[string, outbox_entry[], number | string | null, boolean]>([
    ['a cash sale of the branch', [sale({ payment_method: 'Cash', branch_id: 2 })], 2, true],
    ['a cash sale in any letter case', [sale({ payment_method: 'CASH', branch_id: 2 })], '2', true],
    ['a cash sale once synced', [sale({ payment_method: 'Cash', branch_id: 2 }, { status: 'SYNCED' })], 2, false],
    ['a failed cash sale', [sale({ payment_method: 'Cash' }, { status: 'FAILED' })], 2, false],
    ['a split sale with a cash leg', [split([['Cash', 300], ['Online', 200]])], 1, true],
    ['a split sale without cash', [split([['Online', 300], ['Khata', 200]])], 1, false],
    ['a split sale whose cash leg is 0', [split([['Cash', 0], ['Online', 500]])], 1, false],
    ['an earlier-layout split with cash', [split([['cash', 100]], 'split_tenders')], 1, true],
    ['a khata sale', [sale({ payment_method: 'Khata' })], 1, false],
    ['an online sale', [sale({ payment_method: 'Online' })], 1, false],
    ['an expense', [outboxEntry(1, { type: 'expense' }, { payment_method: 'Online' })], 1, true],
    ['a customer payment without method', [outboxEntry(1, { type: 'customer_payment' }, { payment_method: undefined })], 1, true],
    ['an online khata payment', [outboxEntry(1, { type: 'khata_payment' }, { payment_method: 'Online' })], 1, false],
    ['a cash sale of another branch', [sale({ payment_method: 'Cash', branch_id: 3 })], 2, false],
    ['a cash sale without a branch', [sale({ payment_method: 'Cash', branch_id: undefined })], 2, true],
    ['any branch\'s cash sale when no branch is asked', [sale({ payment_method: 'Cash', branch_id: 3 })], null, true],
    ['an empty outbox', [], 1, false],
  ])('%s → blocked: %s', async (_case, entries, branch, blocked) => {
    if (entries.length) await queue(...entries)
    await expect(hasPendingCashOutbox(branch)).resolves.toBe(blocked)
  })

  it('answers blocked when the outbox cannot be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    closeTenantDatabase()
    vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('The database is not available.', 'UnknownError')
    })
    await expect(hasPendingCashOutbox(1)).resolves.toBe(true)
  })
})
