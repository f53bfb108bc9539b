import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { apiClient } from './apiClient'
import { useAuthStore } from './auth'
import { actingUser } from './demoMode'
import { replyList } from './replyEnvelope'
import { describeFailure } from './failureLog'
import { captureSession } from './sessionGeneration'
import { registerDataStoreReset } from './storeRegistry'
import { userRole } from './user'
import { readBranchHeader, writeBranchHeader } from './branchHeader'
import type { branch } from './branchRecord'

export type { branch } from './branchRecord'

/**
 * The business's branches and what follows from them (business shape, branch
 * scope, working branch), the read-only preview ("view as") and the pending
 * action-note count: the context every feature reads. The frame's navigation
 * store hands it on beside the menus. Nothing is persisted: a page load starts
 * it empty.
 */

/** "all" (every branch of the business) or one branch id. */
export type branch_scope = 'all' | string | number

export type fetch_status = 'IDLE' | 'LOADING' | 'SUCCESS' | 'ERROR'

export type business_shape = 'CONTEXT_LOADING' | 'CONTEXT_ERROR' | 'ZERO_BRANCHES_FALLBACK' | 'SINGLE_STORE' | 'MULTI_BRANCH'

export function isPrimaryBranch(record: branch): boolean {
  return record.is_primary === true || record.is_primary === 1
}

export function shapeOf(status: fetch_status, activeCount: number): business_shape {
  if (status === 'IDLE' || status === 'LOADING') return 'CONTEXT_LOADING'
  if (status === 'ERROR') return 'CONTEXT_ERROR'
  if (activeCount === 0) return 'ZERO_BRANCHES_FALLBACK'
  return activeCount === 1 ? 'SINGLE_STORE' : 'MULTI_BRANCH'
}

export const useBranchContextStore = defineStore('branchContext', () => {
  const auth = useAuthStore()

  const branches = ref<branch[]>([])
  const selectedBranchScope = ref<branch_scope>('all')
  const fetchStatus = ref<fetch_status>('IDLE')
  const viewAsRole = ref<string | null>(null)
  const viewAsBranchId = ref<string | number | null>(null)
  const viewAsBranchName = ref<string | null>(null)
  const actionNotesPendingCount = ref(0)
  // The branch last chosen in the selector; the working branch of a demo, which has no user to record it on.
  const chosenBranchId = ref<string | number | null>(null)

  // The one branch request under way; every caller meanwhile shares it.
  let runningFetch: Promise<branch[]> | null = null
  // The branch header the preview replaced, given back when the preview ends.
  let headerBeforePreview: string | null = null

  const isViewAsActive = computed(() => !!viewAsRole.value)
  const activeBranches = computed(() => branches.value.filter((record) => record.status === 'active'))
  const activeBranchCount = computed(() => activeBranches.value.length)
  const businessShape = computed(() => shapeOf(fetchStatus.value, activeBranchCount.value))
  const isMultiBranch = computed(() => businessShape.value === 'MULTI_BRANCH')
  const branchSelectorVisible = computed(() => isMultiBranch.value && userRole(actingUser(auth.user)) === 'Business Owner')
  /** The branch the counter sells from: the user's branch, else the one chosen; null when neither is an active branch. */
  const workingBranchId = computed<string | null>(() => {
    const id = auth.user?.branch_id ?? chosenBranchId.value
    return id === null || id === undefined || id === '' ? null : String(id)
  })
  const workingBranch = computed<branch | null>(() => activeBranches.value.find((record) => String(record.id) === workingBranchId.value) ?? null)

  function fetchBranches(): Promise<branch[]> {
    if (fetchStatus.value === 'LOADING' && runningFetch) return runningFetch
    fetchStatus.value = 'LOADING'
    const flight: Promise<branch[]> = (async () => {
      // A reset while the request runs (logout) makes its reply stale.
      const current = () => runningFetch === flight
      try {
        const reply = await apiClient.get('/branches')
        if (!current()) return branches.value
        branches.value = replyList<branch>(reply.data)
        fetchStatus.value = 'SUCCESS'
        const scope = String(selectedBranchScope.value)
        if (scope !== 'all' && !activeBranches.value.some((record) => String(record.id) === scope)) {
          // The branch header follows the selector back to the whole chain.
          chooseBranchScope('all')
        }
        return branches.value
      } catch (error) {
        if (current()) {
          fetchStatus.value = 'ERROR'
          console.warn('[QIVO Navigation] Could not fetch branches:', describeFailure(error))
        }
        return []
      } finally {
        if (current()) runningFetch = null
      }
    })()
    runningFetch = flight
    return flight
  }

  function setSelectedBranchScope(scope: branch_scope): void {
    selectedBranchScope.value = scope
  }

  /**
   * The branch selector's choice: a branch becomes the user's branch (and the
   * branch header); "all" sends no branch header, so that requests match what
   * the selector shows. During a preview the previewed branch keeps the header
   * and the choice takes effect when the preview ends.
   */
  function chooseBranchScope(scope: branch_scope): void {
    setSelectedBranchScope(scope)
    chosenBranchId.value = String(scope) === 'all' ? null : scope
    if (String(scope) === 'all') writeBranchHeader(null)
    else auth.setActiveBranch(scope)
    if (isViewAsActive.value) {
      headerBeforePreview = readBranchHeader()
      writeBranchHeader(viewAsBranchId.value === null ? null : String(viewAsBranchId.value))
    }
  }

  async function fetchActionNotesPendingCount(): Promise<number> {
    const stillCurrent = captureSession()
    let count = 0
    try {
      const reply = await apiClient.get<{ count?: unknown }>('/action-notes/pending-count')
      const value = Number(reply.data?.count)
      count = Number.isFinite(value) ? value : 0
    } catch {
      count = 0
    }
    if (stillCurrent()) actionNotesPendingCount.value = count
    return count
  }

  function enterViewAs(role: string, branchId: string | number | null, branchName: string | null): void {
    if (!isViewAsActive.value) headerBeforePreview = readBranchHeader()
    viewAsRole.value = role
    viewAsBranchId.value = branchId
    viewAsBranchName.value = branchName
    auth.setViewAs(true, role, branchId)
  }

  /** The branch header goes back to what it was before the preview. */
  function exitViewAs(): void {
    const wasActive = isViewAsActive.value
    viewAsRole.value = null
    viewAsBranchId.value = null
    viewAsBranchName.value = null
    auth.setViewAs(false)
    if (wasActive) writeBranchHeader(headerBeforePreview)
    headerBeforePreview = null
  }

  function reset(): void {
    branches.value = []
    selectedBranchScope.value = 'all'
    fetchStatus.value = 'IDLE'
    runningFetch = null
    viewAsRole.value = null
    viewAsBranchId.value = null
    viewAsBranchName.value = null
    headerBeforePreview = null
    actionNotesPendingCount.value = 0
    chosenBranchId.value = null
  }

  return {
    branches,
    selectedBranchScope,
    fetchStatus,
    viewAsRole,
    viewAsBranchId,
    viewAsBranchName,
    actionNotesPendingCount,
    isViewAsActive,
    activeBranches,
    activeBranchCount,
    businessShape,
    isMultiBranch,
    branchSelectorVisible,
    workingBranchId,
    workingBranch,
    fetchBranches,
    setSelectedBranchScope,
    chooseBranchScope,
    fetchActionNotesPendingCount,
    enterViewAs,
    exitViewAs,
    reset,
  }
})

// Emptied in the navigation store's place of the reset order: that store hands this state on.
registerDataStoreReset('navigation', () => useBranchContextStore().reset())
