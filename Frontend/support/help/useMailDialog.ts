import { onBeforeUnmount, ref } from 'vue'
import { openMail } from './helpMail'

/** How long the "ready to send" note stays before its dialog closes itself. */
export const MAIL_READY_MS = 2500

/**
 * A support form's send step: the message goes to the mail application, the
 * note shows, and MAIL_READY_MS later the dialog closes and the form is reset.
 */
export function useMailDialog(address: () => string, done: () => void) {
  const ready = ref(false)
  let timer: ReturnType<typeof setTimeout> | null = null
  function send(): void {
    if (ready.value) return
    openMail(address())
    ready.value = true
    timer = setTimeout(() => {
      timer = null
      done()
    }, MAIL_READY_MS)
  }
  onBeforeUnmount(() => {
    if (timer) clearTimeout(timer)
  })
  return { ready, send }
}
