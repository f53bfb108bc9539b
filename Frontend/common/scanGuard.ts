import { onBeforeUnmount, onMounted } from 'vue'

/**
 * A barcode scanner types its code in a burst and ends it with Enter. When
 * the focus rests on a button (the last one clicked), the code's characters
 * go nowhere but the Enter would press that button again. While a screen
 * uses this guard, an Enter that ends such a burst on a button or link is
 * swallowed; an Enter typed by a person on a button still presses it. A
 * screen that has a use for such a code reads it with `createScanReader`.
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

/** Keys a scanner holds for the next one (Shift for a capital): they neither add to a code nor break it. */
const MODIFIERS = new Set(['Shift', 'CapsLock', 'AltGraph'])

export interface scan_reader {
  /** Each keydown with the time its key was pressed: the code of the burst an Enter ends, else null. */
  read(event: KeyboardEvent, at: number): string | null
  /** Forgets the burst so far (its keys went where they are typed). */
  reset(): void
}

/** Reads the codes a scanner types where no field takes them: a burst of characters and the Enter that ends it. */
export function createScanReader(): scan_reader {
  let code = ''
  let last = -Infinity
  return {
    read(event, at) {
      if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
        code = at - last <= BURST_GAP_MS ? code + event.key : event.key
        last = at
        return null
      }
      if (MODIFIERS.has(event.key)) return null
      const ended = event.key === 'Enter' && code.length >= BURST_LENGTH && at - last <= ENTER_WITHIN_MS ? code : null
      code = ''
      return ended
    },
    reset() {
      code = ''
    },
  }
}

/** The listener, for use outside a component; returns the function that removes it. */
export function installScanGuard(doc: Document = document, now?: () => number): () => void {
  const reader = createScanReader()
  const onKey = (event: KeyboardEvent) => {
    if (isTextField(event.target)) {
      reader.reset()
      return
    }
    // When the key was pressed, not when the page got round to it.
    const code = reader.read(event, now ? now() : event.timeStamp)
    if (code !== null && isPressable(event.target)) {
      event.preventDefault()
      event.stopPropagation()
    }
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
