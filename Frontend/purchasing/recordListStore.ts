import { ref, type Ref } from 'vue'
import { failureMessage, MessageFrom } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { replyListOrNull, replyRecordOrNull } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import type { action_result } from '@/retail/types'
import type { record_id } from './records'

/**
 * One list mirrored from the server with its load, create, update and delete
 * actions, as the supplier and purchase stores keep theirs. The server keeps
 * the books; the list is only its latest answer, in the server's order.
 * Nothing throws: failures are logged and reported as an action result.
 * Replies that arrive after the session changed hands are dropped.
 */

/** Plural and singular nouns of the console lines and fallback messages ("purchases", "purchase"). */
export interface record_list_nouns {
  plural: string
  singular: string
}

export function createRecordList<T extends { id: record_id }, B>(
  requests: {
    list(): Promise<unknown>
    create(body: B, key?: string): Promise<unknown>
    update(id: record_id, body: B): Promise<unknown>
    remove(id: record_id): Promise<unknown>
  },
  nouns: record_list_nouns,
) {
  const records = ref([]) as Ref<T[]>

  async function fetchAll(): Promise<void> {
    const stillCurrent = captureSession()
    try {
      const list = replyListOrNull<T>(await requests.list())
      if (!list) throw new TypeError('The reply is not a list.')
      if (stillCurrent()) records.value = list
    } catch (error) {
      logFailure(`Error fetching ${nouns.plural}:`, error)
    }
  }

  /** `key`: the write's Idempotency-Key, when it moves money or stock. */
  async function add(body: B, key?: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = replyRecordOrNull<T>(await requests.create(body, key))
      if (record && stillCurrent()) records.value = [record, ...records.value]
      return { success: true, data: record }
    } catch (error) {
      logFailure(`Error adding ${nouns.singular}:`, error)
      return { success: false, message: failureMessage(error, MessageFrom.message, `Failed to add ${nouns.singular}`), error }
    }
  }

  async function update(id: record_id, body: B): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = replyRecordOrNull<T>(await requests.update(id, body))
      if (record && stillCurrent()) records.value = records.value.map((entry) => (entry.id === id ? record : entry))
      return { success: true, data: record }
    } catch (error) {
      logFailure(`Error updating ${nouns.singular}:`, error)
      return { success: false, message: failureMessage(error, MessageFrom.message, `Failed to update ${nouns.singular}`) }
    }
  }

  async function remove(id: record_id): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      await requests.remove(id)
      if (stillCurrent()) records.value = records.value.filter((entry) => entry.id !== id)
      return { success: true }
    } catch (error) {
      logFailure(`Error deleting ${nouns.singular}:`, error)
      // The server's reason (records still on file) tells the user what to do; the fixed sentence alone would not.
      return { success: false, message: failureMessage(error, MessageFrom.message, `Failed to delete ${nouns.singular}`) }
    }
  }

  function reset(): void {
    records.value = []
  }

  return { records, fetchAll, add, update, remove, reset }
}
