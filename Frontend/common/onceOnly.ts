import { computed, ref, shallowRef } from 'vue'
import { outcomeUnknown, refusedByServer } from './requestOutcome'
import { randomUuid } from './uuid'

/**
 * One money or stock operation of a screen, recorded once whatever the
 * network does.
 *
 * Confirming starts an attempt with a new key and the time of the press;
 * every retry of the same unchanged operation (the same fingerprint) is sent
 * under that key. When a send gets no reply the outcome is unknown: the
 * screen's re-read looks for the operation among what the server holds, and
 * a find is a success like any other. Only when it is not found may the
 * operation be sent again, and a later press re-reads once more before it
 * sends. A refusal that follows a lost reply (already reversed, nothing left
 * to refund) is read the same way before it is believed. An operation the
 * server offers no read of says so after a lost reply, and the next press
 * sends it again under the same key without looking.
 */

export interface once_attempt {
  /** sent as the request's Idempotency-Key */
  key: string
  /** the first press: whatever the server made of the operation was made after it */
  pressedAt: Date
  /** what a send noted for the re-reads of the same attempt (the figure a stock write sent) */
  memo: Record<string, unknown>
}

/**
 * What a re-read found: the operation on record, nothing of it, a state that
 * cannot tell (with the reason), or nothing to read it by (with what the user
 * is told: it may be sent again under the same key).
 */
export type reread_result<R> = { found: R } | { absent: true } | { undecided: string } | { unknown: string }

export interface once_operation<R> {
  /** what the user chose and typed; any change makes a new operation with a new key */
  fingerprint: unknown
  /** what the notices say of this operation, where the shared words do not fit it */
  words?: Partial<once_words>
  send(attempt: once_attempt): Promise<R>
  /** reads what the server holds now and looks for this operation; throws when the server cannot be read */
  reread(attempt: once_attempt): Promise<reread_result<R>>
  /**
   * Money a server may still book after its gateway gave up: once a send got
   * no reply, a refusal never starts a new operation (the key stays), and
   * every failed retry is read before it is believed.
   */
  keepsDoubt?: boolean
}

export type once_result<R> =
  /** recorded: by the reply (`reread` false) or found on the server */
  | { kind: 'recorded'; value: R; reread: boolean }
  /** an error the server answered; nothing of it may be on record (a 4xx refusal starts a new operation next time) */
  | { kind: 'failed'; error: unknown }
  /** no reply: the notice says what the re-read found */
  | { kind: 'unsettled' }
  /** another send of this operation is under way */
  | { kind: 'busy' }

export type once_state = 'idle' | 'sending' | 'checking' | 'not-recorded' | 'check-failed' | 'undecided' | 'unknown'

export interface once_notice {
  tone: 'info' | 'warning' | 'danger'
  text: string
  /** a check is running */
  busy: boolean
}

export const CHECKING_TEXT = 'No reply from the server. Checking whether it was recorded…'
export const NOT_RECORDED_TEXT = 'It was not recorded. You can send it again.'
export const CHECK_FAILED_TEXT =
  'No reply from the server, and what it holds could not be read, so it is not known whether this was recorded. What you entered is kept: try again once the connection is back; it is checked before anything is sent again.'
/** The same for an action the user typed nothing for (a reversal, a row's button): there is nothing to keep. */
export const CHECK_FAILED_UNTYPED_TEXT =
  'No reply from the server, and what it holds could not be read, so it is not known whether this was recorded. Try again once the connection is back; it is checked before anything is sent again.'

/** What the notices say while an operation's outcome is being checked, after it was not found, and when it cannot be checked. */
export interface once_words {
  checking: string
  notRecorded: string
  checkFailed: string
}

const SHARED_WORDS: once_words = { checking: CHECKING_TEXT, notRecorded: NOT_RECORDED_TEXT, checkFailed: CHECK_FAILED_TEXT }

/** The words of an operation the user typed nothing for. */
export const UNTYPED_WORDS: Partial<once_words> = { checkFailed: CHECK_FAILED_UNTYPED_TEXT }

