import type { reread_result } from '@/common/onceOnly'
import { themOrIt, thereAre } from '@/common/plural'
import { matchNew } from '@/common/recordMatch'
import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import { isPrimaryBranch, type branch } from '@/session/branchContext'
import type { branch_readiness, readiness_check } from '@/session/branchRecord'

export type { branch_readiness, decommission_preview, readiness_check } from '@/session/branchRecord'

/** What the branch screen shows and offers, decided from the records the server sent. */

export type branch_action = 'readiness' | 'view-as' | 'activate' | 'consolidate' | 'deactivate' | 'purge'

/** The card's actions: every branch is audited; the main store is never closed or purged from here. */
export function branchActions(record: branch): branch_action[] {
  const active = record.status === 'active'
  const primary = isPrimaryBranch(record)
  const actions: branch_action[] = ['readiness']
  if (active) actions.push('view-as')
  else actions.push('activate')
  if (active && !primary) actions.push('consolidate', 'deactivate')
  if (!active && !primary) actions.push('purge')
  return actions
}

export type check_pill = 'Pass' | 'Blocking' | 'Warning'

export function checkPill(check: readiness_check): check_pill {
  if (check.status === true) return 'Pass'
  return check.mandatory ? 'Blocking' : 'Warning'
}

/** "Activate Branch Now" only for a ready report of an inactive branch. */
export function canActivateFromReport(report: branch_readiness): boolean {
  return report.status === 'inactive' && report.is_ready === true
}

export const PREVIEW_ROLES = [
  { role: 'Branch Manager', label: 'Manager Preview' },
  { role: 'Cashier', label: 'Cashier Counter Preview' },
] as const

/** Why consolidation waits: the branch's transfers still on their way. */
export function inTransitNotice(count: number): string {
  return `${thereAre(count, 'in-transit transfer')}. Please receive ${themOrIt(count)} before closing this branch.`
}

/** The refusal shown before any request while this device still holds unsent work of the branch. */
export function unsentRefusal(count: number, name: string): string {
  return `This device still holds ${count} unsent ${count === 1 ? 'transaction' : 'transactions'} of ${shortDataText(name, OPTION_NAME_CHARACTERS)}. Let them reach the server (Offline Sync) before deactivating the branch.`
}

/**
 * What the branch list says of a consolidation whose reply was lost: the
 * branch closed (it is recorded: the fixed success text stands for the
 * lost reply's message), still active (not recorded), or no longer listed
 * (it cannot be told).
 */
export function consolidationOnRecord(branches: readonly branch[], id: number | string, name: string): reread_result<string> {
  const held = branches.find((b) => String(b.id) === String(id))
  if (!held) {
    return { undecided: `No reply from the server, and ${shortDataText(name, OPTION_NAME_CHARACTERS)} is no longer in the branch list, so it cannot be told whether it was consolidated. Reload the page and check the main store before trying again.` }
  }
  return held.status === 'inactive' ? { found: '' } : { absent: true }
}

/** The form of a new branch, as far as a branch listed by the server shows it. */
export interface provisioned_branch {
  name: string
  code: string
}

/**
 * A provisioned branch whose reply was lost, among the branches listed now:
 * one of the typed name and code that the screen did not list before the
 * press. Its name stands for the lost reply's.
 */
export function provisionOnRecord(branches: readonly branch[], form: provisioned_branch, known: Iterable<number | string>): reread_result<string> {
  const records = branches.map((b) => ({ id: b.id, party: b.name, reference: b.code ?? '', name: b.name }))
  const found = matchNew('branch', records, { party: form.name.trim(), reference: form.code.trim() }, known)
  return found ? { found: found.name } : { absent: true }
}
