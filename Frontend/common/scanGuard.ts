import { onBeforeUnmount, onMounted } from 'vue'

/**
 * A barcode scanner types its code in a burst and ends it with Enter. When
 * the focus rests on a button (the last one clicked), the code's characters
 * go nowhere but the Enter would press that button again. While a screen
 * uses this guard, an Enter that ends such a burst on a button or link is
 * swallowed; an Enter typed by a person on a button still presses it.
 */

/**
 * Characters this close together (ms) make a burst. A scanner sends them
 * within a few milliseconds; the allowance is wide because a busy page may
 * see them late, and letters typed at a focused button mean nothing anyway.
 */
const BURST_GAP_MS = 250
/** A burst has at least this many characters. */
const BURST_LENGTH = 3
/** The Enter that ends a burst comes this soon after its last character. */
const ENTER_WITHIN_MS = 500

function isPressable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false
  return target.closest('button, a[href], [role="button"], input[type="button"], input[type="submit"], summary') !== null
}

function isTextField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false
  if (target.isContentEditable || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true
  return target instanceof HTMLInputElement && !['button', 'submit', 'checkbox', 'radio', 'reset'].includes(target.type)
}

/** The listener, for use outside a component; returns the function that removes it. */
export function installScanGuard(doc: Document = document, now?: () => number): () => void {
  let burst = 0
  let last = -Infinity
  const onKey = (event: KeyboardEvent) => {
    if (isTextField(event.target)) {
      burst = 0
      return
    }
    // When the key was pressed, not when the page got round to it.
    const t = now ? now() : event.timeStamp
    if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
      burst = t - last <= BURST_GAP_MS ? burst + 1 : 1
      last = t
      return
    }
    if (event.key === 'Enter' && burst >= BURST_LENGTH && t - last <= ENTER_WITHIN_MS && isPressable(event.target)) {
      event.preventDefault()
      event.stopPropagation()
    }
    burst = 0
  }
  doc.addEventListener('keydown', onKey, true)
  return () => doc.removeEventListener('keydown', onKey, true)
}

/** The guard for as long as the calling screen is mounted. */
export function useScanGuard(): void {
  let remove: (() => void) | null = null
  onMounted(() => {
    remove = installScanGuard()
  })
  onBeforeUnmount(() => remove?.())
}