interface live_attempt extends once_attempt {
  fingerprint: string
  /** a send of it got no reply: look before sending again */
  uncertain: boolean
  /** some send of it got no reply, whatever was read since */
  doubted: boolean
  sends: number
}

export function useOnceOnly(now: () => Date = () => new Date()) {
  const state = ref<once_state>('idle')
  /** what the re-read said when it could not decide, or had nothing to read */
  const undecidedText = ref('')
  const attempt = shallowRef<live_attempt | null>(null)
  /** the words of the operation run last */
  const words = shallowRef<once_words>(SHARED_WORDS)

  const busy = computed(() => state.value === 'sending' || state.value === 'checking')
  const notice = computed<once_notice | null>(() => {
    switch (state.value) {
      case 'checking':
        return { tone: 'info', text: words.value.checking, busy: true }
      case 'not-recorded':
        return { tone: 'warning', text: words.value.notRecorded, busy: false }
      case 'check-failed':
        return { tone: 'danger', text: words.value.checkFailed, busy: false }
      case 'undecided':
        return { tone: 'danger', text: undecidedText.value, busy: false }
      case 'unknown':
        return { tone: 'warning', text: undecidedText.value, busy: false }
      default:
        return null
    }
  })

  function attemptFor(fingerprint: unknown): live_attempt {
    const text = JSON.stringify(fingerprint) ?? ''
    const current = attempt.value
    if (current && current.fingerprint === text) return current
    const fresh: live_attempt = { fingerprint: text, key: randomUuid(), pressedAt: now(), memo: {}, uncertain: false, doubted: false, sends: 0 }
    attempt.value = fresh
    return fresh
  }

  /** Looks for the attempt on the server: a result to return, or null when it is not there. */
  async function look<R>(operation: once_operation<R>, current: live_attempt): Promise<once_result<R> | null> {
    state.value = 'checking'
    let seen: reread_result<R>
    try {
      seen = await operation.reread(current)
    } catch {
      state.value = 'check-failed'
      return { kind: 'unsettled' }
    }
    if ('found' in seen) {
      if (attempt.value === current) attempt.value = null
      state.value = 'idle'
      return { kind: 'recorded', value: seen.found, reread: true }
    }
    if ('undecided' in seen) {
      undecidedText.value = seen.undecided
      state.value = 'undecided'
      return { kind: 'unsettled' }
    }
    if ('unknown' in seen) {
      // Looking again could tell no more: the next press sends, under the same key.
      current.uncertain = false
      undecidedText.value = seen.unknown
      state.value = 'unknown'
      return { kind: 'unsettled' }
    }
    return null
  }

  async function run<R>(operation: once_operation<R>): Promise<once_result<R>> {
    if (busy.value) return { kind: 'busy' }
    words.value = { ...SHARED_WORDS, ...operation.words }
    const current = attemptFor(operation.fingerprint)
    if (current.uncertain) {
      const seen = await look(operation, current)
      if (seen) return seen
    }
    state.value = 'sending'
    current.sends += 1
    try {
      const value = await operation.send(current)
      if (attempt.value === current) attempt.value = null
      state.value = 'idle'
      return { kind: 'recorded', value, reread: false }
    } catch (error) {
      if (outcomeUnknown(error)) {
        current.uncertain = true
        current.doubted = true
        const seen = await look(operation, current)
        if (seen) return seen
        state.value = 'not-recorded'
        return { kind: 'unsettled' }
      }
      const held = operation.keepsDoubt === true
      if (current.uncertain || (held && current.sends > 1)) {
        const seen = await look(operation, current)
        if (seen) return seen
      }
      // Refused: nothing was recorded, so the next press is a new operation. A server fault keeps the key.
      if (refusedByServer(error) && attempt.value === current && !(held && current.doubted)) attempt.value = null
      state.value = 'idle'
      return { kind: 'failed', error }
    }
  }

  /** Forgets the operation (the dialog closed, or it is done): the next press starts anew. */
  function reset(): void {
    attempt.value = null
    state.value = 'idle'
    undecidedText.value = ''
    words.value = SHARED_WORDS
  }

  return { state, busy, notice, attempt, run, reset }
}

export type OnceOnly = ReturnType<typeof useOnceOnly>
