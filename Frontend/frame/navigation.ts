import { defineStore, storeToRefs } from 'pinia'
import { computed } from 'vue'
import { useAuthStore } from '@/session/auth'
import { useBranchContextStore } from '@/session/branchContext'
import { defaultLandingPath } from '@/session/permissions'
import { lowerMenu, mainMenu } from './navMenus'

export {
  isPrimaryBranch,
  shapeOf,
  type branch,
  type branch_scope,
  type business_shape,
  type fetch_status,
} from '@/session/branchContext'

/**
 * What the frame shows around a screen: the role menus and the default
 * landing page, beside the branch context (branches, scope, preview, pending
 * action notes) that it hands on from the session's branch context store, so
 * that the layout reads all of it in one place. Nothing is persisted.
 */
export const useNavigationStore = defineStore('navigation', () => {
  const auth = useAuthStore()
  const context = useBranchContextStore()
  // The context's own refs: writing one here writes the context.
  const { branches, selectedBranchScope, fetchStatus, viewAsRole, viewAsBranchId, viewAsBranchName, actionNotesPendingCount } = storeToRefs(context)

  const defaultLanding = computed(() => defaultLandingPath(auth.user))
  const visibleNavItems = computed(() => mainMenu(auth.user, context.isMultiBranch))
  const bottomNavItems = computed(() => lowerMenu(auth.user, context.isMultiBranch))

  return {
    branches,
    selectedBranchScope,
    fetchStatus,
    viewAsRole,
    viewAsBranchId,
    viewAsBranchName,
    actionNotesPendingCount,
    isViewAsActive: computed(() => context.isViewAsActive),
    activeBranches: computed(() => context.activeBranches),
    activeBranchCount: computed(() => context.activeBranchCount),
    businessShape: computed(() => context.businessShape),
    isMultiBranch: computed(() => context.isMultiBranch),
    branchSelectorVisible: computed(() => context.branchSelectorVisible),
    workingBranchId: computed(() => context.workingBranchId),
    workingBranch: computed(() => context.workingBranch),
    defaultLanding,
    visibleNavItems,
    bottomNavItems,
    fetchBranches: context.fetchBranches,
    setSelectedBranchScope: context.setSelectedBranchScope,
    chooseBranchScope: context.chooseBranchScope,
    fetchActionNotesPendingCount: context.fetchActionNotesPendingCount,
    enterViewAs: context.enterViewAs,
    exitViewAs: context.exitViewAs,
    reset: context.reset,
  }
})
