import { ref, shallowRef, type Ref } from 'vue'
import { failureMessage, MessageFrom } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { replyListOrNull, replyRecordOrNull } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import type { action_result } from './types'

/**
 * One list mirrored from the server with its load, create, update and delete
 * actions, the base of the stores that keep a server list (suppliers,
 * purchases, expenses, recurring expenses). The server keeps the books; the
 * list is only its latest answer, in the server's order. Nothing throws:
 * failures are logged and reported as an action result. Replies that arrive
 * after the session changed hands are dropped.
 */

export type record_id = number | string

/** Plural and singular nouns of the console lines and fallback messages ("purchases", "purchase"). */
export interface record_list_nouns {
  plural: string
  singular: string
}

export type record_list_action = 'load' | 'add' | 'update' | 'remove'

/** Where a store's list differs from the usual one; every member has the usual as its default. */
export interface record_list_options<T extends { id?: unknown }, U> {
  /** Whether the list is replaced whole on every change without making its records deeply reactive. Default: deep. */
  shallow?: boolean
  /** The list of a list reply; null refuses the reply (the list stays and the failure is logged). Default: a bare or wrapped list. */
  readList?: (body: unknown) => T[] | null
  /** The record of a create or update reply; null when it holds none. Default: the wrapped record, else a bare one with an id. */
  readRecord?: (body: unknown) => T | null
  /** The message of an add whose reply holds no record, which then fails. Default: none (the add succeeds without one). */
  missingRecord?: string
  /** Where an added record joins the list. Default: first. */
  addAt?: 'first' | 'last'
  /** What a listed record becomes when an update's reply carries none. Default: it stays as it was. */
  merge?: (listed: T, changes: U, id: T['id']) => T
  /** Under which member a write's result carries the record. Default: `data`. */
  recordKey?: 'data' | 'record'
  /** The result of a failed action, from its error and fallback sentence. Default: the server's `message` (no reply said as such); an add's result also carries its error. */
  failure?: (error: unknown, fallback: string, action: record_list_action) => action_result
  /** The fallback sentence of a failed load. Default: "Failed to load" and the plural. */
  loadFallback?: string
}

/** The usual failure: the server's message, and for an add the error, so a screen can tell a refusal from a lost reply. */
export function recordListFailure(error: unknown, fallback: string, action: record_list_action): action_result {
  const message = failureMessage(error, MessageFrom.message, fallback)
  return action === 'add' ? { success: false, message, error } : { success: false, message }
}

export function createRecordList<T extends { id: record_id }, B, U = B>(
  requests: {
    list(): Promise<unknown>
    create(body: B, key?: string): Promise<unknown>
    update(id: T['id'], body: U): Promise<unknown>
    remove(id: T['id']): Promise<unknown>
  },
  nouns: record_list_nouns,
  options: record_list_options<T, U> = {},
) {
  const {
    shallow = false,
    readList = replyListOrNull<T>,
    readRecord = replyRecordOrNull<T>,
    missingRecord,
    addAt = 'first',
    merge,
    recordKey = 'data',
    failure = recordListFailure,
    loadFallback = `Failed to load ${nouns.plural}`,
  } = options
  const records = (shallow ? shallowRef([]) : ref([])) as Ref<T[]>

  /** Refills the list; a failure keeps the list as it was. */
  async function load(): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const list = readList(await requests.list())
      if (!list) throw new TypeError('The reply is not a list.')
      if (stillCurrent()) records.value = list
      return { success: true }
    } catch (error) {
      logFailure(`Error fetching ${nouns.plural}:`, error)
      return failure(error, loadFallback, 'load')
    }
  }

  /** `key`: the write's Idempotency-Key, when it moves money or stock. */
  async function add(body: B, key?: string): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = readRecord(await requests.create(body, key))
      if (!record && missingRecord !== undefined) return { success: false, message: missingRecord }
      if (record && stillCurrent()) records.value = addAt === 'first' ? [record, ...records.value] : [...records.value, record]
      return { success: true, [recordKey]: record }
    } catch (error) {
      logFailure(`Error adding ${nouns.singular}:`, error)
      return failure(error, `Failed to add ${nouns.singular}`, 'add')
    }
  }

  async function update(id: T['id'], changes: U): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      const record = readRecord(await requests.update(id, changes))
      if (stillCurrent() && (record || merge)) {
        records.value = records.value.map((entry) => (entry.id === id ? (record ?? merge!(entry, changes, id)) : entry))
      }
      return { success: true, [recordKey]: record }
    } catch (error) {
      logFailure(`Error updating ${nouns.singular}:`, error)
      return failure(error, `Failed to update ${nouns.singular}`, 'update')
    }
  }

  async function remove(id: T['id']): Promise<action_result> {
    const stillCurrent = captureSession()
    try {
      await requests.remove(id)
      if (stillCurrent()) records.value = records.value.filter((entry) => entry.id !== id)
      return { success: true }
    } catch (error) {
      logFailure(`Error deleting ${nouns.singular}:`, error)
      // The server's reason (records still on file) tells the user what to do; the fixed sentence alone would not.
      return failure(error, `Failed to delete ${nouns.singular}`, 'remove')
    }
  }

  function reset(): void {
    records.value = []
  }

  return { records, load, add, update, remove, reset }
}
