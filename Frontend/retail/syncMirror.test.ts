// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { dropLocalDatabase, outboxEntry, queue } from './outboxFixtures.testkit'
import { useRetailStore } from './retailStore'
import { SyncCoordinator } from './syncCoordinator'
import { createSyncMirror } from './syncMirror'

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  localStorage.setItem('qivo_business_id', '1')
  localStorage.setItem('qivo_user', JSON.stringify({ id: 1, business_id: 1, branch_id: 1 }))
})
afterEach(() => dropLocalDatabase())

describe('the retail store\'s copy of the sync state', () => {
  it('starts from the coordinator\'s state and follows every notification', async () => {
    const coordinator = new SyncCoordinator()
    const mirror = createSyncMirror(coordinator)
    expect(mirror.syncState.value).toEqual(coordinator.getState())
    await queue(outboxEntry(1), outboxEntry(2, { status: 'FAILED' }), outboxEntry(3, { user_id: 2 }))
    await coordinator.refreshPendingCount()
    expect(mirror.pendingOutboxCount.value).toBe(2)
    await coordinator.handleNetworkChange(false)
    expect(mirror.syncStatus.value).toBe('offline')
    expect(mirror.syncState.value).toEqual(coordinator.getState())
  })

  it('is part of the retail store', () => {
    const store = useRetailStore()
    expect(store.syncState).toMatchObject({ status: expect.any(String), pendingCount: expect.any(Number) })
    expect(store.syncStatus).toBe(store.syncState.status)
    expect(store.pendingOutboxCount).toBe(store.syncState.pendingCount)
  })
})
