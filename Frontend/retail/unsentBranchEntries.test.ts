// @vitest-environment node
import { afterEach, describe, expect, it } from 'vitest'
import { dropLocalDatabase, outboxEntry, queue } from './outboxFixtures.testkit'
import { unsentEntriesOfBranch } from './outboxQueue'

afterEach(dropLocalDatabase)

describe('unsent outbox entries of a branch', () => {
  it('counts pending and failed entries of the branch, by the entry or by its payload, never synced ones', async () => {
    await queue(
      outboxEntry(1, { branch_id: 2 }),
      outboxEntry(2, { branch_id: 2, status: 'FAILED' }),
      outboxEntry(3, { branch_id: 2, status: 'SYNCED' }),
      outboxEntry(4, { branch_id: null }, { branch_id: '2' }),
      outboxEntry(5, { branch_id: 3 }),
      outboxEntry(6, { branch_id: null, type: 'expense' }, { branch_id: null }),
    )
    expect(await unsentEntriesOfBranch(2)).toBe(3)
    expect(await unsentEntriesOfBranch('3')).toBe(1)
    expect(await unsentEntriesOfBranch(9)).toBe(0)
  })
})
