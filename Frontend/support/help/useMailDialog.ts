import { onBeforeUnmount, ref } from 'vue'
import type { handover } from '@/common/externalAddress'
import { openMail } from './helpMail'

/** How long the "ready to send" note stays before its dialog closes itself. */
export const MAIL_READY_MS = 2500

/**
 * A support form's send step: the message goes to the mail application.
 * Once it was handed over the note shows, and MAIL_READY_MS later the dialog
 * closes and the form is reset. When nothing could take it the form stays as
 * typed and `failure` says why.
 */
export function useMailDialog(address: () => string, done: () => void) {
  /** How the message went out: 'opened' (an application took it) or 'asked' (the browser was asked); null before. */
  const ready = ref<'opened' | 'asked' | null>(null)
  const failure = ref<'too_long' | 'not_opened' | null>(null)
  const sending = ref(false)
  let timer: ReturnType<typeof setTimeout> | null = null
  let mounted = true

  async function send(): Promise<void> {
    if (ready.value || sending.value) return
    sending.value = true
    failure.value = null
    let outcome: handover
    try {
      outcome = await openMail(address())
    } catch {
      outcome = 'not_opened'
    } finally {
      sending.value = false
    }
    if (!mounted) return
    if (outcome === 'too_long' || outcome === 'not_opened') {
      failure.value = outcome
      return
    }
    ready.value = outcome
    timer = setTimeout(() => {
      timer = null
      done()
    }, MAIL_READY_MS)
  }
  onBeforeUnmount(() => {
    mounted = false
    if (timer) clearTimeout(timer)
  })
  return { ready, failure, sending, send }
}
