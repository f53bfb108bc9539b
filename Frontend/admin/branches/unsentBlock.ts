import { onBeforeUnmount, onMounted, ref } from 'vue'
import { unsentEntriesOfBranch } from '@/retail/outboxQueue'
import { syncCoordinator } from '@/retail/syncCoordinator'

/**
 * Sales of a branch that this device has not yet sent would be orphaned by
 * its deactivation, so they block it. While a branch is blocked, every change
 * the sync coordinator reports counts them again: the block lifts (or its
 * figure changes) as soon as they reach the server, without reopening the
 * dialog.
 */
export function useUnsentBlock() {
  /** unsent entries of the blocked branch; 0 while nothing blocks */
  const count = ref(0)
  let branchId: number | string | null = null

  async function recount(id: number | string): Promise<number> {
    const found = await unsentEntriesOfBranch(id)
    // A count that came back after the dialog moved on changes nothing.
    if (branchId === id) count.value = found
    return found
  }

  /** Counts the branch's unsent entries; the branch stays watched while any remain. */
  function check(id: number | string): Promise<number> {
    branchId = id
    return recount(id)
  }

  function clear(): void {
    branchId = null
    count.value = 0
  }

  let unsubscribe: (() => void) | null = null
  onMounted(() => {
    unsubscribe = syncCoordinator.subscribe(() => {
      if (branchId !== null && count.value > 0) void recount(branchId)
    })
  })
  onBeforeUnmount(() => unsubscribe?.())

  return { count, check, clear }
}
