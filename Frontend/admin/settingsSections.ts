import { defineAsyncComponent, type Component } from 'vue'

/**
 * The sections of the settings page, one per `tab` value, each a screen of
 * its own loaded when first shown. The profile screen opens on its profile
 * or its security section.
 */
export interface settings_section {
  component: Component
  props?: Record<string, unknown>
}

const users = defineAsyncComponent(() => import('./users/UsersView.vue'))
const branches = defineAsyncComponent(() => import('./branches/BranchesView.vue'))
const roles = defineAsyncComponent(() => import('./roles/RolesView.vue'))
const receipts = defineAsyncComponent(() => import('./receipts/ReceiptsView.vue'))
const security = defineAsyncComponent(() => import('./audit/SecurityView.vue'))
const sync = defineAsyncComponent(() => import('./sync/OfflineSyncView.vue'))
const profile = defineAsyncComponent(() => import('./profile/UserProfileView.vue'))

const SECTIONS: Record<string, settings_section> = {
  users: { component: users },
  branches: { component: branches },
  roles: { component: roles },
  receipts: { component: receipts },
  security: { component: security },
  sync: { component: sync },
  'offline-sync': { component: sync },
  profile: { component: profile, props: { initialSection: 'profile' } },
  'account-security': { component: profile, props: { initialSection: 'security' } },
  'security-password': { component: profile, props: { initialSection: 'security' } },
}

/**
 * The tab shown for the route's `tab` query: "users" without one, and
 * "users" for "branches" while the business is not known to have several
 * active branches; any other value is kept as it stands.
 */
export function chooseSettingsTab(queryTab: unknown, isMultiBranch: boolean): string {
  const tab = typeof queryTab === 'string' ? queryTab : Array.isArray(queryTab) && typeof queryTab[0] === 'string' ? queryTab[0] : ''
  if (tab === 'branches' && !isMultiBranch) return 'users'
  return tab || 'users'
}

/** The section a tab shows; none for a tab that names no section (the panel stays empty). */
export function settingsSection(tab: string): settings_section | null {
  return Object.hasOwn(SECTIONS, tab) ? SECTIONS[tab] : null
}
