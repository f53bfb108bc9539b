import { isPrimaryBranch, type branch, type branch_scope } from './branchContext'

/** How the branch selector and the dashboard name branches and the chosen scope. */

export const ALL_STORES = 'All Stores'

export function branchName(record: branch): string {
  return isPrimaryBranch(record) ? 'Main Store' : record.name
}

/** The line under a branch: its address, else its city; null when neither is known. */
export function branchLine(record: branch): string | null {
  return record.address || record.city || null
}

export function isScopeOf(scope: branch_scope, record: branch): boolean {
  return scope !== 'all' && String(record.id) === String(scope)
}

export function branchLabel(scope: branch_scope, activeBranches: readonly branch[]): string {
  const chosen = activeBranches.find((record) => isScopeOf(scope, record))
  return chosen ? branchName(chosen) : ALL_STORES
}
