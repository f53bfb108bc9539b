import { ref, shallowRef } from 'vue'
import { latestRequest, settle } from '@/common/latestRequest'
import { failureReason } from '@/common/errorMessage'
import { describeFailure } from '@/session/failureLog'
import { useBranchContextStore } from '@/session/branchContext'
import { actionNotesService, type action_note, type action_note_draft, type action_note_status } from './actionNotesService'
import { RESOLVE_DEFAULT, RESOLVE_PROMPT, noteListParams } from './actionNoteRules'
import { askPrompt, showAlert } from '@/common/nativeDialogs'

/**
 * The dashboard's action notes: the list of the chosen branch scope, and
 * acknowledging, resolving and delegating, each reloading the list. A note's
 * buttons are disabled while its change is being sent.
 */

export function useActionNotes(scope: () => unknown) {
  const navigation = useBranchContextStore()
  const notes = shallowRef<action_note[]>([])
  /** ids of the notes whose change is being sent */
  const busy = ref(new Set<string>())
  const latest = latestRequest()

  async function load(): Promise<void> {
    const outcome = await latest.run(() => settle(actionNotesService.list(noteListParams(scope()))))
    if (!outcome.current) return
    const result = outcome.value
    if (result.ok) notes.value = result.value
    else console.warn('Could not load action notes:', describeFailure(result.error))
    void navigation.fetchActionNotesPendingCount()
  }

  async function change(note: action_note, status: action_note_status, resolution: string, failurePrefix: string): Promise<void> {
    const id = String(note.id)
    if (busy.value.has(id)) return
    busy.value = new Set(busy.value).add(id)
    try {
      await actionNotesService.updateStatus(note.id, status, resolution)
      await load()
    } catch (error) {
      showAlert(failurePrefix + failureReason(error))
    } finally {
      const left = new Set(busy.value)
      left.delete(id)
      busy.value = left
    }
  }

  function acknowledge(note: action_note): Promise<void> {
    return change(note, 'in_progress', '', 'Failed to update task: ')
  }

  /** Asks for the resolution notes; a cancelled prompt sends nothing, a cleared one sends empty notes. */
  function resolve(note: action_note): Promise<void> {
    const answer = askPrompt(RESOLVE_PROMPT, RESOLVE_DEFAULT)
    if (answer === null) return Promise.resolve()
    return change(note, 'resolved', answer, 'Failed to resolve task: ')
  }

  /** Sends a new note; true when it was created (the list is then reloaded). */
  async function delegate(draft: action_note_draft): Promise<boolean> {
    try {
      await actionNotesService.create(draft)
    } catch (error) {
      showAlert('Failed to delegate task: ' + failureReason(error))
      return false
    }
    await load()
    return true
  }

  return { notes, busy, load, acknowledge, resolve, delegate }
}
