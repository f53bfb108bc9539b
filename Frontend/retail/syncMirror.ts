import { computed, ref } from 'vue'
import { syncCoordinator, type SyncCoordinator, type sync_state } from './syncCoordinator'

/**
 * The retail store's copy of the sync coordinator's state, replaced on every
 * notification. The subscription lasts as long as the page.
 */
export function createSyncMirror(coordinator: SyncCoordinator = syncCoordinator) {
  const syncState = ref<sync_state>(coordinator.getState())
  coordinator.subscribe((state) => {
    syncState.value = state
  })
  const syncStatus = computed(() => syncState.value.status)
  const pendingOutboxCount = computed(() => syncState.value.pendingCount)
  return { syncState, syncStatus, pendingOutboxCount }
}
