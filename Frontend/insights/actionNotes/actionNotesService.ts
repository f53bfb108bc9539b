import { apiClient } from '@/session/apiClient'
import { replyList } from '@/session/replyEnvelope'
import { pathSegment } from '@/common/pathSegment'

/**
 * Action notes: tasks an owner delegates to a branch, acknowledged and
 * resolved there. One function per request; each throws on failure and its
 * caller decides what to say.
 */

export type action_note_status = 'open' | 'in_progress' | 'resolved'
export type action_note_priority = 'low' | 'medium' | 'high' | 'urgent'

export interface action_note {
  id: number | string
  title: string
  description?: string | null
  branch_id?: number | string | null
  branch?: { name?: string } | null
  assigned_to?: { name?: string } | null
  priority?: action_note_priority | string
  status?: action_note_status | string
  resolution_notes?: string | null
}

export interface action_note_draft {
  branch_id: number | string | ''
  title: string
  description: string
  priority: action_note_priority
}

export const actionNotesService = {
  /** The reply's `data`, else the reply body, else an empty list. */
  async list(params: Record<string, string> = {}): Promise<action_note[]> {
    return replyList<action_note>((await apiClient.get('/action-notes', { params })).data)
  },

  async create(note: action_note_draft): Promise<unknown> {
    const { branch_id, title, description, priority } = note
    return (await apiClient.post('/action-notes', { branch_id, title, description, priority })).data
  },

  async updateStatus(id: number | string, status: action_note_status, resolutionNotes = ''): Promise<unknown> {
    return (await apiClient.patch(`/action-notes/${pathSegment(id)}/status`, { status, resolution_notes: resolutionNotes })).data
  },
}
