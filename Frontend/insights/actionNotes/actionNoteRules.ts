import type { action_note } from './actionNotesService'
import { MANAGER, OWNER } from '../dashboard/dashboardRecord'

/** What an action note shows and offers, by its status and the dashboard's role. */

export type note_action = 'acknowledge' | 'resolve'

export const RESOLVE_PROMPT = 'Enter resolution notes / evidence:'
export const RESOLVE_DEFAULT = 'Task verified and operational issue resolved.'

/** "Acknowledge" for an open note; "Resolve" for one in progress, and for an open one when the owner looks. */
export function noteActions(note: action_note, role: string): note_action[] {
  if (note.status === 'open') return role === OWNER ? ['acknowledge', 'resolve'] : ['acknowledge']
  if (note.status === 'in_progress') return ['resolve']
  return []
}

/** The notes are loaded, and their section offered, for the owner and branch managers. */
export function handlesNotes(role: string): boolean {
  return role === OWNER || role === MANAGER
}

export function noteBranch(note: action_note): string {
  return note.branch?.name || `Branch #${note.branch_id ?? ''}`
}

export function noteAssignee(note: action_note): string {
  return note.assigned_to?.name || 'Unassigned'
}

/** Bootstrap badge classes of a priority: red for urgent, amber for high, light otherwise. */
export function priorityBadge(priority: unknown): string {
  if (priority === 'urgent') return 'text-bg-danger'
  if (priority === 'high') return 'text-bg-warning'
  return 'text-bg-light'
}

/** Green for resolved, blue for in progress, grey otherwise. */
export function statusBadge(status: unknown): string {
  if (status === 'resolved') return 'text-bg-success'
  if (status === 'in_progress') return 'text-bg-primary'
  return 'text-bg-secondary'
}

/** The list query: the chosen branch, none for the whole chain. */
export function noteListParams(scope: unknown): Record<string, string> {
  return scope !== null && scope !== undefined && scope !== '' && scope !== 'all' ? { branch_id: String(scope) } : {}
}
